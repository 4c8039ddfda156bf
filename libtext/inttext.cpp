// Integer to text. The magnitude is taken in 64 bits, so that the most negative 32-bit integer
// converts like every other value.
#include "inttext.hpp"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "messages.hpp"
#include "text.hpp"

void R02I2C1(int I, std::string& STR, int& L, int& IERR) {
  // L starts at the whole length, so that on overflow it is left as LEN(STR).
  L = static_cast<int>(STR.size());
  if (STR.empty()) {
    I05MES("R02I2C1 --E- Zero string length dimensioned.");
    IERR = -2;
    return;
  }
  std::fill(STR.begin(), STR.end(), ' ');
  if (I == 0) {
    STR[0] = '0';
    L = 1;
    IERR = 0;
    return;
  }
  char digits[12];
  int n = 0;
  // The value is widened before llabs so that -2147483648 has the magnitude 2147483648. Digits are
  // stored lowest first, and 12 slots hold the 10 digits.
  for (long long m = std::llabs(static_cast<long long>(I)); m != 0; m /= 10)
    digits[n++] = static_cast<char>('0' + m % 10);
  const int need = n + (I < 0 ? 1 : 0);
  // The sign takes a column: -123 needs 4.
  if (need > L) {
    STR[0] = '*';
    IERR = -4;
    return;
  }
  int k = 0;
  if (I < 0) STR[k++] = '-';
  while (n > 0) STR[k++] = digits[--n];
  L = k;
  IERR = 0;
}

std::string R02I2C2(int I, int& L, int& IERR, int RL) {
  const std::size_t declared = static_cast<std::size_t>(std::max(RL, 0));
  std::string text(32, ' ');
  R02I2C1(I, text, L, IERR);
  // On overflow both lengths go into the message. Example: I = -1234 with RL = 3 reports 3 with 5
  // required.
  if (RL < L) {
    std::string rl_text(32, ' '), l_text(32, ' ');
    int rl_len = 0, l_len = 0, ierr = 0;
    R02I2C1(RL, rl_text, rl_len, ierr);
    R02I2C1(L, l_text, l_len, ierr);
    std::string msg = "R02I2C2 --E- Unsufficient length of R02I2C2: ";
    msg += std::string_view(rl_text).substr(0, rl_len);
    msg += ", required: ";
    msg += std::string_view(l_text).substr(0, l_len);
    I05MES(msg);
    IERR = -4;
    return rt::fixed_text(declared, "*");
  }
  return rt::fixed_text(declared, text);
}

// A digit 0 to 9 indexes its character directly.
void R02D2C1(char& CH, int I) { CH = (I >= 0 && I <= 9) ? "0123456789"[I] : '*'; }

std::string integer_text(int I) {
  std::string text(12, ' ');
  int l = 0, ierr = 0;
  R02I2C1(I, text, l, ierr);
  return text.substr(0, static_cast<std::size_t>(l));
}

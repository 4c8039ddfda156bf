// Parsing of the symmetry symbol. A two-digit order is told from a dihedral symbol by its first
// digit: P12 is a twelve-fold axis, P22 and P222 the dihedral group of order 4.
#include "symbol.hpp"

#include <string_view>

#include "freeform.hpp"
#include "text.hpp"
#include "units.hpp"

namespace {

constexpr int max_copies = 24;

int digit_value(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

// Integer value of a text that is an integer without error: an optional leading sign and at
// least one digit, blanks ignored. The symbol texts are at most three characters long.
bool integer_value(std::string_view text, int& value) {
  int sign = 1, v = 0, digits = 0;
  bool first = true;
  for (char c : text) {
    if (c == ' ') continue;
    if (first && (c == '+' || c == '-')) {
      sign = c == '-' ? -1 : 1;
    } else if (digit_value(c) >= 0) {
      v = 10 * v + digit_value(c);
      ++digits;
    } else {
      return false;
    }
    first = false;
  }
  value = sign * v;
  return digits > 0;
}

// The value of a text that the symbol rules read as a number; 0 when it is none.
int number(std::string_view text) {
  int v = 0;
  return integer_value(text, v) ? v : 0;
}

// Whether SYM(2:L) passes the character rules: an integer, no blank, and a 0 only in P10 and P102.
bool valid_characters(std::string_view digits) {
  int v;
  if (!integer_value(digits, v)) return false;
  if (digits.find(' ') != std::string_view::npos) return false;
  return digits.find('0') == std::string_view::npos || digits == "10" || digits == "102";
}

}  // namespace

bool symmetry_orders(std::string_view SYM, int& NFOLD, int& NDIH, int& NTOT) {
  NFOLD = NDIH = NTOT = 1;
  const std::size_t end = SYM.find_last_not_of(' ');
  if (end != std::string_view::npos && end >= 4) return false;
  const std::string sym = rt::fixed_text(4, SYM);
  if (sym == "P1  " || sym == "p1  ") return true;
  const std::size_t last = sym.find_last_not_of(' ');
  const int L = last == std::string::npos ? 0 : static_cast<int>(last) + 1;
  bool valid = (sym[0] == 'P' || sym[0] == 'p') && L >= 2 && valid_characters(rt::substr_get(sym, 2, L));
  if (valid) {
    int dihedral_position;
    if (sym[1] == '1') {
      NFOLD = number(rt::substr_get(sym, 2, 3));
      dihedral_position = 4;
    } else {
      NFOLD = digit_value(sym[1]);
      dihedral_position = 3;
    }
    if (L >= dihedral_position)
      NDIH = number(rt::substr_get(sym, dihedral_position, L)) == 2 || rt::substr_get(sym, 2, L) == "222" ? 2 : 0;
    NTOT = NFOLD * NDIH;
    valid = (NDIH == 1 || NDIH == 2) && NFOLD >= NDIH && NTOT >= 1 && NTOT <= max_copies;
  }
  if (!valid) NFOLD = NDIH = NTOT = 1;
  return valid;
}

void SYMIND(std::string& SYM, int& NFOLD, int& NDIH, int& NTOT) {
  if (symmetry_orders(rt::fixed_text(4, SYM), NFOLD, NDIH, NTOT)) return;
  rt::assign(SYM, "P1  ");
  rt::write_list(rt::output_unit, {" --W: Symmetry symbol is not valid, P1 assumed"});
}

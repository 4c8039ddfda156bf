// Message lines. Every library message is one record "<blank>NAME -E- text" on standard output;
// the error-code line names a routine and the run-time status it got.
#include "messages.hpp"

#include <algorithm>

#include "hostdesc.hpp"
#include "inttext.hpp"
#include "strings.hpp"
#include "text.hpp"
#include "units.hpp"

namespace {

// A blank and the first width - 1 characters of MSG, written up to its significant length.
int write_message(std::string_view msg, std::size_t width) {
  std::string line = rt::fixed_text(width, std::string(" ").append(msg.substr(0, width - 1)));
  const int l = R02LEN(line);
  return rt::write_line(rt::output_unit, std::string_view(line).substr(0, static_cast<std::size_t>(l)));
}

}  // namespace

int host_output_unit() { return SYSINF1[1]; }

void I05MES(std::string_view MSG) {
  const int status = write_message(MSG, 256);
  if (status != 0) Z01ERR1("I05MES", status);
}

void I05MES2(std::string_view MSG) { write_message(MSG, 80); }

void Z01ERR1(std::string_view NAME, int IOS) {
  std::string line(80, ' ');
  std::fill_n(line.begin(), 10, '-');
  const std::size_t l = static_cast<std::size_t>(R02LEN(NAME));
  rt::substr_put(line, 1, l, NAME.substr(0, l));
  rt::substr_put(line, l + 1, l + 1, " ");
  std::string error_text(80, ' ');
  int error_len = 0;
  S_ERROR(IOS, error_text, error_len);
  std::string marker = "-E- ";
  marker.append(error_text, 0, static_cast<std::size_t>(error_len)).append(".");
  const std::size_t k = std::max<std::size_t>(l + 2, 10);
  rt::substr_put(line, k, std::min(line.size(), k + marker.size() - 1), marker);
  I05MES2(line);
}

void S_ERROR(int IOS, std::string& TEXT, int& L) {
  std::string digits(32, ' ');
  int n = 0, ierr = 0;
  R02I2C1(IOS, digits, n, ierr);
  rt::assign(TEXT, "Error code: {" + digits.substr(0, static_cast<std::size_t>(n)) + "}");
  L = R02LEN(TEXT);
}

void I05WSL(int IU, std::string_view TEXT, int& IOS) {
  IOS = 0;
  const int unit = (IU <= 0 || IU == 5 || IU == 6) ? host_output_unit() : IU;
  const std::size_t l = static_cast<std::size_t>(R02LEN(TEXT));
  if (l == 0) return;
  std::string record = " ";
  record.append(TEXT.substr(0, std::min<std::size_t>(l, 127)));
  IOS = rt::write_line(unit, record);
}

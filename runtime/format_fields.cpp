// Single fields: Iw.m, Fw.d, Ew.d, Gw.d, Aw written as a Fortran run time writes them, and the
// number texts of input fields. The decimal digits come from printf's %e and %f, which glibc
// rounds exactly from the binary value (ties to even); the layout around them is done here.
// Exponents of three digits drop the letter, as Fortran does: 0.1E+100 is "0.100000+101".
#include "format_fields.hpp"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "format.hpp"
#include "status.hpp"

namespace rt::fmt {

namespace {

// The text of one printf conversion with a precision, in a local buffer unless it is long.
class Printed {
 public:
  std::string_view print(const char* spec, int precision, double a) {
    int n = std::snprintf(buf_, sizeof buf_, spec, precision, a);
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < sizeof buf_) return {buf_, static_cast<std::size_t>(n)};
    spill_.resize(static_cast<std::size_t>(n) + 1);
    std::snprintf(spill_.data(), spill_.size(), spec, precision, a);
    return {spill_.data(), static_cast<std::size_t>(n)};
  }

 private:
  char buf_[128];
  std::string spill_;
};

bool stars(std::string& out, int w) {
  out.append(static_cast<std::size_t>(w), '*');
  return false;
}

// Right-justifies sign and body in w columns (w = 0: as wide as needed).
bool justify(std::string& out, int w, bool neg, std::string_view body) {
  std::size_t len = body.size() + (neg ? 1 : 0);
  if (w > 0) {
    if (len > static_cast<std::size_t>(w)) return stars(out, w);
    out.append(static_cast<std::size_t>(w) - len, ' ');
  }
  if (neg) out += '-';
  out += body;
  return true;
}

// NaN and infinities, right-justified.
bool put_special(std::string& out, double v, int w) {
  std::string_view text = std::isnan(v) ? "NaN" : "Infinity";
  bool neg = !std::isnan(v) && std::signbit(v);
  if (text.size() == 8 && w > 0 && static_cast<std::size_t>(w) < 8 + (neg ? 1 : 0)) text = "Inf";
  return justify(out, w, neg, text);
}

// Decimal exponent of a in the form 0.d1d2... x 10^e, with the d digits that %.*e gives.
int mantissa(Printed& p, double a, int d, std::string_view& digits_text) {
  std::string_view s = p.print("%.*e", d - 1, a);
  std::size_t e = s.find('e');
  int x = 0;
  std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), x);
  digits_text = s.substr(0, e);
  return a == 0 ? 0 : x + 1;
}

}  // namespace

bool put_i(std::string& out, long long value, int w, int m) {
  unsigned long long mag = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  char digits[24];
  std::size_t n = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, mag).ptr - digits);
  if (m == 0 && value == 0) n = 0;  // Iw.0 writes zero as blanks
  std::size_t zeros = m > 0 && static_cast<std::size_t>(m) > n ? static_cast<std::size_t>(m) - n : 0;
  std::size_t len = zeros + n + (value < 0 ? 1 : 0);
  if (w > 0) {
    if (len > static_cast<std::size_t>(w)) return stars(out, w);
    out.append(static_cast<std::size_t>(w) - len, ' ');
  }
  if (value < 0) out += '-';
  out.append(zeros, '0');
  out.append(digits, n);
  return true;
}

bool put_f(std::string& out, double value, int w, int d) {
  if (!std::isfinite(value)) return put_special(out, value, w);
  Printed p;
  std::string_view body = p.print("%#.*f", d, std::fabs(value));
  bool neg = std::signbit(value);
  // The zero before the point is optional: F0.d leaves it out, Fw.d keeps it when it fits.
  bool lead_zero = d > 0 && body[0] == '0';
  std::size_t len = body.size() + (neg ? 1 : 0);
  if (lead_zero && (w == 0 || len > static_cast<std::size_t>(w))) body.remove_prefix(1);
  return justify(out, w, neg, body);
}

bool put_e(std::string& out, double value, int w, int d) {
  if (!std::isfinite(value)) return put_special(out, value, w);
  if (d < 1) return stars(out, w);
  Printed p;
  std::string_view digits;  // "d.ddd" from %e
  int e = mantissa(p, std::fabs(value), d, digits);
  int mag = std::abs(e);
  const std::size_t exp_len = 4;  // E+dd, or +ddd without the letter
  bool neg = std::signbit(value);
  bool lead_zero = true;
  std::size_t len = (neg ? 1 : 0) + 2 + static_cast<std::size_t>(d) + exp_len;
  if (w > 0 && len > static_cast<std::size_t>(w)) {
    if (len - 1 > static_cast<std::size_t>(w)) return stars(out, w);
    lead_zero = false;  // the zero before the point goes first
    --len;
  }
  if (w > 0) out.append(static_cast<std::size_t>(w) - len, ' ');
  if (neg) out += '-';
  out += lead_zero ? "0." : ".";
  out += digits[0];
  if (digits.size() > 2) out += digits.substr(2);
  if (mag <= 99) out += 'E';
  out += e < 0 ? '-' : '+';
  if (mag > 99) out += static_cast<char>('0' + mag / 100);
  out += static_cast<char>('0' + mag / 10 % 10);
  out += static_cast<char>('0' + mag % 10);
  return true;
}

bool put_g(std::string& out, double value, int w, int d) {
  if (!std::isfinite(value)) return put_special(out, value, w);
  // The fixed form with d - s decimals holds the values in [b(s-1), b(s)), where
  // b(s) = 10^s - 0.5 10^(s-d) = 10^s (1 - 0.5 10^-d), evaluated in double arithmetic: a value
  // that lands exactly on a boundary belongs to the range above it. Zero takes d - 1 decimals.
  int decimals = d - 1;
  double a = std::fabs(value);
  if (a != 0) {
    const double scale = 1 - 0.5 / std::pow(10.0, d);
    if (a < 0.1 * scale || a >= std::pow(10.0, d) * scale) return put_e(out, value, w, d);
    int s = 0;
    while (s < d && a >= std::pow(10.0, s) * scale) ++s;
    decimals = d - s;
  }
  if (w <= 4) return stars(out, w);
  std::size_t start = out.size();
  if (!put_f(out, value, w - 4, decimals)) {
    out.resize(start);
    return stars(out, w);
  }
  out.append(4, ' ');
  return true;
}

void put_a(std::string& out, std::string_view text, int w) {
  if (w < 0) {
    out += text;
  } else if (text.size() >= static_cast<std::size_t>(w)) {
    out += text.substr(0, static_cast<std::size_t>(w));
  } else {
    out.append(static_cast<std::size_t>(w) - text.size(), ' ');
    out += text;
  }
}

int integer_text(std::string_view s, long long& value) {
  std::size_t p = 0;
  bool neg = false;
  if (p < s.size() && (s[p] == '+' || s[p] == '-')) neg = s[p++] == '-';
  if (s.empty()) {
    value = 0;
    return ok;
  }
  if (p == s.size()) return bad_value;
  unsigned long long mag = 0;
  const unsigned long long limit = neg ? 9223372036854775808ULL : 9223372036854775807ULL;
  for (; p < s.size(); ++p) {
    if (s[p] < '0' || s[p] > '9') return bad_value;
    unsigned digit = static_cast<unsigned>(s[p] - '0');
    if (mag > (limit - digit) / 10) return bad_value;
    mag = mag * 10 + digit;
  }
  value = neg ? static_cast<long long>(0ULL - mag) : static_cast<long long>(mag);
  return ok;
}

namespace {

// Checks the real text and rewrites it as "[-]mantissa e exponent" for strtod/strtof.
int normalise_real(std::string_view s, int implied_d, std::string& spill, char (&buf)[96], const char*& text) {
  std::size_t p = 0;
  bool neg = false;
  if (p < s.size() && (s[p] == '+' || s[p] == '-')) neg = s[p++] == '-';
  std::size_t first = p;
  int digits = 0;
  bool point = false;
  for (; p < s.size(); ++p) {
    if (s[p] >= '0' && s[p] <= '9') {
      ++digits;
    } else if (s[p] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return bad_value;
  std::string_view mant = s.substr(first, p - first);
  long exponent = 0;
  if (p < s.size()) {
    char c = s[p];
    bool letter = c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q';
    if (letter) ++p;
    bool exp_neg = false;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) {
      exp_neg = s[p++] == '-';
    } else if (!letter) {
      return bad_value;  // neither an exponent letter nor a sign after the digits
    }
    if (p >= s.size()) return bad_value;
    for (; p < s.size(); ++p) {
      if (s[p] < '0' || s[p] > '9') return bad_value;
      if (exponent < 100000) exponent = exponent * 10 + (s[p] - '0');
    }
    if (exp_neg) exponent = -exponent;
  }
  if (!point) exponent -= implied_d;
  char* out = buf;
  std::size_t need = mant.size() + 24;
  if (need > sizeof buf) {
    spill.resize(need);
    out = spill.data();
  }
  std::size_t n = 0;
  if (neg) out[n++] = '-';
  for (char c : mant) out[n++] = c;
  out[n++] = 'e';
  n = static_cast<std::size_t>(std::to_chars(out + n, out + need - 1, exponent).ptr - out);
  out[n] = '\0';
  text = out;
  return ok;
}

template <class T>
int real_text_as(std::string_view s, int implied_d, T& value, T (*convert)(const char*, char**)) {
  if (s.empty()) {
    value = 0;
    return ok;
  }
  char buf[96];
  std::string spill;
  const char* text = nullptr;
  if (int st = normalise_real(s, implied_d, spill, buf, text)) return st;
  errno = 0;
  T v = convert(text, nullptr);
  if (errno == ERANGE && std::isinf(v)) return bad_value;
  value = v;
  return ok;
}

}  // namespace

int real_text(std::string_view s, int implied_d, double& value) { return real_text_as<double>(s, implied_d, value, std::strtod); }
int real_text(std::string_view s, int implied_d, float& value) { return real_text_as<float>(s, implied_d, value, std::strtof); }

}  // namespace rt::fmt

namespace rt {

std::string field_i(long long value, int w, int m) {
  std::string out;
  fmt::put_i(out, value, w, m);
  return out;
}

std::string field_f(double value, int w, int d) {
  std::string out;
  fmt::put_f(out, value, w, d);
  return out;
}

std::string field_e(double value, int w, int d) {
  std::string out;
  fmt::put_e(out, value, w, d);
  return out;
}

std::string field_g(double value, int w, int d) {
  std::string out;
  fmt::put_g(out, value, w, d);
  return out;
}

std::string field_a(std::string_view text, int w) {
  std::string out;
  fmt::put_a(out, text, w);
  return out;
}

std::string field_f_whole(double value, int w, int d) {
  std::string out;
  if (!fmt::put_f(out, value, w, d)) out = field_f(value, 0, d);
  return out;
}

std::string field_f_apart(double value, int w, int d) {
  const std::string field = field_f(value, w, d);
  return field.starts_with(' ') ? field : " " + field_f(value, 0, d);
}

}  // namespace rt

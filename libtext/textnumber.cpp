// Text to number. The characters are parsed here rather than by the run time's formatted input,
// so that blanks anywhere, "D" exponents and a bare exponent sign read the same on every platform
// and every kind of malformed text has its own status.
#include "textnumber.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "lexer.hpp"
#include "machine.hpp"
#include "messages.hpp"
#include "realtext.hpp"
#include "strings.hpp"
#include "text.hpp"

int R02C2D1(char CH) { return (CH >= '0' && CH <= '9') ? CH - '0' : -1; }

double R02C2R1(std::string_view STR, int& IERR) {
  // The limits are read once, on the first call: rmax and rmin bound the mantissa at the largest
  // orders, emax caps the written exponent, and emin with emax sets the order limit below.
  static const double rmin = X02RMDC(3), rmax = X02RMDC(4);
  static const int emin = X02IMDC(9), emax = X02IMDC(10);
  std::string work = rt::fixed_text(real_text_length, STR.substr(0, real_text_length));
  int n = 0;
  R02RMSP(work, n);
  const std::string_view text = std::string_view(work).substr(0, static_cast<std::size_t>(n));
  // The verbose request is taken from IERR before IERR is reset to 0, so the caller's value on
  // entry decides whether refusals print.
  const bool verbose = IERR < -9;
  IERR = 0;
  if (n == 0) {
    IERR = 2;
    return 0;
  }

  // Each refusal sets the status and makes the result 0. On a verbose request it also prints the
  // reason with the parsed text, cut to 80 characters, and a second line.
  auto refuse = [&](int status, std::string_view reason) {
    IERR = status;
    if (verbose) {
      std::string line = std::string("R02C2R1").append(reason).append(" \"").append(text).append("\".");
      I05MES(std::string_view(line).substr(0, 80));
      I05MES("             No conversion is possible.");
    }
    return 0.0;
  };

  bool negative = false;
  int signs = 0;
  std::size_t i = 0;
  // A leading sign is counted in signs, so a second sign before any digit ("+-5") is refused
  // rather than read as an exponent sign.
  if (text[0] == '-' || text[0] == '+') {
    negative = text[0] == '-';
    signs = 1;
    i = 1;
    if (n == 1) return refuse(-2, "");
  }

  // Digits go to the integer field until a point, to the fraction after it, and to the exponent
  // after E, D or a sign; a sign with no E before it opens the exponent itself.
  enum class Field { integer, fraction, exponent } field = Field::integer;
  // digits counts every digit. nint counts integer digits from the first nonzero one or, when the
  // integer part is zero, minus the zeros that lead the fraction. k is the place of the current
  // fraction digit, and exponent_chars counts the exponent sign and the exponent digits.
  int digits = 0, exponent_chars = 0, nint = 0, k = 0, exponent = 0;
  bool exponent_minus = false;
  double x = 0;
  for (; i < text.size(); ++i) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    if (c == '.') {
      if (field != Field::integer) return refuse(-1, " --E- Period dot is not unique:");
      field = Field::fraction;
    } else if (c == 'E' || c == 'D') {
      if (field == Field::exponent) return refuse(-1, " --E- Exponent character is not unique:");
      if (digits == 0) return refuse(-1, " --E- No digits in the string:");
      field = Field::exponent;
    } else if (c == '-' || c == '+') {
      // After a leading sign, a second sign before any digit is refused: a minus with the
      // no-digits reason, a plus with the format reason.
      if (++signs == 2 && digits == 0)
        return refuse(-1, c == '-' ? " --E- No digits in the string:" : " --E- Not a numeric format:");
      field = Field::exponent;
      // An exponent sign is refused once an exponent sign or digit has come, so "1.5E3-" fails
      // here.
      if (++exponent_chars > 1) return refuse(-1, " --E- Exponent sign in not unique:");
      exponent_minus = c == '-';
    } else if (const int d = R02C2D1(c); d < 0) {
      return refuse(-1, " --E- String is not a number:");
    } else {
      ++digits;
      if (field == Field::integer) {
        // Leading zeros are skipped, so nint stays the count of significant integer digits: "007"
        // gives x = 7 and nint = 1.
        if (x != 0 || d != 0) {
          x = 10 * x + d;
          ++nint;
        }
      } else if (field == Field::fraction) {
        ++k;
        // For "0.005", the two zeros before the 5 make nint -2, and x becomes 0.005.
        if (x == 0 && d == 0)
          --nint;
        else
          x += d * std::pow(10.0, -k);
      } else {
        ++exponent_chars;
        exponent = 10 * exponent + d;
        // The exponent is checked digit by digit against emax, so a long exponent is refused
        // before the int can overflow.
        if (exponent > emax) return refuse(-1, " --E- Exponent overflow in");
      }
    }
  }

  const int s = exponent_minus ? -1 : 1;
  double mantissa = x;
  long long e = exponent;
  // mantissa and e give the decimal order. For "123.4", nint is 3, the mantissa 0.1234 and e 3.
  // For "0.05E2", nint is -1, the mantissa 0.5 and e |2 - 1| = 1. When nint is 0, the written
  // exponent is used as it stands.
  if (nint != 0) {
    mantissa = x * std::pow(10.0, -nint);
    e = std::llabs(static_cast<long long>(s) * exponent + nint);
  }
  const int limit = exponent_minus ? -emin : emax;
  // Beyond limit + 1 the order is refused outright; at limit or limit + 1 the mantissa is compared
  // with rmax or rmin scaled to that order.
  if (e > limit + 1) return refuse(-1, " --E- Float-point (exponent) overflow in");
  if (e >= limit) {
    if (!exponent_minus && mantissa > rmax * std::pow(10.0, -(limit + 1)))
      return refuse(-1, " --E- Float-point (mantissa) overflow in");
    if (exponent_minus && mantissa < rmin * std::pow(10.0, limit))
      return refuse(-1, " --E- Float-point (mantissa) underflow in");
  }
  const double factor = exponent_minus ? 0.1 : 10.0;
  // x already holds the full value of the digits, so only the written exponent is applied: "1.5-3"
  // multiplies 1.5 by 0.1 three times.
  for (int j = 0; j < exponent; ++j) x *= factor;
  // Many digits with a compensating exponent pass the range check yet overflow on the way.
  if (!std::isfinite(x)) return refuse(-1, " --E- Float-point (mantissa) overflow in");
  return negative ? -x : x;
}

namespace {

// R02C2I1; fraction is set when the text is a real whose fraction is not negligible (the warning
// " --W- Not an integer number:").
int read_integer(std::string_view STR, int& IERR, bool& fraction) {
  fraction = false;
  // imax caps the magnitude and ndmax the count of significant digits; both are read once, on the
  // first call.
  static const int imax = X02IMDC(12), ndmax = X02IMDC(13);
  // Only the first 32 characters are read, and work is then cut to the n characters that R02RMSP
  // keeps.
  std::string work = rt::fixed_text(32, STR.substr(0, 32));
  int n = 0;
  R02RMSP(work, n);
  work.resize(static_cast<std::size_t>(n));
  const bool verbose = IERR < -9;
  IERR = 0;
  std::string message;

  // A message prints only on a verbose request with a nonzero status and a reason set. It names
  // STR as given, not the blank-free text, and is cut to 79 characters.
  auto finish = [&](int value) {
    if (verbose && IERR != 0 && R02LEN(message) > 0) {
      std::string line = std::string("R02C2I1").append(message, 0, static_cast<std::size_t>(R02LEN(message)));
      line.append(" \"").append(STR.substr(0, static_cast<std::size_t>(R02LEN(STR)))).append("\".");
      I05MES(std::string_view(line).substr(0, 79));
    }
    return value;
  };
  auto refuse = [&](int status, const char* reason) {
    IERR = status;
    message = reason;
    return finish(0);
  };

  if (n == 0) return refuse(2, " --E- Empty input string assumes zero, ");
  // The real syntax is read as a double and written back with ten significant digits; the
  // integer digits of that text are then read as an integer (at most once more).
  for (;;) {
    int sign = 1;
    bool zero_seen = false, real_syntax = false;
    int significant[16];
    int count = 0;
    // The scan stops at the first point, E or D, and leaves the rest to the real reader below.
    for (std::size_t i = 0; i < work.size() && !real_syntax; ++i) {
      const char c = work[i];
      const int d = R02C2D1(c);
      if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == '.') {
        real_syntax = true;
      } else if (d < 0) {
        // A sign is allowed only as the first character; any other non-digit is refused with -1.
        if (i != 0 || (c != '-' && c != '+')) return refuse(-1, " --E- Not a number:");
        sign = c == '-' ? -1 : 1;
      } else if (d == 0 && count == 0) {
        zero_seen = true;
      } else {
        // A digit beyond the ndmax-th significant one is refused with -2 before it would be
        // stored.
        if (count == ndmax) return refuse(-2, " --E- Too many significant digits in");
        significant[count++] = d;
      }
    }
    if (!real_syntax) {
      if (count == 0) return zero_seen ? finish(0) : refuse(-3, " --E- Not a number:");
      double v = 0;
      for (int j = 0; j < count; ++j) {
        // Overflow is tested in double before each step, so v never passes imax and the int
        // conversion stays in range.
        if (10 * v + significant[j] > imax) return refuse(-2, " --E- Integer overflow at");
        v = 10 * v + significant[j];
      }
      return finish(sign * static_cast<int>(v));
    }

    if (work.size() == 1) return refuse(-3, " --E- Not a number:");
    int real_status = 0;
    // R02C2R1 gets status 0, so it prints nothing; its refusal becomes -1 here, and this reader
    // prints no message either.
    const double x = R02C2R1(work, real_status);
    if (real_status != 0) {
      IERR = -1;
      return 0;
    }
    int dint_status = 0;
    const double part = std::fabs(x - A01DINT(x, dint_status));
    // The remainder counts only when it is larger than |x| scaled down by ndmax decimal places.
    // For 2.5 the remainder is 0.5, far above, so the warning and IERR 1 are set; a later refusal
    // below replaces the status.
    if (dint_status != 0 || part > std::fabs(x) / std::pow(10.0, ndmax)) {
      message = " --W- Not an integer number:";
      IERR = 1;
      fraction = true;
    }
    if (std::fabs(x) > imax) return refuse(-2, " --E- Integer overflow at");
    // 0.5 is refused here with -4 after fraction has been set; whole_number keeps the -4 because
    // it is below 0.
    if (std::fabs(x) < 1) return refuse(-4, " --E- Not an integer number:");
    std::string digits(32, ' ');
    int l = 0, text_status = 0;
    R02R2C1(x, digits, ndmax, 0, l, 2, 1, text_status);
    // The second pass reads only the written text before its point, at most l characters.
    work = digits.substr(0, std::min(digits.find('.'), static_cast<std::size_t>(l)));
    // The second pass does not reset IERR, so 1 is returned with the integer unless a refusal
    // there replaces it.
    IERR = 1;
  }
}

}  // namespace

// The fraction flag is dropped, so "2.5" reads 2 with IERR 1.
int R02C2I1(std::string_view STR, int& IERR) {
  bool fraction = false;
  return read_integer(STR, IERR, fraction);
}

int whole_number(std::string_view STR, int& IERR) {
  // IERR is 0 on entry to read_integer, so no message is ever printed.
  IERR = 0;
  bool fraction = false;
  const int value = read_integer(STR, IERR, fraction);
  // A fraction whose status is still 1 becomes -5; a refusal already below 0 (0.5 gives -4) is
  // kept as it is.
  if (!fraction || IERR < 0) return value;
  IERR = -5;
  return 0;
}

namespace {

// The answer without the commas and semicolons after it.
std::string without_trailing_separators(std::string_view answer) {
  std::string text(answer);
  int L = 0;
  R02RMCH(text, ",;", -4, L);
  text.resize(static_cast<std::size_t>(R02LEN(text)));
  return text;
}

// Statuses 0, 1 (real syntax without a fraction) and 2 (empty, read as 0) are taken; -1, -3 and
// any other negative status mean no number.
NumberRefusal whole_number_refusal(int status) {
  if (status >= 0) return NumberRefusal::none;
  if (status == -2) return NumberRefusal::too_large;
  // -4: real syntax below 1 (0.5), -5: a fraction (2.5).
  if (status == -4 || status == -5) return NumberRefusal::fraction;
  return NumberRefusal::not_a_number;
}

std::string longer_than(std::size_t read_length) {
  return " Longer than the " + std::to_string(read_length) + " characters a number is read from";
}

}  // namespace

NumberRefusal whole_number_answer(std::string_view answer, int& value) {
  const std::string text = without_trailing_separators(answer);
  int status = 0;
  const int read = whole_number(text, status);
  NumberRefusal refusal = whole_number_refusal(status);
  // The length is checked only after a successful read, because read_integer reads just the first
  // 32 characters and would take a longer answer cut short.
  if (refusal == NumberRefusal::none && text.size() > whole_answer_length) refusal = NumberRefusal::too_long;
  if (refusal == NumberRefusal::none) value = read;
  return refusal;
}

NumberRefusal real_number_answer(std::string_view answer, double& value) {
  const std::string text = without_trailing_separators(answer);
  int status = 0;
  // Status 2 (empty) is taken as 0; R02C2R1 gets 0 on entry, so it prints nothing.
  const double read = R02C2R1(text, status);
  if (status < 0) return NumberRefusal::not_a_number;  // a number too large for a double too
  if (text.size() > real_text_length) return NumberRefusal::too_long;
  value = read;
  return NumberRefusal::none;
}

std::string whole_number_reason(NumberRefusal refusal) {
  switch (refusal) {
    case NumberRefusal::none: return "";
    case NumberRefusal::too_large: return " Too large for a whole number";
    case NumberRefusal::too_long: return longer_than(whole_answer_length);
    default: return " Not a whole number";
  }
}

std::string real_number_reason(NumberRefusal refusal) {
  switch (refusal) {
    case NumberRefusal::none: return "";
    case NumberRefusal::too_long: return longer_than(real_text_length);
    default: return " Not a number, or too large for one";
  }
}

std::string decimal_comma_remedy(std::string_view answer) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // i starts at 1 and stops before the last character, so both neighbours exist: "1,5" matches,
  // while ",5" and "5," do not.
  for (std::size_t i = 1; i + 1 < answer.size(); ++i)
    if (answer[i] == ',' && digit(answer[i - 1]) && digit(answer[i + 1])) return "; write a decimal point, not a comma";
  return "";
}

PairAnswer whole_pair_answer(std::string_view answer, int& first, int& last) {
  PairAnswer pair;
  int position[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
  // values start as the caller's first and last, so a word not given leaves that value as passed.
  // Both are written back only after the loop, never on a return from inside it.
  int values[2] = {first, last};
  bool given[2] = {false, false};
  // The first, the last, and a third word, which only a number makes count.
  for (int k = 0; k < 3; ++k) {
    std::string word = rt::blank_text(answer.size());
    int LW = 0, ierr = 0;
    R02TNW(answer, -1, " \t,;", word, LW, position, ierr);
    // A status of -2 from R02TNW still lets the word be used; any other negative status ends the
    // scan.
    if (ierr < 0 && ierr != -2) break;
    if (LW > 0) {
      word.resize(std::min(static_cast<std::size_t>(LW), word.size()));
      // The third word refuses the answer only when it reads as a real; any other third word ends
      // the scan with the pair taken.
      if (k == 2) {
        double third = 0.0;
        if (real_number_answer(word, third) == NumberRefusal::none) {
          pair.third_number = true;
          pair.refused = word;
          return pair;
        }
        break;
      }
      // whole_number_answer sets values[k] only when it takes the word.
      pair.refusal = whole_number_answer(word, values[k]);
      if (pair.refusal != NumberRefusal::none) {
        pair.refused = word;
        return pair;
      }
      given[k] = true;
    }
    // Statuses 1 and 3 end the scan after this word has been used.
    if (ierr == 1 || ierr == 3) break;
  }
  first = values[0];
  last = values[1];
  pair.first_given = given[0];
  pair.last_given = given[1];
  return pair;
}

double A01DINT(double X, int& IERR) {
  static const double eps = X02RMDC(2);
  static const int ndmax = X02IMDC(13);
  // Infinity and not-a-number have no units to resolve.
  if (!std::isfinite(X)) {
    IERR = -1;
    return X;
  }
  double a = std::fabs(X);
  // A value a unit or two of the last place below an integer is lifted past it before truncation.
  // The factor is 1 + 2 eps below sqrt(1/(4 eps)) and 1 + eps up to 1/(4 eps); beyond that nothing
  // is nudged.
  if (a < std::sqrt(1 / (4 * eps)))
    a *= 1 + 2 * eps;
  else if (a < 1 / (4 * eps))
    a *= 1 + eps;
  const int k = X == 0 ? 0 : static_cast<int>(std::log10(a));
  // The result has status 0 when |X| has at most ndmax integer digits or is no larger than 1/(4
  // eps). copysign restores the sign of X, so -2.7 gives -2.
  if (k <= ndmax - 1 || a <= 1 / (4 * eps)) {
    IERR = 0;
    return std::copysign(std::trunc(a), X);
  }
  IERR = -1;
  return std::trunc(X);
}

namespace {

bool all_digits(std::string_view text) { return text.find_first_not_of("0123456789") == std::string_view::npos; }

// How a number field reads past its leading blanks: blank, a form that needs no further check
// (taken or refused), or a finite value to check, its minus dropped.
enum class FieldRead { refused, taken, finite };

FieldRead read_field(std::string_view field, const NumberFieldForms& forms, std::string_view& value, bool& minus) {
  const std::size_t start = field.find_first_not_of(' ');
  if (start == std::string_view::npos) return FieldRead::refused;
  value = field.substr(start);
  // Asterisks filling the rest of the field are taken when they start at its first character, or
  // after blanks only with stars_after_blanks.
  if (value.find_first_not_of('*') == std::string_view::npos)
    return start == 0 || forms.stars_after_blanks ? FieldRead::taken : FieldRead::refused;
  minus = value.front() == '-';
  if (minus) value.remove_prefix(1);
  // The names are matched exactly. After a minus, Inf and Infinity are taken, while NaN needs
  // minus_nan.
  if (forms.not_finite && (value == "Inf" || value == "Infinity" || (value == "NaN" && (!minus || forms.minus_nan))))
    return FieldRead::taken;
  return FieldRead::finite;
}

}  // namespace

bool is_fixed_field(std::string_view field, int decimals, const NumberFieldForms& forms) {
  std::string_view value;
  bool minus = false;
  const FieldRead read = read_field(field, forms, value, minus);
  if (read != FieldRead::finite) return read == FieldRead::taken;
  const std::size_t point = value.find('.');
  // The point must be present with exactly decimals digits after it. For "  -12.50" and decimals
  // 2, value is "12.50", the point is at 2, and 5 - 2 - 1 = 2 digits follow.
  if (point == std::string_view::npos || value.size() - point - 1 != static_cast<std::size_t>(decimals)) return false;
  if (point == 0 && forms.digit_before_point) return false;
  // A number has a digit, whatever the count of decimals: "." alone is none.
  return value.size() > 1 && all_digits(value.substr(0, point)) && all_digits(value.substr(point + 1));
}

bool is_exponent_field(std::string_view field, int digits, const NumberFieldForms& forms) {
  std::string_view value;
  bool minus = false;
  const FieldRead read = read_field(field, forms, value, minus);
  if (read != FieldRead::finite) return read == FieldRead::taken;
  // A single leading 0 is dropped before the point is looked for; without that 0,
  // digit_before_point refuses the field.
  const bool zero = value.starts_with('0');
  if (zero)
    value.remove_prefix(1);
  else if (forms.digit_before_point)
    return false;
  const std::size_t d = static_cast<std::size_t>(digits);
  // A number has a digit, whatever the count of digits asked: ".E+05" alone is none.
  if (!zero && d == 0) return false;
  // After the 0, value must be the point, d digits and four exponent characters: for d = 3,
  // "0.123E+05" leaves ".123E+05", which is 1 + 3 + 4 = 8 characters.
  if (value.size() != 1 + d + 4 || value.front() != '.' || !all_digits(value.substr(1, d))) return false;
  const std::string_view exponent = value.substr(1 + d);
  const auto sign = [](char c) { return c == '+' || c == '-'; };
  // The four characters are E, a sign and two digits ("E+05"), or a sign and three digits
  // ("+105").
  return exponent.front() == 'E' ? sign(exponent[1]) && all_digits(exponent.substr(2))
                                 : sign(exponent.front()) && all_digits(exponent.substr(1));
}

bool is_unsigned_field(std::string_view field, const NumberFieldForms& forms) {
  std::string_view value;
  bool minus = false;
  const FieldRead read = read_field(field, forms, value, minus);
  if (read != FieldRead::finite) return read == FieldRead::taken;
  // A minus, with or without digits after it, is refused, as is a minus with nothing after it.
  return !minus && !value.empty() && all_digits(value);
}

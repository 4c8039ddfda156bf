// Real to text. The mantissa M (0.1 <= M < 1) gives its digits by d = trunc(10 M), M = 10 M - d;
// the remainder rounds the last digit up from 0.449999999999 of a unit on. When as many digits as
// the arithmetic holds are made, the remainder is mostly noise, and only a remainder of 0.7 or more
// rounds. A text that does not fit is retried twice with fewer fraction digits.
#include "realtext.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "inttext.hpp"
#include "machine.hpp"
#include "messages.hpp"
#include "text.hpp"

namespace {

constexpr double round_threshold = 0.449999999999;

// The constants of one precision, taken from the machine-constant tables on first use.
struct Precision {
  int digits;          // decimal digits of the arithmetic
  int exponent_width;  // digits of the widest decimal exponent
  int exponent_limit;  // the largest decimal exponent
  double rmin;         // magnitudes below it are written as zero
};

Precision make_precision(int digits, double log10_safe, double rmin) {
  return {digits, static_cast<int>(std::log10(log10_safe + 1) + 1), static_cast<int>(log10_safe + 1), rmin};
}

const Precision& precision(int IPREC) {
  static const Precision single = make_precision(X02IMDCS(4), X02RMDCS(9), X02RMDCS(3));
  static const Precision dbl = make_precision(X02IMDC(4), X02RMDC(9), X02RMDC(3));
  return IPREC == 1 ? single : dbl;
}

int magnitude(int v) { return v == INT_MIN ? INT_MAX : std::abs(v); }

// The text of zero: "0" when trailing zeros are dropped, otherwise a point with zeros around it
// (and a sign column and an exponent of zeros in the exponent layout).
std::string zero_layout(int NI, int NF, int IFMT, int exponent_width) {
  if (IFMT < 0) return "0";
  std::string text;
  if (IFMT == 0) text += ' ';
  if (NI > 0) text.append(IFMT == 0 ? static_cast<std::size_t>(NI) : 1, '0');
  text += '.';
  if (NF > 0) text.append(IFMT == 1 ? 1 : static_cast<std::size_t>(NF), '0');
  if (IFMT == 0) text.append("e+").append(static_cast<std::size_t>(exponent_width), '0');
  return text;
}

}  // namespace

void R2C_EXPRES(std::string& BUF, int NDIG, int E, const int* D, int S, int NI, int& L) {
  int l0 = (NDIG >= 1 && (BUF[0] == '-' || S == 0)) ? 1 : 0;
  if (NI > 0 && E <= 0 && (std::abs(S) == 1 || std::abs(S) == 2)) BUF[static_cast<std::size_t>(l0++)] = '0';
  std::size_t col = static_cast<std::size_t>(l0);
  if (E >= 0) {
    int next = 0;
    for (int c = 0; c <= NDIG; ++c) BUF[col++] = (c == E) ? '.' : static_cast<char>('0' + D[next++]);
  } else {
    BUF[col++] = '.';
    for (int z = 0; z < -E; ++z) BUF[col++] = '0';
    for (int i = 0; i < NDIG; ++i) BUF[col++] = static_cast<char>('0' + D[i]);
  }
  L = static_cast<int>(col);
  if (S >= 0) return;
  while (BUF[static_cast<std::size_t>(L - 1)] == '0') --L;
  if (BUF[static_cast<std::size_t>(L - 1)] != '.') return;
  if (S == -1) {
    if (E < NDIG) BUF[static_cast<std::size_t>(L++)] = '0';
  } else {
    --L;
  }
}

void R02R2C1(double X, std::string& STR, int NI, int NF, int& L, int IPREC, int IFMT, int& IERR) {
  const bool verbose = IERR < -9;
  const int len = static_cast<int>(std::min<std::size_t>(STR.size(), INT_MAX));
  const Precision& p = precision(IPREC);
  int limit = 0;  // the estimated length, then the length the text must fit

  auto message = [&](std::string_view text) {
    if (verbose) I05MES(std::string("R02R2C1").append(text));
  };
  // Ends with asterisks over the current limit, the first a "-" for a negative number.
  auto fail = [&](int status, std::string_view reason) {
    IERR = status;
    if (!reason.empty() && verbose) {
      message(reason);
      I05MES("             No conversion REAL->CHAR is possible.");
    }
    L = std::min(limit, len);
    std::string stars(static_cast<std::size_t>(std::max(L, 0)), '*');
    if (L > 1 && X < 0) stars[0] = '-';
    rt::assign(STR, stars);
  };

  if (len == 0) {
    fail(-2, " --E- Zero output string length specified.");
    return;
  }
  if (static_cast<long long>(NI) + NF <= 0) {
    fail(-1, " --E- Zero mantissa length specified.");
    return;
  }
  IERR = 0;
  int k = std::abs(IFMT);
  if (k > 3) {
    message(" --W- Wrong format, must be 0, +-1, +-2, or +-3, assumed 1.");
    IERR = 1;
    IFMT = 1;
    k = 1;
  }
  if (NI < 0) {
    message(" --W- Negative integer field width, assumed positive.");
    IERR = 10;
    NI = magnitude(NI);
  }
  if (NF < 0) {
    message(" --W- Negative fractional field width, assumed positive.");
    IERR = 10;
    NF = magnitude(NF);
  }
  const int dig = p.digits;
  limit = static_cast<int>(std::min<long long>(static_cast<long long>(NI) + NF, dig)) +
          (k >= 2 ? 2 : p.exponent_width + 4);
  int retries = 0;

  for (;;) {
    long long ndig = static_cast<long long>(NI) + NF;
    if (ndig > dig) {
      if (k == 2) {
        NI = std::min(NI, dig);
        NF = std::min(NF, dig);
      } else {
        message(" --W- Too many significant digits specified.");
        IERR = 2;
        const long long excess = ndig - dig;
        const long long from_nf = std::min<long long>(NF, excess);
        NF -= static_cast<int>(from_nf);
        NI -= static_cast<int>(excess - from_nf);
        limit -= static_cast<int>(std::min<long long>(excess, INT_MAX));
      }
      ndig = dig;
    }
    const int NDIG = static_cast<int>(ndig);

    std::string buf(64, '*');
    const double ax = std::fabs(X);
    if (ax < p.rmin) {
      const std::string zero = zero_layout(NI, NF, IFMT, p.exponent_width);
      rt::substr_put(buf, 1, zero.size(), zero);
      L = static_cast<int>(zero.size());
    } else {
      if (X < 0)
        buf[0] = '-';
      else if (IFMT == 0)
        buf[0] = ' ';
      // Infinity and not-a-number have no decimal exponent: they overflow like a huge number.
      if (!std::isfinite(X)) return fail(-4, " --E- Exponent overflow.");
      const double y = std::log10(ax) * (1 + X02RMDC(2));
      int e = static_cast<int>(y) + (y >= 0 ? 1 : 0);
      if (std::abs(e) > p.exponent_limit) return fail(-4, " --E- Exponent overflow.");
      double m;
      if (std::abs(e) == p.exponent_limit) {
        const int s = e > 0 ? 1 : -1;
        m = ax * std::pow(10.0, -(e - s)) * std::pow(10.0, -s);
      } else {
        m = ax * std::pow(10.0, -e);
      }
      if (m >= 1) {
        ++e;
        m /= 10;
      } else if (m < 0.1) {
        --e;
        m *= 10;
      }

      int n = NDIG;
      if (k == 3) {
        if (e < 0) {
          n = NDIG + e;
          if (n < 1) IERR = 4;
        }
        if (e > n) return fail(-4, " --E- Overflow, use exponential format.");
      } else if (k == 2) {
        if (e < 0) {
          n = NF + e;
          if (n < 1) IERR = 4;
        } else {
          n = NI <= e ? NDIG : std::min(dig, NF + e);
          if (n < e) return fail(-4, " --E- Overflow, use exponential format.");
        }
      }

      int d[24] = {};
      for (int i = 0; i < n; ++i) {
        const int digit = std::min(static_cast<int>(10 * m), 9);
        m = 10 * m - digit;
        d[i] = digit;
      }
      double r = m;
      if (n >= dig) r = r >= 0.7 ? 0.999 : 0;

      // A number below half a unit of a place before the first kept one (n < 0) stays too small.
      if (r >= round_threshold && n >= 0) {
        if (n == 0) {
          n = 1;
          ++e;
          d[0] = 1;
        } else {
          int i = n - 1;
          while (i >= 0 && d[i] == 9) d[i--] = 0;
          if (i >= 0) {
            ++d[i];
          } else {
            d[0] = 1;
            ++e;
            if (k == 2 || (k == 3 && e <= 0)) d[n++] = 0;
          }
        }
        if (IERR == 4) IERR = 0;
      }

      if (n <= 0) {
        IERR = -3;
        if (limit == 1) return fail(-3, "");
        const std::string zero = zero_layout(NI, NF, IFMT, p.exponent_width);
        buf = zero;
        L = static_cast<int>(zero.size());
      } else if ((k == 3 && e <= n) || (k == 1 && e >= 0 && e <= n)) {
        R2C_EXPRES(buf, n, e, d, IFMT, NI, L);
      } else if (k == 3) {
        // A carry out of the first digit made the number one place too long.
        return fail(-4, " --E- Overflow, use exponential format.");
      } else if (k == 2) {
        if (NI < e) return fail(-4, " --E- Overflow, use exponential format.");
        R2C_EXPRES(buf, n, e, d, IFMT, NI, L);
      } else {
        R2C_EXPRES(buf, n, NI, d, IFMT, NI, L);
        const int x = e - NI;
        if (x != 0 || IFMT == 0) {
          std::string digits = integer_text(std::abs(x));
          if (static_cast<int>(digits.size()) > p.exponent_width)
            return fail(-4, " --E- Exceeded exponent field length.");
          if (IFMT == 0) digits.insert(0, static_cast<std::size_t>(p.exponent_width) - digits.size(), '0');
          const std::string exponent = std::string("e").append(x < 0 ? "-" : "+").append(digits);
          buf.replace(static_cast<std::size_t>(L), exponent.size(), exponent);
          L += static_cast<int>(exponent.size());
        }
      }
    }

    if (L <= len) {
      rt::assign(STR, std::string_view(buf).substr(0, static_cast<std::size_t>(L)));
      return;
    }
    if (retries == 2) {
      limit = len;
      return fail(-3, " --E- No space for mantissa field.");
    }
    message(" --W- Unsufficient space for mantissa field, will be adjusted... ");
    IERR = 3;
    const int excess = L - len;
    const int from_nf = std::min(NF, excess);
    NF -= from_nf;
    NI -= excess - from_nf;
    limit = len;
    ++retries;
    if (NI < 0 || NI + NF < 1) return fail(-3, " --E- No space for mantissa field.");
  }
}

std::string R02R2C2(double X, int NI, int NF, int& L, int IPREC, int IFMT, int& IERR, int RL) {
  const bool own_message = IERR < -5;
  const std::size_t declared = static_cast<std::size_t>(std::max(RL, 0));
  std::string text(32, ' ');
  R02R2C1(X, text, NI, NF, L, IPREC, IFMT, IERR);
  if (RL < L) {
    if (own_message)
      I05MES("R02R2C2 --E- Unsufficient length of R02R2C2: " + integer_text(RL) + ", required: " + integer_text(L));
    IERR = -3;
    return rt::fixed_text(declared, "*");
  }
  return rt::fixed_text(declared, text);
}

std::string real_in_message(double X, int NF) {
  std::string text(32, ' ');
  int l = 0, ierr = 0;
  R02R2C1(X, text, 1, NF, l, 2, 1, ierr);
  return text.substr(0, static_cast<std::size_t>(l));
}

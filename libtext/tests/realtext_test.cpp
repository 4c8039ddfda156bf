// Real to text: the worked layouts of every format code, rounding at its threshold, the retries of a
// text that does not fit, the error texts, the messages, and round trips through text and back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "capture.hpp"
#include "realtext.hpp"

namespace {

struct Converted {
  std::string text;  // STR(1:L)
  std::string str;   // the whole of STR
  int len;
  int ierr;
};

Converted convert(double x, int ni, int nf, int ifmt, std::size_t declared = 16, int iprec = 2, int ierr = 0) {
  std::string s(declared, '#');
  int l = -99;
  R02R2C1(x, s, ni, nf, l, iprec, ifmt, ierr);
  return {s.substr(0, static_cast<std::size_t>(std::max(0, std::min<int>(l, static_cast<int>(s.size()))))), s, l,
          ierr};
}

}  // namespace

TEST(RealText, WorkedValues) {
  struct Case { double x; int ni, nf, ifmt; std::string text; int ierr; };
  const Case cases[] = {
      {123.456, 1, 3, 1, "123.5", 0},
      {1.0, 1, 3, 1, "1.000", 0},
      {0.5, 1, 3, 1, "0.5000", 0},
      {-2.5, 1, 3, 1, "-2.500", 0},
      {0.0123, 1, 3, 1, "1.230e-2", 0},
      {12345.6, 1, 3, 1, "1.235e+4", 0},
      {9.9996, 1, 3, 1, "10.00", 0},
      {123.456, 1, 3, 0, " 1.235e+002", 0},
      {-123.456, 1, 3, 0, "-1.235e+002", 0},
      {2.5, 1, 3, -1, "2.5", 0},
      {2.0, 1, 3, -1, "2.0", 0},
      {12.3456, 3, 3, 2, "12.346", 0},
      {-0.5, 3, 3, 2, "-0.500", 0},
      {12.00, 3, 2, -2, "12", 0},
      {1234.5, 3, 3, 2, "********", -4},
      {0.00123, 1, 3, 3, ".0012", 0},
      {0.0006, 1, 3, 2, "0.001", 0},
      {0.0004, 1, 3, 2, "0.000", -3},
      {0.0, 1, 3, 1, "0.0", 0},
      {0.0, 1, 3, 0, " 0.000e+000", 0},
      {2.7, 10, 0, 1, "2.700000000", 0},
      {1.23449, 1, 3, 1, "1.235", 0},  // the threshold is below one half
  };
  CaptureOutput out;
  for (const auto& c : cases) {
    const Converted r = convert(c.x, c.ni, c.nf, c.ifmt);
    EXPECT_EQ(r.text, c.text) << c.x << " " << c.ni << " " << c.nf << " " << c.ifmt;
    EXPECT_EQ(r.len, static_cast<int>(c.text.size())) << c.x;
    EXPECT_EQ(r.str, c.text + std::string(16 - c.text.size(), ' ')) << c.x;
    EXPECT_EQ(r.ierr, c.ierr) << c.x << " " << c.ifmt;
  }
  EXPECT_EQ(out.take(), "");  // no verbose request, no message
}

TEST(RealText, MoreLayouts) {
  struct Case { double x; int ni, nf, ifmt, iprec; std::string text; int ierr; };
  const Case cases[] = {
      // Rounding: just below the threshold stays, the carry runs through the nines.
      {1.23444, 1, 3, 1, 2, "1.234", 0},
      {0.99996, 1, 3, 1, 2, "1.000", 0},
      {9999.6, 1, 3, 1, 2, "1.000e+4", 0},
      {0.9996, 1, 3, 2, 2, "1.000", 0},      // the fraction keeps its length after the carry
      {0.09996, 1, 3, 3, 2, ".1000", 0},     // a carry to e = 0 keeps four places
      {0.99996, 1, 3, 3, 2, "1.000", 0},
      {0.00006, 1, 3, 3, 2, ".0001", 0},     // nothing but the rounded digit
      {0.6, 1, 0, 2, 2, "1.", 0},
      {0.00004, 1, 3, 2, 2, "0.000", -3},    // well below the last place: zero, not rounded up
      {0.00006, 1, 2, 2, 2, "0.00", -3},
      // The exponent layouts.
      {1.5e-300, 1, 3, 1, 2, "1.500e-300", 0},
      {1.5e300, 1, 3, 0, 2, " 1.500e+300", 0},
      {123.456, 0, 4, 0, 2, " .1235e+003", 0},
      {12345.6, 0, 4, 1, 2, ".1235e+5", 0},
      {12345.6, 1, 3, 1, 2, "1.235e+4", 0},
      {123.456, 2, 2, 1, 2, "123.5", 0},
      {0.0123, 2, 2, 1, 2, "12.30e-3", 0},
      {1.0, 1, 3, 0, 2, " 1.000e+000", 0},
      {2000.0, 1, 3, -1, 2, "2000.", 0},     // the point after all digits keeps no zero
      {2000.0, 4, 0, -2, 2, "2000", 0},
      {1.5e4, 1, 3, -1, 2, "1.5e+4", 0},
      {-0.25, 1, 3, -3, 2, "-.25", 0},
      {0.5, 0, 3, 2, 2, ".500", 0},         // no leading zero without integer digits
      {0.5, 0, 3, 1, 2, ".500", 0},
      // Trailing zeros dropped, the zero layouts of each code.
      {0.0, 3, 2, -1, 2, "0", 0},
      {0.0, 1, 3, 2, 2, "0.000", 0},
      {0.0, 1, 3, 3, 2, "0.000", 0},
      {-0.0, 2, 2, 0, 2, " 00.00e+000", 0},
      {1e-320, 1, 3, 1, 2, "0.0", 0},        // below the smallest normalised number
      // Single precision: seven digits, two exponent digits.
      {0.1f, 1, 6, 1, 1, "0.1000000", 0},
      {1.0 / 3, 1, 3, 0, 1, " 3.333e-01", 0},
      {1.0 / 3, 1, 3, 0, 2, " 3.333e-001", 0},
      {0.0, 1, 3, 0, 1, " 0.000e+00", 0},
      {1e30, 1, 3, 1, 1, "1.000e+30", 0},
      {1e-30, 1, 3, 1, 1, "1.000e-30", 0},
      {1e39, 1, 3, 1, 1, "**********", -4},
      {1e-39, 1, 3, 1, 1, "0.0", 0},
      // Full precision: the remainder rounds only from 0.7.
      {0.1, 1, 15, 1, 2, "0.1000000000000000", 0},
      {2.0 / 3, 1, 15, 1, 2, "0.6666666666666666", 0},  // remainder 0.3: kept
      {1.0 / 3, 1, 15, 1, 2, "0.3333333333333333", 0},
      {1e15 + 0.3, 16, 0, 1, 2, "1000000000000000.", 0},
  };
  CaptureOutput out;
  for (const auto& c : cases) {
    const Converted r = convert(c.x, c.ni, c.nf, c.ifmt, 24, c.iprec);
    EXPECT_EQ(r.text, c.text) << c.x << " " << c.ni << " " << c.nf << " " << c.ifmt << " " << c.iprec;
    EXPECT_EQ(r.ierr, c.ierr) << c.x << " " << c.ifmt;
  }
  EXPECT_EQ(out.take(), "");
}

TEST(RealText, OutOfRangeAndNonFinite) {
  struct Case { double x; int ni, nf, ifmt; std::string text; int ierr; };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {1e308, 1, 3, 1, "***********", -4},
      {1.7e308, 1, 3, 0, "***********", -4},
      {-1e308, 1, 3, 1, "-**********", -4},
      {9.99e307, 1, 3, 1, "9.990e+307", 0},
      {inf, 1, 3, 1, "***********", -4},
      {-inf, 1, 3, 1, "-**********", -4},
      {std::nan(""), 1, 3, 2, "******", -4},
      {1234.5, 3, 3, 3, "1234.50", 0},
      {1234567.5, 3, 3, 3, "********", -4},  // more integer digits than places
      {-1234.5, 3, 0, 2, "-****", -4},
  };
  for (const auto& c : cases) {
    const Converted r = convert(c.x, c.ni, c.nf, c.ifmt);
    EXPECT_EQ(r.text, c.text) << c.x;
    EXPECT_EQ(r.len, static_cast<int>(c.text.size())) << c.x;
    EXPECT_EQ(r.ierr, c.ierr) << c.x;
  }
}

TEST(RealText, ArgumentsOutsideTheirRange) {
  struct Case { double x; int ni, nf, ifmt; std::string text; int ierr; std::string message; };
  const Case cases[] = {
      {2.5, 1, 3, 7, "2.500", 1, " R02R2C1 --W- Wrong format, must be 0, +-1, +-2, or +-3, assumed 1.\n"},
      {2.5, -1, 3, 1, "2.500", 10, " R02R2C1 --W- Negative integer field width, assumed positive.\n"},
      {2.5, 3, -2, 2, "2.50", 10, " R02R2C1 --W- Negative fractional field width, assumed positive.\n"},
      // The digit count is checked before the signs are dropped.
      {2.5, 1, -3, 2, "", -1,
       " R02R2C1 --E- Zero mantissa length specified.\n              No conversion REAL->CHAR is possible.\n"},
      {1.0 / 3, 1, 20, 1, "0.3333333333333333", 2, " R02R2C1 --W- Too many significant digits specified.\n"},
      {1.0 / 3, 2, 20, 2, "0.3333333333333333", 0, ""},  // fixed layout: cut silently
      {2.5, 0, 0, 1, "", -1,
       " R02R2C1 --E- Zero mantissa length specified.\n              No conversion REAL->CHAR is possible.\n"},
      {1e308, 1, 3, 2, "******", -4,
       " R02R2C1 --E- Exponent overflow.\n              No conversion REAL->CHAR is possible.\n"},
      {1234.5, 3, 3, 2, "********", -4,
       " R02R2C1 --E- Overflow, use exponential format.\n              No conversion REAL->CHAR is possible.\n"},
  };
  CaptureOutput out;
  for (const auto& c : cases) {
    const Converted quiet = convert(c.x, c.ni, c.nf, c.ifmt, 24, 2, -9);
    EXPECT_EQ(quiet.text, c.text) << c.x << " " << c.ifmt;
    EXPECT_EQ(quiet.ierr, c.ierr) << c.x << " " << c.ifmt;
    EXPECT_EQ(out.take(), "");
    const Converted verbose = convert(c.x, c.ni, c.nf, c.ifmt, 24, 2, -10);
    EXPECT_EQ(verbose.text, c.text);
    EXPECT_EQ(verbose.ierr, c.ierr);
    EXPECT_EQ(out.take(), c.message) << c.x << " " << c.ifmt;
  }
  std::string empty;
  int l = -9, ierr = -10;
  R02R2C1(1.0, empty, 1, 3, l, 2, 1, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(l, 0);
  EXPECT_EQ(out.take(),
            " R02R2C1 --E- Zero output string length specified.\n              No conversion REAL->CHAR is possible.\n");
}

TEST(RealText, TextThatDoesNotFitIsRetriedShorter) {
  struct Case { double x; int ni, nf, ifmt; std::size_t declared; std::string str; int len, ierr; };
  const Case cases[] = {
      {123.456, 1, 3, 1, 4, "124.", 4, 3},     // the worked retry: 123.5 needs five columns
      {123.456, 1, 3, 1, 5, "123.5", 5, 0},
      {-2.5, 1, 3, 1, 4, "-2.5", 4, 3},
      {123.456, 1, 3, 1, 3, "***", 3, -3},     // the shorter mantissa needs an exponent, longer still
      {0.0004, 1, 3, 2, 3, "0.0", 3, -3},      // too small: the zero layout, shortened
      {0.0004, 1, 3, 2, 1, "*", 1, -3},
      {-7.0, 1, 0, 2, 1, "*", 1, -3},
      {-77.0, 1, 3, 1, 2, "-*", 2, -3},
      {1.0 / 3, 1, 3, 0, 8, " 3.3e-01", 8, 3},  // exponent layout, single precision
  };
  CaptureOutput out;
  for (const auto& c : cases) {
    const Converted r = convert(c.x, c.ni, c.nf, c.ifmt, c.declared, c.ifmt == 0 ? 1 : 2);
    EXPECT_EQ(r.str, c.str) << c.x << " " << c.declared;
    EXPECT_EQ(r.len, c.len) << c.x << " " << c.declared;
    EXPECT_EQ(r.ierr, c.ierr) << c.x << " " << c.declared;
  }
  // The adjustment is reported only on a verbose request.
  EXPECT_EQ(out.take(), "");
  convert(123.456, 1, 3, 1, 4, 2, -10);
  EXPECT_EQ(out.take(), " R02R2C1 --W- Unsufficient space for mantissa field, will be adjusted...\n");
}

TEST(RealText, WrapperReturnsTheDeclaredLength) {
  CaptureOutput out;
  int l = 0, ierr = 0;
  EXPECT_EQ(R02R2C2(-2.5, 1, 3, l, 2, 1, ierr, 8), "-2.500  ");
  EXPECT_EQ(l, 6);
  EXPECT_EQ(ierr, 0);
  ierr = -5;
  EXPECT_EQ(R02R2C2(-2.5, 1, 3, l, 2, 1, ierr, 5), "*    ");
  EXPECT_EQ(ierr, -3);
  EXPECT_EQ(l, 6);
  EXPECT_EQ(out.take(), "");
  ierr = -6;
  EXPECT_EQ(R02R2C2(-2.5, 1, 3, l, 2, 1, ierr, 5), "*    ");
  EXPECT_EQ(out.take(), " R02R2C2 --E- Unsufficient length of R02R2C2: 5, required: 6\n");
  ierr = -10;
  EXPECT_EQ(R02R2C2(2.5, 1, 3, l, 2, 7, ierr, 6), "2.500 ");
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(out.take(), " R02R2C1 --W- Wrong format, must be 0, +-1, +-2, or +-3, assumed 1.\n");
}

TEST(RealText, SixteenDigitsReadBackWithinAFewUnitsInTheLastPlace) {
  std::mt19937_64 gen(12345);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<int> exponent(-300, 300);
  for (int i = 0; i < 20000; ++i) {
    const double x = (i % 2 ? -1 : 1) * mantissa(gen) * std::pow(10.0, exponent(gen));
    const Converted r = convert(x, 1, 15, 1, 32);
    ASSERT_EQ(r.ierr, 0) << x;
    const double back = std::stod(r.text);
    EXPECT_LE(std::fabs(back - x), 8 * std::fabs(x) * std::numeric_limits<double>::epsilon()) << x << " " << r.text;
  }
}

TEST(RealText, FewerDigitsAreTheValueRoundedToThem) {
  // With n digits the text lies within 0.55 units of the n-th digit of the value.
  std::mt19937_64 gen(99);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<int> exponent(-20, 20), digits(1, 12);
  for (int i = 0; i < 20000; ++i) {
    const double x = mantissa(gen) * std::pow(10.0, exponent(gen));
    const int n = digits(gen);
    const Converted r = convert(x, 1, n - 1, 1, 32);
    ASSERT_EQ(r.ierr, 0) << x;
    const double unit = std::pow(10.0, std::floor(std::log10(x)) - (n - 1));
    EXPECT_LE(std::fabs(std::stod(r.text) - x), 0.5501 * unit) << x << " " << n << " " << r.text;
  }
}

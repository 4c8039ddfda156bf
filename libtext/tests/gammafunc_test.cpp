// The Gamma family and the Chebyshev helpers: the worked values, every error with its status,
// substitute value and message, the two stops, and sweeps against the C library's tgamma, lgamma
// and log1p and against Stirling's series.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "capture.hpp"
#include "chebyshev.hpp"
#include "gammafunc.hpp"
#include "machine.hpp"
#include "stop.hpp"

namespace {

// Scaled by the reference's magnitude, so a reference of 0 gives infinity or NaN, and either one
// fails every EXPECT_LE bound it is compared with.
double relative_error(double value, double reference) { return std::fabs(value - reference) / std::fabs(reference); }

// The stop text of a call that must stop the run ("" when it returns).
template <class F>
std::string stop_text(F&& f) {
  // Only rt::Stop is caught; any other exception leaves the helper. A stop whose text is empty
  // cannot be told apart from a normal return.
  try {
    f();
  } catch (const rt::Stop& s) {
    return s.text();
  }
  return "";
}

}  // namespace

TEST(Chebyshev, TermCountAndSum) {
  CaptureOutput out;
  const double cs[] = {2, 0.5, 1e-3, 1e-9, 1e-12};
  // With accuracy 1e-10, only the last coefficient (1e-12) falls below it, giving 4 terms. At 1e-6
  // the 1e-9 term is dropped too, giving 3. Neither count writes anything.
  EXPECT_EQ(C06NTOS(cs, 5, 1e-10), 4);
  EXPECT_EQ(C06NTOS(cs, 5, 1e-6), 3);
  EXPECT_EQ(out.take(), "");
  // Even the last coefficient, 1e-12, exceeds 1e-13, so all 5 terms are kept and C06NTOS warns
  // instead of stopping.
  EXPECT_EQ(C06NTOS(cs, 5, 1e-13), 5);
  EXPECT_EQ(out.take(), " C06NTOS --W- Series too short for specified accuracy\n");
  // No term above the accuracy: still one term, so that the sum does not stop the run.
  EXPECT_EQ(C06NTOS(cs, 5, 10), 1);
  // With a single term the sum is cs(1)/2 = 2/2 = 1 at any argument, here 0.3.
  EXPECT_EQ(C06CHEB(0.3, cs, C06NTOS(cs, 5, 10)), 1);
  EXPECT_EQ(out.take(), "");
  // cs(1)/2 T0 + cs(3) T2 = 1 + (2x^2 - 1).
  const double even[] = {2, 0, 1};
  // T2(x) = 2x^2 - 1, so the sum is exactly 2x^2, checked at both ends -1 and +1 as well as
  // inside.
  for (double x : {-1.0, -0.3, 0.0, 0.7, 1.0}) EXPECT_NEAR(C06CHEB(x, even, 3), 2 * x * x, 1e-15) << x;
  // An argument past 1 by X02RMDC(2) is accepted without a stop or a message. The following test
  // shows that 1.01 stops the run.
  const double onepl = 1 + X02RMDC(2);
  EXPECT_NO_THROW(C06CHEB(onepl, even, 3));
  EXPECT_NO_THROW(C06CHEB(-onepl, even, 3));
  EXPECT_EQ(out.take(), "");
}

TEST(Chebyshev, StopsTheRunOnAnEmptySeriesOrAnArgumentOutside) {
  CaptureOutput out;
  const double cs[] = {1, 1};
  // An empty series stops with the bare text " FATAL ERROR", while the stops of C06CHEB carry its
  // name. The error line is written before the stop.
  EXPECT_EQ(stop_text([&] { C06NTOS(cs, 0, 1e-3); }), " FATAL ERROR");
  EXPECT_EQ(out.take(), " C06NTOS --E- Number of coefficients is less than 1\n");
  EXPECT_EQ(stop_text([&] { C06CHEB(0.5, cs, 0); }), " C06CHEB FATAL ERROR");
  EXPECT_EQ(out.take(), " C06CHEB -E- Number of terms less than 0: 0\n");
  // The offending argument is echoed with seven decimals.
  EXPECT_EQ(stop_text([&] { C06CHEB(1.01, cs, 2); }), " C06CHEB FATAL ERROR");
  EXPECT_EQ(out.take(), " C06CHEB -E- Argument is outside (-1,+1): 1.0100000\n");
  std::vector<double> many(1001, 0.0);
  // More than 1000 terms only warns: the call returns, so stop_text gives "", and an all-zero
  // series sums without error.
  EXPECT_EQ(stop_text([&] { C06CHEB(0.5, many.data(), 1001); }), "");
  EXPECT_EQ(out.take(), " C06CHEB -W- Number of terms greater than 1000: 1001\n");
}

TEST(LnOnePlusX, AgainstLog1pWithItsStatus) {
  for (double x = -0.999; x < 20; x += 0.00731) {
    // Preset to 9 so that a routine which never wrote the status would fail the check for 0.
    int ierr = 9;
    EXPECT_LE(relative_error(S05LN1PX(x, ierr), std::log1p(x)), 1e-15) << x;
    EXPECT_EQ(ierr, 0);
  }
  struct Case { double x; int ierr; };
  // 0.375 is probed from both sides. Just above -1 the status is 2, yet the value still matches
  // log1p. At -1 and below, the status is 1.
  const Case cases[] = {{0.375, 0}, {0.376, 0}, {-0.375, 0}, {1e-300, 0}, {-1 + 1e-9, 2}, {-1, 1}, {-2, 1}};
  for (const auto& c : cases) {
    int ierr = 9;
    const double v = S05LN1PX(c.x, ierr);
    EXPECT_EQ(ierr, c.ierr) << c.x;
    // Only arguments above -1 have a logarithm. At or below -1, the returned value is the negated
    // X02RMDC(5).
    if (c.x > -1) {
      EXPECT_LE(relative_error(v, std::log1p(c.x)), 1e-15) << c.x;
    } else {
      EXPECT_EQ(v, -X02RMDC(5)) << c.x;
    }
  }
}

TEST(GammaCorrection, AgainstStirlingsSeries) {
  // ln Gamma(x) - Stirling's approximation = sum of B2k / (2k (2k - 1) x^(2k - 1)).
  const double b[] = {1.0 / 6, -1.0 / 30, 1.0 / 42, -1.0 / 30, 5.0 / 66, -691.0 / 2730, 7.0 / 6, -3617.0 / 510};
  CaptureOutput out;
  // At x = 10 the eighth term is about 3e-17, and the first omitted one, 43867/798 over 306e17, is
  // about 2e-18. Against the sum of roughly 1/120 that is about 2e-16, so eight terms meet the
  // 2e-15 bound.
  for (double x = 10; x < 1e9; x *= 1.0173) {
    long double sum = 0;
    // The powers and the sum are kept in long double so that the reference adds no rounding of its
    // own near the 2e-15 bound.
    for (int k = 1; k <= 8; ++k) sum += b[k - 1] / (2.0L * k * (2 * k - 1) * std::pow(static_cast<long double>(x), 2 * k - 1));
    int ierr = 5;
    EXPECT_LE(relative_error(S14LGCF(x, ierr), static_cast<double>(sum)), 2e-15) << x;
    EXPECT_EQ(ierr, 5);  // left alone
  }
  EXPECT_EQ(out.take(), "");
  int ierr = 0;
  // Below 10 the function returns 0 with only a warning, and the status stays 0.
  EXPECT_EQ(S14LGCF(9.5, ierr), 0);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(out.take(), " S14LGCF --W- Arg = [ 9.50 ], must be .GE. 10.0\n");
  // For a huge argument the result is X02RMDC(3), with status -1 and an underflow warning.
  EXPECT_EQ(S14LGCF(1e307, ierr), X02RMDC(3));
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.take(), " S14LGCF --W- Arg = [ 1.00e+307 ] leads to underflow.\n");
}

TEST(Gamma, WorkedValues) {
  CaptureOutput out;
  const double sqrt_pi = std::sqrt(std::numbers::pi);
  int ierr = 9;
  EXPECT_EQ(S14GAM(5, ierr), 24);
  EXPECT_EQ(ierr, 0);
  // Gamma(1/2) = sqrt(pi), and Gamma(-1/2) = Gamma(1/2)/(-1/2) = -2 sqrt(pi).
  EXPECT_LE(relative_error(S14GAM(0.5, ierr), sqrt_pi), 2.3e-16);
  EXPECT_LE(relative_error(S14GAM(-0.5, ierr), -2 * sqrt_pi), 2.3e-16);
  // ln Gamma(1) = ln Gamma(2) = ln 1 = 0, expected exactly.
  EXPECT_EQ(S14LGAM(1, ierr), 0);
  EXPECT_EQ(S14LGAM(2, ierr), 0);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(out.take(), "");
}

TEST(Gamma, ErrorsWithTheirSubstitutesAndMessages) {
  // Every row of the table returns this substitute except -171.5, whose underflow returns 0.
  const double safe = X02RMDC(5);
  struct Case { double x, value; int ierr; std::string message; };
  const Case cases[] = {
      {0, safe, -2, " S14GAM ---E- The argument for the Gamma function can not be zero.\n"},
      {-3, safe, -1, " S14GAM ---E- The argument is a negative integer: -3.0000000\n"},
      {-1, safe, -1, " S14GAM ---E- The argument is a negative integer: -1.0000000\n"},
      // Beyond -10 sin(pi Y) of an integer is not exactly 0: still the pole, not a huge value.
      {-11, safe, -1, " S14GAM ---E- The argument is a negative integer: -11.000000\n"},
      {-150, safe, -1, " S14GAM ---E- The argument is a negative integer: -150.00000\n"},
      {1e-309, safe, -3, " S14GAM ---E- The argument is near 0.0: 0.0, Gamma overflows.\n"},
      {-1e-309, safe, -3, " S14GAM ---E- The argument is near 0.0: 0.0, Gamma overflows.\n"},
      {172, safe, -4, " S14GAM ---E- The argument is too big: 172.00000, Gamma overflows.\n"},
      {-171.5, 0, -4, " S14GAM ---E- The argument is too small: -171.50000, Gamma underflows.\n"},
      {std::nan(""), safe, -4, ""},
  };
  CaptureOutput out;
  for (const auto& c : cases) {
    int ierr = 9;
    EXPECT_EQ(S14GAM(c.x, ierr), c.value) << c.x;
    EXPECT_EQ(ierr, c.ierr) << c.x;
    const std::string written = out.take();
    // A row's text is compared only when its message is non-empty or its status is 0. The NaN row
    // (status -4, empty message) therefore has whatever it writes discarded unchecked.
    if (!c.message.empty() || c.ierr == 0) {
      EXPECT_EQ(written, c.message) << c.x;
    }
  }
  // A tiny negative argument is no pole: Gamma(x) is about 1/x.
  int status = 9;
  // Near 0, Gamma(x) is about 1/x, so -1e-300 gives -1e300 with status 0. By contrast, ±1e-309 in
  // the table is reported as overflow.
  EXPECT_DOUBLE_EQ(S14GAM(-1e-300, status), -1e300);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out.take(), "");
  // Too near a negative integer: a warning of two lines, and the value goes on.
  const double x = std::nextafter(-5.0, 0.0);
  int ierr = 0;
  const double g = S14GAM(x, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_TRUE(std::isfinite(g));
  EXPECT_EQ(out.take(),
            " S14GAM ---W- Loss of precision because the argument is too close\n"
            "              to a negative integer: -4.999999999999999\n");
}

TEST(Gamma, AgainstTheCLibraryAwayFromPoles) {
  // Within 1e-13 for abs(x) <= 30; beyond, the exponential of an argument of some hundreds carries
  // its rounding into the value, so the bound grows with ln Gamma.
  CaptureOutput out;
  for (double x = -170.2; x < 171.6; x += 0.01031) {
    // Every x within 0.05 of an integer is skipped, positive ones included, so no pole or its
    // neighbourhood enters the sweep.
    if (std::fabs(x - std::round(x)) < 0.05) continue;
    int ierr = 9;
    const double g = S14GAM(x, ierr);
    // ASSERT ends the test at the first non-zero status rather than flooding the log with
    // failures.
    ASSERT_EQ(ierr, 0) << x;
    // At x = 170, lgamma is about 701, so the bound is 1e-13 + 8 * 701 * X02RMDC(2).
    const double bound = std::fabs(x) <= 30 ? 1e-13 : 1e-13 + 8 * X02RMDC(2) * std::fabs(std::lgamma(x));
    EXPECT_LE(relative_error(g, std::tgamma(x)), bound) << x;
    // Inside |x| <= 10 a much tighter bound of 3e-15 also holds.
    if (std::fabs(x) <= 10) {
      EXPECT_LE(relative_error(g, std::tgamma(x)), 3e-15) << x;
    }
  }
  EXPECT_EQ(out.take(), "");
}

TEST(Gamma, RationalApproximation) {
  CaptureOutput out;
  for (double x = -30.2; x < 171.6; x += 0.01031) {
    // Unlike the S14GAM sweep, this one starts at -30.2 and skips only negative near-integers, so
    // positive integers are included.
    if (x < 0 && std::fabs(x - std::round(x)) < 0.05) continue;
    int ierr = 9;
    const double g = S14GAM2(x, ierr);
    ASSERT_EQ(ierr, 0) << x;
    const double bound = std::fabs(x) <= 30 ? 1e-13 : 1e-13 + 8 * X02RMDC(2) * std::fabs(std::lgamma(x));
    EXPECT_LE(relative_error(g, std::tgamma(x)), bound) << x;
  }
  EXPECT_EQ(out.take(), "");
  const double safe = X02RMDC(5);
  struct Case { double x; int ierr; std::string message; };
  const Case cases[] = {
      {0, -2, " S14GAM2 --E- Arg. is too close to zero or neg. integer: 0.0\n"},
      {-4, -2, " S14GAM2 --E- Arg. is too close to zero or neg. integer: -4.000\n"},
      {1e-320, -3, " S14GAM2 --E- Arg. is too close to zero: 0.0\n"},
      {200, -4, " S14GAM2 --E- Arg. is too large in magnitude: 200.0\n"},
  };
  // Each error returns the same substitute, X02RMDC(5). Status -2 covers both 0 and -4, -3 a tiny
  // positive argument, and -4 an argument of 200.
  for (const auto& c : cases) {
    int ierr = 9;
    EXPECT_EQ(S14GAM2(c.x, ierr), safe) << c.x;
    EXPECT_EQ(ierr, c.ierr) << c.x;
    EXPECT_EQ(out.take(), c.message) << c.x;
  }
  int ierr = 9;
  // 1e-300 is no error for S14GAM2, unlike 1e-320, and gives about 1/x = 1e300.
  EXPECT_DOUBLE_EQ(S14GAM2(1e-300, ierr), 1e300);
  EXPECT_EQ(ierr, 0);
}

TEST(LogGamma, AgainstTheCLibrary) {
  CaptureOutput out;
  // Steps of 0.01031 up to 200, then a factor of 1.01 per step up to 1e6.
  for (double x = -170.2; x < 1e6; x = x < 200 ? x + 0.01031 : x * 1.01) {
    if (x < 0 && std::fabs(x - std::round(x)) < 0.05) continue;
    int ierr = 9;
    const double l = S14LGAM(x, ierr);
    ASSERT_EQ(ierr, 0) << x;
    // max(1, |lgamma|) makes the bound absolute near the zeros of ln Gamma at 1 and 2, where a
    // relative bound could not hold.
    EXPECT_LE(std::fabs(l - std::lgamma(x)), 4e-15 * std::max(1.0, std::fabs(std::lgamma(x)))) << x;
  }
  EXPECT_EQ(out.take(), "");
  for (double x : {1e-300, 1e-100, 1e10, 1e100, 2.5e305}) {
    int ierr = 9;
    EXPECT_LE(relative_error(S14LGAM(x, ierr), std::lgamma(x)), 1e-15) << x;
    EXPECT_EQ(ierr, 0);
  }
}

TEST(LogGamma, ErrorsWithTheirSubstitutesAndMessages) {
  // Zero and negative integers return X02RMDC(8). Overflow and NaN return X02RMDC(5).
  const double safe = X02RMDC(5), lnsafe = X02RMDC(8);
  struct Case { double x, value; int ierr; std::string message; };
  const Case cases[] = {
      {0, lnsafe, -2, " S14LGAM --E- Argument can not be zero.\n"},
      {-1e-307, lnsafe, -2, " S14LGAM --E- Argument can not be zero.\n"},
      {1e306, safe, -3, " S14LGAM --E- Argument overflow: 1.000e+306\n"},
      {-1e306, safe, -3, " S14LGAM --E- Argument overflow: -1.000e+306\n"},
      {std::nan(""), safe, -3, ""},
      {-3, lnsafe, -1, " S14LGAM --E- Argument is a negative integer: -3.000\n"},
      {-40, lnsafe, -1, " S14LGAM --E- Argument is a negative integer: -40.00\n"},
      {-3.5, std::log(std::fabs(std::tgamma(-3.5))), 0, ""},
  };
  CaptureOutput out;
  for (const auto& c : cases) {
    int ierr = 9;
    const double v = S14LGAM(c.x, ierr);
    // The tolerance is 1e-14 of the expected value, so the -3.5 row is checked against
    // log|tgamma(-3.5)|.
    EXPECT_NEAR(v, c.value, 1e-14 * std::fabs(c.value)) << c.x;
    EXPECT_EQ(ierr, c.ierr) << c.x;
    const std::string written = out.take();
    if (!c.message.empty() || c.ierr == 0) {
      EXPECT_EQ(written, c.message) << c.x;
    }
  }
  // Too near a negative integer beyond -10: the value with a warning.
  int ierr = 0;
  // Beyond -10, an argument 1e-9 from -20 still yields a value, with status 1, accurate only to
  // 1e-5.
  const double x = -20 + 1e-9;
  EXPECT_NEAR(S14LGAM(x, ierr), std::lgamma(x), 1e-5);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(out.take(), " S14LGAM --W- Loss of precision, arg. too close to neg. integer: -20.00\n");
}

TEST(LogBeta, AgainstLogGammaSums) {
  CaptureOutput out;
  // The reference in long double: its cancellation stays below the tolerance up to 1e4.
  const double values[] = {0.05, 0.5, 1, 2.5, 7, 9.99, 10, 12.5, 40, 300, 1e4};
  for (double a : values) {
    for (double b : values) {
      int ierr = 9;
      const double reference = static_cast<double>(std::lgamma(static_cast<long double>(a)) +
                                                   std::lgamma(static_cast<long double>(b)) -
                                                   std::lgamma(static_cast<long double>(a) + b));
      EXPECT_LE(std::fabs(S14LBETA(a, b, ierr) - reference), 2e-14 * std::max(1.0, std::fabs(reference)))
          << a << " " << b;
      EXPECT_EQ(ierr, 0);
    }
  }
  EXPECT_EQ(out.take(), "");
  int ierr = 9;
  // ln B(1,1) = ln 1 = 0.
  EXPECT_NEAR(S14LBETA(1, 1, ierr), 0, 1e-15);
  // Each of 0, -1 and NaN for the first argument gives 0 with status -1 and the same message.
  for (double a : {0.0, -1.0, std::nan("")}) {
    EXPECT_EQ(S14LBETA(a, 2, ierr), 0);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(out.take(), " S14LBETA -E- Both arguments for the function must be greater than zero.\n");
  }
}

TEST(Binomial, ValuesAndErrors) {
  struct Case { int m, n; double value; int ierr; std::string message; };
  const Case cases[] = {
      {5, 2, 10, 0, ""},
      {5, 0, 1, 0, ""},
      {0, 0, 1, 0, ""},
      {5, 5, 1, 0, ""},
      {7, 1, 7, 0, ""},
      {30, 15, 155117520, 0, ""},
      {40, 20, 137846528820.0, -2, ""},
      {3, 5, 0, -1,
       " S03NOC ---E- For C(m,n) must be  m >= n, m > 0, n > 0:\n              m = 3, n = 5\n"},
      {5, -1, 0, -1,
       " S03NOC ---E- For C(m,n) must be  m >= n, m > 0, n > 0:\n              m = 5, n = -1\n"},
      {2000, 1000, X02RMDC(4), -3, " S03NOC --E- Float-point overflow for C(2000,1000)\n"},
  };
  CaptureOutput out;
  // C(5,2) = 5*4/2 = 10. C(40,20) still returns its exact value 137846528820, but with status -2
  // and no message.
  for (const auto& c : cases) {
    int ierr = 9;
    EXPECT_EQ(S03NOC(c.m, c.n, ierr), c.value) << c.m << " " << c.n;
    EXPECT_EQ(ierr, c.ierr) << c.m << " " << c.n;
    EXPECT_EQ(out.take(), c.message) << c.m << " " << c.n;
  }
  // Against ln Gamma where the coefficient is large.
  for (int m = 10; m <= 1000; m += 37) {
    // The step 1 + m/7 gives n = 0, 2, ..., 10 at m = 10. m runs up to 972 in steps of 37.
    for (int n = 0; n <= m; n += 1 + m / 7) {
      int ierr = 0;
      // lgamma(973) is about 5700, so its rounding of roughly 6e-13 reaches the exponential. That
      // is why the bound is 1e-11 and not a few units of 1e-16.
      const double reference = std::exp(std::lgamma(m + 1.0) - std::lgamma(n + 1.0) - std::lgamma(m - n + 1.0));
      EXPECT_LE(relative_error(S03NOC(m, n, ierr), reference), 1e-11) << m << " " << n;
    }
  }
}

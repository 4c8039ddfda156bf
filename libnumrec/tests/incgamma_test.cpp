// Incomplete gamma function against values built from the standard library's exp, erfc and
// tgamma, on both sides of the switch between series and continued fraction; the messages.
#include <gtest/gtest.h>

#include <cmath>

#include "../../libtext/tests/capture.hpp"
#include "incgamma.hpp"

namespace {

// Q(a, x) for a = 1/2, 1, 3/2, 2, ... from Q(1/2, x) = erfc(sqrt x), Q(1, x) = exp(-x) and
// Q(a + 1, x) = Q(a, x) + x^a exp(-x) / Gamma(a + 1).
double q_reference(double a, double x) {
  const bool half = std::fmod(a, 1.0) != 0.0;
  double b = half ? 0.5 : 1.0;
  double q = half ? std::erfc(std::sqrt(x)) : std::exp(-x);
  while (b < a - 0.25) {
    q += std::pow(x, b) * std::exp(-x) / std::tgamma(b + 1.0);
    b += 1.0;
  }
  return q;
}

}  // namespace

TEST(Gammq, AgreesWithClosedFormsAcrossTheSeriesAndFractionSwitch) {
  for (double a : {0.5, 1.0, 1.5, 2.0, 2.5, 4.0, 7.5, 10.0, 19.0}) {
    // x around the switch at a + 1, and well on both sides of it.
    for (double x : {0.0, 0.01, 0.3, a, a + 1.0 - 1e-9, a + 1.0, a + 1.0 + 1e-9, a + 2.5, 2.0 * a + 6.0, 40.0}) {
      const double expected = q_reference(a, x);
      const double q = GAMMQ(a, x);
      // ln Gamma's Lanczos error (below 2e-10) limits the accuracy.
      EXPECT_NEAR(q, expected, 1e-9 * std::max(expected, 1e-300) + 1e-15) << "a " << a << " x " << x;
    }
  }
}

TEST(Gammq, OfOneIsTheExponentialOnBothBranches) {
  for (double x : {0.0, 0.5, 1.9, 2.0, 2.1, 8.0})
    EXPECT_NEAR(GAMMQ(1.0, x), std::exp(-x), 1e-9 * std::exp(-x)) << x;
}

TEST(Gammq, SeriesAndFractionAreComplements) {
  for (double a : {0.7, 3.0, 12.0})
    for (double x : {0.5 * a, a + 1.0, 2.0 * a}) {
      double p, q, gln1, gln2;
      GSER(p, a, x, gln1);
      GCF(q, a, x, gln2);
      EXPECT_NEAR(p + q, 1.0, 1e-9) << a << " " << x;
      EXPECT_EQ(gln1, gln2);
    }
}

TEST(Gammln, IsWithinItsStatedErrorOfTheLogGamma) {
  for (double x = 0.05; x < 200.0; x *= 1.37) EXPECT_NEAR(GAMMLN(x), std::lgamma(x), 2e-10) << x;
}

TEST(Gammq, ReportsBadArgumentsWithItsLinesAndNoNumber) {
  CaptureOutput out;
  EXPECT_TRUE(std::isnan(GAMMQ(0.0, 1.0)));
  EXPECT_TRUE(std::isnan(GAMMQ(1.0, -1.0)));
  EXPECT_EQ(out.take(), "  GAMMQ ---E- Bad arguments.\n  GAMMQ ---E- Bad arguments.\n");
  double g, gln;
  GSER(g, 2.0, -1.0, gln);
  EXPECT_EQ(g, 0.0);
  EXPECT_EQ(out.take(), "  GSER ----E- Negative argument.\n");
  GSER(g, 2.0, 0.0, gln);
  EXPECT_EQ(g, 0.0);
  EXPECT_EQ(out.take(), "");
  // A huge A with X far beyond it does not converge in 100 terms: the line, and the partial sum.
  GSER(g, 1.0, 500.0, gln);
  EXPECT_EQ(out.take(), "  GSER ----E- A too large, ITMAX too small in gser\n");
  EXPECT_TRUE(std::isfinite(g));
}

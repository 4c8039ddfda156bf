// Spline re-gridding of the fit files: exact on cubics, interpolating, warning once out of range.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "respline.hpp"
#include "units.hpp"

using namespace veskan;

// Builds each y from known coefficients and expects polynomial_coefficients to recover them within
// 1e-12; c[j] multiplies x^j.
TEST(PolynomialCoefficients, ThroughPointsOfKnownPolynomials) {
  struct Case { std::vector<double> x, c; };
  const Case cases[] = {
      {{0.0, 1.0, 2.0}, {1.0, -2.0, 0.5}},
      {{-1.5, 0.25, 3.0}, {0.0, 0.0, 4.0}},
      {{1.0, 2.0, 4.0, 7.0}, {2.0, 1.0, -1.0, 0.25}},
  };
  for (const Case& k : cases) {
    int n = static_cast<int>(k.x.size());
    std::vector<double> y(n), c(n);
    for (int i = 0; i < n; ++i) {
      double v = 0.0;
      // Horner evaluation from the highest order down: for x = 2 and c = {1, -2, 0.5}, v goes 0.5,
      // then -1, then -1.
      for (int j = n - 1; j >= 0; --j) v = v * k.x[i] + k.c[j];
      y[i] = v;
    }
    polynomial_coefficients(k.x.data(), y.data(), n, c.data());
    for (int j = 0; j < n; ++j) EXPECT_NEAR(c[j], k.c[j], 1e-12) << "n " << n << " j " << j;
  }
}

TEST(Respline, ParabolaIsReproducedBetweenAndAtTheKnots) {
  // A quadratic has exact end slopes from the parabolas and a linear second derivative: the
  // clamped spline reproduces it.
  std::vector<double> x, y;
  // Eleven knots from 0 to 1 in steps of 0.1 on y = 3 - 2x + 5x^2.
  for (int i = 0; i < 11; ++i) {
    x.push_back(0.1 * i);
    y.push_back(3.0 - 2.0 * x.back() + 5.0 * x.back() * x.back());
  }
  // Both end knots and points between knots are probed.
  std::vector<double> xnew = {0.0, 0.033, 0.5, 0.777, 1.0}, ynew(xnew.size());
  respline(11, x.data(), y.data(), 5, xnew.data(), ynew.data());
  for (std::size_t i = 0; i < xnew.size(); ++i)
    EXPECT_NEAR(ynew[i], 3.0 - 2.0 * xnew[i] + 5.0 * xnew[i] * xnew[i], 1e-12);
}

TEST(Respline, SmoothCurveIsFollowedClosely) {
  std::vector<double> x, y;
  for (int i = 0; i < 40; ++i) {
    x.push_back(0.01 + 0.02 * i);
    // Adding 0.01 keeps the logarithm finite where the Gaussian vanishes.
    y.push_back(std::log10(std::exp(-x.back() * x.back() * 10.0) + 0.01));
  }
  std::vector<double> xnew, ynew(30);
  // New points run from 0.015 to 0.74, all inside the knot range 0.01 to 0.79.
  for (int i = 0; i < 30; ++i) xnew.push_back(0.015 + 0.025 * i);
  respline(40, x.data(), y.data(), 30, xnew.data(), ynew.data());
  for (int i = 0; i < 30; ++i)
    EXPECT_NEAR(ynew[i], std::log10(std::exp(-xnew[i] * xnew[i] * 10.0) + 0.01), 1e-4);
}

TEST(Respline, OutOfRangePointsAreZeroAndWarnedOnce) {
  std::vector<double> x = {1.0, 2.0, 3.0, 4.0}, y = {1.0, 4.0, 9.0, 16.0};
  // Margin is 1 % of the range (0.03): 0.98 and 4.02 are inside, 0.5 and 5.0 outside.
  std::vector<double> xnew = {0.5, 0.98, 4.02, 5.0}, ynew(4, -1.0);
  std::ostringstream out;
  // Captures the warning; the reset to nullptr afterwards keeps later tests off this stream.
  rt::set_standard_output(&out);
  respline(4, x.data(), y.data(), 4, xnew.data(), ynew.data());
  rt::set_standard_output(nullptr);
  // Two outside points give only one warning line.
  EXPECT_EQ(out.str(), " RESPLINE --W- Out of abscissa range.\n");
  // ynew starts at -1, so 0 shows the outside points were written, not skipped.
  EXPECT_EQ(ynew[0], 0.0);
  EXPECT_EQ(ynew[3], 0.0);
  EXPECT_NEAR(ynew[1], 0.98 * 0.98, 1e-9);
  EXPECT_NEAR(ynew[2], 4.02 * 4.02, 1e-9);
}

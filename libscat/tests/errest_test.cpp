// Error estimation: a smooth curve (whose logarithm is no cubic, so that the smoothing leaves
// systematic residuals) gets the 3 % fallback, a noisy one errors that follow its noise,
// the window sizes follow the number of points, and short curves fall back to 3 %.
#include "errest.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "console.hpp"

namespace {

TEST(ERREST, SmoothCurveGetsThreePercentErrors) {
  std::vector<double> s, i, e(60);
  for (int k = 1; k <= 60; ++k) s.push_back(0.005 * k), i.push_back(500 / (1 + std::pow(s.back() / 0.05, 4)));
  Console console("");
  EXPECT_EQ(ERREST(60, s.data(), i.data(), e.data()), -0.0009);
  EXPECT_EQ(console.take(), "");
  for (int k = 0; k < 60; ++k) EXPECT_DOUBLE_EQ(e[k], 0.03 * i[k] + 1e-20);
}

TEST(ERREST, NoisyCurveGetsErrorsOfTheSizeOfItsNoise) {
  std::mt19937 gen(5);
  std::normal_distribution<double> noise(0.0, 1.0);
  const int n = 400;
  std::vector<double> s, i, e(n);
  for (int k = 1; k <= n; ++k) {
    s.push_back(0.0001 * k);
    const double smooth = 1000 * std::exp(-300 * s.back() * s.back());
    i.push_back(smooth * (1 + 0.02 * noise(gen)));
  }
  Console console("");
  const double v = ERREST(n, s.data(), i.data(), e.data());
  EXPECT_EQ(console.take(), "  ERREST ----- Errors estimated by polynimial smoothing\n");
  double sum_e = 0, sum_i = 0;
  for (int k = 0; k < n; ++k) sum_e += e[k] * e[k], sum_i += i[k] * i[k];
  EXPECT_DOUBLE_EQ(v, sum_e / sum_i);
  // The mean absolute deviation of a normal deviate is 0.8 of its standard deviation.
  for (int k = 50; k < n; k += 50) EXPECT_NEAR(e[k] / (0.016 * i[k]), 1.0, 0.35) << k;
}

TEST(ERREST, CurvesBeyondAThousandPointsAreEstimated) {
  // The work storage follows the curve: 2048 points, the programs' capacity.
  std::mt19937 gen(9);
  std::normal_distribution<double> noise(0.0, 1.0);
  const int n = 2048;
  std::vector<double> s, i, e(n, -1);
  for (int k = 1; k <= n; ++k) s.push_back(0.00002 * k), i.push_back(800 * (1 + 0.01 * noise(gen)));
  Console console("");
  EXPECT_GT(ERREST(n, s.data(), i.data(), e.data()), 0);
  for (int k = 0; k < n; k += 256) EXPECT_NEAR(e[k] / (0.008 * i[k]), 1.0, 0.35) << k;
}

TEST(ERREST, FewerThanSixPointsGetThreePercentErrors) {
  const double s[5] = {0.1, 0.2, 0.3, 0.4, 0.5}, i[5] = {5, -4, 3, 2, 1};
  double e[5];
  EXPECT_EQ(ERREST(5, s, i, e), -0.0009);
  EXPECT_DOUBLE_EQ(e[1], 0.12 + 1e-20);
}

}  // namespace

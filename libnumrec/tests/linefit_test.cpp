// The straight-line fit: exact lines, and noisy data against the normal equations solved directly.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "incgamma.hpp"
#include "linefit.hpp"

// Exact points on y = -2 + 0.75x: both weightings must give the line itself and zero chi-square.
TEST(Fit, PointsOnALineGiveZeroChiSquare) {
  const std::vector<double> x = {0.5, 1.0, 1.7, 2.0, 3.5, 4.0};
  std::vector<double> y, sig;
  for (double v : x) {
    y.push_back(-2.0 + 0.75 * v);
    sig.push_back(0.1 + 0.05 * v);
  }
  for (int mwt : {0, 1}) {
    double a, b, siga, sigb, chi2, q;
    // A null SIG with MWT = 0 shows that the unweighted fit never reads it.
    FIT(x.data(), y.data(), 6, mwt ? sig.data() : nullptr, mwt, a, b, siga, sigb, chi2, q);
    EXPECT_NEAR(a, -2.0, 1e-14);
    EXPECT_NEAR(b, 0.75, 1e-14);
    EXPECT_NEAR(chi2, 0.0, 1e-26);
    // Weighted, Q = GAMMQ(2, 0), whose series at X = 0 gives P = 0 and so Q = 1; unweighted Q is 1
    // by rule.
    EXPECT_DOUBLE_EQ(q, 1.0);
  }
}

TEST(Fit, MatchesTheNormalEquationsAndTheirCovariance) {
  // A fixed seed keeps the noisy data, and so the tolerances, reproducible.
  std::mt19937 gen(11);
  std::normal_distribution<double> noise(0.0, 1.0);
  const int n = 40;
  std::vector<double> x(n), y(n), sig(n);
  for (int i = 0; i < n; ++i) {
    x[i] = 0.01 + 0.02 * i;
    // Errors growing with x make the weighted and unweighted fits differ.
    sig[i] = 0.05 + 0.1 * x[i];
    y[i] = 3.0 - 12.0 * x[i] + sig[i] * noise(gen);
  }
  for (int mwt : {0, 1}) {
    double s = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int i = 0; i < n; ++i) {
      const double w = mwt ? 1.0 / (sig[i] * sig[i]) : 1.0;
      s += w, sx += w * x[i], sy += w * y[i], sxx += w * x[i] * x[i], sxy += w * x[i] * y[i];
    }
    // Determinant of the uncentred normal equations; a and b below come from Cramer's rule.
    const double delta = s * sxx - sx * sx;
    const double a_direct = (sxx * sy - sx * sxy) / delta;
    const double b_direct = (s * sxy - sx * sy) / delta;
    double chi2_direct = 0.0;
    for (int i = 0; i < n; ++i) {
      const double r = (y[i] - a_direct - b_direct * x[i]) / (mwt ? sig[i] : 1.0);
      chi2_direct += r * r;
    }
    // Unweighted errors are rescaled by the scatter sqrt(chi2 / (n - 2)), as FIT does.
    const double scale = mwt ? 1.0 : std::sqrt(chi2_direct / (n - 2));

    double a, b, siga, sigb, chi2, q;
    FIT(x.data(), y.data(), n, sig.data(), mwt, a, b, siga, sigb, chi2, q);
    EXPECT_NEAR(a, a_direct, 1e-12 * std::abs(a_direct));
    EXPECT_NEAR(b, b_direct, 1e-12 * std::abs(b_direct));
    EXPECT_NEAR(chi2, chi2_direct, 1e-10 * chi2_direct);
    // sqrt(sxx/delta) and sqrt(s/delta) are the diagonal of the inverse normal matrix, which FIT's
    // centred formulas must reproduce.
    EXPECT_NEAR(siga, std::sqrt(sxx / delta) * scale, 1e-12 * siga);
    EXPECT_NEAR(sigb, std::sqrt(s / delta) * scale, 1e-12 * sigb);
    if (mwt)
      EXPECT_NEAR(q, GAMMQ(0.5 * (n - 2), 0.5 * chi2_direct), 1e-14);
    else
      EXPECT_EQ(q, 1.0);
  }
}

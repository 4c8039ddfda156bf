// Error estimation by smoothing. The work arrays are sized to the curve.
#include "errest.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "freeform.hpp"
#include "runstest.hpp"
#include "smoothing.hpp"
#include "units.hpp"

namespace {

constexpr double tiny = 1e-20;
constexpr int least_smoothed_points = 6;  // two windows of 5 points and more
constexpr double fallback_fraction = 0.03;

// Returns -0.0009, the squared 3 % level negated, so that a caller can tell the fallback from an
// estimate; tiny keeps every error above 0.
double three_percent(int N, const double* AI, double* ERR) {
  for (int i = 0; i < N; ++i) ERR[i] = std::fabs(fallback_fraction * AI[i]) + tiny;
  return -fallback_fraction * fallback_fraction;
}

}  // namespace

double ERREST(int N, const double* S, const double* AI, double* ERR) {
  // Fewer than 6 points are not smoothed.
  if (N < least_smoothed_points) return three_percent(N, AI, ERR);
  // Windows: N = 100 gives K1 = 10 and K2 = 5; N = 6 gives K1 = K2 = 2, with N/2 - 1 and 51 as
  // caps.
  int K1 = std::max(static_cast<int>(std::sqrt(static_cast<double>(N))), 2);
  K1 = std::min({K1, N / 2 - 1, 51});
  const int K2 = std::max(K1 / 2, 2);

  const std::size_t n = static_cast<std::size_t>(N);
  std::vector<double> log_i(n), ones(n, 1.0), l1(n), e1(n), l2(n), e2(n), residual(n);
  // tiny keeps the logarithm of a zero intensity finite.
  for (std::size_t i = 0; i < n; ++i) log_i[i] = std::log(std::fabs(AI[i]) + tiny);
  SMOERR(N, K1, S, log_i.data(), ones.data(), l1.data(), e1.data());
  SMOERR(N, K2, S, l1.data(), e1.data(), l2.data(), e2.data());
  for (std::size_t i = 0; i < n; ++i) residual[i] = std::exp(l2[i]) - AI[i];

  double stat = 0, low = 0, high = 0;
  int status = 0;
  // Residuals that fail this randomness test at level 0.01 are not taken as noise, so the 3 %
  // errors apply.
  const bool random = G02WALD1(residual.data(), N, 0.01, stat, low, high, status);
  if (!random) return three_percent(N, AI, ERR);

  for (double& r : residual) r = std::fabs(r);
  SMOERR(N, K1, S, residual.data(), ones.data(), l1.data(), e1.data());
  double sum_err = 0, sum_i = 0;
  for (std::size_t i = 0; i < n; ++i) {
    ERR[i] = std::fabs(l1[i]) + tiny;
    sum_err += ERR[i] * ERR[i];
    sum_i += AI[i] * AI[i];
  }
  rt::write_list(rt::output_unit, {" ERREST ----- Errors estimated by polynimial smoothing"});
  // The squared relative error level; LOAINT takes its signed square root.
  return sum_err / sum_i;
}

// The sliding cubic smoother with its normal equations solved through the packed inverse.
#include "smoothing.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "messages.hpp"
#include "packedmatrix.hpp"

namespace {

constexpr int max_half_width = 256;

}  // namespace

void COEFER(int K, int J, const double* T, const double* Y, const double* W, double* A, double (&C)[4][4]) {
  double power[7] = {};  // sum of w t^p
  double rhs[4] = {};    // sum of w y t^q
  for (int i = 0; i < 2 * K + 1; ++i) {
    const double w = 1.0 / (W[J - K - 1 + i] * W[J - K - 1 + i]);
    const double y = Y[J - K - 1 + i];
    double tp = 1;
    for (int p = 0; p <= 6; ++p) {
      power[p] += w * tp;
      if (p <= 3) rhs[p] += w * y * tp;
      tp *= T[i];
    }
  }
  // Unknowns ordered t^3, t^2, t, 1: entry (a, b) = sum w t^(8-a-b), a, b = 1..4.
  double normal[10], inverse[10];
  for (int a = 1; a <= 4; ++a)
    for (int b = 1; b <= a; ++b) normal[packed_index(a, b)] = power[8 - a - b];
  TRSINV(normal, inverse, 4);
  for (int a = 1; a <= 4; ++a)
    for (int b = 1; b <= 4; ++b) C[a - 1][b - 1] = inverse[a >= b ? packed_index(a, b) : packed_index(b, a)];
  for (int a = 0; a < 4; ++a) {
    A[a] = 0;
    for (int b = 0; b < 4; ++b) A[a] += C[a][b] * rhs[3 - b];
  }
}

double DISPERS(double T, const double (&C)[4][4]) {
  const double t2 = T * T, t3 = t2 * T;
  const double v = C[0][0] * t3 * t3 + C[1][1] * t2 * t2 + C[2][2] * t2 + C[3][3] +
                   2 * (C[0][1] * t3 * t2 + C[0][2] * t2 * t2 + (C[0][3] + C[1][2]) * t3 + C[1][3] * t2 + C[2][3] * T);
  return std::sqrt(std::max(v, 0.0));  // rounding must not make a zero variance negative
}

double POLYVAL(double T, const double* A) { return ((A[0] * T + A[1]) * T + A[2]) * T + A[3]; }

void SMOERR(int N, int K, const double* X, const double* Y, const double* W, double* YS, double* ES) {
  if (K > max_half_width) {
    I05MES("SMOERR -W- Number of neighbours reduced to 256");
    K = max_half_width;
  }
  K = std::min(K, (N - 1) / 2);
  if (K < 1) {
    std::copy_n(Y, std::max(N, 0), YS);
    std::copy_n(W, std::max(N, 0), ES);
    return;
  }
  const int M = 2 * K + 1;
  std::vector<double> t(static_cast<std::size_t>(M));
  double A[4], C[4][4];
  // The window centred at point j (1-based) at its scaled abscissae.
  auto fit_window = [&](int j) {
    const double span = X[j + K - 1] - X[j - K - 1];
    for (int i = 0; i < M; ++i) t[i] = (X[j - K - 1 + i] - X[j - 1]) / span;
    COEFER(K, j, t.data(), Y, W, A, C);
  };
  fit_window(K + 1);
  for (int i = 1; i <= K + 1; ++i) {
    YS[i - 1] = POLYVAL(t[i - 1], A);
    ES[i - 1] = DISPERS(t[i - 1], C);
  }
  for (int j = K + 2; j <= N - K; ++j) {
    fit_window(j);
    YS[j - 1] = A[3];
    ES[j - 1] = DISPERS(0, C);
  }
  // The last points from the last window fitted, centred at N - K.
  for (int i = N - K + 1; i <= N; ++i) {
    const int in_window = i - (N - 2 * K) + 1;  // 1-based position in the window
    YS[i - 1] = POLYVAL(t[in_window - 1], A);
    ES[i - 1] = DISPERS(t[in_window - 1], C);
  }
}

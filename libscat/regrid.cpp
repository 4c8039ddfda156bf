// Linear re-gridding by hunting from the previous point's interval, and array extremes.
#include "regrid.hpp"

#include <algorithm>

#include "tablesearch.hpp"
#include "units.hpp"

void REGRID(int N, const double* X, const double* Y, int M, const double* XN, double* YN) {
  // Extrapolation margin, 1 % of the span from the first to the last abscissa. With X from 0 to 10
  // it is 0.1, so an XN up to 10.1 still gets a value.
  const double margin = N >= 1 ? 0.01 * (X[N - 1] - X[0]) : 0.0;
  bool warned = false;
  int k = 1;
  for (int j = 0; j < M; ++j) {
    const double x = XN[j];
    if (N < 1 || x < X[0] - margin || x > X[N - 1] + margin) {
      YN[j] = 0;
      if (!warned) rt::write_line(rt::output_unit, " REGRID ---W- Out of abscissa range.");
      warned = true;
      continue;
    }
    if (N == 1) {  // one point: the curve is known only there
      YN[j] = Y[0];
      continue;
    }
    HUNT(X, N, x, k);
    // Keeping k in 1..N-1 makes X[k-1], X[k] an interval inside the array, so points within the
    // margin take the end intervals.
    k = std::clamp(k, 1, N - 1);
    const double dx = X[k] - X[k - 1];
    // A repeated abscissa (dx 0) takes the left value instead of dividing by zero.
    YN[j] = dx == 0 ? Y[k - 1] : Y[k - 1] + (Y[k] - Y[k - 1]) * (x - X[k - 1]) / dx;
  }
}

void MINMAX(int N, const double* X, double& XMIN, double& XMAX) {
  if (N < 1) return;
  XMIN = XMAX = X[0];
  for (int i = 1; i < N; ++i) {
    if (X[i] < XMIN) XMIN = X[i];
    else if (X[i] > XMAX) XMAX = X[i];
  }
}

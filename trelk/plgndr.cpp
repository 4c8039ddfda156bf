// Associated Legendre function: P_M^M in closed form, then the three-term recurrence upward in L.
#include "plgndr.hpp"

#include <cmath>

#include "stop.hpp"

double PLGNDR(int L, int M, double X) {
  if (M < 0 || M > L || std::fabs(X) > 1.0) throw rt::Stop(" PLGNDR --E-: bad arguments ", 1);
  double pmm = 1.0;
  const double somx2 = std::sqrt((1.0 - X) * (1.0 + X));
  for (int i = 1; i <= M; ++i) pmm *= -(2.0 * i - 1.0) * somx2;
  if (L == M) return pmm;
  double pmmp1 = X * (2.0 * M + 1.0) * pmm;
  if (L == M + 1) return pmmp1;
  double pll = 0.0;
  for (int ll = M + 2; ll <= L; ++ll) {
    pll = (X * (2.0 * ll - 1.0) * pmmp1 - (ll + M - 1.0) * pmm) / (ll - M);
    pmm = pmmp1;
    pmmp1 = pll;
  }
  return pll;
}

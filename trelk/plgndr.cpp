// Associated Legendre function: P_M^M in closed form, then the three-term recurrence upward in L.
#include "plgndr.hpp"

#include <cmath>
#include <cstddef>

#include "stop.hpp"

namespace {

// Walks the recurrence from P_M^M up to P_L^M, handing each P_l^M to visit(l, value).
template <class Visit>
void walk(int L, int M, double X, Visit visit) {
  if (M < 0 || M > L || std::fabs(X) > 1.0) throw rt::Stop(" PLGNDR --E-: bad arguments ", 1);
  double pmm = 1.0;
  const double somx2 = std::sqrt((1.0 - X) * (1.0 + X));
  for (int i = 1; i <= M; ++i) pmm *= -(2.0 * i - 1.0) * somx2;
  visit(M, pmm);
  if (L == M) return;
  double pmmp1 = X * (2.0 * M + 1.0) * pmm;
  visit(M + 1, pmmp1);
  for (int ll = M + 2; ll <= L; ++ll) {
    const double pll = (X * (2.0 * ll - 1.0) * pmmp1 - (ll + M - 1.0) * pmm) / (ll - M);
    visit(ll, pll);
    pmm = pmmp1;
    pmmp1 = pll;
  }
}

}  // namespace

double PLGNDR(int L, int M, double X) {
  double last = 0.0;
  walk(L, M, X, [&](int, double p) { last = p; });
  return last;
}

void plgndr_table(int LMAX, int MSTEP, double X, double* P) {
  if (LMAX < 0 || MSTEP < 1 || std::fabs(X) > 1.0) throw rt::Stop(" PLGNDR --E-: bad arguments ", 1);
  const std::size_t column = static_cast<std::size_t>(LMAX) + 1;
  // P_m^m of every m from one running product, the product PLGNDR forms for each m on its own.
  const double somx2 = std::sqrt((1.0 - X) * (1.0 + X));
  double pmm = 1.0;
  for (int m = 0; m <= LMAX; ++m) {
    if (m > 0) pmm *= -(2.0 * m - 1.0) * somx2;
    if (m % MSTEP == 0) P[m * column + m] = pmm;
  }
  for (int m = 0; m < LMAX; m += MSTEP) P[m * column + m + 1] = X * (2.0 * m + 1.0) * P[m * column + m];
  for (int ll = 2; ll <= LMAX; ++ll)
    for (int m = 0; m + 2 <= ll; m += MSTEP) {
      double* p = P + m * column;
      p[ll] = (X * (2.0 * ll - 1.0) * p[ll - 1] - (ll + m - 1.0) * p[ll - 2]) / (ll - m);
    }
}

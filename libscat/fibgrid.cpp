// Fibonacci grid: point j (after the first) at cos(theta) = 1 - 2j/F and azimuth (j F(K) mod F)/F
// of a full turn; the two end points are pulled half way towards their neighbours.
#include "fibgrid.hpp"

#include <algorithm>
#include <cmath>

#include "stop.hpp"

void FIBGRD(int K, int& N, double* THETA, double* PHI, int NMAX) {
  long long previous = 0, current = 1;  // (F(0), F(1))
  for (int i = 0; i < K && current < NMAX; ++i) {  // once past NMAX the order is refused anyway
    const long long next = previous + current;
    previous = current;
    current = next;
  }
  const long long F = current, Fk = previous;
  if (F >= NMAX) rt::stop(" FIBGRD -E-: too high order of Fibonacci number");
  long long residue = 0;
  for (long long j = 1; j <= F; ++j) {
    residue = (residue + Fk) % F;
    const double g = std::clamp(1.0 - 2.0 * static_cast<double>(j) / static_cast<double>(F), -1.0, 1.0);
    THETA[j] = std::acos(g);
    PHI[j] = static_cast<double>(residue) / static_cast<double>(F) * 6.2831853072;
  }
  N = static_cast<int>(F) + 1;
  THETA[0] = THETA[1] / 2.0;
  PHI[0] = 0.0;
  THETA[F] = (THETA[F] + THETA[F - 1]) / 2.0;
}

// Rotation of amplitudes: each order l is mixed among its components by the Wigner d values of
// the middle angle and the phases of the outer two.
#include "almrot.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "factorials.hpp"

double ROTELM(int L, int M1, int M2, double BETA) {
  const int j = L, m = M1, n = M2;
  const int kmin = std::max(0, -m - n);
  const int kmax = std::min(j - m, j - n);
  if (kmax < kmin) return 0.0;
  const double* f = FACTOR.fact;
  double prefactor = std::sqrt(f[j + m] * f[j - m] * f[j + n] * f[j - n]);
  if ((j - m) % 2 != 0) prefactor = -prefactor;
  double c = std::cos(BETA / 2.0), s = std::sin(BETA / 2.0);
  if (c == 0.0) c = 1e-50;
  if (s == 0.0) s = 1e-50;
  double sum = 0.0;
  for (int k = kmin; k <= kmax; ++k) {
    const double term = std::pow(c, 2 * k + m + n) * std::pow(s, 2 * j - 2 * k - m - n) /
                        (f[k] * f[j - m - k] * f[j - n - k] * f[m + n + k]);
    sum += (k % 2 == 0) ? term : -term;
  }
  return prefactor * sum;
}

void ROTALM(const AmplitudeArray& ALM, int LM, int NS, double A, double B, double G, AmplitudeArray& ALMR) {
  using C = std::complex<double>;
  std::vector<C> ea(LM + 1), eg(LM + 1);
  for (int m = 0; m <= LM; ++m) {
    ea[m] = std::exp(C(0.0, m * A));
    eg[m] = std::exp(C(0.0, m * G));
  }
  for (int k = 1; k <= NS; ++k) ALMR(1, k) = ALM(1, k);
  std::vector<C> column(INDXLM(LM, LM) + 1);
  std::vector<double> cache;  // d(l,m,0;B), then d(l,m,m';B), d(l,m',m;pi-B) for m' = 1..l
  for (int l = 1; l <= LM; ++l)
    for (int m = 0; m <= l; ++m) {
      cache.push_back(ROTELM(l, m, 0, B));
      for (int mp = 1; mp <= l; ++mp) {
        cache.push_back(ROTELM(l, m, mp, B));
        cache.push_back(ROTELM(l, mp, m, M_PI - B));
      }
    }
  for (int k = 1; k <= NS; ++k) {
    std::size_t n = 0;
    for (int l = 1; l <= LM; ++l)
      for (int m = 0; m <= l; ++m) {
        C acc = cache[n++] * ALM(INDXLM(l, 0), k);
        double re = acc.real(), im = acc.imag();
        for (int mp = 1; mp <= l; ++mp) {
          const C p = eg[mp] * ALM(INDXLM(l, mp), k);
          const double d1 = cache[n++];
          const double d2 = cache[n++];
          re += (d1 + d2) * p.real();
          im += (d1 - d2) * p.imag();
        }
        column[INDXLM(l, m)] = ea[m] * C(re, im);
      }
    for (int l = 1; l <= LM; ++l) {
      const C a0 = column[INDXLM(l, 0)];
      ALMR(INDXLM(l, 0), k) = (l % 2 == 1) ? C(0.0, a0.imag()) : C(a0.real(), 0.0);
      for (int m = 1; m <= l; ++m) ALMR(INDXLM(l, m), k) = column[INDXLM(l, m)];
    }
  }
}

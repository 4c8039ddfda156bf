// Rotation of amplitudes: each order l is mixed among its components by the Wigner d values of
// the middle angle and the phases of the outer two.
// The loops over s points are independent per point: let the compiler vectorise them even where
// the point count is not a multiple of the vector width (no reassociation, results unchanged).
#pragma GCC optimize("vect-cost-model=dynamic")

#include "almrot.hpp"

#include <algorithm>
#include <cmath>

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

namespace {

// Per order l, per m: d(l,m,0;B) and, for m' = 1..l, d(l,m,m';B) + d(l,m',m;pi-B) and their
// difference: the weights of the m' and -m' components together.
double d_zero[max_amplitude_order + 1][max_amplitude_order + 1];
double d_sum[max_amplitude_order + 1][max_amplitude_order + 1][max_amplitude_order + 1];
double d_difference[max_amplitude_order + 1][max_amplitude_order + 1][max_amplitude_order + 1];

// Work rows of one order: E_G(m') A_lm' split into real and imaginary parts, and the accumulators.
double p_re[max_amplitude_order + 1][max_s_points], p_im[max_amplitude_order + 1][max_s_points];
double acc_re[max_s_points], acc_im[max_s_points];

struct HalfAngle {
  double c_pow[2 * max_amplitude_order + 1];  // cos(beta/2)^p
  double s_pow[2 * max_amplitude_order + 1];  // sin(beta/2)^p
};

// Powers of cos and sin of beta/2, an exact zero replaced by 1e-50 as in ROTELM.
void half_angle_powers(double beta, int lm, HalfAngle& h) {
  double c = std::cos(beta / 2.0), s = std::sin(beta / 2.0);
  if (c == 0.0) c = 1e-50;
  if (s == 0.0) s = 1e-50;
  h.c_pow[0] = h.s_pow[0] = 1.0;
  for (int p = 1; p <= 2 * lm; ++p) {
    h.c_pow[p] = h.c_pow[p - 1] * c;
    h.s_pow[p] = h.s_pow[p - 1] * s;
  }
}

// ROTELM's sum with the powers and reciprocal factorials taken from tables.
double d_value(int j, int m, int n, const HalfAngle& h, const double* sqrt_fact, const double* inv_fact) {
  const int kmin = std::max(0, -m - n), kmax = std::min(j - m, j - n);
  if (kmax < kmin) return 0.0;
  double sum = 0.0;
  for (int k = kmin; k <= kmax; ++k) {
    const double term = h.c_pow[2 * k + m + n] * h.s_pow[2 * j - 2 * k - m - n] *
                        (inv_fact[k] * inv_fact[j - m - k] * inv_fact[j - n - k] * inv_fact[m + n + k]);
    sum += (k % 2 == 0) ? term : -term;
  }
  const double prefactor = sqrt_fact[j + m] * sqrt_fact[j - m] * sqrt_fact[j + n] * sqrt_fact[j - n];
  return ((j - m) % 2 != 0 ? -prefactor : prefactor) * sum;
}

void fill_d_tables(int lm, double beta) {
  double sqrt_fact[2 * max_amplitude_order + 1], inv_fact[2 * max_amplitude_order + 1];
  for (int n = 0; n <= 2 * lm; ++n) {
    sqrt_fact[n] = std::sqrt(FACTOR.fact[n]);
    inv_fact[n] = 1.0 / FACTOR.fact[n];
  }
  HalfAngle h, h_supplement;
  half_angle_powers(beta, lm, h);
  half_angle_powers(M_PI - beta, lm, h_supplement);
  for (int l = 1; l <= lm; ++l)
    for (int m = 0; m <= l; ++m) {
      d_zero[l][m] = d_value(l, m, 0, h, sqrt_fact, inv_fact);
      for (int mp = 1; mp <= l; ++mp) {
        const double d1 = d_value(l, m, mp, h, sqrt_fact, inv_fact);
        const double d2 = d_value(l, mp, m, h_supplement, sqrt_fact, inv_fact);
        d_sum[l][m][mp] = d1 + d2;
        d_difference[l][m][mp] = d1 - d2;
      }
    }
}

}  // namespace

// The d values are made once per call; then each order is rotated for all s points at once,
// the s loops running over contiguous rows.
void ROTALM(const AmplitudeArray& ALM, int LM, int NS, double A, double B, double G, AmplitudeArray& ALMR) {
  using C = std::complex<double>;
  std::copy(ALM.row(1), ALM.row(1) + NS, ALMR.row(1));
  if (LM <= 0) return;
  fill_d_tables(LM, B);
  double ea_re[max_amplitude_order + 1], ea_im[max_amplitude_order + 1];
  double eg_re[max_amplitude_order + 1], eg_im[max_amplitude_order + 1];
  for (int m = 0; m <= LM; ++m) {
    ea_re[m] = std::cos(m * A), ea_im[m] = std::sin(m * A);
    eg_re[m] = std::cos(m * G), eg_im[m] = std::sin(m * G);
  }
  for (int l = 1; l <= LM; ++l) {
    for (int mp = 0; mp <= l; ++mp) {
      const double* a = reinterpret_cast<const double*>(ALM.row(INDXLM(l, mp)));
      double* pr = p_re[mp];
      double* pi = p_im[mp];
      const double er = eg_re[mp], ei = eg_im[mp];
      for (int k = 0; k < NS; ++k) {
        pr[k] = er * a[2 * k] - ei * a[2 * k + 1];
        pi[k] = er * a[2 * k + 1] + ei * a[2 * k];
      }
    }
    for (int m = 0; m <= l; ++m) {
      const double d0 = d_zero[l][m];
      for (int k = 0; k < NS; ++k) {
        acc_re[k] = d0 * p_re[0][k];
        acc_im[k] = d0 * p_im[0][k];
      }
      for (int mp = 1; mp <= l; ++mp) {
        const double ds = d_sum[l][m][mp], dd = d_difference[l][m][mp];
        const double* pr = p_re[mp];
        const double* pi = p_im[mp];
        for (int k = 0; k < NS; ++k) {
          acc_re[k] += ds * pr[k];
          acc_im[k] += dd * pi[k];
        }
      }
      C* out = ALMR.row(INDXLM(l, m));
      const double er = ea_re[m], ei = ea_im[m];
      if (m == 0) {
        // A_l0 is real for even l and imaginary for odd l.
        for (int k = 0; k < NS; ++k) out[k] = (l % 2 == 1) ? C(0.0, acc_im[k]) : C(acc_re[k], 0.0);
      } else {
        for (int k = 0; k < NS; ++k) out[k] = C(er * acc_re[k] - ei * acc_im[k], er * acc_im[k] + ei * acc_re[k]);
      }
    }
  }
}

// Rotation of amplitudes: each order l is mixed among its components by the Wigner d values of
// the middle angle and the phases of the outer two. The d values are made once per call from
// tabulated factorial products; the sums over s points run in the vector kernels.
#include "almrot.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "amplitude_kernels.hpp"
#include "factorials.hpp"
#include "simd.hpp"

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

constexpr int orders = max_amplitude_order + 1;

// Number of k terms of all d(j, m, n), 0 <= m, n <= j <= 20.
constexpr int count_terms() {
  int n = 0;
  for (int j = 0; j <= max_amplitude_order; ++j)
    for (int m = 0; m <= j; ++m)
      for (int k = 0; k <= j; ++k) n += std::min(j - m, j - k) + 1;
  return n;
}

// The parts of d(j, m, n) for 0 <= m, n <= j <= 20 that do not depend on the angle: for k = 0..
// min(j-m, j-n), (-1)^k / (k! (j-m-k)! (j-n-k)! (m+n+k)!) as the product of four reciprocal
// factorials, and the prefactor sqrt((j+m)! (j-m)! (j+n)! (j-n)!), negated for odd j - m. Made
// from FACTOR, again whenever its values change.
struct FactorialProducts {
  double factorials[2 * max_amplitude_order + 1] = {};  // the n! they were made from
  int first[orders][orders][orders];                     // of the (j, m, n) coefficients
  double prefactor[orders][orders][orders];
  double coefficients[count_terms()];
};

const FactorialProducts& factorial_products() {
  static FactorialProducts t;
  const double* f = FACTOR.fact;
  if (std::memcmp(t.factorials, f, sizeof t.factorials) == 0) return t;
  std::memcpy(t.factorials, f, sizeof t.factorials);
  double sqrt_fact[2 * max_amplitude_order + 1], inv_fact[2 * max_amplitude_order + 1];
  for (int n = 0; n <= 2 * max_amplitude_order; ++n) {
    sqrt_fact[n] = std::sqrt(f[n]);
    inv_fact[n] = 1.0 / f[n];
  }
  int next = 0;
  for (int j = 0; j <= max_amplitude_order; ++j)
    for (int m = 0; m <= j; ++m)
      for (int n = 0; n <= j; ++n) {
        t.first[j][m][n] = next;
        for (int k = 0; k <= std::min(j - m, j - n); ++k) {
          const double product = inv_fact[k] * inv_fact[j - m - k] * inv_fact[j - n - k] * inv_fact[m + n + k];
          t.coefficients[next++] = k % 2 == 0 ? product : -product;
        }
        const double prefactor = sqrt_fact[j + m] * sqrt_fact[j - m] * sqrt_fact[j + n] * sqrt_fact[j - n];
        t.prefactor[j][m][n] = (j - m) % 2 != 0 ? -prefactor : prefactor;
      }
  return t;
}

// cos(beta/2)^p and sin(beta/2)^p by repeated products, an exact zero replaced by 1e-50 as in ROTELM.
struct HalfAngle {
  double c_pow[2 * max_amplitude_order + 1];
  double s_pow[2 * max_amplitude_order + 1];
};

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

// d(j, m, n) for 0 <= m, n <= j: ROTELM's sum, term by term with the tabulated factorial products.
double d_value(const FactorialProducts& t, int j, int m, int n, const HalfAngle& h) {
  const double* coefficient = t.coefficients + t.first[j][m][n];
  const int kmax = std::min(j - m, j - n);
  double sum = 0.0;
  for (int k = 0; k <= kmax; ++k) sum += h.c_pow[2 * k + m + n] * h.s_pow[2 * j - 2 * k - m - n] * coefficient[k];
  return t.prefactor[j][m][n] * sum;
}

// The d values and phases of one call, in the order of RotationTables.
double d_table[orders * orders * (2 * orders + 1)];
double ea_re[orders], ea_im[orders], eg_re[orders], eg_im[orders];

RotationTables rotation_tables(int lm, double A, double B, double G) {
  const FactorialProducts& t = factorial_products();
  HalfAngle h, h_supplement;
  half_angle_powers(B, lm, h);
  half_angle_powers(M_PI - B, lm, h_supplement);
  double* d = d_table;
  for (int l = 1; l <= lm; ++l)
    for (int m = 0; m <= l; ++m) {
      *d++ = d_value(t, l, m, 0, h);
      for (int mp = 1; mp <= l; ++mp) {
        const double d1 = d_value(t, l, m, mp, h);
        const double d2 = d_value(t, l, mp, m, h_supplement);
        *d++ = d1 + d2;
        *d++ = d1 - d2;
      }
    }
  for (int m = 0; m <= lm; ++m) {
    ea_re[m] = std::cos(m * A), ea_im[m] = std::sin(m * A);
    eg_re[m] = std::cos(m * G), eg_im[m] = std::sin(m * G);
  }
  return {d_table, ea_re, ea_im, eg_re, eg_im};
}

}  // namespace

void rotate_split(SplitAmplitudes& ALM, int LM, double A, double B, double G) {
  if (LM <= 0) return;
  const RotationTables tables = rotation_tables(LM, A, B, G);
  simd::choose(baseline_amplitude_kernels, avx2_amplitude_kernels)
      .rotate(tables, LM, ALM.stride(), ALM.re(), ALM.im(), ALM.re(), ALM.im());
}

void ROTALM(const AmplitudeArray& ALM, int LM, int NS, double A, double B, double G, AmplitudeArray& ALMR) {
  if (LM <= 0) {
    std::copy(ALM.row(1), ALM.row(1) + NS, ALMR.row(1));
    return;
  }
  static SplitAmplitudes work;
  split_amplitudes(ALM, LM, NS, work);
  rotate_split(work, LM, A, B, G);
  join_amplitudes(work, LM, NS, ALMR);
}

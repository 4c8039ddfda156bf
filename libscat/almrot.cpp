// Rotation of amplitudes: each order l is mixed among its components by the Wigner d values of
// the middle angle and the phases of the outer two. The d values are made once per call from
// tabulated factorial products, in lanes across m'; the sums over s points run in lanes across
// points, in the vector kernels.
#include "almrot.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "amplitude_kernels.hpp"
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

constexpr int orders = max_amplitude_order + 1;

// The angle-independent parts of the d values (amplitude_kernels.hpp), made from FACTOR, again
// whenever its values change.
struct WignerParts {
  double factorials[2 * max_amplitude_order + 1] = {};  // the n! they were made from
  std::vector<int> offset;
  std::vector<double> values;
};

const WignerTables& wigner_tables() {
  static WignerParts parts;
  static WignerTables tables;
  const double* f = FACTOR.fact;
  if (!parts.values.empty() && std::memcmp(parts.factorials, f, sizeof parts.factorials) == 0) return tables;
  std::memcpy(parts.factorials, f, sizeof parts.factorials);
  double sqrt_fact[2 * max_amplitude_order + 1], inv_fact[2 * max_amplitude_order + 1];
  for (int n = 0; n <= 2 * max_amplitude_order; ++n) {
    sqrt_fact[n] = std::sqrt(f[n]);
    inv_fact[n] = 1.0 / f[n];
  }
  // P(j, m, n) and C(j, m, n, k) as ROTELM forms them.
  const auto prefactor = [&](int j, int m, int n) {
    const double p = sqrt_fact[j + m] * sqrt_fact[j - m] * sqrt_fact[j + n] * sqrt_fact[j - n];
    return (j - m) % 2 != 0 ? -p : p;
  };
  const auto coefficient = [&](int j, int m, int n, int k) {
    if (k > std::min(j - m, j - n)) return 0.0;
    const double product = inv_fact[k] * inv_fact[j - m - k] * inv_fact[j - n - k] * inv_fact[m + n + k];
    return k % 2 == 0 ? product : -product;
  };
  parts.offset.clear();
  parts.values.clear();
  for (int l = 0; l <= max_amplitude_order; ++l) {
    const int width = wigner_width(l);
    for (int m = 0; m <= l; ++m) {
      parts.offset.push_back(static_cast<int>(parts.values.size()));
      for (int row = 0; row < 2 + 2 * (l - m + 1); ++row)
        for (int n = 0; n < width; ++n) {
          const int k = row / 2 - 1;
          const bool swapped = row % 2 == 1;  // the row of d(l, n, m)
          double v = 0.0;
          if (n <= l && row < 2) v = swapped ? prefactor(l, n, m) : prefactor(l, m, n);
          else if (n <= l) v = swapped ? coefficient(l, n, m, k) : coefficient(l, m, n, k);
          parts.values.push_back(v);
        }
    }
  }
  tables = {parts.offset.data(), parts.values.data()};
  return tables;
}

// Powers of cos and sin of beta/2 by repeated products, an exact zero replaced by 1e-50 as in ROTELM.
void half_angle_powers(double beta, HalfAnglePowers& h) {
  double c = std::cos(beta / 2.0), s = std::sin(beta / 2.0);
  if (c == 0.0) c = 1e-50;
  if (s == 0.0) s = 1e-50;
  double s_pow[41];
  h.c_pow[0] = s_pow[0] = 1.0;
  for (int p = 1; p < 64; ++p) h.c_pow[p] = h.c_pow[p - 1] * c;
  for (int p = 1; p <= 40; ++p) s_pow[p] = s_pow[p - 1] * s;
  for (int i = 0; i < 64; ++i) h.s_rev[i] = i <= 40 ? s_pow[40 - i] : 0.0;
}

// The d values and phases of one call, in the order of RotationTables.
double d_table[orders * orders * (2 * orders + 1)];
double ea_re[orders], ea_im[orders], eg_re[orders], eg_im[orders];

RotationTables rotation_tables(int lm, double A, double B, double G) {
  HalfAnglePowers h, supplement;
  half_angle_powers(B, h);
  half_angle_powers(M_PI - B, supplement);
  amplitude_kernels().wigner_d(wigner_tables(), h, supplement, lm, d_table);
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
  amplitude_kernels().rotate(tables, LM, ALM.stride(), ALM.re(), ALM.im(), ALM.re(), ALM.im());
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

// Amplitude arrays, their indices and the intensity and cross-term sums.
// The loops over s points are independent per point: let the compiler vectorise them even where
// the point count is not a multiple of the vector width (no reassociation, results unchanged).
#pragma GCC optimize("vect-cost-model=dynamic")

#include "amplitudes.hpp"

#include <algorithm>

#include "amplitude_kernels.hpp"

void AmplitudeArray::reshape(int lm, int ns) {
  lm_ = lm;
  ns_ = ns;
  const std::size_t entries = static_cast<std::size_t>(lm + 1) * (lm + 2) / 2;
  v_.assign(entries * static_cast<std::size_t>(ns), std::complex<double>(0.0, 0.0));
}

namespace {
// Reads a complex row as interleaved (re, im) doubles.
const double* as_doubles(const std::complex<double>* z) { return reinterpret_cast<const double*>(z); }
}  // namespace

void SplitAmplitudes::reshape(int lm, int ns) {
  if (lm == lm_ && ns == ns_) return;
  lm_ = lm;
  ns_ = ns;
  stride_ = (ns + amplitude_block_points - 1) / amplitude_block_points * amplitude_block_points;
  const std::size_t size = static_cast<std::size_t>(lm + 1) * (lm + 2) / 2 * stride_;
  re_.assign(size, 0.0);
  im_.assign(size, 0.0);
}

void split_amplitudes(const AmplitudeArray& IN, int LM, int NS, SplitAmplitudes& OUT) {
  OUT.reshape(LM, NS);
  const int stride = OUT.stride();
  for (int p = 1; p <= INDXLM(LM, LM); ++p) {
    const double* in = as_doubles(IN.row(p));
    double* re = OUT.re() + (p - 1) * stride;
    double* im = OUT.im() + (p - 1) * stride;
    for (int k = 0; k < NS; ++k) {
      re[k] = in[2 * k];
      im[k] = in[2 * k + 1];
    }
  }
}

void join_amplitudes(const SplitAmplitudes& IN, int LM, int NS, AmplitudeArray& OUT) {
  const int stride = IN.stride();
  for (int p = 1; p <= INDXLM(LM, LM); ++p) {
    const double* re = IN.re() + (p - 1) * stride;
    const double* im = IN.im() + (p - 1) * stride;
    double* out = reinterpret_cast<double*>(OUT.row(p));
    for (int k = 0; k < NS; ++k) {
      out[2 * k] = re[k];
      out[2 * k + 1] = im[k];
    }
  }
}

int INDXLM(int L, int M) { return L * (L + 1) / 2 + M + 1; }

int INDXOFF(int I, int J) { return (I - 1) * (I - 2) / 2 + J; }

namespace {

constexpr double two_pi_squared = 19.739208802178716;
constexpr double four_pi_squared = 39.47841760435743;

// The m > 0 sums of one order, per s point.
double inner_sum[max_s_points];

}  // namespace

// Per order and s point the m > 0 sum is formed first (from the m = 1 term, as 0 + x = x), then
// doubled and added to the m = 0 term; the orders are summed and the factor applied last. The
// loops over s run innermost, over contiguous rows, each s point keeping that order of summation.
void INTSUM(const AmplitudeArray& ALM, int L1, int L2, int NS, double* AI) {
  if (NS <= 0) return;
  std::fill(AI, AI + NS, 0.0);
  for (int l = L1; l <= L2; ++l) {
    const double* a0 = as_doubles(ALM.row(INDXLM(l, 0)));
    if (l == 0) {
      for (int k = 0; k < NS; ++k) AI[k] += a0[2 * k] * a0[2 * k] + a0[2 * k + 1] * a0[2 * k + 1];
      continue;
    }
    const double* a1 = as_doubles(ALM.row(INDXLM(l, 1)));
    for (int k = 0; k < NS; ++k) inner_sum[k] = a1[2 * k] * a1[2 * k] + a1[2 * k + 1] * a1[2 * k + 1];
    for (int m = 2; m <= l; ++m) {
      const double* a = as_doubles(ALM.row(INDXLM(l, m)));
      for (int k = 0; k < NS; ++k) inner_sum[k] += a[2 * k] * a[2 * k] + a[2 * k + 1] * a[2 * k + 1];
    }
    for (int k = 0; k < NS; ++k) AI[k] += (a0[2 * k] * a0[2 * k] + a0[2 * k + 1] * a0[2 * k + 1]) + 2.0 * inner_sum[k];
  }
  for (int k = 0; k < NS; ++k) AI[k] *= two_pi_squared;
}

void CROSS(const AmplitudeArray& ALM1, const AmplitudeArray& ALM2, int L1, int L2, int NS, double* AC) {
  if (NS <= 0) return;
  std::fill(AC, AC + NS, 0.0);
  for (int l = L1; l <= L2; ++l) {
    const double* a0 = as_doubles(ALM1.row(INDXLM(l, 0)));
    const double* b0 = as_doubles(ALM2.row(INDXLM(l, 0)));
    if (l == 0) {
      for (int k = 0; k < NS; ++k) AC[k] += a0[2 * k] * b0[2 * k] + a0[2 * k + 1] * b0[2 * k + 1];
      continue;
    }
    const double* a1 = as_doubles(ALM1.row(INDXLM(l, 1)));
    const double* b1 = as_doubles(ALM2.row(INDXLM(l, 1)));
    for (int k = 0; k < NS; ++k) inner_sum[k] = a1[2 * k] * b1[2 * k] + a1[2 * k + 1] * b1[2 * k + 1];
    for (int m = 2; m <= l; ++m) {
      const double* a = as_doubles(ALM1.row(INDXLM(l, m)));
      const double* b = as_doubles(ALM2.row(INDXLM(l, m)));
      for (int k = 0; k < NS; ++k) inner_sum[k] += a[2 * k] * b[2 * k] + a[2 * k + 1] * b[2 * k + 1];
    }
    for (int k = 0; k < NS; ++k) AC[k] += (a0[2 * k] * b0[2 * k] + a0[2 * k + 1] * b0[2 * k + 1]) + 2.0 * inner_sum[k];
  }
  for (int k = 0; k < NS; ++k) AC[k] *= four_pi_squared;
}

void COPALM(const AmplitudeArray& ALM1, int LM, int NS, AmplitudeArray& ALM2) {
  if (NS <= 0) return;
  for (int p = 1; p <= INDXLM(LM, LM); ++p) std::copy(ALM1.row(p), ALM1.row(p) + NS, ALM2.row(p));
}

// Amplitude arrays, their split layout, their indices and the intensity and cross-term sums (in
// the vector kernels). The loops over s points here are independent per point: let the compiler
// vectorise them even where the point count is not a multiple of the vector width (no
// reassociation, results unchanged).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("vect-cost-model=dynamic")
#endif

#include "amplitudes.hpp"

#include <algorithm>

#include "amplitude_kernels.hpp"
#include "simd.hpp"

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

}  // namespace

// Here rather than in amplitude_kernels.cpp, which is built for AVX2 too.
const AmplitudeKernels& amplitude_kernels() {
  return simd::choose(baseline_amplitude_kernels, avx2_amplitude_kernels);
}

// Per order and s point the m > 0 sum is formed first (from the m = 1 term, as 0 + x = x), then
// doubled and added to the m = 0 term; the orders are summed and the factor applied last. The
// intensity is the cross term of the array with itself, the same products |a|^2 = re re + im im.
void INTSUM(const AmplitudeArray& ALM, int L1, int L2, int NS, double* AI) {
  if (NS <= 0) return;
  const double* a = as_doubles(ALM.row(1));
  amplitude_kernels().pair_sums(a, ALM.ns(), a, ALM.ns(), L1, L2, NS, two_pi_squared, AI);
}

void CROSS(const AmplitudeArray& ALM1, const AmplitudeArray& ALM2, int L1, int L2, int NS, double* AC) {
  if (NS <= 0) return;
  amplitude_kernels().pair_sums(as_doubles(ALM1.row(1)), ALM1.ns(), as_doubles(ALM2.row(1)), ALM2.ns(), L1, L2, NS,
                      four_pi_squared, AC);
}

void COPALM(const AmplitudeArray& ALM1, int LM, int NS, AmplitudeArray& ALM2) {
  if (NS <= 0) return;
  for (int p = 1; p <= INDXLM(LM, LM); ++p) std::copy(ALM1.row(p), ALM1.row(p) + NS, ALM2.row(p));
}

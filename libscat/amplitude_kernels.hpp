// Vector kernels of the amplitude algebra: the rotation of every order of an array, the shift
// along z with its coefficients made as they are applied, and the intensity and cross-term sums.
// Built twice, for every x86-64 processor and for AVX2 (simd.hpp), with lanes across s points: each
// value gets the operations of the point-by-point algorithm, with the same operands in the same
// order, so both builds give its bits.
//
// The rotation and the shift work on split arrays (SplitAmplitudes, amplitudes.hpp): the real and
// the imaginary parts of packed entry p (0-based) at rows re + p * stride and im + p * stride,
// stride a multiple of amplitude_block_points; the points beyond the array's own count hold finite
// values and give values that nobody reads.
#pragma once

// Points of one block of the kernels' loops: split rows are padded to a multiple of it.
inline constexpr int amplitude_block_points = 16;
// The highest order L of the shift's Bessel factors.
inline constexpr int max_shift_order = 28;

// The parts of the Wigner d values d(l, m, n; beta) = P(l, m, n) sum over k = 0..min(l-m, l-n) of
// c^(2k+m+n) s^(2l-2k-m-n) C(l, m, n, k), c = cos(beta/2), s = sin(beta/2), that do not depend on
// the angle (ROTELM's: C the signed product of four reciprocal factorials, P the product of four
// square roots of factorials, signed), for 0 <= m, n <= l <= 20. For each (l, m) from values +
// offset[l(l+1)/2 + m], rows of wigner_width(l) lanes n = 0, 1, ..: P(l, m, n), P(l, n, m), then for
// k = 0..l-m C(l, m, n, k) and C(l, n, m, k); zero for n > l and for k beyond min(l-m, l-n).
struct WignerTables {
  const int* offset;
  const double* values;
};
inline constexpr int wigner_width(int l) { return (l + 4) / 4 * 4; }
// Powers for the d values of one angle: c_pow[p] = c^p for p = 0..63, s_rev[i] = s^(40-i) for
// i = 0..40 and 0 for i = 41..63, c and s with an exact zero replaced by 1e-50 (ROTELM's rule).
struct HalfAnglePowers {
  double c_pow[64], s_rev[64];
};

// What ROTALM's sums need for one set of angles, orders 1..lm.
struct RotationTables {
  // Per order l = 1..lm and m = 0..l: d(l,m,0;B), then for m' = 1..l the sums
  // d(l,m,m';B) + d(l,m',m;pi-B), then for m' = 1..l the differences d(l,m,m';B) - d(l,m',m;pi-B).
  const double* d;
  // e^(i m A) and e^(i m G), m = 0..lm.
  const double *ea_re, *ea_im, *eg_re, *eg_im;
};

// One selected source entry (l', m) of a result entry of the shift: its coefficient at point k is
// i^L0 (w_0 B(L0, k) + w_1 B(L0 + 2, k) + ...), summed in this order, with order_count weights.
struct ShiftTerm {
  int source;         // packed entry (0-based) of (l', m)
  int lowest_order;   // L0 = |l - l'|
  int order_count;
  int weight_offset;  // into the weights
};
struct ShiftTerms {
  int lm;                 // the result's highest order: entries (l, m), l = 0..lm, in packed order
  const int* first_term;  // per entry, the first of its terms; entries + 1 values
  const ShiftTerm* terms;
  const double* weights;
};

struct AmplitudeKernels {
  // B[L * stride + k] = (2L+1) j_L(x_k), x_k = S[k] D, for L = 0..lmax (at most max_shift_order) and k = 0..NS-1,
  // signed as j_L(-x) = (-1)^L j_L(x): BESSPH's series below x = 1 (eps its precision), above it
  // the upward recurrence from j_0 and j_-1 for the orders below x and one downward recurrence
  // started above lmax, normalised by sum (2k+1) j_k^2 = 1, for the others. Entries up to the next
  // multiple of four beyond NS are written too (stride a multiple of four).
  void (*bessel_factors)(const double* S, int NS, double D, int lmax, double eps, double* B, int stride);
  // The d values of RotationTables for orders 1..lm into d, with the powers of B (h) and of pi - B
  // (supplement).
  void (*wigner_d)(const WignerTables& t, const HalfAnglePowers& h, const HalfAnglePowers& supplement, int lm,
                   double* d);
  // out = in rotated (ROTALM's sums) for orders 0..lm; out may be in.
  void (*rotate)(const RotationTables& t, int lm, int stride, const double* in_re, const double* in_im,
                 double* out_re, double* out_im);
  // out = in shifted (ALMSHZ with the coefficients of ALMGRZD) for the result entries of the terms;
  // B(L, k) = bessel[L * bessel_stride + k]. out must not be in. For finite amplitudes.
  void (*shift)(const ShiftTerms& terms, const double* bessel, int bessel_stride, int stride, const double* in_re,
                const double* in_im, double* out_re, double* out_im);
  // out[k] = factor times the sum over l = l1..l2 of (Re(a_l0 conj b_l0) + 2 times the sum over
  // m = 1..l of Re(a_lm conj b_lm)) at points k = 0..ns-1 (CROSS; INTSUM with b = a), the m > 0 sum
  // formed first; a and b are interleaved arrays (an AmplitudeArray's rows: entry p at
  // 2 p * stride), out needs no initial value.
  void (*pair_sums)(const double* a, int a_stride, const double* b, int b_stride, int l1, int l2, int ns,
                    double factor, double* out);
};

extern const AmplitudeKernels baseline_amplitude_kernels;
extern const AmplitudeKernels avx2_amplitude_kernels;
// The kernels of the present path (simd.hpp).
const AmplitudeKernels& amplitude_kernels();

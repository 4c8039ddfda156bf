// Vector kernels of the amplitude algebra: the rotation of every order of an array and the shift
// along z with its coefficients made as they are applied. Built twice, for every x86-64 processor
// and for AVX2 (simd.hpp), with lanes across s points: each value gets the operations of the
// point-by-point algorithm, with the same operands in the same order, so both builds give its bits.
//
// The kernels work on split arrays (SplitAmplitudes, amplitudes.hpp): the real and the imaginary
// parts of packed entry p (0-based) at rows re + p * stride and im + p * stride, stride a multiple
// of amplitude_block_points; the points beyond the array's own count hold finite values and give
// values that nobody reads.
#pragma once

// Points of one block of the kernels' loops: split rows are padded to a multiple of it.
inline constexpr int amplitude_block_points = 16;

// What ROTALM's sums need for one set of angles, orders 1..lm.
struct RotationTables {
  // Per order l = 1..lm and m = 0..l: d(l,m,0;B), then for m' = 1..l the pair
  // d(l,m,m';B) + d(l,m',m;pi-B), d(l,m,m';B) - d(l,m',m;pi-B).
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
  // out = in rotated (ROTALM's sums) for orders 0..lm; out may be in.
  void (*rotate)(const RotationTables& t, int lm, int stride, const double* in_re, const double* in_im,
                 double* out_re, double* out_im);
  // out = in shifted (ALMSHZ with the coefficients of ALMGRZD) for the result entries of the terms;
  // B(L, k) = bessel[L * bessel_stride + k]. out must not be in. For finite amplitudes.
  void (*shift)(const ShiftTerms& terms, const double* bessel, int bessel_stride, int stride, const double* in_re,
                const double* in_im, double* out_re, double* out_im);
};

extern const AmplitudeKernels baseline_amplitude_kernels;
extern const AmplitudeKernels avx2_amplitude_kernels;

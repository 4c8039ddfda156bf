// The vector kernels of the amplitude algebra. This file builds them for every x86-64 processor;
// amplitude_kernels_avx2.cpp builds the same source for AVX2, with AMPLITUDE_KERNELS naming its
// table. Everything here but the table is in the unnamed namespace, so that each build keeps its
// own functions. A vector is two doubles (SSE2) or four (AVX); a block of points is four vectors,
// whose sums run side by side.
#include "amplitude_kernels.hpp"

#include "amplitudes.hpp"

#ifndef AMPLITUDE_KERNELS
#define AMPLITUDE_KERNELS baseline_amplitude_kernels
#endif

namespace {

#if defined(__AVX__)
typedef double vec __attribute__((vector_size(32)));
#else
typedef double vec __attribute__((vector_size(16)));
#endif
typedef double unaligned_vec __attribute__((vector_size(sizeof(vec)), aligned(sizeof(double)), may_alias));
constexpr int lanes = sizeof(vec) / sizeof(double);
constexpr int block = 4;  // vectors per block
static_assert(amplitude_block_points % (block * lanes) == 0);

typedef long long mask __attribute__((vector_size(sizeof(vec))));  // the bits of a vec
inline mask as_mask(vec v) { return reinterpret_cast<mask>(v); }
inline vec as_vec(mask m) { return reinterpret_cast<vec>(m); }
inline mask splat_bits(long long x) {
  mask m;
  for (int i = 0; i < lanes; ++i) m[i] = x;
  return m;
}
inline vec load(const double* p) { return *reinterpret_cast<const unaligned_vec*>(p); }
inline void store(double* p, vec v) { *reinterpret_cast<unaligned_vec*>(p) = v; }
inline vec splat(double x) {
  vec v;
  for (int i = 0; i < lanes; ++i) v[i] = x;
  return v;
}

constexpr int max_stride = (max_s_points + amplitude_block_points - 1) / amplitude_block_points * amplitude_block_points;

// E_G(m') A_lm' of one order, real and imaginary parts.
double p_re[(max_amplitude_order + 1) * max_stride], p_im[(max_amplitude_order + 1) * max_stride];

void rotate(const RotationTables& t, int lm, int stride, const double* in_re, const double* in_im, double* out_re,
            double* out_im) {
  for (int k = 0; k < stride; ++k) {
    out_re[k] = in_re[k];
    out_im[k] = in_im[k];
  }
  const double* d = t.d;
  for (int l = 1; l <= lm; ++l) {
    const int row0 = l * (l + 1) / 2;  // packed entry of (l, 0)
    for (int mp = 0; mp <= l; ++mp) {
      const double* ar = in_re + (row0 + mp) * stride;
      const double* ai = in_im + (row0 + mp) * stride;
      double* pr = p_re + mp * stride;
      double* pi = p_im + mp * stride;
      const vec er = splat(t.eg_re[mp]), ei = splat(t.eg_im[mp]);
      for (int k = 0; k < stride; k += lanes) {
        const vec xr = load(ar + k), xi = load(ai + k);
        store(pr + k, er * xr - ei * xi);
        store(pi + k, er * xi + ei * xr);
      }
    }
    for (int m = 0; m <= l; ++m, d += 1 + 2 * l) {
      double* orr = out_re + (row0 + m) * stride;
      double* oi = out_im + (row0 + m) * stride;
      const vec er = splat(t.ea_re[m]), ei = splat(t.ea_im[m]);
      for (int k = 0; k < stride; k += block * lanes) {
        vec acc_re[block], acc_im[block];
        const vec d0 = splat(d[0]);
        #pragma GCC unroll 4
        for (int b = 0; b < block; ++b) {
          acc_re[b] = d0 * load(p_re + k + b * lanes);
          acc_im[b] = d0 * load(p_im + k + b * lanes);
        }
        for (int mp = 1; mp <= l; ++mp) {
          const vec sum = splat(d[2 * mp - 1]), difference = splat(d[2 * mp]);
          const double* pr = p_re + mp * stride + k;
          const double* pi = p_im + mp * stride + k;
          #pragma GCC unroll 4
          for (int b = 0; b < block; ++b) {
            acc_re[b] += sum * load(pr + b * lanes);
            acc_im[b] += difference * load(pi + b * lanes);
          }
        }
        #pragma GCC unroll 4
        for (int b = 0; b < block; ++b) {
          const int at = k + b * lanes;
          if (m == 0) {  // A_l0 is real for even l and imaginary for odd l
            store(orr + at, l % 2 == 1 ? vec{} : acc_re[b]);
            store(oi + at, l % 2 == 1 ? acc_im[b] : vec{});
          } else {
            store(orr + at, er * acc_re[b] - ei * acc_im[b]);
            store(oi + at, er * acc_im[b] + ei * acc_re[b]);
          }
        }
      }
    }
  }
}

// The coefficient of a term is i^L0 r, r real: its complex product with the source keeps the two
// products by r and drops the two by the zero part, which are exact zeros (finite amplitudes) and
// change no sum that starts at +0. By L0 mod 4 the real part gains r x_re, -r x_im, -r x_re or
// r x_im and the imaginary part r x_im, r x_re, -r x_im or -r x_re: a row and a sign for each,
// the sign put on r (exact), so that no branch depends on the term.
void shift(const ShiftTerms& terms, const double* bessel, int bessel_stride, int stride, const double* in_re,
           const double* in_im, double* out_re, double* out_im) {
  // Entry (l, m) reads the sources (l', m): with m outer, the rows of one m stay in the cache.
  for (int m = 0; m <= terms.lm; ++m)
  for (int l = m; l <= terms.lm; ++l) {
    const int e = l * (l + 1) / 2 + m;
    const ShiftTerm* first = terms.terms + terms.first_term[e];
    const ShiftTerm* last = terms.terms + terms.first_term[e + 1];
    for (int k = 0; k < stride; k += block * lanes) {
      vec acc_re[block], acc_im[block];
#pragma GCC unroll 4
      for (int b = 0; b < block; ++b) acc_re[b] = acc_im[b] = vec{};
      for (const ShiftTerm* t = first; t != last; ++t) {
        const double* w = terms.weights + t->weight_offset;
        const double* bl = bessel + t->lowest_order * bessel_stride + k;
        vec r[block];
        const vec w0 = splat(w[0]);
#pragma GCC unroll 4
        for (int b = 0; b < block; ++b) r[b] = w0 * load(bl + b * lanes);
        for (int i = 1; i < t->order_count; ++i) {
          const vec wi = splat(w[i]);
          const double* bi = bl + 2 * i * bessel_stride;
#pragma GCC unroll 4
          for (int b = 0; b < block; ++b) r[b] += wi * load(bi + b * lanes);
        }
        const int phase = t->lowest_order & 3;
        const double* rows[2] = {in_re + t->source * stride + k, in_im + t->source * stride + k};
        const double* to_re = rows[phase & 1];  // what the real part gains, times +-r
        const double* to_im = rows[1 - (phase & 1)];
        const mask sign_re = splat_bits(static_cast<long long>((phase + 1) & 2) << 62);  // phases 1, 2
        const mask sign_im = splat_bits(static_cast<long long>(phase & 2) << 62);        // phases 2, 3
#pragma GCC unroll 4
        for (int b = 0; b < block; ++b) {
          acc_re[b] += as_vec(as_mask(r[b]) ^ sign_re) * load(to_re + b * lanes);
          acc_im[b] += as_vec(as_mask(r[b]) ^ sign_im) * load(to_im + b * lanes);
        }
      }
#pragma GCC unroll 4
      for (int b = 0; b < block; ++b) {
        store(out_re + e * stride + k + b * lanes, acc_re[b]);
        store(out_im + e * stride + k + b * lanes, acc_im[b]);
      }
    }
  }
}

}  // namespace

extern const AmplitudeKernels AMPLITUDE_KERNELS = {rotate, shift};

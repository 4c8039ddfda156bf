// The vector kernels of the amplitude algebra. This file builds them for every x86-64 processor;
// amplitude_kernels_avx2.cpp builds the same source for AVX2, with AMPLITUDE_KERNELS naming its
// table. Everything here but the table is in the unnamed namespace, so that each build keeps its
// own functions. A vector is two doubles (SSE2) or four (AVX); a block of points is four vectors,
// whose sums run side by side.
#include "amplitude_kernels.hpp"

#include <cmath>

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
// Masks are lanes of all ones or all zeros (as comparisons give them); reduced by bit operations,
// since SSE2 has no comparison of 64-bit integers.
inline bool none(mask m) {
  long long any = 0;
  for (int i = 0; i < lanes; ++i) any |= m[i];
  return any == 0;
}
inline bool all(mask m) {
  long long every = -1;
  for (int i = 0; i < lanes; ++i) every &= m[i];
  return every != 0;
}
inline vec select(mask m, vec yes, vec no) { return as_vec((as_mask(yes) & m) | (as_mask(no) & ~m)); }
inline vec abs(vec v) { return as_vec(as_mask(v) & splat_bits(0x7fffffffffffffffLL)); }
inline vec sqrt(vec v) {
  for (int i = 0; i < lanes; ++i) v[i] = __builtin_sqrt(v[i]);
  return v;
}
inline vec load(const double* p) { return *reinterpret_cast<const unaligned_vec*>(p); }
inline void store(double* p, vec v) { *reinterpret_cast<unaligned_vec*>(p) = v; }
inline vec splat(double x) {
  vec v;
  for (int i = 0; i < lanes; ++i) v[i] = x;
  return v;
}

constexpr int max_stride = (max_s_points + amplitude_block_points - 1) / amplitude_block_points * amplitude_block_points;

// BESSPH's series for x < 1 in every lane, orders 0..lmax: the power x^L / (2L+1)!! carried from one
// order to the next, as BESSPH forms it afresh; each lane's series stops at its own term.
void bessel_series(vec x, int lmax, double eps, vec* values) {
  const vec half_x2 = x * x / splat(2.0), zero = vec{}, precision = splat(eps);
  vec p = splat(1.0);
  for (int L = 0; L <= lmax; ++L) {
    if (L > 0) p = p * x / splat(2 * L + 1);
    vec t = -half_x2 / splat(2 * L + 3), series = splat(1.0);
    mask going = splat_bits(-1);
    for (int k = 1; k <= 30; ++k) {
      going &= ~(abs(t) < precision * abs(series));
      if (none(going)) break;
      series = select(going, series + t, series);
      t = -t * half_x2 / splat((k + 1) * (2 * L + 2 * k + 3));
    }
    const vec value = select(p == zero, zero, p * series);
    values[L] = select(x == zero, splat(L == 0 ? 1.0 : 0.0), value);
  }
}

// The recurrences for x >= 1 in every lane (lanes below 1 give values nobody reads): upward for the
// orders below x, below lmax; the downward run from n0 for the rest, rescaled in a lane whenever its
// normalisation sum passes 1e150.
void bessel_recurrences(vec x, int lmax, vec* values) {
  vec up[max_shift_order + 1], down[max_shift_order + 1];
  int first_down[lanes];  // per lane, the lowest order of the downward run
  bool any_down = false;
  for (int i = 0; i < lanes; ++i) {
    int L = 0;
    while (L <= lmax && L < x[i]) ++L;
    first_down[i] = L;
    any_down = any_down || L <= lmax;
  }
  vec jm1, j;
  for (int i = 0; i < lanes; ++i) {
    jm1[i] = std::cos(x[i]) / x[i];
    j[i] = std::sin(x[i]) / x[i];
  }
  for (int L = 0; L <= lmax; ++L) {
    up[L] = j;
    const vec jp = splat(2 * L + 1) / x * j - jm1;
    jm1 = j;
    j = jp;
  }
  if (any_down) {
    const double start = 1e-150, big = 1e150;
    const int n0 = static_cast<int>(lmax + 16 * std::sqrt(static_cast<double>(lmax))) + 1;
    vec jnext = vec{}, jcur = splat(start), t = vec{};
    for (int kk = n0 - 1; kk >= 0; --kk) {
      const mask large = t > splat(big);
      if (!none(large)) {
        jnext = select(large, jnext * splat(start), jnext);
        jcur = select(large, jcur * splat(start), jcur);
        t = select(large, t * splat(start * start), t);
        for (int q = kk + 1; q <= lmax; ++q) down[q] = select(large, down[q] * splat(start), down[q]);
      }
      if (kk <= lmax) down[kk] = jcur;
      t += splat(2 * kk + 1) * jcur * jcur;
      if (kk == 0) break;
      const vec jprev = splat(2 * kk + 1) / x * jcur - jnext;
      jnext = jcur;
      jcur = jprev;
    }
    const vec norm = splat(1.0) / sqrt(t);
    for (int L = 0; L <= lmax; ++L) down[L] *= norm;
  }
  for (int L = 0; L <= lmax; ++L)
    for (int i = 0; i < lanes; ++i) values[L][i] = L < first_down[i] ? up[L][i] : down[L][i];
}

void bessel_factors(const double* S, int NS, double D, int lmax, double eps, double* B, int stride) {
  for (int k = 0; k < NS; k += lanes) {
    vec signed_x;
    for (int i = 0; i < lanes; ++i) signed_x[i] = S[k + i < NS ? k + i : NS - 1] * D;
    const vec x = abs(signed_x);
    const mask small = x < splat(1.0);
    vec values[max_shift_order + 1], recurrences[max_shift_order + 1];
    if (none(small)) {
      bessel_recurrences(x, lmax, values);
    } else {
      bessel_series(x, lmax, eps, values);
      if (!all(small)) {
        bessel_recurrences(x, lmax, recurrences);
        for (int L = 0; L <= lmax; ++L) values[L] = select(small, values[L], recurrences[L]);
      }
    }
    mask negative;  // lane by lane: GCC 12 fails on this comparison in vectors of two
    for (int i = 0; i < lanes; ++i) negative[i] = signed_x[i] < 0.0 ? -1 : 0;
    for (int L = 0; L <= lmax; ++L) {
      // j_L(-x) = (-1)^L j_L(x): a shift towards -z keeps its sign.
      const vec parity = select(negative, splat(L % 2 != 0 ? -1.0 : 1.0), splat(1.0));
      store(B + L * stride + k, splat(2 * L + 1) * parity * values[L]);
    }
  }
}

void wigner_d(const WignerTables& t, const HalfAnglePowers& h, const HalfAnglePowers& supplement, int lm, double* d) {
  for (int l = 1; l <= lm; ++l) {
    const int width = wigner_width(l);
    for (int m = 0; m <= l; ++m, d += 1 + 2 * l) {
      const double* rows = t.values + t.offset[l * (l + 1) / 2 + m];
      double d1[wigner_width(max_amplitude_order)], d2[wigner_width(max_amplitude_order)];
      for (int n = 0; n <= l; n += lanes) {
        // Lanes n.. with k beyond their own last term add zeros, which change no sum that starts at +0.
        const int kmax = l - (m > n ? m : n);
        vec sum1 = vec{}, sum2 = vec{};
        for (int k = 0; k <= kmax; ++k) {
          const int c_at = 2 * k + m + n, s_at = 40 - 2 * l + 2 * k + m + n;
          const double* coefficients = rows + (2 + 2 * k) * width + n;
          sum1 += load(h.c_pow + c_at) * load(h.s_rev + s_at) * load(coefficients);
          sum2 += load(supplement.c_pow + c_at) * load(supplement.s_rev + s_at) * load(coefficients + width);
        }
        store(d1 + n, load(rows + n) * sum1);
        store(d2 + n, load(rows + width + n) * sum2);
      }
      d[0] = d1[0];
      for (int mp = 1; mp <= l; ++mp) {
        d[mp] = d1[mp] + d2[mp];
        d[l + mp] = d1[mp] - d2[mp];
      }
    }
  }
}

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
          const vec sum = splat(d[mp]), difference = splat(d[l + mp]);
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

// Re(a conj b) = a_re b_re + a_im b_im at the points of two vectors of interleaved values: for
// four lanes in the point order 0, 2, 1, 3 (the pairs within each half), for two in order.
inline vec real_products(const double* a, const double* b) {
  const vec low = load(a) * load(b), high = load(a + lanes) * load(b + lanes);
#if defined(__AVX__)
  return __builtin_shufflevector(low, high, 0, 4, 2, 6) + __builtin_shufflevector(low, high, 1, 5, 3, 7);
#else
  return __builtin_shufflevector(low, high, 0, 2) + __builtin_shufflevector(low, high, 1, 3);
#endif
}
inline vec in_point_order(vec v) {
#if defined(__AVX__)
  return __builtin_shufflevector(v, v, 0, 2, 1, 3);
#else
  return v;
#endif
}

// The sums of pair_sums at one point, as the vectors form them.
double pair_sum_at(const double* a, int a_stride, const double* b, int b_stride, int l1, int l2, int k, double factor) {
  const auto product = [&](int p) {
    const double* x = a + 2 * (p * a_stride + k);
    const double* y = b + 2 * (p * b_stride + k);
    return x[0] * y[0] + x[1] * y[1];
  };
  double total = 0.0;
  for (int l = l1; l <= l2; ++l) {
    const int row0 = l * (l + 1) / 2;
    if (l == 0) {
      total += product(row0);
      continue;
    }
    double inner = product(row0 + 1);
    for (int m = 2; m <= l; ++m) inner += product(row0 + m);
    total += product(row0) + 2.0 * inner;
  }
  return total * factor;
}

// pair_sums at H vectors of points from k, side by side.
template <int H>
void pair_sums_at(const double* a, int a_stride, const double* b, int b_stride, int l1, int l2, int k, double factor,
                  double* out) {
  vec total[H];
  for (int h = 0; h < H; ++h) total[h] = vec{};
  for (int l = l1; l <= l2; ++l) {
    const int row0 = l * (l + 1) / 2;
    const auto products = [&](int p, int h) {
      return real_products(a + 2 * (p * a_stride + k + h * lanes), b + 2 * (p * b_stride + k + h * lanes));
    };
    if (l == 0) {
      for (int h = 0; h < H; ++h) total[h] += products(row0, h);
      continue;
    }
    vec inner[H];
    for (int h = 0; h < H; ++h) inner[h] = products(row0 + 1, h);
    for (int m = 2; m <= l; ++m)
      for (int h = 0; h < H; ++h) inner[h] += products(row0 + m, h);
    for (int h = 0; h < H; ++h) total[h] += products(row0, h) + splat(2.0) * inner[h];
  }
  for (int h = 0; h < H; ++h) store(out + k + h * lanes, in_point_order(total[h] * splat(factor)));
}

void pair_sums(const double* a, int a_stride, const double* b, int b_stride, int l1, int l2, int ns, double factor,
               double* out) {
  int k = 0;
  for (; k + 2 * lanes <= ns; k += 2 * lanes) pair_sums_at<2>(a, a_stride, b, b_stride, l1, l2, k, factor, out);
  for (; k + lanes <= ns; k += lanes) pair_sums_at<1>(a, a_stride, b, b_stride, l1, l2, k, factor, out);
  for (; k < ns; ++k) out[k] = pair_sum_at(a, a_stride, b, b_stride, l1, l2, k, factor);
}

}  // namespace

extern const AmplitudeKernels AMPLITUDE_KERNELS = {bessel_factors, wigner_d, rotate, shift, pair_sums};

// The dummy-residue kernels: the running sums of a row held in registers for a block of residues,
// two s points a vector in the AVX2 build, one (its real and imaginary parts) in the baseline.
// resalm_kernels_avx2.cpp builds this file again in its own namespace; everything else here has
// internal linkage, so that no copy built for AVX2 can stand in for a baseline one.
#include "resalm_kernels.hpp"

#include <cstring>

#include "besseltable.hpp"
#include "specfun.hpp"

#ifndef RESALM_KERNELS
#define RESALM_KERNELS resalm_baseline
#endif

namespace {

using lanes2 = double __attribute__((vector_size(16)));
using lanes4 = double __attribute__((vector_size(32)));

// The block's terms for one row: residue b's j values at j + b stride, its form factor at
// ff + b stride (each value twice), its Y_lm at y + 4 b. A row scaled by f = c + id has
// (c, c, c, c) and (d, -d, d, -d) in scale.
struct Terms {
  const double* j;
  const double* ff;
  const double* y;
  std::size_t stride;
  int count;
  bool first, scaled;
  double scale[2][4];
};

// The doubles k.. k + U W - 1 of a row (W the lanes of V): each running sum starts from 0 or the
// row, takes (Y_b j_b) f_b for b = 0, 1, ... in turn and goes back to the row, multiplied by f
// when the row is scaled: (ac - bd) + i(ad + bc), the complex product's parts. Lanes of products
// that are not numbers are marked in nan. Loads and stores go by memcpy: the arrays are not
// aligned to the vectors.
template <class V, int U, class Mask>
[[gnu::always_inline]] inline void add_terms(double* row, int k, const Terms& t, Mask& nan) {
  constexpr int W = sizeof(V) / sizeof(double);
  V sum[U];
#pragma GCC unroll 4
  for (int u = 0; u < U; ++u) {
    sum[u] = V{};
    if (!t.first) std::memcpy(&sum[u], row + k + u * W, sizeof(V));
  }
  const double* j = t.j + k;
  const double* ff = t.ff + k;
  for (int b = 0; b < t.count; ++b, j += t.stride, ff += t.stride) {
    V y;
    std::memcpy(&y, t.y + 4 * b, sizeof y);
#pragma GCC unroll 4
    for (int u = 0; u < U; ++u) {
      V jv, fv;
      std::memcpy(&jv, j + u * W, sizeof jv);
      std::memcpy(&fv, ff + u * W, sizeof fv);
      sum[u] = sum[u] + (y * jv) * fv;
    }
  }
  if (t.scaled) {
    V c, d;
    std::memcpy(&c, t.scale[0], sizeof c);
    std::memcpy(&d, t.scale[1], sizeof d);
#pragma GCC unroll 4
    for (int u = 0; u < U; ++u) {
      V swapped;
      if constexpr (W == 2)
        swapped = __builtin_shufflevector(sum[u], sum[u], 1, 0);
      else
        swapped = __builtin_shufflevector(sum[u], sum[u], 1, 0, 3, 2);
      sum[u] = sum[u] * c - swapped * d;
      if constexpr (W == 2)
        nan |= __builtin_shufflevector(sum[u] != sum[u], sum[u] != sum[u], 0, 1, 0, 1);
      else
        nan |= sum[u] != sum[u];
    }
  }
#pragma GCC unroll 4
  for (int u = 0; u < U; ++u) std::memcpy(row + k + u * W, &sum[u], sizeof(V));
}

// j_l(r S(k)) of every residue of the block into block.j, each value twice. A residue that lies
// inside the Bessel table takes W straight pieces at a time (slopes and intercepts gathered into
// vectors); the others go value by value, j_l itself off the table.
template <class V>
[[gnu::always_inline]] inline void bessel_values(int l, ResidueBlock& block, int ns) {
  constexpr int W = sizeof(V) / sizeof(double);
  const bool tabulated = l <= BESGRD.filled_order;
  const double* pieces = &BESGRD.pairs[l][0][0];
  for (int b = 0; b < block.count; ++b) {
    const double* x = block.x + static_cast<std::size_t>(b) * ns;
    const int* at = block.at + static_cast<std::size_t>(b) * ns;
    double* j = block.j + b * block.stride;
    int k = 0;
    if (tabulated && block.inside[b])
      for (; k + W <= ns; k += W) {
        lanes2 piece[W];
        for (int w = 0; w < W; ++w) std::memcpy(&piece[w], pieces + at[k + w], sizeof(lanes2));
        V xs, v, low, high;
        std::memcpy(&xs, x + k, sizeof xs);
        if constexpr (W == 2) {
          v = __builtin_shufflevector(piece[0], piece[1], 0, 2) * xs + __builtin_shufflevector(piece[0], piece[1], 1, 3);
          low = __builtin_shufflevector(v, v, 0, 0);
          high = __builtin_shufflevector(v, v, 1, 1);
        } else {
          const V even = __builtin_shufflevector(piece[0], piece[2], 0, 1, 2, 3);
          const V odd = __builtin_shufflevector(piece[1], piece[3], 0, 1, 2, 3);
          v = __builtin_shufflevector(even, odd, 0, 4, 2, 6) * xs + __builtin_shufflevector(even, odd, 1, 5, 3, 7);
          low = __builtin_shufflevector(v, v, 0, 0, 1, 1);
          high = __builtin_shufflevector(v, v, 2, 2, 3, 3);
        }
        std::memcpy(j + 2 * k, &low, sizeof low);
        std::memcpy(j + 2 * k + W, &high, sizeof high);
      }
    for (; k < ns; ++k) {
      const int p = at[k];
      const double v = tabulated && p >= 0 ? pieces[p] * x[k] + pieces[p + 1] : BESSPH(l, x[k]);
      j[2 * k] = v;
      j[2 * k + 1] = v;
    }
  }
}

// Adds the block's terms to the rows of every (l, m) whose m is a multiple of NFOLD, order by order
// after the block's j_l values; the last block scales the rows when asked. False when a scaled
// entry is not a number: the complex product may then give something else.
template <class V>
[[gnu::always_inline]] inline bool add_block(ResidueBlock& block, const BlockRows& rows) {
  constexpr int W = sizeof(V) / sizeof(double);
  const int ns = rows.ns, n = 2 * ns;
  using Mask = decltype(lanes4{} != lanes4{});
  Mask nan{};  // all bits set in a lane where a product was not a number
  for (int l = 0; l <= rows.lm; ++l) {
    bessel_values<V>(l, block, ns);
    const std::complex<double> f = rows.factor[l];
    for (int m = 0; m <= l; m += rows.nfold) {
      if (rows.dihedral && m == 0 && l % 2 == 1) continue;
      const int p = l * (l + 1) / 2 + m;
      const Terms terms{block.j,
                        block.ff,
                        block.y + 4 * static_cast<std::size_t>(p) * dummy_residue_block,
                        block.stride,
                        block.count,
                        rows.first,
                        rows.last && rows.scale,
                        {{f.real(), f.real(), f.real(), f.real()}, {f.imag(), -f.imag(), f.imag(), -f.imag()}}};
      double* row = reinterpret_cast<double*>(rows.alm + p * rows.stride);
      int k = 0;
      for (; k + 4 * W <= n; k += 4 * W) add_terms<V, 4>(row, k, terms, nan);
      for (; k + W <= n; k += W) add_terms<V, 1>(row, k, terms, nan);
      for (; k < n; k += 2) add_terms<lanes2, 1>(row, k, terms, nan);
    }
  }
  const auto low = __builtin_shufflevector(nan, nan, 0, 1) | __builtin_shufflevector(nan, nan, 2, 3);
  return (low[0] | low[1]) == 0;
}

#if defined(__AVX2__)
using lanes = lanes4;
#else
using lanes = lanes2;
#endif

bool add_block_of_lanes(ResidueBlock& block, const BlockRows& rows) { return add_block<lanes>(block, rows); }

}  // namespace

namespace RESALM_KERNELS {
const ResidueKernels kernels{add_block_of_lanes};
}

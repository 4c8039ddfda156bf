// Dummy-residue amplitudes, summed over blocks of residues. For a block, every residue's harmonics
// Y_lm are made first; then order by order the j_l(r s) values of the block's residues are read
// from the Bessel table, and each (l, m) row takes the block's terms (Y j) f residue after residue
// in running sums held in registers, with the operations and the order of the plain sum over the
// residues, so that every bit stays. Vector lanes run across the real and imaginary parts and the
// s points of a row, never across residues.
#include "resalm.hpp"

#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

#include "besseltable.hpp"
#include "factorials.hpp"
#include "formfactors.hpp"
#include "plgndr.hpp"
#include "specfun.hpp"
#include "stop.hpp"
#include "symbol.hpp"

namespace {

constexpr double one_over_4pi = 0.07957747154594767;
constexpr double sqrt_2_over_pi = 0.7978845608028653;
constexpr int residue_block = 16;  // residues whose terms one pass over a row adds

struct Symmetry {
  std::string symbol;  // the symbol as the caller gave it ("" before the first call)
  int nfold = 1, ndih = 1, ntot = 1;
};

const Symmetry& symmetry_of(const std::string& SYM) {
  static Symmetry sym;
  if (sym.symbol.empty() || sym.symbol != SYM) {
    std::string parsed = SYM;
    SYMIND(parsed, sym.nfold, sym.ndih, sym.ntot);
    sym.symbol = SYM;
  }
  return sym;
}

// One block of residues, laid out for the row passes; the arrays are kept from call to call.
struct Block {
  int count = 0;            // residues in the block
  std::size_t stride = 0;   // doubles per residue in j and ff: 2 NS, rounded up to a multiple of 4
  std::vector<double> x;          // r S(k), residue b at b NS
  std::vector<int> at;            // where the Bessel table's piece of x starts in an order's pairs, -1 off the table
  std::vector<char> inside;       // every x of the residue lies inside the table
  std::vector<double> j;          // j_l(r S(k)) of the order at hand, each value twice (for re, im)
  std::vector<double> ff;         // the residue's form factor, each value twice
  std::vector<double> y;          // Y_lm of entry p and residue b as (re, im, re, im) at 4 (p B + b)
};

// The rows a block adds to.
struct Rows {
  std::complex<double>* alm;  // entry p (0-based) at alm + p stride
  std::size_t stride;
  int lm, ns, nfold;
  bool dihedral;
  bool first, last;           // the block is the first (the sums start from 0) or the last
  bool scale;                 // the last block scales the rows by NTOT sqrt(2/pi) i^l
  const std::complex<double>* factor;  // NTOT sqrt(2/pi) i^l, per order
};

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
[[gnu::always_inline]] inline void bessel_values(int l, Block& block, int ns) {
  constexpr int W = sizeof(V) / sizeof(double);
  const bool tabulated = l <= BESGRD.filled_order;
  const double* pieces = &BESGRD.pairs[l][0][0];
  for (int b = 0; b < block.count; ++b) {
    const double* x = block.x.data() + static_cast<std::size_t>(b) * ns;
    const int* at = block.at.data() + static_cast<std::size_t>(b) * ns;
    double* j = block.j.data() + b * block.stride;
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
[[gnu::always_inline]] inline bool add_block(Block& block, const Rows& rows) {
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
      const Terms terms{block.j.data(),
                        block.ff.data(),
                        block.y.data() + 4 * static_cast<std::size_t>(p) * residue_block,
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

bool force_baseline = false;

bool resalm_wide_vectors() { return !force_baseline && __builtin_cpu_supports("avx"); }

bool add_block_baseline(Block& block, const Rows& rows) { return add_block<lanes2>(block, rows); }
[[gnu::target("avx")]] bool add_block_wide(Block& block, const Rows& rows) { return add_block<lanes4>(block, rows); }

}  // namespace

void resalm_force_baseline(bool force) { force_baseline = force; }

void RESALM1(int N, const double* POLAR, const double* FFG, const int* ITYPE, int LM, const double* S, int NS,
             AmplitudeArray& ALM, const std::string& SYM) {
  if (LM < 0 || LM > ALM.lm() || NS < 1 || NS > ALM.ns())
    throw rt::Stop(" RESALM1 --E-: amplitude array too small for the order or the s points", 1);
  for (int i = 0; i < N; ++i)
    if (ITYPE[i] < 1 || ITYPE[i] > form_factor_curves)
      throw rt::Stop(" RESALM1 --E-: residue type out of range 1..21", 1);
  const Symmetry& sym = symmetry_of(SYM);
  const bool dihedral = sym.ndih == 2;
  const int entries = INDXLM(LM, LM);

  // Per order and entry: NTOT sqrt(2/pi) i^l, sqrt((2l+1)/(4 pi)) and sqrt((l-m)!/(l+m)!).
  std::complex<double> factor[max_amplitude_order + 1];
  double norm[max_amplitude_order + 1], ratio[max_amplitude_entries];
  for (int l = 0; l <= LM; ++l) {
    factor[l] = (sym.ntot * sqrt_2_over_pi) * FACTOR.ipow[l];
    norm[l] = std::sqrt((2 * l + 1) * one_over_4pi);
    for (int m = 1; m <= l; ++m) ratio[l * (l + 1) / 2 + m] = std::sqrt(FACTOR.fact[l - m] / FACTOR.fact[l + m]);
  }
  // Rows that no residue adds to: 0, scaled like the others when m is a multiple of NFOLD.
  for (int l = 0; l <= LM; ++l)
    for (int m = 0; m <= l; ++m) {
      const bool added = m % sym.nfold == 0 && !(dihedral && m == 0 && l % 2 == 1) && N > 0;
      if (added) continue;
      std::complex<double>* row = ALM.row(INDXLM(l, m));
      for (int k = 0; k < NS; ++k) row[k] = 0.0;
      if (m % sym.nfold == 0)
        for (int k = 0; k < NS; ++k) row[k] *= factor[l];
    }
  if (N <= 0) return;

  static Block block;
  static std::vector<double> cos_m, sin_m, legendre;
  block.stride = (2 * static_cast<std::size_t>(NS) + 3) / 4 * 4;
  block.x.resize(static_cast<std::size_t>(residue_block) * NS);
  block.at.resize(static_cast<std::size_t>(residue_block) * NS);
  block.inside.resize(residue_block);
  block.j.resize(residue_block * block.stride);
  block.ff.resize(residue_block * block.stride);
  block.y.resize(4 * static_cast<std::size_t>(entries) * residue_block);
  cos_m.resize(LM + 1);
  sin_m.resize(LM + 1);
  legendre.resize(static_cast<std::size_t>(LM + 1) * (LM + 1));  // P_l^m at m (LM + 1) + l
  const bool wide = resalm_wide_vectors();

  // The blocks in turn, the last one scaling the rows in the same pass; where a scaled entry is
  // not a number, the sums are made again and scaled by the complex product entry by entry.
  for (const bool scale : {true, false}) {
    bool numbers = true;
    for (int first = 0; first < N; first += residue_block) {
      block.count = std::min(residue_block, N - first);
      for (int b = 0; b < block.count; ++b) {
        const int i = first + b;
        const double r = POLAR[3 * i], cos_theta = POLAR[3 * i + 1], phi = POLAR[3 * i + 2];
        const double* f = FFG + static_cast<std::size_t>(ITYPE[i] - 1) * form_factor_column;
        double* ff = block.ff.data() + b * block.stride;
        block.inside[b] = true;
        for (int k = 0; k < NS; ++k) {
          const double x = r * S[k];
          const int p = bessel_interval(x);
          block.x[static_cast<std::size_t>(b) * NS + k] = x;
          block.at[static_cast<std::size_t>(b) * NS + k] = p < 0 ? -1 : 2 * p;
          if (p < 0) block.inside[b] = false;
          ff[2 * k] = f[k];
          ff[2 * k + 1] = f[k];
        }
        for (int m = 0; m <= LM; m += sym.nfold) {
          cos_m[m] = std::cos(m * phi);
          sin_m[m] = -std::sin(m * phi);
        }
        plgndr_table(LM, sym.nfold, cos_theta, legendre.data());
        for (int l = 0; l <= LM; ++l)
          for (int m = 0; m <= l; m += sym.nfold) {
            const double y = norm[l] * legendre[static_cast<std::size_t>(m) * (LM + 1) + l];
            std::complex<double> Y(y, 0.0);
            if (m > 0) {
              const double c = ratio[l * (l + 1) / 2 + m];
              Y = std::complex<double>(c * y * cos_m[m], c * y * sin_m[m]);
            }
            if (dihedral) Y = l % 2 == 0 ? std::complex<double>(Y.real(), 0.0) : std::complex<double>(0.0, Y.imag());
            double* slot = block.y.data() + 4 * (static_cast<std::size_t>(l * (l + 1) / 2 + m) * residue_block + b);
            slot[0] = slot[2] = Y.real();
            slot[1] = slot[3] = Y.imag();
          }
      }
      const Rows rows{ALM.row(1), static_cast<std::size_t>(ALM.ns()), LM, NS, sym.nfold, dihedral,
                      first == 0, first + residue_block >= N, scale, factor};
      numbers = wide ? add_block_wide(block, rows) : add_block_baseline(block, rows);
    }
    if (scale && numbers) return;
  }
  for (int l = 0; l <= LM; ++l)
    for (int m = 0; m <= l; m += sym.nfold) {
      if (dihedral && m == 0 && l % 2 == 1) continue;
      std::complex<double>* row = ALM.row(INDXLM(l, m));
      for (int k = 0; k < NS; ++k) row[k] *= factor[l];
    }
}

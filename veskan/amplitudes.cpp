// Atom amplitudes and the particle's amplitude sums: per-atom tables computed once, the sums
// updated by adding or subtracting one atom in a single contiguous pass.
#include "amplitudes.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "bessel.hpp"
#include "factorial.hpp"
#include "libutil.hpp"
#include "plgndr.hpp"

namespace veskan {

namespace {

constexpr double sqrt_two_over_pi = 0.7978845608028654;
constexpr double two_pi_squared = 19.739208802178716;
constexpr double four_pi = 12.566370614359172;

// Bessel tables by distance from the origin, for the grid and order of the current run. The
// cache only observes the tables; the atoms own them.
struct radial_cache {
  std::vector<double> grid;
  int lmax = -1;
  std::map<double, std::weak_ptr<const std::vector<double>>> tables;
  std::size_t prune_at = 1024;
};

radial_cache& cache() {
  static radial_cache c;
  return c;
}

std::shared_ptr<const std::vector<double>> radial_table(double r, const std::vector<double>& s, int lmax) {
  radial_cache& c = cache();
  if (c.lmax != lmax || c.grid != s) {
    c.tables.clear();
    c.grid = s;
    c.lmax = lmax;
  }
  auto found = c.tables.find(r);
  if (found != c.tables.end())
    if (auto shared = found->second.lock()) return shared;
  const std::size_t n = s.size();
  auto table = std::make_shared<std::vector<double>>(n * (lmax + 1));
  for (int l = 0; l <= lmax; ++l)
    for (std::size_t k = 0; k < n; ++k) (*table)[k + n * l] = spherical_bessel_j(l, s[k] * r);
  c.tables[r] = table;
  if (c.tables.size() >= c.prune_at) {
    std::erase_if(c.tables, [](const auto& entry) { return entry.second.expired(); });
    c.prune_at = 2 * c.tables.size() + 1024;
  }
  return table;
}

// The weights of row idx (order l) of the atom's term: harmonic x (c i^l j_l); with t = c j_l
// real, i^l only exchanges and negates the parts.
inline void row_weights(const atom_amplitudes& a, int l, int idx, double& wr, double& wi) {
  const double hr = a.harmonics[idx].real(), hi = a.harmonics[idx].imag();
  switch (l % 4) {
    case 0: wr = hr; wi = hi; break;
    case 1: wr = -hi; wi = hr; break;
    case 2: wr = -hr; wi = -hi; break;
    default: wr = hi; wi = -hr; break;
  }
}

// One row of the update over [begin, end): ar := sr + wr c jl, ai := si + wi c jl, or in place
// ar += wr c jl, ai += wi c jl (sr and si unused). Called once for the whole multiple of four and
// once for the rest, so that the compiler vectorises the first call without a scalar epilogue.
template <bool in_place>
inline void row_update(double* __restrict ar, double* __restrict ai, const double* __restrict sr,
                       const double* __restrict si, const double* __restrict jl, double c, double wr, double wi,
                       int begin, int end) {
  for (int k = begin; k < end; ++k) {
    const double t = c * jl[k];
    if constexpr (in_place) {
      ar[k] += wr * t;
      ai[k] += wi * t;
    } else {
      ar[k] = sr[k] + wr * t;
      ai[k] = si[k] + wi * t;
    }
  }
}

// The atom's contribution with the given sign, added to the source arrays (the sums' own arrays
// when in_place) and written to re, im: the arithmetic of every amplitude update.
template <bool in_place>
void add_atom_terms(double* re, double* im, const double* src_re, const double* src_im, const atom_amplitudes& a,
                    int lmax, int n, int sign) {
  const double c = a.volume * sign * sqrt_two_over_pi;
  const int n4 = n & ~3;
  const int terms = amplitude_terms(lmax);
  const double* radial = a.radial->data();
  for (int l = 0; l <= lmax; ++l) {
    const double* jl = radial + static_cast<std::size_t>(n) * l;
    for (int m = 0; m <= l; ++m) {
      const int idx = l * (l + 1) / 2 + m;
      const double wr = a.weights[idx], wi = a.weights[terms + idx];
      const std::size_t offset = static_cast<std::size_t>(n) * idx;
      double* ar = re + offset;
      double* ai = im + offset;
      const double* sr = in_place ? nullptr : src_re + offset;
      const double* si = in_place ? nullptr : src_im + offset;
      row_update<in_place>(ar, ai, sr, si, jl, c, wr, wi, 0, n4);
      row_update<in_place>(ar, ai, sr, si, jl, c, wr, wi, n4, n);
    }
  }
}

void check_shape(const amplitude_sums& sums, const atom_amplitudes& a) {
  if (!a.radial || a.harmonics.size() < static_cast<std::size_t>(amplitude_terms(a.lmax)) ||
      a.weights.size() != 2 * static_cast<std::size_t>(amplitude_terms(a.lmax)) || a.lmax != sums.lmax || atom_amplitudes_grid_points(a) != sums.grid_points ||
      sums.re.size() != static_cast<std::size_t>(sums.grid_points) * amplitude_terms(sums.lmax))
    die_detail("internal error", "amplitude tables and sums differ in shape");
}

// total += |a_0|^2 + 2 higher over [begin, end) (same vectorising split as above).
inline void order_total(double* __restrict total, const double* __restrict ar, const double* __restrict ai,
                        const double* __restrict higher, int begin, int end) {
  for (int k = begin; k < end; ++k) total[k] += ar[k] * ar[k] + ai[k] * ai[k] + 2.0 * higher[k];
}

// higher += |a|^2 over [begin, end).
inline void squared_sum(double* __restrict higher, const double* __restrict ar, const double* __restrict ai,
                        int begin, int end) {
  for (int k = begin; k < end; ++k) higher[k] += ar[k] * ar[k] + ai[k] * ai[k];
}

}  // namespace

double largest_dummy_atom_radius(double s_min, double s_max) {
  // The fit grid runs from 0 to p s_max - s_min (p at most 1), so no grid value exceeds this.
  const double s_reach = s_max - std::min(s_min, 0.0);
  if (!(s_reach > 0.0) || !std::isfinite(s_reach)) return std::numeric_limits<double>::max();
  // Atoms lie on the lattice of spacing 2 r around the origin; large atoms make a particle of a
  // few spacings, and the annealing moves it one atom at a time. Every table argument s d stays in
  // range for atoms up to 50 spacings (100 r) from the origin, with a factor 2 to spare.
  constexpr double reach_in_radii = 100.0, spare = 2.0;
  const double r = bessel_argument_limit / (spare * reach_in_radii * s_reach);
  return std::floor(10.0 * r) / 10.0;  // one decimal, rounded down: the shown limit is served
}

std::complex<double> spherical_harmonic(int l, int m, double theta, double phi) {
  const int a = m < 0 ? -m : m;
  const double x = std::cos(theta);
  const double norm =
      std::sqrt((2 * l + 1) * factorials.factorial[l - a] / factorials.factorial[l + a] / four_pi);
  const double p = PLGNDR(l, a, x);
  std::complex<double> y(norm * p * std::cos(a * phi), norm * p * std::sin(a * phi));
  if (m < 0) {
    if (a % 2 == 1) y.real(-y.real());
    else y.imag(-y.imag());
  }
  return y;
}

namespace {

// The weights of every row from the harmonics: an exchange and change of signs, no rounding.
void fill_weights(atom_amplitudes& a) {
  const int terms = static_cast<int>(a.harmonics.size());
  a.weights.assign(2 * static_cast<std::size_t>(terms), 0.0);
  for (int l = 0; l * (l + 1) / 2 < terms; ++l)
    for (int idx = l * (l + 1) / 2; idx <= l * (l + 1) / 2 + l && idx < terms; ++idx)
      row_weights(a, l, idx, a.weights[idx], a.weights[terms + idx]);
}

}  // namespace

void atom_amplitudes_init(atom_amplitudes& a) { a = atom_amplitudes{}; }

void atom_amplitudes_compute(atom_amplitudes& a, const spherical_coordinates& p, const std::vector<double>& s,
                             double volume, int lmax) {
  a.lmax = lmax;
  a.volume = volume;
  a.harmonics.assign(amplitude_terms(lmax), {});
  for (int l = 0; l <= lmax; ++l)
    for (int m = 0; m <= l; ++m)
      a.harmonics[l * (l + 1) / 2 + m] = std::conj(spherical_harmonic(l, m, p.theta, p.phi));
  fill_weights(a);
  a.radial = radial_table(p.r, s, lmax);
}

void atom_amplitudes_zero(atom_amplitudes& a) {
  for (auto& h : a.harmonics) h = {};
  fill_weights(a);
  if (a.radial) a.radial = std::make_shared<const std::vector<double>>(a.radial->size(), 0.0);
}

int atom_amplitudes_lmax(const atom_amplitudes& a) { return a.lmax; }
double atom_amplitudes_volume(const atom_amplitudes& a) { return a.volume; }

int atom_amplitudes_grid_points(const atom_amplitudes& a) {
  return a.radial ? static_cast<int>(a.radial->size() / (a.lmax + 1)) : 0;
}

void atom_amplitudes_prefetch(const atom_amplitudes& a) {
  constexpr std::size_t line = 64;
  auto fetch = [](const void* data, std::size_t bytes) {
    const char* p = static_cast<const char*>(data);
    for (std::size_t offset = 0; offset < bytes; offset += line) __builtin_prefetch(p + offset);
  };
  // The atom's own weights; its Bessel table is shared by every atom at its distance and mostly
  // in the cache already.
  fetch(a.weights.data(), a.weights.size() * sizeof(double));
}

void atom_amplitudes_delete(atom_amplitudes& a) { a = atom_amplitudes{}; }

void amplitudes_init(amplitude_sums& sums) { sums = amplitude_sums{}; }

void amplitudes_allocate(amplitude_sums& sums, const atom_amplitudes& a) {
  sums.lmax = a.lmax;
  sums.grid_points = atom_amplitudes_grid_points(a);
  const std::size_t size = static_cast<std::size_t>(sums.grid_points) * amplitude_terms(a.lmax);
  sums.re.assign(size, 0.0);
  sums.im.assign(size, 0.0);
}

void amplitudes_add(amplitude_sums& sums, const atom_amplitudes& a) {
  if (sums.re.empty()) amplitudes_allocate(sums, a);
  amplitudes_add_atom(sums, a, +1);
}

void amplitudes_subtract(amplitude_sums& sums, const atom_amplitudes& a) {
  if (sums.re.empty()) amplitudes_allocate(sums, a);
  amplitudes_add_atom(sums, a, -1);
}

void amplitudes_add_atom(amplitude_sums& sums, const atom_amplitudes& a, int sign) {
  check_shape(sums, a);
  add_atom_terms<true>(sums.re.data(), sums.im.data(), nullptr, nullptr, a, sums.lmax, sums.grid_points, sign);
}

void amplitudes_add_atom_from(amplitude_sums& out, const amplitude_sums& in, const atom_amplitudes& a, int sign) {
  check_shape(in, a);
  if (&out == &in) {
    amplitudes_add_atom(out, a, sign);
    return;
  }
  if (out.re.size() != in.re.size()) {
    out.re.assign(in.re.size(), 0.0);
    out.im.assign(in.im.size(), 0.0);
  }
  out.lmax = in.lmax;
  out.grid_points = in.grid_points;
  add_atom_terms<false>(out.re.data(), out.im.data(), in.re.data(), in.im.data(), a, in.lmax, in.grid_points, sign);
}

void amplitudes_intensity(const amplitude_sums& sums, double* intensity) {
  const int n = sums.grid_points;
  const int lmax = sums.lmax;
  const double* re = sums.re.data();
  const double* im = sums.im.data();
  // Blocks of grid points keep the running sums on the stack and the inner loops contiguous.
  constexpr int block = 64;
  for (int k0 = 0; k0 < n; k0 += block) {
    const int width = n - k0 < block ? n - k0 : block;
    const int width4 = width & ~3;
    double total[block] = {};
    for (int l = 0; l <= lmax; ++l) {
      double higher[block] = {};
      const int first = l * (l + 1) / 2;
      for (int m = 1; m <= l; ++m) {
        const double* ar = re + static_cast<std::size_t>(n) * (first + m) + k0;
        const double* ai = im + static_cast<std::size_t>(n) * (first + m) + k0;
        squared_sum(higher, ar, ai, 0, width4);
        squared_sum(higher, ar, ai, width4, width);
      }
      const double* ar = re + static_cast<std::size_t>(n) * first + k0;
      const double* ai = im + static_cast<std::size_t>(n) * first + k0;
      order_total(total, ar, ai, higher, 0, width4);
      order_total(total, ar, ai, higher, width4, width);
    }
    for (int k = 0; k < width; ++k) intensity[k0 + k] = two_pi_squared * total[k];
  }
}

namespace {

constexpr int max_moves = 32;
constexpr int moved_block = 64;  // grid points whose running sums are kept at hand together

// Four grid points side by side: element-wise arithmetic, each lane rounded as the scalar
// operation would be (no contraction), so a lane gives the same bits as the scalar loops above.
typedef double four_points __attribute__((vector_size(32)));

// The same four points read and written where the grid offers them (8-byte aligned), and the
// scalar points of a grid's tail.
typedef double four_points_at __attribute__((vector_size(32), aligned(8), may_alias));
template <typename V>
struct points_at;
template <>
struct points_at<four_points> {
  using type = four_points_at;
};
template <>
struct points_at<double> {
  using type = double;
};

// Loads and stores by reference: a wide vector passed by value would change the calling convention.
template <typename V>
[[gnu::always_inline]] inline void load_points(V& v, const double* p) {
  v = *reinterpret_cast<const typename points_at<V>::type*>(p);
}

template <typename V>
[[gnu::always_inline]] inline void store_points(double* p, const V& v) {
  *reinterpret_cast<typename points_at<V>::type*>(p) = v;
}

// The tables of the moved atoms, as the passes below read them.
struct move_tables {
  int count = 0;
  const double* radial[max_moves];  // j_l(s_k r) at k + N l
  const double* wr[max_moves];      // row weights: real parts
  const double* wi[max_moves];      // imaginary parts
  double scale[max_moves];          // V x sign x sqrt(2/pi)
};

// The tables of the moves, each checked against the sums' shape.
void gather_moves(move_tables& tables, const amplitude_sums& sums, std::span<const amplitude_move> moves) {
  tables.count = static_cast<int>(moves.size());
  const std::size_t terms = static_cast<std::size_t>(amplitude_terms(sums.lmax));
  for (int j = 0; j < tables.count; ++j) {
    const atom_amplitudes& a = *moves[j].atom;
    check_shape(sums, a);
    tables.radial[j] = a.radial->data();
    tables.wr[j] = a.weights.data();
    tables.wi[j] = a.weights.data() + terms;
    tables.scale[j] = a.volume * moves[j].sign * sqrt_two_over_pi;
  }
}

// Row idx of the sums plus the moves at the points ar[0..], ai[0..] (as many as V holds), with the
// update's arithmetic: c j_l formed per point, each move added in turn.
template <typename V>
[[gnu::always_inline]] inline void moved_row(V& vr, V& vi, const double* ar, const double* ai, const move_tables& mv,
                                             std::size_t radial_offset, int idx) {
  load_points(vr, ar);
  load_points(vi, ai);
  for (int j = 0; j < mv.count; ++j) {
    V t;
    load_points(t, mv.radial[j] + radial_offset);
    t = mv.scale[j] * t;
    vr = vr + mv.wr[j][idx] * t;
    vi = vi + mv.wi[j][idx] * t;
  }
}

// The moved intensity at the grid points k0, k0 + 1, ..., in `groups` groups of as many points as
// V holds: the rows of the sums in storage order, each group's running sums in registers or the
// first-level cache, and the arithmetic of amplitudes_add_atom_from, amplitudes_add_atom and
// amplitudes_intensity in their order.
template <typename V>
[[gnu::always_inline]] inline void moved_points(const amplitude_sums& sums, const move_tables& mv, int k0, int groups,
                                                double* intensity) {
  constexpr int lanes = sizeof(V) / sizeof(double);
  constexpr int most = moved_block / lanes;
  const std::size_t n = static_cast<std::size_t>(sums.grid_points);
  const double* re = sums.re.data();
  const double* im = sums.im.data();
  V total[most], higher[most];
  for (int g = 0; g < groups; ++g) total[g] = V{} + 0.0;
  for (int l = 0; l <= sums.lmax; ++l) {
    for (int g = 0; g < groups; ++g) higher[g] = V{} + 0.0;
    const std::size_t radial_offset = n * l + k0;
    const int first = l * (l + 1) / 2;
    V vr, vi;
    for (int m = 1; m <= l; ++m) {
      const std::size_t offset = n * (first + m) + k0;
      for (int g = 0; g < groups; ++g) {
        moved_row(vr, vi, re + offset + g * lanes, im + offset + g * lanes, mv, radial_offset + g * lanes, first + m);
        higher[g] = higher[g] + (vr * vr + vi * vi);
      }
    }
    const std::size_t offset = n * first + k0;
    for (int g = 0; g < groups; ++g) {
      moved_row(vr, vi, re + offset + g * lanes, im + offset + g * lanes, mv, radial_offset + g * lanes, first);
      total[g] = total[g] + (vr * vr + vi * vi + 2.0 * higher[g]);
    }
  }
  for (int g = 0; g < groups; ++g) {
    total[g] = two_pi_squared * total[g];
    store_points(intensity + k0 + g * lanes, total[g]);
  }
}

// The moved intensity at `groups` four-point groups from k0, the group count known when compiling
// so that the running sums of every group stay in registers; with a number of moves known as
// well (`moves` > 0), their c j_l of the order are formed once per order. The same arithmetic in
// the same order as moved_points.
template <int groups, int moves>
[[gnu::always_inline]] inline void fixed_points(const amplitude_sums& sums, const move_tables& mv, int k0,
                                                double* intensity) {
  const std::size_t n = static_cast<std::size_t>(sums.grid_points);
  const double* re = sums.re.data();
  const double* im = sums.im.data();
  four_points total[groups] = {}, higher[groups] = {}, t[moves > 0 ? moves : 1][groups] = {};
  for (int l = 0; l <= sums.lmax; ++l) {
    const std::size_t radial_offset = n * l + k0;
#pragma GCC unroll 8
    for (int g = 0; g < groups; ++g) {
      higher[g] = four_points{} + 0.0;
#pragma GCC unroll 4
      for (int j = 0; j < moves; ++j) {
        load_points(t[j][g], mv.radial[j] + radial_offset + 4 * g);
        t[j][g] = mv.scale[j] * t[j][g];
      }
    }
    // Row idx at group g.
    auto row = [&](four_points& vr, four_points& vi, std::size_t offset, int g, int idx) {
      if constexpr (moves > 0) {
        load_points(vr, re + offset + 4 * g);
        load_points(vi, im + offset + 4 * g);
#pragma GCC unroll 4
        for (int j = 0; j < moves; ++j) {
          vr = vr + mv.wr[j][idx] * t[j][g];
          vi = vi + mv.wi[j][idx] * t[j][g];
        }
      } else {
        moved_row(vr, vi, re + offset + 4 * g, im + offset + 4 * g, mv, radial_offset + 4 * g, idx);
      }
    };
    const int first = l * (l + 1) / 2;
    for (int m = 1; m <= l; ++m) {
      const std::size_t offset = n * (first + m) + k0;
#pragma GCC unroll 8
      for (int g = 0; g < groups; ++g) {
        four_points vr, vi;
        row(vr, vi, offset, g, first + m);
        higher[g] = higher[g] + (vr * vr + vi * vi);
      }
    }
    const std::size_t offset = n * first + k0;
#pragma GCC unroll 8
    for (int g = 0; g < groups; ++g) {
      four_points vr, vi;
      row(vr, vi, offset, g, first);
      total[g] = total[g] + (vr * vr + vi * vi + 2.0 * higher[g]);
    }
  }
#pragma GCC unroll 8
  for (int g = 0; g < groups; ++g) {
    total[g] = two_pi_squared * total[g];
    store_points(intensity + k0 + 4 * g, total[g]);
  }
}

// fixed_points for 1 to 8 groups; false for other counts.
template <int moves>
[[gnu::always_inline]] inline bool fixed_groups(const amplitude_sums& sums, const move_tables& mv, int k0, int groups,
                                                double* intensity) {
  switch (groups) {
    case 1: fixed_points<1, moves>(sums, mv, k0, intensity); return true;
    case 2: fixed_points<2, moves>(sums, mv, k0, intensity); return true;
    case 3: fixed_points<3, moves>(sums, mv, k0, intensity); return true;
    case 4: fixed_points<4, moves>(sums, mv, k0, intensity); return true;
    case 5: fixed_points<5, moves>(sums, mv, k0, intensity); return true;
    case 6: fixed_points<6, moves>(sums, mv, k0, intensity); return true;
    case 7: fixed_points<7, moves>(sums, mv, k0, intensity); return true;
    case 8: fixed_points<8, moves>(sums, mv, k0, intensity); return true;
    default: return false;
  }
}

// The two passes over the grid, built for the CPU at hand (wide vectors where it has them; the
// lanes give the same bits either way).
[[gnu::target_clones("avx2", "default")]] void moved_intensity_walk(const amplitude_sums& sums, const move_tables& mv,
                                                                     double* intensity) {
  const int n = sums.grid_points;
  for (int k0 = 0; k0 < n; k0 += moved_block) {
    const int width = n - k0 < moved_block ? n - k0 : moved_block;
    const int groups = width / 4;
    // The usual grids (up to 32 points a block) keep the running sums in registers.
    bool fixed;
    switch (mv.count) {
      case 1: fixed = fixed_groups<1>(sums, mv, k0, groups, intensity); break;
      case 2: fixed = fixed_groups<2>(sums, mv, k0, groups, intensity); break;
      case 3: fixed = fixed_groups<3>(sums, mv, k0, groups, intensity); break;
      case 4: fixed = fixed_groups<4>(sums, mv, k0, groups, intensity); break;
      default: fixed = fixed_groups<0>(sums, mv, k0, groups, intensity); break;
    }
    if (!fixed) moved_points<four_points>(sums, mv, k0, groups, intensity);
    moved_points<double>(sums, mv, k0 + 4 * groups, width - 4 * groups, intensity);
  }
}

[[gnu::target_clones("avx2", "default")]] void apply_moves_walk(amplitude_sums& sums, const move_tables& mv) {
  const std::size_t n = static_cast<std::size_t>(sums.grid_points);
  const std::size_t n4 = n & ~std::size_t{3};
  double* re = sums.re.data();
  double* im = sums.im.data();
  for (int l = 0; l <= sums.lmax; ++l)
    for (int idx = l * (l + 1) / 2; idx <= l * (l + 1) / 2 + l; ++idx) {
      double* ar = re + n * idx;
      double* ai = im + n * idx;
      std::size_t k = 0;
      for (; k < n4; k += 4) {
        four_points vr, vi;
        moved_row(vr, vi, ar + k, ai + k, mv, n * l + k, idx);
        store_points(ar + k, vr);
        store_points(ai + k, vi);
      }
      for (; k < n; ++k) moved_row(ar[k], ai[k], ar + k, ai + k, mv, n * l + k, idx);
    }
}

}  // namespace

void amplitudes_moved_intensity(const amplitude_sums& sums, std::span<const amplitude_move> moves, double* intensity) {
  if (moves.empty()) {
    amplitudes_intensity(sums, intensity);
    return;
  }
  if (moves.size() > static_cast<std::size_t>(max_moves)) {
    // More atoms than the pass keeps at hand (no point group here has so many): through full sums.
    amplitude_sums moved;
    amplitudes_add_atom_from(moved, sums, *moves[0].atom, moves[0].sign);
    amplitudes_apply_moves(moved, moves.subspan(1));
    amplitudes_intensity(moved, intensity);
    return;
  }
  move_tables tables;
  gather_moves(tables, sums, moves);
  moved_intensity_walk(sums, tables, intensity);
}

void amplitudes_apply_moves(amplitude_sums& sums, std::span<const amplitude_move> moves) {
  if (moves.size() > static_cast<std::size_t>(max_moves)) {
    for (const amplitude_move& move : moves) amplitudes_add_atom(sums, *move.atom, move.sign);
    return;
  }
  if (moves.empty()) return;
  move_tables tables;
  gather_moves(tables, sums, moves);
  apply_moves_walk(sums, tables);
}

void amplitudes_assign(amplitude_sums& sums, const amplitude_sums& other) {
  sums.re.assign(other.re.begin(), other.re.end());
  sums.im.assign(other.im.begin(), other.im.end());
  sums.lmax = other.lmax;
  sums.grid_points = other.grid_points;
}

void amplitudes_delete(amplitude_sums& sums) { sums = amplitude_sums{}; }

void amplitudes_copy(amplitude_sums& out, const amplitude_sums& sums) {
  amplitudes_init(out);
  amplitudes_assign(out, sums);
}

}  // namespace veskan

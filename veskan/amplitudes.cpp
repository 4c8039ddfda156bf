// Atom amplitudes and the particle's amplitude sums: per-atom tables computed once, the sums
// updated by adding or subtracting one atom in a single contiguous pass.
#include "amplitudes.hpp"

#include <cmath>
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
  const double* radial = a.radial->data();
  for (int l = 0; l <= lmax; ++l) {
    const double* jl = radial + static_cast<std::size_t>(n) * l;
    for (int m = 0; m <= l; ++m) {
      const int idx = l * (l + 1) / 2 + m;
      // harmonic x (c i^l j_l): with t = c j_l real, i^l only exchanges and negates the parts.
      const double hr = a.harmonics[idx].real(), hi = a.harmonics[idx].imag();
      double wr, wi;
      switch (l % 4) {
        case 0: wr = hr; wi = hi; break;
        case 1: wr = -hi; wi = hr; break;
        case 2: wr = -hr; wi = -hi; break;
        default: wr = hi; wi = -hr; break;
      }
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
  if (!a.radial || a.harmonics.size() < static_cast<std::size_t>(amplitude_terms(a.lmax)) || a.lmax != sums.lmax || atom_amplitudes_grid_points(a) != sums.grid_points ||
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

void atom_amplitudes_init(atom_amplitudes& a) { a = atom_amplitudes{}; }

void atom_amplitudes_compute(atom_amplitudes& a, const spherical_coordinates& p, const std::vector<double>& s,
                             double volume, int lmax) {
  a.lmax = lmax;
  a.volume = volume;
  a.harmonics.assign(amplitude_terms(lmax), {});
  for (int l = 0; l <= lmax; ++l)
    for (int m = 0; m <= l; ++m)
      a.harmonics[l * (l + 1) / 2 + m] = std::conj(spherical_harmonic(l, m, p.theta, p.phi));
  a.radial = radial_table(p.r, s, lmax);
}

void atom_amplitudes_zero(atom_amplitudes& a) {
  for (auto& h : a.harmonics) h = {};
  if (a.radial) a.radial = std::make_shared<const std::vector<double>>(a.radial->size(), 0.0);
}

int atom_amplitudes_lmax(const atom_amplitudes& a) { return a.lmax; }
double atom_amplitudes_volume(const atom_amplitudes& a) { return a.volume; }

int atom_amplitudes_grid_points(const atom_amplitudes& a) {
  return a.radial ? static_cast<int>(a.radial->size() / (a.lmax + 1)) : 0;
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

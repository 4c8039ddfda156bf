// Multipole amplitudes of dummy atoms and their running sums over the particle:
// A_lm(s_k) = sqrt(2/pi) i^l sum over atoms of V j_l(s_k r) conj(Y_lm(theta, phi)), packed at
// idx = l(l+1)/2 + m (0 <= m <= l <= L, counted from 0) with the grid index fastest, and the
// intensity I(s_k) = 2 pi^2 sum over l of (|A_l0|^2 + 2 sum over m >= 1 of |A_lm|^2).
#pragma once

#include <complex>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "vector.hpp"

namespace veskan {

// One atom's tables. The Bessel table depends only on the atom's distance from the origin, the
// grid and L, so atoms at the same distance share one immutable table.
struct atom_amplitudes {
  std::vector<std::complex<double>> harmonics;       // conj(Y_lm) at the packed index
  std::vector<double> weights;  // i^l conj(Y_lm) at the packed index: the real parts, then the imaginary
  std::shared_ptr<const std::vector<double>> radial;  // j_l(s_k r) at k + N l
  std::int32_t lmax = 0;                              // L
  double volume = 0.0;                                // V
};

// The particle's amplitudes, real and imaginary parts apart, element (k, idx) at k + N idx.
struct amplitude_sums {
  std::vector<double> re, im;
  std::int32_t lmax = 0;         // L
  std::int32_t grid_points = 0;  // N
};

// The largest dummy-atom radius whose Bessel tables stay in the range of the Bessel routine for
// the s values from s_min to s_max (1/Angstrom); the largest double when the range is empty.
double largest_dummy_atom_radius(double s_min, double s_max);

// Number of packed (l, m) entries for orders up to L.
inline int amplitude_terms(int lmax) { return (lmax + 1) * (lmax + 2) / 2; }

// Empty tables (no arrays, order 0, weight 0).
void atom_amplitudes_init(atom_amplitudes& a);
// Fills the tables of an atom at position p (spherical coordinates) on the grid s with volume V.
void atom_amplitudes_compute(atom_amplitudes& a, const spherical_coordinates& p, const std::vector<double>& s,
                             double volume, int lmax);
// Sets every stored value to zero, so that adding the atom changes nothing (a private zero table).
void atom_amplitudes_zero(atom_amplitudes& a);
int atom_amplitudes_lmax(const atom_amplitudes& a);
double atom_amplitudes_volume(const atom_amplitudes& a);
// Number of grid points of the atom's Bessel table (0 when empty).
int atom_amplitudes_grid_points(const atom_amplitudes& a);
// Asks the memory system to bring the atom's own tables near ahead of their use; changes nothing
// else.
void atom_amplitudes_prefetch(const atom_amplitudes& a);
// Releases the tables (the shared Bessel table goes when its last atom lets it go).
void atom_amplitudes_delete(atom_amplitudes& a);

// No array, L = 0.
void amplitudes_init(amplitude_sums& sums);
// A zero array shaped like the atom's tables; L := the atom's order.
void amplitudes_allocate(amplitude_sums& sums, const atom_amplitudes& a);
// Adds the atom (allocating the array first if there is none).
void amplitudes_add(amplitude_sums& sums, const atom_amplitudes& a);
// Subtracts the atom (allocating the array first if there is none).
void amplitudes_subtract(amplitude_sums& sums, const atom_amplitudes& a);
// sums += sign x the atom's contribution; one pass over the array. Atoms whose tables do not
// match the sums' shape stop the run with an internal error.
void amplitudes_add_atom(amplitude_sums& sums, const atom_amplitudes& a, int sign);
// out := in + sign x the atom's contribution in one pass (the annealing's trial sums, written
// from the accepted ones without a copy); bit for bit a copy of in followed by
// amplitudes_add_atom. out takes in's shape, reallocated only when its size differs.
void amplitudes_add_atom_from(amplitude_sums& out, const amplitude_sums& in, const atom_amplitudes& a, int sign);
// The intensity on the grid into intensity[0..N-1].
void amplitudes_intensity(const amplitude_sums& sums, double* intensity);

// One atom's part in a trial move: its tables and the sign of its contribution (+1 when it
// enters the particle, -1 when it leaves).
struct amplitude_move {
  const atom_amplitudes* atom = nullptr;
  int sign = 1;
};
// The intensity of the sums plus the moves into intensity[0..N-1], in one pass that only reads
// the sums: bit for bit amplitudes_add_atom_from with the first move, amplitudes_add_atom with
// each further one in order, then amplitudes_intensity. Atoms whose tables do not match the sums'
// shape stop the run with an internal error.
void amplitudes_moved_intensity(const amplitude_sums& sums, std::span<const amplitude_move> moves, double* intensity);
// sums += each move in order: bit for bit amplitudes_add_atom with each.
void amplitudes_apply_moves(amplitude_sums& sums, std::span<const amplitude_move> moves);
// Deep copy of other into sums (reusing the storage when the shapes agree).
void amplitudes_assign(amplitude_sums& sums, const amplitude_sums& other);
// Releases the array.
void amplitudes_delete(amplitude_sums& sums);
// out := a new deep copy of sums.
void amplitudes_copy(amplitude_sums& out, const amplitude_sums& sums);

// Y_lm(theta, phi) with the phase (-1)^m; needs the factorial table filled.
std::complex<double> spherical_harmonic(int l, int m, double theta, double phi);

}  // namespace veskan

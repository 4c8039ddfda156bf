// Test bodies and their partial amplitudes, computed straight from the amplitude convention and
// the standard library's special functions, apart from the scattering library's own algebra:
// A_lm(s) = sqrt(2/pi) i^l sum over atoms of f j_l(s r) conj Y_lm(theta, phi), with (r, theta, phi)
// the atom's position about the atoms' mean and Y_lm carrying the phase (-1)^m. With this
// normalisation 2 pi^2 sum over l, m of |A_lm|^2 (each m > 0 twice) is the Debye sum of the atoms.
#pragma once

#include <complex>
#include <string>
#include <vector>

namespace body {

struct Atom {
  double x, y, z;
};

// Generated bodies with known answers (positions in Angstrom):
//   dimer  two atoms `size` apart along x;
//   ring   `count` atoms on a circle of radius `size` in the xy plane;
//   helix  `count` atoms on an alpha helix (radius 2.3, rise 1.5, 100 degrees a step);
//   ball   `count` atoms uniformly in a ball of radius `size` (fixed seed).
// False for an unknown name.
bool generate(const std::string& name, int count, double size, std::vector<Atom>& atoms);

// The mean position of the atoms.
Atom mean(const std::vector<Atom>& atoms);

// Amplitudes of the atoms (factor f each) about their mean: a[p][k] for the packed entry
// p = l(l+1)/2 + m (0-based) and s point k, orders 0..lm.
std::vector<std::vector<std::complex<double>>> amplitudes(const std::vector<Atom>& atoms, double f, int lm,
                                                          const std::vector<double>& s);

// The Debye sum f^2 sum over atom pairs i, j of sin(s r_ij) / (s r_ij) at each s.
std::vector<double> debye(const std::vector<Atom>& atoms, double f, const std::vector<double>& s);

// Writes the Alms file: framed records of the title length, the title with lm and the number of
// points, the s values and one record per packed entry, all in single precision. 0 or the
// run-time status of the failing open or write.
int write_alms_file(const std::string& path, const std::string& title, int lm, const std::vector<double>& s,
                    const std::vector<std::vector<std::complex<double>>>& a);

// Writes the atoms as the ATOM records of CA atoms of an alanine chain A, one residue each,
// occupancy 1.00 and B factor 20.00. 0 or the failing run-time status.
int write_pdb_file(const std::string& path, const std::vector<Atom>& atoms);

}  // namespace body

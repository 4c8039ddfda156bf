// Reference atoms: the "CA" and "P " atoms of each subunit, and their places in the model frame for
// every copy of the subunit that the symmetry makes (the nodes). The overlap, the contact graph,
// the contacts conditions and the anisometry are computed from them.
#pragma once

#include <array>
#include <string_view>

#include "state.hpp"

namespace korvel {

// Whether a 16-character name block (PDB columns 12-27) names a reference atom: "CA" or "P " in
// its third and fourth characters (PDB columns 14 and 15).
bool is_reference_atom(std::string_view name_block);

// Takes the subunit's reference atoms from its centred atoms, in file order. Gives the number found;
// more than max_reference_atoms stores none (the subunit must be refused).
int select_reference_atoms(Subunit& subunit);
// The free-form line that refuses a subunit with too many reference atoms.
inline constexpr const char* too_many_reference_atoms = " Number of reference atoms exceeds";

// Node number of copy j (1-based) of subunit k (1-based).
inline int node_of(const RunState& state, int k, int j) {
  return (j - 1) * static_cast<int>(state.subunits.size()) + k;
}

// Euler angles that make copy j (2..NTOT) of a subunit from copy 1 for the cyclic and dihedral
// groups: (0, 0, 2 pi (j - 1)/NFOLD) for j <= NFOLD, then (0, pi, 2 pi (j - NFOLD)/NFOLD).
std::array<double, 3> axial_copy_angles(const Symmetry& symmetry, int j);

// Sizes the nodes of the run: NTOT x nsub slots, each node with its subunit's number of reference
// atoms.
void allocate_nodes(RunState& state);

// Places the reference atoms of subunit k (1-based) from its orientation and position, and
// rebuilds their symmetry mates in the other nodes of k.
void place_reference_atoms(RunState& state, int k);
// The same from a given orientation and position (a trial move).
void place_reference_atoms(RunState& state, int k, const std::array<double, 3>& orientation,
                           const std::array<double, 3>& position);

}  // namespace korvel

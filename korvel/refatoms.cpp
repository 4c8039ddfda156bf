// Reference atoms and their symmetry mates.
#include "refatoms.hpp"

#include "euler.hpp"
#include "slots.hpp"
#include "symmates.hpp"
#include "text.hpp"

namespace korvel {

namespace {
constexpr double pi = 3.141592653589793;
constexpr double two_pi = 6.283185307179586;

// Y = R X for n points.
void turn_points(const double* R, int n, const double* from, double* to) {
  for (int i = 0; i < n; ++i) MATVEC(R, 3, 3, 3, 0, from + 3 * i, to + 3 * i);
}
}  // namespace

bool is_reference_atom(std::string_view name_block) {
  // Blocks shorter than 4 characters are never reference atoms. Because of the trailing blank in
  // "P ", a block with "PA" there does not match.
  if (name_block.size() < 4) return false;
  const std::string_view id = name_block.substr(2, 2);
  return id == "CA" || id == "P ";
}

int select_reference_atoms(Subunit& subunit) {
  subunit.reference_atoms.clear();
  subunit.reference_xyz.clear();
  // The atoms are counted first, so a subunit over the limit keeps no reference atoms at all
  // rather than a partial list.
  int found = 0;
  for (int i = 0; i < subunit.natoms; ++i)
    if (is_reference_atom(subunit.atom_names[i])) ++found;
  if (found > max_reference_atoms) return found;
  for (int i = 0; i < subunit.natoms; ++i) {
    if (!is_reference_atom(subunit.atom_names[i])) continue;
    // Stored 1-based; the coordinates come from atom i's triple at 3i..3i+2.
    subunit.reference_atoms.push_back(i + 1);
    subunit.reference_xyz.insert(subunit.reference_xyz.end(), subunit.xyz.begin() + 3 * i,
                                 subunit.xyz.begin() + 3 * i + 3);
  }
  return found;
}

std::array<double, 3> axial_copy_angles(const Symmetry& symmetry, int j) {
  // For nfold = 3: j = 2 and j = 3 give z-turns of 2π/3 and 4π/3. For a dihedral group (ntot = 6),
  // j = 4..6 flip by π about y first and then turn by 2π/3, 4π/3 and 2π.
  if (j <= symmetry.nfold) return {0.0, 0.0, two_pi * (j - 1) / symmetry.nfold};
  return {0.0, pi, two_pi * (j - symmetry.nfold) / symmetry.nfold};
}

void allocate_nodes(RunState& state) {
  const int nsub = static_cast<int>(state.subunits.size());
  // The slots are laid out copy by copy: node_of(k, j) puts the copies of one subunit nsub slots
  // apart.
  state.nnodes = state.symmetry.ntot * nsub;
  state.node_atoms.assign(state.nnodes, 0);
  state.node_xyz.assign(static_cast<std::size_t>(3) * slot_points * state.nnodes, 0.0);
  for (int k = 1; k <= nsub; ++k)
    for (int j = 1; j <= state.symmetry.ntot; ++j)
      state.node_atoms[node_of(state, k, j) - 1] = static_cast<int>(state.subunits[k - 1].reference_atoms.size());
}

void place_reference_atoms(RunState& state, int k) {
  const Subunit& subunit = state.subunits[k - 1];
  place_reference_atoms(state, k, subunit.orientation, subunit.position);
}

void place_reference_atoms(RunState& state, int k, const std::array<double, 3>& orientation,
                           const std::array<double, 3>& position) {
  const Subunit& subunit = state.subunits[k - 1];
  const int nsub = static_cast<int>(state.subunits.size());
  const int nref = static_cast<int>(subunit.reference_atoms.size());
  // Node k is copy 1 of subunit k, because node_of(k, 1) = k. The other copies are built from this
  // slot.
  double* node = slot_start(state.node_xyz.data(), k);
  double R[9];
  EULROT(orientation[0], orientation[1], orientation[2], R);
  turn_points(R, nref, subunit.reference_xyz.data(), node);
  // The position is added after the rotation, so the subunit turns about its own centre. The
  // symmetry mates below turn this placed copy about the model origin.
  for (int i = 0; i < nref; ++i)
    for (int c = 0; c < 3; ++c) node[3 * i + c] += position[c];

  const Symmetry& symmetry = state.symmetry;
  if (symmetry.icosahedral()) {
    ICOSYMCA(nref, state.node_xyz.data(), k, nsub);
  } else if (symmetry.cubic()) {
    // The symbol is copied, so CUBSYMCA works on a 4-character text without touching
    // state.symmetry.
    std::string symbol = rt::fixed_text(4, symmetry.symbol);  // the mates never change the run's symbol
    CUBSYMCA(symbol, nref, state.node_xyz.data(), k, nsub);
  } else {
    // Copy 1 is left as placed. Each copy j is rotated from it directly into its own slot.
    for (int j = 2; j <= symmetry.ntot; ++j) {
      const std::array<double, 3> a = axial_copy_angles(symmetry, j);
      EULROT(a[0], a[1], a[2], R);
      turn_points(R, nref, node, slot_start(state.node_xyz.data(), node_of(state, k, j)));
    }
  }
}

}  // namespace korvel

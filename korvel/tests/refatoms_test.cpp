// Reference atoms: which atoms they are, the refusal of too many, and their copies in the nodes
// being the symmetry mates of the placed subunit for cyclic, dihedral, cubic and icosahedral groups.
#include <gtest/gtest.h>

#include <cmath>

#include "answers.hpp"
#include "bodies.hpp"
#include "euler.hpp"
#include "refatoms.hpp"
#include "slots.hpp"
#include "symmates.hpp"
#include "text.hpp"

using namespace korvel_testing;

namespace {

// Each case is a 16-character block whose atom name must sit in the expected columns: "  CA" and "
// P " count, while " CA " (one column to the left), C, CB and PA do not.
TEST(ReferenceAtoms, AreCaAndPhosphorusByColumns14And15) {
  struct Case {
    const char* block;
    bool reference;
  };
  for (const Case c : {Case{"  CA  ALA A   1 ", true}, Case{"  P    DA B  12 ", true}, Case{" CA   CA  C   3 ", false},
                       Case{"  C   ALA A   1 ", false}, Case{"  CB  ALA A   1 ", false}, Case{"  PA  ATP A   1 ", false}})
    EXPECT_EQ(korvel::is_reference_atom(c.block), c.reference) << c.block;
}

// Names every `every`-th atom, starting at index 0, CA and the rest N, at (i, 2i, -i). With 10
// atoms and every 3, the CA atoms are at indices 0, 3, 6 and 9.
korvel::Subunit subunit_of(int natoms, int every) {
  korvel::Subunit s;
  s.natoms = natoms;
  for (int i = 0; i < natoms; ++i) {
    s.atom_names.push_back(i % every == 0 ? "  CA  GLY A   1 " : "  N   GLY A   1 ");
    s.xyz.insert(s.xyz.end(), {double(i), 2.0 * i, -1.0 * i});
  }
  return s;
}

TEST(ReferenceAtoms, TakenInFileOrderAndRefusedBeyondTheLimit) {
  korvel::Subunit s = subunit_of(10, 3);
  // Reference atoms are numbered from 1, so indices 0, 3, 6 and 9 become 1, 4, 7 and 10.
  // reference_xyz[3] is the x of the second (atom index 3), and [11] is the z of the fourth (-9).
  EXPECT_EQ(korvel::select_reference_atoms(s), 4);
  EXPECT_EQ(s.reference_atoms, (std::vector<int>{1, 4, 7, 10}));
  EXPECT_EQ(s.reference_xyz[3], 3.0);
  EXPECT_EQ(s.reference_xyz[11], -9.0);
  // One atom past the limit: the count still reports every candidate, but no list is kept.
  korvel::Subunit big = subunit_of(korvel::max_reference_atoms + 1, 1);
  EXPECT_EQ(korvel::select_reference_atoms(big), korvel::max_reference_atoms + 1);
  EXPECT_TRUE(big.reference_atoms.empty());
  // Exactly the limit is accepted in full.
  korvel::Subunit full = subunit_of(korvel::max_reference_atoms, 1);
  EXPECT_EQ(korvel::select_reference_atoms(full), korvel::max_reference_atoms);
  EXPECT_EQ(static_cast<int>(full.reference_atoms.size()), korvel::max_reference_atoms);
}

// Every node of subunit k holds one of the symmetry copies that the library's mates make of the
// placed subunit, and each copy appears once.
TEST(ReferenceAtoms, NodesAreTheSymmetryMatesOfThePlacedSubunit) {
  for (const char* symbol : {"P1", "P3", "P32", "P42", "P23", "P432", "PICO"}) {
    korvel::RunState state;
    state.symmetry = korvel::symmetry_of_answer(symbol);
    for (int k = 0; k < 2; ++k) {
      korvel::Subunit s;
      std::array<double, 3> centre;
      // The second argument, 3 + k, gives the two subunits different chains. All 12 atoms are CA,
      // so each copy holds 36 coordinates.
      const std::vector<double> body = coordinates(centred(pseudo_ca_chain(12, 3 + k), centre));
      s.natoms = 12;
      s.xyz = body;
      s.atom_names.assign(12, "  CA  ALA A   1 ");
      korvel::select_reference_atoms(s);
      s.orientation = {0.3 + k, 1.1, -0.4};
      s.position = {10.0 + 20 * k, -5.0, 7.0};
      state.subunits.push_back(s);
    }
    // Two subunits, each with ntot nodes, so there are 2 * ntot nodes.
    korvel::allocate_nodes(state);
    ASSERT_EQ(state.nnodes, 2 * state.symmetry.ntot);
    for (int k = 1; k <= 2; ++k) {
      korvel::place_reference_atoms(state, k);
      const korvel::Subunit& s = state.subunits[k - 1];
      double r[9];
      EULROT(s.orientation[0], s.orientation[1], s.orientation[2], r);
      // The expected first copy is the reference atoms turned by the Euler matrix and moved to the
      // position. The resize leaves room for the library routine to write the other ntot - 1
      // copies after it.
      std::vector<double> mates = coordinates(moved(points_of(s.reference_xyz), r, s.position.data()));
      int nat = 12;
      const int nmax = nat * state.symmetry.ntot;
      mates.resize(3 * nmax);
      std::string sym = rt::fixed_text(4, state.symmetry.symbol);
      if (state.symmetry.icosahedral()) ICOSYM(sym, nat, nmax, mates.data());
      else if (state.symmetry.cubic()) CUBSYM(sym, nat, nmax, mates.data());
      else GENSYMATE(sym, nat, nmax, mates.data());
      // Marks each copy once it is matched, so two nodes holding the same copy fail.
      std::vector<bool> used(state.symmetry.ntot, false);
      for (int j = 1; j <= state.symmetry.ntot; ++j) {
        const int node = korvel::node_of(state, k, j);
        EXPECT_EQ(state.node_atoms[node - 1], 12);
        const double* xyz = slot_start(state.node_xyz.data(), node);
        int match = -1;
        // Finds the first copy whose 36 coordinates all lie within 1e-9 of the node's coordinates.
        for (int c = 0; c < state.symmetry.ntot && match < 0; ++c) {
          double worst = 0.0;
          for (int i = 0; i < 36; ++i) worst = std::max(worst, std::fabs(xyz[i] - mates[36 * c + i]));
          if (worst < 1e-9) match = c;
        }
        ASSERT_GE(match, 0) << symbol << " subunit " << k << " copy " << j;
        EXPECT_FALSE(used[match]) << symbol << " copy " << j;
        used[match] = true;
        // The first node must hold the placed subunit itself, before any symmetry copy.
        if (j == 1) {
          EXPECT_EQ(match, 0) << symbol;
        }
      }
    }
  }
}

}  // namespace

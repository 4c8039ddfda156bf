// The 3-d search tree of the dummy-atom model: two branches per node, cut on x, y, z in turn
// by depth. It tells whether a lattice place is already taken (insert returns the atom there)
// and which atoms lie in a cube (the neighbour search). It never removes or rebalances.
//
// Atoms whose coordinate differs from a node's by at most 1.0 Angstrom on the node's axis are
// sent down by another axis, so an atom may lie up to 1.0 outside its node's box on any axis:
// every search widens the boxes by that window so that no atom is missed.
#pragma once

#include <cstdint>
#include <vector>

#include "dummy_atom.hpp"
#include "vector.hpp"

namespace veskan {

struct dummy_atom_kdtree_node {
  dummy_atom* atom = nullptr;  // not owned
  // Indices into the tree's nodes of the children below (-1), unused (0) and above (+1),
  // at children[direction + 1]; -1 for none.
  std::int32_t children[3] = {-1, -1, -1};
  double lower[3] = {0.0, 0.0, 0.0};  // lower corner of the node's box
  double upper[3] = {0.0, 0.0, 0.0};  // upper corner
};

struct dummy_atom_kdtree {
  std::int32_t root = -1;   // index of the root node, -1 when empty
  std::int32_t count = 0;   // number of nodes
  std::int32_t depth = 0;   // largest depth; the root has depth 1
  std::vector<dummy_atom_kdtree_node> nodes;  // every node, in the order of storing
};

// Empty tree.
void dummy_atom_kdtree_init(dummy_atom_kdtree& tree);
// The atom already stored at the same place as atom, or atom itself after storing it.
dummy_atom* dummy_atom_kdtree_insert(dummy_atom_kdtree& tree, dummy_atom* atom);
// A new array of the stored atoms inside the cube of half-width h around c (bounds included),
// in tree order (below, node, above).
std::vector<dummy_atom*> dummy_atom_kdtree_query(const dummy_atom_kdtree& tree, const vector& c,
                                                 double h);
// The same into out (cleared first), so that a caller can reuse its buffer.
void dummy_atom_kdtree_query(const dummy_atom_kdtree& tree, const vector& c, double h,
                             std::vector<dummy_atom*>& out);
// The node count.
std::int32_t dummy_atom_kdtree_count(const dummy_atom_kdtree& tree);
// The number of stored atoms of the phase.
std::int32_t dummy_atom_kdtree_count(const dummy_atom_kdtree& tree, std::int32_t phase);
// Releases every node (not the atoms); the tree is empty afterwards.
void dummy_atom_kdtree_delete(dummy_atom_kdtree& tree);
// a against b on axis k (1..3): 0 for the same place (closer than 1.1 a's radius, or within
// 1.0 on every axis), otherwise the sign of the first difference beyond 1.0 from axis k on.
int dummy_atom_kdtree_compare(const dummy_atom* a, const dummy_atom* b, int k);

}  // namespace veskan

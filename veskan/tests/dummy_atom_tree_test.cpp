// The 3-d tree: its cuts and comparisons, and its searches held against a full scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "dummy_atom_tree.hpp"
#include "atom_pool.hpp"

using namespace veskan;

namespace {

// The stored atoms inside the cube, by a scan of every node.
std::vector<dummy_atom*> scan(const dummy_atom_kdtree& tree, const vector& c, double h) {
  std::vector<dummy_atom*> found;
  for (const auto& node : tree.nodes) {
    const vector& p = node.atom->position;
    if (std::fabs(p.x - c.x) <= h && std::fabs(p.y - c.y) <= h && std::fabs(p.z - c.z) <= h)
      found.push_back(node.atom);
  }
  return found;
}

// The cube query as first written: a node's box is taken as it stands, without the window.
void unwidened_query(const dummy_atom_kdtree& tree, std::int32_t index, const double c[3],
                     double h, std::vector<dummy_atom*>& out) {
  if (index < 0) return;
  const auto& node = tree.nodes[index];
  for (int j = 0; j < 3; ++j)
    if (c[j] - h > node.upper[j] || node.lower[j] > c[j] + h) return;
  unwidened_query(tree, node.children[0], c, h, out);
  const double p[3] = {node.atom->position.x, node.atom->position.y, node.atom->position.z};
  if (std::fabs(p[0] - c[0]) <= h && std::fabs(p[1] - c[1]) <= h && std::fabs(p[2] - c[2]) <= h)
    out.push_back(node.atom);
  unwidened_query(tree, node.children[2], c, h, out);
}

// True when the plain descent of an insertion meets an atom at the same place.
bool descent_finds_same_place(const dummy_atom_kdtree& tree, const dummy_atom* atom) {
  std::int32_t index = tree.root;
  for (int depth = 1; index >= 0; ++depth) {
    const int direction = dummy_atom_kdtree_compare(atom, tree.nodes[index].atom, (depth - 1) % 3 + 1);
    if (direction == 0) return true;
    index = tree.nodes[index].children[direction + 1];
  }
  return false;
}

std::vector<dummy_atom*> sorted(std::vector<dummy_atom*> v) {
  std::sort(v.begin(), v.end());
  return v;
}

const double fcc_directions[12][3] = {
    {1, 0, 0}, {0.5, 0.8660254037844386, 0}, {-0.5, 0.8660254037844386, 0}, {-1, 0, 0},
    {-0.5, -0.8660254037844386, 0}, {0.5, -0.8660254037844386, 0},
    {0.5, -0.28867513459481287, 0.816496580927726}, {0, 0.5773502691896257, 0.816496580927726},
    {-0.5, -0.28867513459481287, 0.816496580927726}, {0.5, 0.28867513459481287, -0.816496580927726},
    {-0.5, 0.28867513459481287, -0.816496580927726}, {0, -0.5773502691896257, -0.816496580927726}};

// Grows a face-centred cubic lattice of spacing 2r breadth-first from the origin, as the model
// does, until n atoms are stored.
void grow_lattice(dummy_atom_kdtree& tree, Atoms& atoms, double r, int n) {
  dummy_atom_kdtree_insert(tree, atoms.make(0, 0, 0, r));
  for (std::size_t next = 0; tree.count < n && next < tree.nodes.size(); ++next) {
    const vector p = tree.nodes[next].atom->position;
    for (const auto& d : fcc_directions) {
      dummy_atom* c = atoms.make(p.x + 2 * r * d[0], p.y + 2 * r * d[1], p.z + 2 * r * d[2], r);
      dummy_atom_kdtree_insert(tree, c);
    }
  }
}

void fill_random(dummy_atom_kdtree& tree, Atoms& atoms, std::mt19937& gen, double r, int n,
                 double extent) {
  std::uniform_real_distribution<double> u(-extent, extent);
  for (int i = 0; i < n; ++i) dummy_atom_kdtree_insert(tree, atoms.make(u(gen), u(gen), u(gen), r));
}

}  // namespace

TEST(Tree, InsertCutsAndSamePlace) {
  Atoms atoms;
  dummy_atom_kdtree tree;
  dummy_atom_kdtree_init(tree);
  dummy_atom* root = atoms.make(0, 0, 0);
  EXPECT_EQ(dummy_atom_kdtree_insert(tree, root), root);
  EXPECT_EQ(tree.count, 1);
  EXPECT_EQ(tree.depth, 1);
  EXPECT_EQ(tree.nodes[0].lower[1], -1.7976931348623157e308);
  EXPECT_EQ(tree.nodes[0].upper[2], 1.7976931348623157e308);

  EXPECT_EQ(dummy_atom_kdtree_insert(tree, atoms.make(1.0, 0, 0)), root);  // 1.0 < 1.1 r
  EXPECT_EQ(dummy_atom_kdtree_insert(tree, atoms.make(0.866, 0.866, 0.866)), root);  // window
  dummy_atom* right = atoms.make(2.0, 0, 0);
  EXPECT_EQ(dummy_atom_kdtree_insert(tree, right), right);
  ASSERT_EQ(tree.nodes[0].children[2], 1);
  EXPECT_EQ(tree.nodes[1].lower[0], 0.0);
  EXPECT_EQ(tree.nodes[1].upper[0], 1.7976931348623157e308);
  EXPECT_EQ(tree.depth, 2);

  // Against (2, 0, 0) on y, (0.5, 2, 0) goes above: the box is cut on y at 0.
  dummy_atom* up = atoms.make(0.5, 2.0, 0);
  EXPECT_EQ(dummy_atom_kdtree_insert(tree, up), up);
  ASSERT_EQ(tree.nodes[1].children[2], 2);
  EXPECT_EQ(tree.nodes[2].lower[1], 0.0);
  EXPECT_EQ(tree.nodes[2].lower[0], 0.0);
  EXPECT_EQ(tree.count, 3);
  EXPECT_EQ(tree.depth, 3);

  // Against the root alone, y decides for (0.5, 2, 0) yet the box is cut on the root's axis x,
  // at 0, although the atom has x = 0.5.
  dummy_atom_kdtree small;
  dummy_atom_kdtree_init(small);
  dummy_atom_kdtree_insert(small, root);
  EXPECT_EQ(dummy_atom_kdtree_insert(small, up), up);
  ASSERT_EQ(small.nodes[0].children[2], 1);
  EXPECT_EQ(small.nodes[1].lower[0], 0.0);
  EXPECT_EQ(small.nodes[1].lower[1], -1.7976931348623157e308);

  struct Case { int axis; double dx, dy, dz; int expected; };
  const Case cases[] = {{1, 0.5, 2.0, 0, 1}, {2, 0.5, -2.0, 3, -1}, {3, 0.5, -2.0, 3, 1},
                        {1, -3, 3, 3, -1}, {1, 1.0, -1.0, 1.0, 0}, {2, 0, 0, -1.5, -1}};
  for (const Case& c : cases) {
    dummy_atom* a = atoms.make(c.dx, c.dy, c.dz);
    EXPECT_EQ(dummy_atom_kdtree_compare(a, root, c.axis), c.expected) << c.dx << c.dy << c.dz;
  }
  EXPECT_EQ(dummy_atom_kdtree_count(tree, phase_solvent), 3);
  root->phase = phase_particle;
  EXPECT_EQ(dummy_atom_kdtree_count(tree, phase_particle), 1);
  dummy_atom_kdtree_delete(tree);
  EXPECT_EQ(dummy_atom_kdtree_count(tree), 0);
  EXPECT_TRUE(dummy_atom_kdtree_query(tree, vector_zero(), 100).empty());
}

TEST(Tree, QueryBoundsIncludedAndFarEmpty) {
  Atoms atoms;
  dummy_atom_kdtree tree;
  dummy_atom_kdtree_init(tree);
  dummy_atom* a = atoms.make(0, 0, 0);
  dummy_atom* b = atoms.make(4, 0, 0);
  dummy_atom_kdtree_insert(tree, a);
  dummy_atom_kdtree_insert(tree, b);
  EXPECT_EQ(dummy_atom_kdtree_query(tree, vector{2, 0, 0}, 2.0), (std::vector<dummy_atom*>{a, b}));
  EXPECT_EQ(dummy_atom_kdtree_query(tree, vector{2, 2, 0}, 2.0), (std::vector<dummy_atom*>{a, b}));
  EXPECT_TRUE(dummy_atom_kdtree_query(tree, vector{2, 0, 0}, 1.999).empty());
  EXPECT_TRUE(dummy_atom_kdtree_query(tree, vector{100, 100, 100}, 5).empty());
}

// Cube and neighbour queries against a full scan, for random and lattice point sets; the
// unwidened query misses atoms on the same sets.
TEST(Tree, QueriesMatchFullScan) {
  std::mt19937 gen(12345);
  int unwidened_misses = 0;
  for (double r : {1.0, 1.3, 1.7, 2.5}) {
    for (bool lattice : {true, false}) {
      Atoms atoms;
      dummy_atom_kdtree tree;
      dummy_atom_kdtree_init(tree);
      if (lattice)
        grow_lattice(tree, atoms, r, 600);
      else
        fill_random(tree, atoms, gen, r, 800, 12 * r);
      std::vector<dummy_atom*> found;
      std::uniform_real_distribution<double> u(-10 * r, 10 * r);
      for (std::size_t i = 0; i < tree.nodes.size() + 200; ++i) {
        // Neighbour cubes around every stored atom, then cubes of any size anywhere.
        const bool around_atom = i < tree.nodes.size();
        const vector c = around_atom ? tree.nodes[i].atom->position : vector{u(gen), u(gen), u(gen)};
        const double h = around_atom ? static_cast<double>(2.1f) * r : std::fabs(u(gen)) / 2;
        dummy_atom_kdtree_query(tree, c, h, found);
        const std::vector<dummy_atom*> expected = sorted(scan(tree, c, h));
        ASSERT_EQ(sorted(found), expected) << "r " << r << " lattice " << lattice << " i " << i;
        std::vector<dummy_atom*> literal;
        const double centre[3] = {c.x, c.y, c.z};
        unwidened_query(tree, tree.root, centre, h, literal);
        if (literal.size() < expected.size()) ++unwidened_misses;
      }
      // No two stored atoms at the same place.
      for (std::size_t i = 0; i < tree.nodes.size(); ++i)
        for (std::size_t j = i + 1; j < tree.nodes.size(); ++j)
          ASSERT_NE(dummy_atom_kdtree_compare(tree.nodes[i].atom, tree.nodes[j].atom, 1), 0);
    }
  }
  EXPECT_GT(unwidened_misses, 0);
}

// Copies of stored lattice atoms off by rounding only: insertion returns the stored atom even
// where the plain descent would take another branch and store a second atom at the same place.
TEST(Tree, RoundingCopiesFindTheStoredAtom) {
  Atoms atoms;
  dummy_atom_kdtree tree;
  dummy_atom_kdtree_init(tree);
  grow_lattice(tree, atoms, 1.0, 400);
  const std::int32_t count = tree.count;
  int descent_misses = 0;
  const double nudges[] = {4.4e-16, -4.4e-16, 2.3e-13, -2.3e-13};
  for (std::int32_t i = 0; i < count; ++i) {
    const dummy_atom* stored = tree.nodes[i].atom;
    for (int axis = 0; axis < 3; ++axis) {
      for (double nudge : nudges) {
        vector p = stored->position;
        (axis == 0 ? p.x : axis == 1 ? p.y : p.z) += nudge * (1 + std::fabs(axis == 0 ? p.x : axis == 1 ? p.y : p.z));
        dummy_atom* copy = atoms.make(p.x, p.y, p.z, 1.0);
        if (!descent_finds_same_place(tree, copy)) ++descent_misses;
        dummy_atom* got = dummy_atom_kdtree_insert(tree, copy);
        ASSERT_NE(got, copy);
        ASSERT_EQ(dummy_atom_kdtree_compare(copy, got, 1), 0);
      }
    }
  }
  EXPECT_EQ(tree.count, count);
  EXPECT_GT(descent_misses, 0);
}

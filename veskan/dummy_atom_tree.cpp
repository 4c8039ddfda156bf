// The 3-d search tree of the dummy-atom model.
#include "dummy_atom_tree.hpp"

#include <algorithm>
#include <limits>

namespace veskan {

namespace {

constexpr double unbounded = std::numeric_limits<double>::max();
constexpr double same_place_factor = static_cast<double>(1.1f);
constexpr double window = 1.0;
// How far an atom may stray outside its node's box, with room for the rounding of a - b.
constexpr double box_margin = window + 1e-9;

double coordinate(const vector& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// True when the cube [c - h, c + h] meets the node's box widened by the margin.
bool box_meets_cube(const dummy_atom_kdtree_node& node, const double c[3], double h) {
  for (int j = 0; j < 3; ++j)
    if (c[j] - h > node.upper[j] + box_margin || node.lower[j] - box_margin > c[j] + h)
      return false;
  return true;
}

void collect(const dummy_atom_kdtree& tree, std::int32_t index, const double c[3], double h,
             std::vector<dummy_atom*>& out) {
  const dummy_atom_kdtree_node& node = tree.nodes[index];
  if (!box_meets_cube(node, c, h)) return;
  if (node.children[0] >= 0) collect(tree, node.children[0], c, h, out);
  const vector& p = node.atom->position;
  bool inside = true;
  for (int j = 0; j < 3 && inside; ++j) {
    const double pj = coordinate(p, j);
    inside = c[j] - h <= pj && pj <= c[j] + h;
  }
  if (inside) out.push_back(node.atom);
  if (node.children[2] >= 0) collect(tree, node.children[2], c, h, out);
}

// The first stored atom (in tree order) at the same place as atom, or nullptr.
dummy_atom* find_same_place(const dummy_atom_kdtree& tree, std::int32_t index,
                            const dummy_atom* atom, const double c[3], double h) {
  const dummy_atom_kdtree_node& node = tree.nodes[index];
  if (!box_meets_cube(node, c, h)) return nullptr;
  if (node.children[0] >= 0)
    if (dummy_atom* found = find_same_place(tree, node.children[0], atom, c, h)) return found;
  if (dummy_atom_kdtree_compare(atom, node.atom, 1) == 0) return node.atom;
  if (node.children[2] >= 0) return find_same_place(tree, node.children[2], atom, c, h);
  return nullptr;
}

}  // namespace

void dummy_atom_kdtree_init(dummy_atom_kdtree& tree) {
  tree.root = -1;
  tree.count = 0;
  tree.depth = 0;
  tree.nodes.clear();
}

int dummy_atom_kdtree_compare(const dummy_atom* a, const dummy_atom* b, int k) {
  if (dummy_atom_distance(a, b) < same_place_factor * a->radius) return 0;
  int sign[3];
  for (int j = 0; j < 3; ++j) {
    const double d = coordinate(a->position, j) - coordinate(b->position, j);
    sign[j] = d < -window ? -1 : d > window ? 1 : 0;
  }
  for (int t = 0; t < 3; ++t) {
    const int j = (k - 1 + t) % 3;
    if (sign[j] != 0) return sign[j];
  }
  return 0;
}

dummy_atom* dummy_atom_kdtree_insert(dummy_atom_kdtree& tree, dummy_atom* atom) {
  dummy_atom_kdtree_node fresh;
  fresh.atom = atom;
  if (tree.root < 0) {
    for (int j = 0; j < 3; ++j) {
      fresh.lower[j] = -unbounded;
      fresh.upper[j] = unbounded;
    }
    tree.nodes.push_back(fresh);
    tree.root = 0;
    tree.count = 1;
    tree.depth = std::max(tree.depth, 1);
    return atom;
  }
  std::int32_t parent = tree.root;
  int depth = 1;
  int direction = 0;
  for (;;) {
    const int axis = (depth - 1) % 3 + 1;
    direction = dummy_atom_kdtree_compare(atom, tree.nodes[parent].atom, axis);
    if (direction == 0) return tree.nodes[parent].atom;
    const std::int32_t child = tree.nodes[parent].children[direction + 1];
    if (child < 0) break;
    parent = child;
    ++depth;
  }
  // The descent can miss an atom at the same place when a difference of exactly 1.0 sent the
  // stored atom down another branch (a rotated symmetry mate differs from it by rounding only).
  const double c[3] = {atom->position.x, atom->position.y, atom->position.z};
  const double h = std::max(same_place_factor * atom->radius, window) + 1e-9;
  if (dummy_atom* same = find_same_place(tree, tree.root, atom, c, h)) return same;

  const dummy_atom_kdtree_node& up = tree.nodes[parent];
  const int cut = (depth - 1) % 3;
  std::copy(up.lower, up.lower + 3, fresh.lower);
  std::copy(up.upper, up.upper + 3, fresh.upper);
  const double at = coordinate(up.atom->position, cut);
  if (direction < 0)
    fresh.upper[cut] = at;
  else
    fresh.lower[cut] = at;
  const auto index = static_cast<std::int32_t>(tree.nodes.size());
  tree.nodes.push_back(fresh);  // may move the nodes: up is not used after this
  tree.nodes[parent].children[direction + 1] = index;
  ++tree.count;
  tree.depth = std::max(tree.depth, depth + 1);
  return atom;
}

void dummy_atom_kdtree_query(const dummy_atom_kdtree& tree, const vector& c, double h,
                             std::vector<dummy_atom*>& out) {
  out.clear();
  if (tree.root < 0) return;
  const double centre[3] = {c.x, c.y, c.z};
  collect(tree, tree.root, centre, h, out);
}

std::vector<dummy_atom*> dummy_atom_kdtree_query(const dummy_atom_kdtree& tree, const vector& c,
                                                 double h) {
  std::vector<dummy_atom*> out;
  dummy_atom_kdtree_query(tree, c, h, out);
  return out;
}

std::int32_t dummy_atom_kdtree_count(const dummy_atom_kdtree& tree) { return tree.count; }

std::int32_t dummy_atom_kdtree_count(const dummy_atom_kdtree& tree, std::int32_t phase) {
  std::int32_t n = 0;
  for (const dummy_atom_kdtree_node& node : tree.nodes)
    if (node.atom->phase == phase) ++n;
  return n;
}

void dummy_atom_kdtree_delete(dummy_atom_kdtree& tree) {
  std::vector<dummy_atom_kdtree_node>().swap(tree.nodes);
  tree.root = -1;
  tree.count = 0;
  tree.depth = 0;
}

}  // namespace veskan

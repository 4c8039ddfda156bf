// Connectivity labels: the small graphs of each rule, and random moves and undos on grown
// lattice models held against a fresh flood fill after every step.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "dummy_atom_model.hpp"
#include "graph_list.hpp"
#include "random.hpp"

using namespace veskan;

namespace {

// Atoms with chosen serials and neighbour links, for small hand-made graphs.
struct Graph {
  std::vector<dummy_atom*> atoms;
  explicit Graph(int n) {
    for (int i = 0; i < n; ++i) {
      dummy_atom* a = nullptr;
      dummy_atom_new(a, 0, 0, 0, 1);
      a->serial = i + 1;
      atoms.push_back(a);
    }
  }
  ~Graph() {
    for (dummy_atom*& a : atoms) dummy_atom_delete(a);
  }
  void link(int i, int j) {
    dummy_atom_add_neighbour(atoms[i], atoms[j]);
    dummy_atom_add_neighbour(atoms[j], atoms[i]);
  }
  dummy_atom* operator[](int i) const { return atoms[i]; }
};

// Components of the particle atoms (mates included) by a flood fill over the neighbour links.
int flood_components(const std::vector<dummy_atom*>& all) {
  std::vector<const dummy_atom*> queue;
  std::set<const dummy_atom*> seen;
  auto is_seen = [&](const dummy_atom* a) { return seen.count(a) != 0; };
  int components = 0;
  for (const dummy_atom* start : all) {
    if (start->phase != phase_particle || is_seen(start)) continue;
    ++components;
    seen.insert(start);
    queue.assign(1, start);
    while (!queue.empty()) {
      const dummy_atom* y = queue.back();
      queue.pop_back();
      for (std::int32_t t = 1; t <= y->neighbours.size; ++t) {
        const dummy_atom* z = dummy_atom_list_get(y->neighbours, t);
        if (z->phase == phase_particle && !is_seen(z)) {
          seen.insert(z);
          queue.push_back(z);
        }
      }
    }
  }
  return components;
}

// The phase change of an atom and its mates, as the model's flip makes it, for the fixtures.
void toggle_with_mates(dummy_atom* a) {
  for (std::int32_t m = 1; m <= a->symmetry_mates.size; ++m) {
    dummy_atom* mate = dummy_atom_list_get(a->symmetry_mates, m);
    if (mate->serial > 0) dummy_atom_set_phase(mate);
  }
  dummy_atom_set_phase(a);
}

}  // namespace

TEST(GraphList, InsertRules) {
  Graph g(8);
  graph_list graph;
  graph_list_init(graph, 4);
  graph_list_insert(graph, g[0]);  // alone
  EXPECT_EQ(graph.components, 1);
  EXPECT_EQ(graph_list_label(graph, g[0]), 1);

  // Two components labelled 3 and 5 (labels 2 and 4 were handed out and dropped).
  g.link(1, 2);
  g.link(2, 3);
  graph_list_init(graph, 8);
  graph.counter = 2;
  graph_list_insert(graph, g[1]);
  graph.counter = 4;
  graph_list_insert(graph, g[3]);
  EXPECT_EQ(graph_list_label(graph, g[1]), 3);
  EXPECT_EQ(graph_list_label(graph, g[3]), 5);
  EXPECT_EQ(graph.components, 2);
  graph_list_insert(graph, g[2]);  // joins them
  EXPECT_EQ(graph_list_label(graph, g[2]), 6);
  EXPECT_EQ(graph_list_label(graph, g[1]), 6);
  EXPECT_EQ(graph_list_label(graph, g[3]), 6);
  EXPECT_EQ(graph.components, 1);
  EXPECT_EQ(graph.vertices, 3);

  // A vertex whose vertex neighbours all carry one label takes it.
  g.link(4, 1);
  g.link(4, 3);
  graph_list_insert(graph, g[4]);
  EXPECT_EQ(graph_list_label(graph, g[4]), 6);
  EXPECT_EQ(graph.components, 1);

  // Serial 100 in a map of 50 grows it to 110, keeping the labels.
  dummy_atom* far = nullptr;
  dummy_atom_new(far, 9, 9, 9, 1);
  far->serial = 100;
  graph_list g50;
  graph_list_init(g50, 50);
  graph_list_insert(g50, g[0]);
  graph_list_insert(g50, far);
  EXPECT_EQ(g50.capacity, 110);
  EXPECT_EQ(graph_list_label(g50, g[0]), 1);
  EXPECT_EQ(graph_list_label(g50, far), 2);
  dummy_atom_delete(far);
}

TEST(GraphList, RemoveRules) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> links;
    int vertices, removed, components_after;
  };
  const Case cases[] = {
      {"isolated", {}, 1, 0, 0},
      {"leaf", {{0, 1}}, 2, 0, 1},
      {"middle of a chain", {{1, 0}, {0, 2}}, 3, 0, 2},
      {"ring", {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, 4, 0, 1},
      {"hub of a star", {{0, 1}, {0, 2}, {0, 3}, {0, 4}}, 5, 0, 4},
      {"hub with a closed rim", {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {2, 3}}, 4, 0, 1},
  };
  for (const Case& c : cases) {
    Graph g(c.vertices);
    for (auto [i, j] : c.links) g.link(i, j);
    graph_list graph;
    graph_list_init(graph, c.vertices);
    for (int i = 0; i < c.vertices; ++i) graph_list_insert(graph, g[i]);
    ASSERT_EQ(graph.components, 1) << c.name;
    const std::int32_t old = graph_list_label(graph, g[c.removed]);
    graph_list_remove(graph, g[c.removed]);
    EXPECT_EQ(graph.components, c.components_after) << c.name;
    EXPECT_EQ(graph.vertices, c.vertices - 1) << c.name;
    EXPECT_EQ(graph_list_label(graph, g[c.removed]), 0) << c.name;
    // The last piece reached keeps the old label; the others get fresh ones.
    if (std::string(c.name) == "middle of a chain") {
      EXPECT_NE(graph_list_label(graph, g[1]), old);
      EXPECT_EQ(graph_list_label(graph, g[2]), old);
    }
    if (std::string(c.name) == "ring") {
      for (int i = 1; i < 4; ++i) EXPECT_EQ(graph_list_label(graph, g[i]), old);
    }
    // Putting it back restores one component.
    graph_list_insert(graph, g[c.removed]);
    EXPECT_EQ(graph.components, 1) << c.name;
  }
}

// An atom whose only particle neighbour is its own mate: removing both and undoing the removal
// must leave two labelled vertices in one component, not vertices with label 0.
TEST(GraphList, UndoWhenTheOnlyNeighbourIsTheMate) {
  Graph g(2);
  g.link(0, 1);
  dummy_atom_add_symmetry_mate(g[0], g[1]);
  graph_list graph;
  graph_list_init(graph, 2);
  graph_list_add_atom(graph, g[0]);
  toggle_with_mates(g[0]);  // both particle now
  EXPECT_EQ(graph.components, 1);
  EXPECT_EQ(graph.vertices, 2);

  graph_list_remove_atom(graph, g[0]);  // a trial removal: the phases still say particle
  EXPECT_EQ(graph.components, 0);
  EXPECT_EQ(graph.vertices, 0);
  graph_list_add_atom(graph, g[0]);  // undone
  EXPECT_NE(graph_list_label(graph, g[0]), 0);
  EXPECT_EQ(graph_list_label(graph, g[1]), graph_list_label(graph, g[0]));
  EXPECT_EQ(graph.components, 1);
  EXPECT_EQ(graph.vertices, 2);
}

TEST(GraphList, AssignAndDelete) {
  Graph g(3);
  g.link(0, 1);
  graph_list a, b;
  graph_list_init(a, 2);
  graph_list_init(b, 7);
  for (int i = 0; i < 3; ++i) graph_list_insert(a, g[i]);
  graph_list_assign(b, a);
  EXPECT_EQ(b.map, a.map);
  EXPECT_EQ(b.capacity, a.capacity);
  EXPECT_EQ(b.components, 2);
  EXPECT_EQ(b.vertices, 3);
  EXPECT_EQ(b.counter, a.counter);
  graph_list_remove(b, g[2]);  // the copy is independent
  EXPECT_EQ(a.components, 2);
  graph_list_delete(a);
  graph_list_assign(b, a);  // from a graph without a map
  EXPECT_TRUE(b.map.empty());
  EXPECT_EQ(b.capacity, 0);
  EXPECT_EQ(b.components, 0);
}

// Removal step by step as the rules state it: the flood writes its label into every atom it
// reaches, and a flood that reaches all remaining neighbours writes the old label back. The
// library's removal writes only the labels that end up changed; both must leave the same map.
void literal_remove(graph_list& graph, const dummy_atom* atom) {
  auto label = [&](const dummy_atom* a) -> std::int32_t& { return graph.map[a->serial - 1]; };
  const std::int32_t old = graph_list_label(graph, atom);
  if (old == 0) return;
  std::vector<const dummy_atom*> p;
  for (std::int32_t t = 1; t <= atom->neighbours.size; ++t)
    if (graph_list_label(graph, dummy_atom_list_get(atom->neighbours, t)) != 0)
      p.push_back(dummy_atom_list_get(atom->neighbours, t));
  --graph.vertices;
  label(atom) = 0;
  if (p.size() == 1) return;
  --graph.components;
  for (std::size_t h = 0; h < p.size(); ++h) {
    if (label(p[h]) != old) continue;
    const std::int32_t flood = ++graph.counter;
    ++graph.components;
    label(p[h]) = flood;
    std::vector<const dummy_atom*> queue = {p[h]};
    for (std::size_t taken = 0; taken < queue.size(); ++taken) {
      const dummy_atom* y = queue[taken];
      for (std::int32_t t = 1; t <= y->neighbours.size; ++t) {
        const dummy_atom* z = dummy_atom_list_get(y->neighbours, t);
        const std::int32_t l = graph_list_label(graph, z);
        if (l == 0 || l == flood) continue;
        label(z) = flood;
        queue.push_back(z);
      }
      bool all_reached = true;
      for (std::size_t r = h; r < p.size(); ++r) all_reached = all_reached && label(p[r]) != old;
      if (all_reached) {
        for (const dummy_atom* q : queue) label(q) = old;
        return;
      }
    }
  }
}

void literal_remove_atom(graph_list& graph, const dummy_atom* atom) {
  literal_remove(graph, atom);
  for (std::int32_t m = 1; m <= atom->symmetry_mates.size; ++m) {
    const dummy_atom* mate = dummy_atom_list_get(atom->symmetry_mates, m);
    if (mate->serial > 0) literal_remove(graph, mate);
  }
}

// Equal labels, map length and counts.
void expect_same(const graph_list& a, const graph_list& b, const std::string& where) {
  ASSERT_EQ(a.map, b.map) << where;
  ASSERT_EQ(a.capacity, b.capacity) << where;
  ASSERT_EQ(a.counter, b.counter) << where;
  ASSERT_EQ(a.components, b.components) << where;
  ASSERT_EQ(a.vertices, b.vertices) << where;
}

// Random trial moves as the annealing makes them (graph first, phases after), some undone within
// the trial, then accepted or rejected, on lattices of several point groups. Two pairs of records
// run side by side: one journals its labels (rollback on rejection, follow after acceptance), the
// other removes vertices by the literal rules and copies the accepted graph whole after every
// trial. After every step both pairs agree
// entry for entry, and the component and vertex counts equal those of a fresh flood fill of the
// particle the step leaves or proposes.
TEST(GraphList, JournalledTrialsMatchCopiesAndFloodFill) {
  const std::vector<double> grid = {0.1};
  std::mt19937 gen(2024);
  for (symmetry_code symmetry :
       {symmetry_p1, symmetry_code_of(symmetry_cyclic, 2), symmetry_code_of(symmetry_cyclic, 3),
        symmetry_code_of(symmetry_dihedral, 2), symmetry_code_of(symmetry_cyclic, 6)}) {
    dummy_atom_model model;
    dummy_atom_model_init(model, symmetry, 1.0);
    for (std::int32_t i = 1; i <= 25 && i <= model.atoms.size; ++i)
      dummy_atom_model_expand(model, dummy_atom_list_get(model.atoms, i), grid, 1);
    // A map of 1 entry grows as serials arrive, so trials that grow it are rolled back too.
    graph_list records[4];
    for (graph_list& g : records) graph_list_init(g, 1);
    graph_list *current = &records[0], *work = &records[1];        // journalled
    graph_list *current_copy = &records[2], *work_copy = &records[3];  // copied whole
    graph_list_mark(*current);
    graph_list_mark(*work);
    init_random_seed(static_cast<int>(symmetry & 0x7fff));
    auto all_atoms = [&] {
      std::vector<dummy_atom*> all;
      for (const auto& node : model.tree.nodes) all.push_back(node.atom);
      return all;
    };
    auto particle_vertices = [&] {
      int n = 0;
      for (const dummy_atom* a : all_atoms()) n += a->phase == phase_particle;
      return n;
    };
    auto move = [&](dummy_atom* x, bool remove) {
      if (remove) {
        graph_list_remove_atom(*work, x);
        literal_remove_atom(*work_copy, x);
      } else {
        graph_list_add_atom(*work, x);
        graph_list_add_atom(*work_copy, x);
      }
    };
    for (int step = 0; step < 400; ++step) {
      const std::string where = "step " + std::to_string(step);
      // The growth starts from the atom at the origin.
      dummy_atom* x = step == 0 ? model.atoms.storage[0] : dummy_atom_model_random_atom(model);
      if (!x->expanded) dummy_atom_model_expand(model, x, grid, 1);
      const bool was_particle = x->phase == phase_particle;
      move(x, was_particle);
      ASSERT_NO_FATAL_FAILURE(expect_same(*work, *work_copy, "trial, " + where));
      // The graph now describes the state with x moved.
      toggle_with_mates(x);
      const std::vector<dummy_atom*> all = all_atoms();
      ASSERT_EQ(work->components, flood_components(all)) << "trial, " << where;
      ASSERT_EQ(work->vertices, particle_vertices()) << "trial, " << where;
      toggle_with_mates(x);
      const int fate = step == 0 ? 2 : std::uniform_int_distribution<int>(0, 2)(gen);
      if (fate == 0) move(x, !was_particle);  // undone within the trial, then rejected
      if (fate == 2) {
        dummy_atom_model_flip(model, x);
        std::swap(current, work);
        std::swap(current_copy, work_copy);
      }
      graph_list_rollback(*work);
      if (fate != 2) {
        ASSERT_NO_FATAL_FAILURE(expect_same(*work, *current, "rolled back, " + where));
      }
      graph_list_follow(*work, *current);
      graph_list_assign(*work_copy, *current_copy);
      ASSERT_NO_FATAL_FAILURE(expect_same(*current, *current_copy, "current, " + where));
      ASSERT_NO_FATAL_FAILURE(expect_same(*work, *current, "work, " + where));
      ASSERT_NO_FATAL_FAILURE(expect_same(*work_copy, *current_copy, "copied work, " + where));
      ASSERT_TRUE(current->journal.empty() && work->journal.empty()) << where;
      ASSERT_EQ(current->components, flood_components(all)) << where;
      ASSERT_EQ(current->vertices, particle_vertices()) << where;
      for (const dummy_atom* a : all)
        ASSERT_EQ(graph_list_label(*current, a) != 0, a->phase == phase_particle) << where;
    }
    for (graph_list& g : records) graph_list_delete(g);
    dummy_atom_model_delete(model);
  }
}

// follow copies only the labels the source changed since its mark, so it must notice a graph that
// is not at that mark, even one with the same map length and counts, and then copy everything.
TEST(GraphList, FollowFromAnotherStateCopiesEverything) {
  Graph g(6);
  g.link(4, 5);
  struct Case { std::vector<int> graph_atoms, source_atoms, source_after_mark; };
  const Case cases[] = {
      {{0, 1}, {2, 3}, {}},      // same counts, other labels, no change since the mark
      {{0, 1}, {2, 3}, {4}},     // the same, then the source changes
      {{0, 4}, {0, 4}, {5}},     // equal labels reached on different roads, then a change
  };
  int n = 0;
  for (const Case& c : cases) {
    graph_list graph, source;
    graph_list_init(graph, 6);
    graph_list_mark(graph);
    graph_list_init(source, 6);
    graph_list_mark(source);
    for (int i : c.graph_atoms) graph_list_insert(graph, g[i]);
    for (int i : c.source_atoms) graph_list_insert(source, g[i]);
    graph_list_mark(source);
    for (int i : c.source_after_mark) graph_list_insert(source, g[i]);
    graph_list_follow(graph, source);
    expect_same(graph, source, "case " + std::to_string(n++));
    // Both marked at the followed state: a further change is followed entry by entry.
    graph_list_insert(source, g[3]);
    graph_list_follow(graph, source);
    expect_same(graph, source, "again " + std::to_string(n));
  }
}

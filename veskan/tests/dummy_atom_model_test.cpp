// The lattice model: stored candidates, mates and neighbours for the small point groups, phase
// changes, and the absence of duplicate places for every point group up to order 6.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dummy_atom_model.hpp"
#include "random.hpp"
#include "stop_capture.hpp"

using namespace veskan;

namespace {

const std::vector<double> grid = {0.05, 0.1};
constexpr int lmax = 2;

struct Model {
  dummy_atom_model m;
  Model(symmetry_code symmetry, double r = 1.0) { dummy_atom_model_init(m, symmetry, r); }
  ~Model() { dummy_atom_model_delete(m); }
  dummy_atom* first() const { return dummy_atom_list_get(m.atoms, 1); }
  // Expands the atoms of the atoms list in order until count atoms are expanded.
  void grow(int count) {
    for (std::int32_t i = 1; i <= m.atoms.size && i <= count; ++i)
      dummy_atom_model_expand(m, dummy_atom_list_get(m.atoms, i), grid, lmax);
  }
};

std::vector<dummy_atom*> stored_atoms(const dummy_atom_model& m) {
  std::vector<dummy_atom*> all;
  for (const auto& node : m.tree.nodes) all.push_back(node.atom);
  return all;
}

}  // namespace

TEST(Model, InitHoldsOneSolventAtomAndTheSentinel) {
  Model model(symmetry_p1, 1.5);
  EXPECT_EQ(model.m.atoms.size, 1);
  EXPECT_EQ(model.m.tree.count, 1);
  EXPECT_EQ(model.first()->serial, 1);
  EXPECT_EQ(model.first()->radius, 1.5);
  EXPECT_EQ(model.m.sentinel->serial, -1);
  EXPECT_EQ(model.m.sentinel->radius, 0.0);
  EXPECT_EQ(dummy_atom_model_max_neighbours(model.m), 12);
  EXPECT_EQ(dummy_atom_model_particle_count(model.m), 0);
  // Alone and without neighbours, the first atom is the only choice.
  init_random_seed(3);
  EXPECT_EQ(dummy_atom_model_random_atom(model.m), model.first());
}

TEST(Model, P1FirstExpansion) {
  Model model(symmetry_p1);
  model.grow(1);
  ASSERT_EQ(model.m.atoms.size, 13);
  EXPECT_EQ(model.m.tree.count, 13);
  EXPECT_EQ(model.first()->neighbours.size, 12);
  for (std::int32_t i = 2; i <= 13; ++i) {
    const dummy_atom* c = dummy_atom_list_get(model.m.atoms, i);
    EXPECT_EQ(c->serial, i);
    EXPECT_NEAR(vector_distance(c->position, vector_zero()), 2.0, 1e-12);
    EXPECT_EQ(c->symmetry_mates.size, 0);
    EXPECT_EQ(c->neighbours.size, 5) << i;  // the origin and four candidates at distance 2
    EXPECT_FALSE(c->expanded);
  }
  EXPECT_TRUE(model.first()->expanded);
  EXPECT_TRUE(model.m.sentinel->expanded);
  // Expanding again changes nothing.
  const std::int32_t counter = dummy_atom_serial_counter();
  model.grow(1);
  EXPECT_EQ(dummy_atom_serial_counter(), counter);
  EXPECT_EQ(model.m.tree.count, 13);
}

TEST(Model, SmallPointGroupsFirstExpansion) {
  // P2 keeps directions 1, 2, 3, 4, 8, 10, 11 and stores six; P22 keeps 1, 2, 3, 4, 8 (theta up
  // to pi/2) and stores 1, 2, 8, the mates of 1 being (-2, 0, 0) and twice the sentinel; P3 keeps
  // 1, 2, 3, 8, 10 and stores all but 3, which is the second mate of 1. The dihedral mates do not
  // all lie on the lattice, so the origin finds only ten of them at 2 r.
  struct Case {
    symmetry_code symmetry;
    int atoms, stored, mates, origin_neighbours, sentinels;
  };
  const Case cases[] = {
      {symmetry_code_of(symmetry_cyclic, 2), 7, 13, 1, 12, 0},
      {symmetry_code_of(symmetry_dihedral, 2), 4, 11, 3, 10, 2},
      {symmetry_code_of(symmetry_cyclic, 3), 5, 13, 2, 12, 0},
  };
  for (const Case& c : cases) {
    Model model(c.symmetry);
    model.grow(1);
    const std::int32_t n = symmetry_order(c.symmetry), k = symmetry_kind(c.symmetry);
    EXPECT_EQ(model.m.atoms.size, c.atoms) << symmetry_to_string(c.symmetry);
    EXPECT_EQ(model.m.tree.count, c.stored) << symmetry_to_string(c.symmetry);
    EXPECT_EQ(model.first()->neighbours.size, c.origin_neighbours) << symmetry_to_string(c.symmetry);
    int sentinels = 0;
    for (std::int32_t i = 2; i <= model.m.atoms.size; ++i) {
      const dummy_atom_list& mates = dummy_atom_list_get(model.m.atoms, i)->symmetry_mates;
      sentinels += static_cast<int>(std::count(mates.storage.begin(), mates.storage.begin() + mates.size,
                                               model.m.sentinel));
    }
    EXPECT_EQ(sentinels, c.sentinels) << symmetry_to_string(c.symmetry);
    for (std::int32_t i = 2; i <= model.m.atoms.size; ++i) {
      const dummy_atom* a = dummy_atom_list_get(model.m.atoms, i);
      ASSERT_EQ(a->symmetry_mates.size, c.mates);
      ASSERT_EQ(a->symmetry_mates.size, n * k - 1);
      EXPECT_LE(a->spherical.theta, 3.141592653589793 / k + zeroing_threshold);
      // The first mate of a cyclic group is the atom turned by 2 pi / n about z (clockwise
      // from above, as the rotation's rows give it); of a dihedral one, turned about y by pi.
      const dummy_atom* mate = dummy_atom_list_get(a->symmetry_mates, 1);
      if (mate == model.m.sentinel) continue;
      const double t = k == 2 ? 3.141592653589793 : 2 * 3.141592653589793 / n;
      const vector& p = a->position;
      const vector expected = k == 2 ? vector{-p.x, p.y, -p.z}
                                     : vector{std::cos(t) * p.x + std::sin(t) * p.y,
                                              -std::sin(t) * p.x + std::cos(t) * p.y, p.z};
      EXPECT_NEAR(mate->position.x, expected.x, 1e-12);
      EXPECT_NEAR(mate->position.y, expected.y, 1e-12);
      EXPECT_NEAR(mate->position.z, expected.z, 1e-12);
    }
  }
}

TEST(Model, P2CandidateOnAStoredMateIsDropped) {
  Model model(symmetry_code_of(symmetry_cyclic, 2));
  model.grow(1);
  // Directions 1, 2, 3, 8, 10 and 11 are stored; 4 (at phi = pi, kept by the tolerance) falls
  // on the mate of 1 at (-2, 0, 0).
  const dummy_atom* c1 = dummy_atom_list_get(model.m.atoms, 2);
  EXPECT_EQ(c1->position.x, 2.0);
  const dummy_atom* mate = dummy_atom_list_get(c1->symmetry_mates, 1);
  EXPECT_EQ(mate->position.x, -2.0);
  EXPECT_EQ(mate->position.y, 0.0);
  EXPECT_EQ(mate->serial, 3);
  EXPECT_FALSE(mate->expanded);  // only the expanded atom's own mates get their amplitudes
  EXPECT_EQ(mate->neighbours.size, 5);  // searched as the mate of a neighbour of the origin
  for (std::int32_t i = 2; i <= 7; ++i)
    EXPECT_NE(dummy_atom_list_get(model.m.atoms, i)->position.x, -2.0);
  EXPECT_EQ(model.first()->neighbours.size, 12);  // six candidates and their six mates
}

TEST(Model, P3AxisCandidateHasTheSentinelTwice) {
  Model model(symmetry_code_of(symmetry_cyclic, 3));
  dummy_atom* on_axis = nullptr;
  for (std::int32_t i = 1; i <= model.m.atoms.size && on_axis == nullptr && i < 200; ++i) {
    dummy_atom_model_expand(model.m, dummy_atom_list_get(model.m.atoms, i), grid, lmax);
    for (std::int32_t j = 2; j <= model.m.atoms.size; ++j) {
      dummy_atom* a = dummy_atom_list_get(model.m.atoms, j);
      if (a->position.x == 0.0 && a->position.y == 0.0) on_axis = a;
    }
  }
  ASSERT_NE(on_axis, nullptr);
  ASSERT_EQ(on_axis->symmetry_mates.size, 2);
  EXPECT_EQ(dummy_atom_list_get(on_axis->symmetry_mates, 1), model.m.sentinel);
  EXPECT_EQ(dummy_atom_list_get(on_axis->symmetry_mates, 2), model.m.sentinel);
  dummy_atom_model_flip(model.m, on_axis);
  EXPECT_EQ(model.m.particle_inertia.count, 1);
  EXPECT_EQ(model.m.sentinel->phase, phase_solvent);
  EXPECT_EQ(dummy_atom_model_particle_count(model.m), 1);
  EXPECT_EQ(dummy_atom_model_center(model.m).z, on_axis->position.z);
}

TEST(Model, FlipMovesAtomAndMatesBetweenPhases) {
  Model model(symmetry_code_of(symmetry_dihedral, 2));
  model.grow(1);
  dummy_atom* a = dummy_atom_list_get(model.m.atoms, 2);
  dummy_atom* b = dummy_atom_list_get(model.m.atoms, 3);
  dummy_atom_model_flip(model.m, model.first());
  dummy_atom_model_flip(model.m, a);
  dummy_atom_model_flip(model.m, b);
  std::int32_t moved = 3;
  for (const dummy_atom* x : {a, b})
    for (std::int32_t m = 1; m <= 3; ++m) {
      const dummy_atom* mate = dummy_atom_list_get(x->symmetry_mates, m);
      if (mate == model.m.sentinel) continue;
      ++moved;
      EXPECT_EQ(mate->phase, phase_particle);
    }
  EXPECT_GT(moved, 3);
  EXPECT_EQ(dummy_atom_model_particle_count(model.m), moved);
  EXPECT_EQ(model.m.particle_inertia.count, moved);
  EXPECT_EQ(model.m.solvent_inertia.count, -moved);
  // The mates of a dihedral group are centred on the origin: centre of (first, a, b with mates) is 0.
  const vector c = dummy_atom_model_center(model.m);
  EXPECT_NEAR(c.x, 0, 1e-12);
  EXPECT_NEAR(c.y, 0, 1e-12);
  EXPECT_NEAR(c.z, 0, 1e-12);
  dummy_atom_model_flip(model.m, a);
  dummy_atom_model_flip(model.m, a);  // back to particle: now at the end of the particle list
  const std::vector<dummy_atom*> order(model.m.particle.storage.begin(),
                                       model.m.particle.storage.begin() + model.m.particle.size);
  EXPECT_EQ(order, (std::vector<dummy_atom*>{model.first(), b, a}));
  EXPECT_GT(dummy_atom_model_rg(model.m), 0.0);
  EXPECT_EQ(dummy_atom_model_inertia_tensor(model.m, phase_solvent).count, -moved);
  EXPECT_EQ(error_of_stop([&] { dummy_atom_model_center(model.m, 2); }),
            " internal error: unknown phase in dummy_atom_model_center()\n");
  EXPECT_EQ(error_of_stop([&] { dummy_atom_model_rg(model.m, 2); }),
            " internal error: unknown phase in dummy_atom_model_inertia_tensor()\n");
  dummy_atom* found = nullptr;
  dummy_atom_model_find_atom(model.m, a->serial, found);
  EXPECT_EQ(found, a);
  EXPECT_EQ(error_of_stop([&] { dummy_atom_model_find_atom(model.m, -5, found); }),
            " internal error: atom not found\n");
}

TEST(Model, RandomAtomTouchesTheParticle) {
  Model model(symmetry_p1);
  model.grow(1);
  dummy_atom_model_flip(model.m, dummy_atom_list_get(model.m.atoms, 2));
  init_random_seed(11);
  for (int i = 0; i < 300; ++i) {
    const dummy_atom* x = dummy_atom_model_random_atom(model.m);
    bool touches = x->phase == phase_particle;
    for (std::int32_t t = 1; t <= x->neighbours.size; ++t)
      touches = touches || dummy_atom_list_get(x->neighbours, t)->phase == phase_particle;
    ASSERT_TRUE(touches);
  }
}

// The running count of particle neighbours on every stored atom, mates included, equals a count of
// its neighbours' phases while the lattice grows around random moves and atoms change phase.
TEST(Model, ParticleNeighbourCountsFollowThePhases) {
  for (const symmetry_code group : {symmetry_p1, symmetry_code_of(symmetry_cyclic, 3), symmetry_code_of(symmetry_dihedral, 2)}) {
    Model model(group);
    init_random_seed(5);
    for (int move = 0; move < 400; ++move) {
      dummy_atom* x = dummy_atom_model_random_atom(model.m);
      dummy_atom_model_expand(model.m, x, grid, lmax);
      dummy_atom_model_flip(model.m, x);
      for (const dummy_atom* a : stored_atoms(model.m)) {
        std::int32_t n = 0;
        for (std::int32_t t = 1; t <= a->neighbours.size; ++t) n += dummy_atom_list_get(a->neighbours, t)->phase == phase_particle;
        ASSERT_EQ(a->particle_neighbours, n) << "group " << group << ", move " << move << ", atom " << a->serial;
      }
    }
  }
}

TEST(Model, MaxDiameterOfBoundaryAtoms) {
  Model model(symmetry_p1);
  model.grow(1);
  // Particle: the origin and candidate 1 at (2, 0, 0): both boundary, 2 apart.
  dummy_atom_model_flip(model.m, model.first());
  dummy_atom_model_flip(model.m, dummy_atom_list_get(model.m.atoms, 2));
  EXPECT_DOUBLE_EQ(dummy_atom_model_max_diameter(model.m.atoms, phase_particle), 2.0 + 2.0);
  // Without a phase: every atom with a solvent neighbour; the candidates span 4.
  EXPECT_NEAR(dummy_atom_model_max_diameter(model.m.atoms), 4.0 + 2.0, 1e-12);
  dummy_atom_list empty;
  dummy_atom_list_init(empty);
  EXPECT_EQ(dummy_atom_model_max_diameter(empty, phase_particle), 0.0);
}

// Grows each point group up to order 6 over many expansions: no two stored atoms at the same
// place, full mate lists, and neighbour links that are mutual, within 2.1 r and without repeats.
TEST(Model, NoTwoAtomsAtOnePlaceForEveryPointGroup) {
  std::vector<symmetry_code> groups;
  for (int n = 1; n <= 6; ++n) groups.push_back(symmetry_code_of(symmetry_cyclic, n));
  for (int n = 2; n <= 6; ++n) groups.push_back(symmetry_code_of(symmetry_dihedral, n));
  for (symmetry_code g : groups) {
    for (double r : {1.0, 1.7}) {
      Model model(g, r);
      model.grow(60);
      const std::vector<dummy_atom*> all = stored_atoms(model.m);
      for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->serial, static_cast<std::int32_t>(i) + 1);
        for (std::size_t j = i + 1; j < all.size(); ++j)
          ASSERT_NE(dummy_atom_kdtree_compare(all[i], all[j], 1), 0)
              << symmetry_to_string(g) << " r " << r << " atoms " << i << " " << j;
      }
      const std::int32_t copies = symmetry_mates(g);
      for (std::int32_t i = 2; i <= model.m.atoms.size; ++i)
        ASSERT_EQ(dummy_atom_list_get(model.m.atoms, i)->symmetry_mates.size, copies - 1);
      for (const dummy_atom* a : all) {
        const dummy_atom_list& nb = a->neighbours;
        for (std::int32_t t = 1; t <= nb.size; ++t) {
          const dummy_atom* b = dummy_atom_list_get(nb, t);
          ASSERT_LE(dummy_atom_distance(a, b), 2.1f * r);
          ASSERT_TRUE(dummy_atom_list_contains(b->neighbours, a));
          ASSERT_EQ(std::count(nb.storage.begin(), nb.storage.begin() + nb.size, b), 1);
        }
        // An expanded atom of P1 knows every stored atom within 2.1 r.
        if (g == symmetry_p1 && a->expanded) {
          int within = 0;
          for (const dummy_atom* b : all)
            if (b != a && dummy_atom_distance(a, b) <= 2.1f * r) ++within;
          ASSERT_EQ(nb.size, within);
          ASSERT_EQ(nb.size, 12);
        }
      }
      EXPECT_GE(dummy_atom_model_max_neighbours(model.m), 12);
    }
  }
}

// Penalties of the annealing energy: anisometry by shape, looseness of lattice atoms, and the
// bookkeeping of penalties_evaluate against a direct recomputation over the particle.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "factorial.hpp"
#include "inertia.hpp"
#include "penalties.hpp"
#include "random.hpp"
#include "stop.hpp"
#include "veskan_data_interface.hpp"

using namespace veskan;

// Each case feeds anisometry_penalty an expected shape code and three eigenvalues, given largest
// first. The penalty is zero for the unknown code, for equal eigenvalues, for the zero eigenvalues
// of a single atom, and where the shape already matches the expectation. A mismatched shape gets a
// positive penalty.
TEST(Penalties, AnisometryByShapeAndExpectation) {
  struct Case { std::int32_t expected; double e1, e2, e3, penalty; };
  const Case cases[] = {
      {anisometry_unknown, 5.0, 2.0, 1.0, 0.0},
      {anisometry_prolate, 1.0, 1.0, 1.0, 0.0},  // sphere
      {anisometry_oblate, 1.0, 1.0, 1.0, 0.0},
      {anisometry_prolate, 2.0, 1.0, 1.0, 0.5},  // disc: 3 (1/2 - 1/3)
      {anisometry_oblate, 2.0, 1.0, 1.0, 0.0},
      {anisometry_oblate, 4.0, 4.0, 0.0, 1.0},   // rod: 2 (1 - 1/2)
      {anisometry_prolate, 4.0, 4.0, 0.0, 0.0},
      {anisometry_prolate, 0.0, 0.0, 0.0, 0.0},  // single atom
  };
  for (const Case& c : cases)
    EXPECT_NEAR(anisometry_penalty(c.expected, c.e1, c.e2, c.e3), c.penalty, 1e-15)
        << c.expected << " " << c.e1 << " " << c.e2 << " " << c.e3;
}

// The lambda gives the status of the rt::Stop a call throws, or -1 when the call returns, so a
// call that does not stop can never pass for status 1.
TEST(Penalties, BrokenEigenvaluesAndUnknownCodeStop) {
  auto status = [](auto f) {
    try {
      f();
    } catch (const rt::Stop& s) {
      return s.status;
    }
    return -1;
  };
  // Eigenvalues out of order (1.0 below 2.0) stop the run.
  EXPECT_EQ(status([] { anisometry_penalty(anisometry_prolate, 1.0, 2.0, 0.5); }), 1);
  // A negative smallest eigenvalue stops the run even though the order is kept.
  EXPECT_EQ(status([] { anisometry_penalty(anisometry_prolate, 1.0, 0.5, -0.1); }), 1);
  // 7 matches none of the anisometry codes the cases above use, and it stops like broken
  // eigenvalues.
  EXPECT_EQ(status([] { anisometry_penalty(7, 1.0, 1.0, 1.0); }), 1);
}

namespace {

// A P1 engine object with its model grown around the origin, for the looseness tests.
struct Lattice {
  veskan_data_interface data;
  // Grid handed to dummy_atom_model_expand whenever a test expands an atom's neighbourhood.
  std::vector<double> grid = {0.0, 0.05, 0.1};
  Lattice() {
    factorial_tables();
    data.settings.symmetry = symmetry_p1;
    data.settings.radius = 1.0;
    data.settings.max_order = 2;
    dummy_atom_model_init(data.model, symmetry_p1, 1.0);
    data.model_ready = true;
  }
  // Atom lists are indexed from 1 (the loops below run 1 to size), so this is the first atom of
  // the model's list.
  dummy_atom* origin() { return dummy_atom_list_get(data.model.atoms, 1); }
};

// Looseness of the whole particle, recomputed atom by atom.
double total_looseness(const dummy_atom_model& model) {
  double sum = 0.0;
  for (std::int32_t i = 1; i <= model.atoms.size; ++i) {
    const dummy_atom* a = dummy_atom_list_get(model.atoms, i);
    if (a->phase != phase_particle) continue;
    int n = 0;
    const dummy_atom_list& nb = dummy_atom_neighbours(a);
    for (std::int32_t j = 1; j <= nb.size; ++j) n += dummy_atom_list_get(nb, j)->phase == phase_particle;
    sum += std::exp(-0.5 * n) - std::exp(-0.5 * dummy_atom_model_max_neighbours(model));
  }
  return sum;
}

}  // namespace

// The origin starts in solvent, and its move leaves an isolated particle atom: exp(0) - exp(-0.5 *
// max) = 1 - exp(-6), so this model's largest neighbour count is 12.
TEST(Penalties, FirstIsolatedAtomAddsOneMinusExpSix) {
  Lattice l;
  annealing_record record;
  record.moved_atom = l.origin();
  penalties_evaluate(l.data, record);
  EXPECT_NEAR(record.looseness, 1.0 - std::exp(-6.0), 1e-15);
  // The record describes the particle as it would be after the move, one atom, while the model
  // itself is left untouched.
  EXPECT_EQ(record.inertia.count, 1);
  EXPECT_EQ(l.origin()->phase, phase_solvent);  // the model is unchanged
}

TEST(Penalties, RunningLoosenessMatchesRecomputationOverRandomMoves) {
  Lattice l;
  l.data.settings.weight_rg = l.data.settings.weight_centre = 1.0;
  l.data.settings.weight_anisometry = 0.5;
  l.data.settings.anisometry = anisometry_prolate;
  l.data.settings.expected_rg = 3.0;
  // A fixed seed makes the 300 moves the same on every run.
  init_random_seed(11);
  annealing_record record;
  // Grow and shrink by random moves, applying each after its penalties are evaluated.
  for (int move = 0; move < 300; ++move) {
    dummy_atom* x = dummy_atom_model_random_atom(l.data.model);
    // Neighbours are built before the atom is used, as looseness needs them.
    if (!x->expanded) dummy_atom_model_expand(l.data.model, x, l.grid, 2);
    // The last particle atom is never removed, so the particle is never empty.
    if (x->phase == phase_particle && l.data.model.particle.size == 1) continue;
    record.moved_atom = x;
    // The record is reused, so its looseness is a running total of the changes. It is evaluated
    // before the flip and must match a full recomputation once the flip is applied.
    penalties_evaluate(l.data, record);
    dummy_atom_model_flip(l.data.model, x);
    ASSERT_NEAR(record.looseness, total_looseness(l.data.model), 1e-9) << "move " << move;
    const inertia_accumulator& model_inertia = l.data.model.particle_inertia;
    ASSERT_EQ(record.inertia.count, model_inertia.count);
    const double rg = inertia_rg(model_inertia);
    // The rg term is the squared distance from the expected rg: an rg of 2.5 gives (3.0 - 2.5)^2 =
    // 0.25.
    ASSERT_NEAR(record.rg, (3.0 - rg) * (3.0 - rg), 1e-9);
    const vector c = inertia_center(model_inertia);
    // The centre term is the distance of the particle's centre from the origin.
    ASSERT_NEAR(record.centre, std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z), 1e-9);
  }
}

TEST(Penalties, ZeroWeightsLeaveTheEnergyAtTheRFactor) {
  annealing_settings s;
  annealing_record r;
  r.rfactor = 0.25;
  r.rg = 4.0;
  r.centre = 3.0;
  r.looseness = 7.0;
  r.anisometry = 0.5;
  // With default settings every weight is zero, and the energy is the R-factor alone, exactly.
  EXPECT_EQ(annealing_energy(s, r, 10), 0.25);
  s.weight_rg = 0.5;
  s.weight_centre = 2.0;
  s.weight_looseness = 1.0;
  s.weight_anisometry = 4.0;
  // The terms are 0.5 * 4 = 2.0 for rg, 0.25 for the R-factor, 2 * 3 = 6.0 for the centre, 1.0 * 7
  // / 10 = 0.7 for looseness (the third argument divides it), and 4 * 0.5 = 2.0 for anisometry.
  EXPECT_NEAR(annealing_energy(s, r, 10), 2.0 + 0.25 + 6.0 + 0.7 + 2.0, 1e-15);
}

// The looseness is counted with the move made and undone in the model, so the model's particle
// and solvent accumulators carry that addition and removal (with its rounding) afterwards: the same
// values, bit for bit, as two phase changes of the atom leave.
TEST(Penalties, ModelAccumulatorsAsAfterTwoPhaseChanges) {
  for (symmetry_code symmetry : {symmetry_p1, symmetry_from_string("p3")}) {
    Lattice l;
    l.data.settings.symmetry = symmetry;
    // The model is rebuilt with the group's symmetry and a radius of 1.7.
    dummy_atom_model_delete(l.data.model);
    dummy_atom_model_init(l.data.model, symmetry, 1.7);
    init_random_seed(5);
    annealing_record record;
    int differing = 0;
    for (int move = 0; move < 200; ++move) {
      dummy_atom_model& model = l.data.model;
      dummy_atom* x = dummy_atom_model_random_atom(model);
      if (!x->expanded) dummy_atom_model_expand(model, x, l.grid, 2);
      if (x->phase == phase_particle && model.particle.size == 1) continue;
      // The accumulators are saved before evaluation, so that two real flips can be replayed from
      // the same starting values.
      const inertia_accumulator particle = model.particle_inertia, solvent = model.solvent_inertia;
      record.moved_atom = x;
      penalties_evaluate(l.data, record);
      const inertia_accumulator got_particle = model.particle_inertia, got_solvent = model.solvent_inertia;
      model.particle_inertia = particle;
      model.solvent_inertia = solvent;
      dummy_atom_model_flip(model, x);
      dummy_atom_model_flip(model, x);
      for (const auto& [got, want] : {std::pair{got_particle, model.particle_inertia}, std::pair{got_solvent, model.solvent_inertia}}) {
        ASSERT_EQ(got.count, want.count);
        for (int i = 0; i < 3; ++i)
          for (int j = 0; j < 3; ++j) ASSERT_EQ(got.tensor[i][j], want.tensor[i][j]) << "move " << move;
        ASSERT_EQ(got.position_sum.x, want.position_sum.x) << "move " << move;
        ASSERT_EQ(got.position_sum.y, want.position_sum.y);
        ASSERT_EQ(got.position_sum.z, want.position_sum.z);
      }
      // This counts the moves where the two flips did not bring position_sum.x back to its saved
      // bits, that is, where rounding actually shows.
      differing += particle.position_sum.x != model.particle_inertia.position_sum.x;
      // A third flip applies the move, so the model keeps changing from move to move.
      dummy_atom_model_flip(model, x);
    }
    EXPECT_GT(differing, 0) << "the fixture never shows the rounding";
  }
}

namespace {

// The looseness bookkeeping as the rules state it: a visited list of serials scanned from its
// start, filled at its first empty entry, an atom not marked once the list is full; the particle
// neighbours counted from the phases.
struct LiteralLooseness {
  const dummy_atom_model& model;
  std::vector<std::int32_t> serials;

  // A serial already in the list adds 0. Otherwise it fills the first zero entry. When no entry is
  // free the atom is counted but not marked, so it can be counted again. Solvent atoms are marked
  // yet add nothing.
  double atom(const dummy_atom* x) {
    for (std::int32_t& entry : serials) {
      if (entry == x->serial) return 0.0;
      if (entry == 0) {
        entry = x->serial;
        break;
      }
    }
    if (x->phase != phase_particle) return 0.0;
    int n = 0;
    for (std::int32_t t = 1; t <= x->neighbours.size; ++t) n += dummy_atom_list_get(x->neighbours, t)->phase == phase_particle;
    return std::exp(-0.5 * n) - std::exp(-0.5 * dummy_atom_model_max_neighbours(model));
  }
  // Every neighbour goes through atom, so a neighbour already visited adds nothing more.
  double list(const dummy_atom* x) {
    double sum = 0.0;
    for (std::int32_t t = 1; t <= x->neighbours.size; ++t) sum += atom(dummy_atom_list_get(x->neighbours, t));
    return sum;
  }
  // The list is cleared to length zeros, then summed: the atom, its neighbours, then each mate and
  // its neighbours. The mates' share is added last as one sum, since the order of additions
  // decides the rounding being compared bit for bit.
  double region(const dummy_atom* a, std::size_t length) {
    serials.assign(length, 0);
    double sum = atom(a);
    sum += list(a);
    double mates = 0.0;
    for (std::int32_t i = 1; i <= a->symmetry_mates.size; ++i) {
      const dummy_atom* m = dummy_atom_list_get(a->symmetry_mates, i);
      mates += atom(m);
      mates += list(m);
    }
    return sum + mates;
  }
};

}  // namespace

// The looseness change of every trial equals the literal list scan bit for bit, with lists of the
// engine's length and with lists too short for the region (atoms then counted unmarked).
TEST(Penalties, LoosenessChangeEqualsTheListScanBitForBit) {
  for (const symmetry_code group : {symmetry_p1, symmetry_code_of(symmetry_cyclic, 3), symmetry_code_of(symmetry_dihedral, 2)}) {
    veskan_data_interface data;
    factorial_tables();
    data.settings.symmetry = group;
    data.settings.radius = 1.0;
    dummy_atom_model_init(data.model, group, 1.0);
    data.model_ready = true;
    const std::vector<double> grid = {0.0, 0.05, 0.1};
    init_random_seed(23);
    for (int move = 0; move < 400; ++move) {
      dummy_atom* x = dummy_atom_model_random_atom(data.model);
      // Expansion is called before every trial, not only for unexpanded atoms as in the tests
      // above.
      dummy_atom_model_expand(data.model, x, grid, 2);
      if (x->phase == phase_particle && data.model.particle.size == 1) continue;
      // Room for each symmetry mate and its full neighbourhood, so no atom of the region goes
      // unmarked.
      const std::size_t length = static_cast<std::size_t>(symmetry_mates(group)) *
                                 static_cast<std::size_t>(dummy_atom_model_max_neighbours(data.model) + 1);
      LiteralLooseness literal{data.model, {}};
      // A length of 3 is too short for the region, so later atoms are counted unmarked, and the
      // engine must count them the same way.
      for (const std::size_t used : {length, std::size_t{3}}) {
        const double before = literal.region(x, used);
        // The phases are switched, the region is summed, and they are switched back, which gives
        // the region's looseness after the move while the model returns to its state.
        dummy_atom_model_switch_phases(data.model, x);
        const double after = literal.region(x, used);
        dummy_atom_model_switch_phases(data.model, x);
        visited_list visited;
        visited_list_reset(visited, used);
        // The engine's functions share one visited list in the same order as
        // LiteralLooseness.region, so the bits can match.
        double region_before = looseness_atom(data.model, x, visited);
        region_before += looseness_list(data.model, x, visited);
        region_before += looseness_mates(data.model, x, visited);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(region_before), std::bit_cast<std::uint64_t>(before))
            << "group " << group << ", move " << move << ", length " << used;
        // penalties_evaluate sizes its own list, so it is only checked at the engine's length.
        if (used != length) continue;
        annealing_record record;
        record.moved_atom = x;
        penalties_evaluate(data, record);
        // A fresh record starts at 0.0, so its looseness is exactly 0.0 plus the region's change.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(record.looseness), std::bit_cast<std::uint64_t>(0.0 + (after - before)))
            << "group " << group << ", move " << move;
      }
      // The move is applied so that later trials see a changing particle.
      dummy_atom_model_flip(data.model, x);
    }
  }
}

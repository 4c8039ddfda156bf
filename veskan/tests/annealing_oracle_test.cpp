// The annealing engine against a plain one that does every step the straightforward way: the
// trial record made a deep copy of the accepted one before every trial (labels, amplitudes,
// inertia, intensity), the trial's amplitudes added atom by atom (the sentinel's zeros included),
// the growth queue checked against the atoms list. Same seed, same trials: after every trial of
// the steps the accepted energy and the counters agree, and the end state agrees bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "factorial.hpp"
#include "numeric.hpp"
#include "penalties.hpp"
#include "random.hpp"
#include "veskan_data_interface.hpp"

using namespace veskan;

namespace {

const std::string sphere_file = std::string(OMBRA_SOURCE_DIR) + "/veskan/tests/data/sphere25.out";

// Defaulted == compares the doubles exactly, so any drift between the two engines fails the trial
// it appears in.
struct Snapshot {
  double energy;
  std::int32_t successes, step_evaluations, total_evaluations, components;
  bool operator==(const Snapshot&) const = default;
};

// This is the same sphere data as the engine test, but with seed 9, four steps, all four penalty
// weights, oblate anisometry and the symmetry under test.
void configure(veskan_data_interface& object, symmetry_code symmetry) {
  prax_read(object.prax, sphere_file, angular_unit_unknown);
  annealing_settings& s = object.settings;
  s.symmetry = symmetry;
  s.radius = 3.0;
  s.max_order = 4;
  s.s_max = 0.3;
  s.proportion = 1.0;
  s.knots = 12;
  s.seed = 9;
  s.max_steps = 4;
  s.max_iterations = 300;
  s.max_successes = 60;
  s.min_successes = 1;
  s.temperature_factor = 0.8;
  s.weighting = weighting_emphasised_porod;
  s.weight_rg = 0.001;
  s.weight_centre = 0.01;
  s.weight_looseness = 0.01;
  s.weight_anisometry = 0.1;
  s.anisometry = anisometry_oblate;
}

// The engine under test, tracing the accepted state after every trial of the steps.
class Traced : public veskan_data_interface {
 public:
  std::vector<Snapshot> trace;
  // Records the accepted state once per call and never asks to stop.
  bool stop_requested() override {
    trace.push_back({current_data->energy, successes, step_evaluations, total_evaluations,
                     current_data->connectivity.components});
    return false;
  }
};

// The plain engine, on an object prepared by anneal_init.
struct Plain {
  veskan_data_interface& o;
  std::vector<Snapshot> trace;

  // Rebuilds the trial record as a deep copy of the accepted one. Evaluations is set to 0 so the
  // trial counts only its own evaluations.
  void copy_current() {
    annealing_record& w = *o.work_data;
    const annealing_record& c = *o.current_data;
    w.moved_atom = c.moved_atom;
    w.rfactor = c.rfactor;
    w.energy = c.energy;
    w.centre = c.centre;
    w.rg = c.rg;
    w.looseness = c.looseness;
    w.evaluations = 0;
    graph_list_assign(w.connectivity, c.connectivity);
    amplitudes_assign(w.amplitudes, c.amplitudes);
    inertia_assign(w.inertia, c.inertia);
    curve_assign(w.intensity, c.intensity);
  }

  // A given atom x is simply toggled, as in the growth. With x null, random atoms are tried until
  // one keeps the graph within the allowed number of components.
  void trial(annealing_record& r, dummy_atom* x) {
    dummy_atom_model& model = o.model;
    const annealing_settings& s = o.settings;
    auto toggle = [&](dummy_atom* a, bool remove) {
      if (remove) graph_list_remove_atom(r.connectivity, a);
      else graph_list_add_atom(r.connectivity, a);
    };
    if (x != nullptr) {
      toggle(x, x->phase == phase_particle);
    } else {
      const std::int32_t m = symmetry_order(s.symmetry) * symmetry_kind(s.symmetry);
      // Before any particle exists (0 components) m components are allowed. After that the count
      // may not rise above the current one.
      const std::int32_t allowed = r.connectivity.components == 0 ? m : r.connectivity.components;
      for (;;) {
        r.evaluations += m;
        x = dummy_atom_model_random_atom(model);
        const bool particle = x->phase == phase_particle;
        toggle(x, particle);
        if (r.connectivity.components <= allowed) break;
        // A rejected attempt is undone. The undo must restore exactly the allowed count, or the
        // graph bookkeeping is broken.
        toggle(x, !particle);
        if (r.connectivity.components != allowed) ADD_FAILURE() << "graph structure broken";
      }
    }
    r.moved_atom = x;
    // Expansion is lazy: an atom's amplitudes are computed the first time it moves.
    if (!x->expanded) dummy_atom_model_expand(model, x, o.fit_grid, s.max_order);
    // The phase here is still the phase before the move, since the model flips only in accept. A
    // leaving particle atom is therefore subtracted and a joining solvent atom added, and its
    // symmetry mates likewise.
    auto add = [&](const dummy_atom* a) {
      if (a->phase == phase_particle) amplitudes_subtract(r.amplitudes, a->amplitudes);
      else amplitudes_add(r.amplitudes, a->amplitudes);
    };
    add(x);
    for (std::int32_t i = 1; i <= x->symmetry_mates.size; ++i) add(dummy_atom_list_get(x->symmetry_mates, i));
    penalties_evaluate(o, r);
    r.intensity.intensity.assign(o.fit_grid.size(), 0.0);
    amplitudes_intensity(r.amplitudes, r.intensity.intensity.data());
    // np is the particle size after the move. A model left empty gets infinite energy without an R
    // factor.
    const int np = dummy_atom_list_size(model.particle) + (x->phase == phase_particle ? -1 : 1);
    if (np == 0) {
      r.rfactor = r.energy = energy_infinite;
    } else {
      r.rfactor = curve_rfactor(o.target, r.intensity, o.weights);
      r.energy = annealing_energy(s, r, np);
    }
  }

  void accept() {
    // Each acceptance counts the symmetry mates. The swap makes the trial record the accepted one
    // and recycles the old one as the next trial record.
    o.successes += symmetry_mates(o.settings.symmetry);
    dummy_atom_model_flip(o.model, o.work_data->moved_atom);
    std::swap(o.current_data, o.work_data);
  }

  void run() {
    copy_current();
    // The growth is breadth-first from atom 1 until the model's Rg reaches the expected Rg. Each
    // solvent atom at the front is accepted without the Metropolis rule, and solvent neighbours in
    // the atoms list join the queue.
    std::deque<dummy_atom*> queue{dummy_atom_list_get(o.model.atoms, 1)};
    while (dummy_atom_model_rg(o.model) < o.settings.expected_rg) {
      dummy_atom* x = queue.front();
      // An atom can be queued more than once. Once it is already particle, later entries are just
      // popped.
      if (x->phase != phase_particle) {
        trial(*o.work_data, x);
        accept();
        copy_current();
        for (std::int32_t i = 1; i <= x->neighbours.size; ++i) {
          dummy_atom* b = dummy_atom_list_get(x->neighbours, i);
          if (b->phase == phase_solvent && dummy_atom_list_contains(o.model.atoms, b)) queue.push_back(b);
        }
      }
      queue.pop_front();
    }
    std::vector<double> energies;
    // 1000 random trials are made and none is accepted, since copy_current discards each one. The
    // standard deviation of their energies is the starting temperature.
    for (int i = 0; i < 1000; ++i) {
      trial(*o.work_data, nullptr);
      energies.push_back(o.work_data->energy);
      copy_current();
    }
    o.temperature = util_stddev(energies.data(), 1000);
    o.total_evaluations = 0;
    for (o.step = 1;;) {
      o.successes = o.step_evaluations = 0;
      do {
        trial(*o.work_data, nullptr);
        const double de = o.work_data->energy - o.current_data->energy;
        // A downhill trial short-circuits, so no random number is drawn for it. The engine must
        // draw on exactly the same trials for the two random sequences to stay aligned.
        const bool accepted = de < 0.0 || std::exp(-std::fabs(de / o.temperature)) > random_uniform();
        o.step_evaluations += o.work_data->evaluations;
        o.total_evaluations += o.work_data->evaluations;
        if (accepted) accept();
        copy_current();
        trace.push_back({o.current_data->energy, o.successes, o.step_evaluations, o.total_evaluations,
                         o.current_data->connectivity.components});
      } while (o.successes < o.settings.max_successes && o.step_evaluations < o.settings.max_iterations);
      o.temperature *= o.settings.temperature_factor;
      // The step ends once successes or evaluations reach their limit. The run ends after
      // max_steps or when a step falls below min_successes.
      if (++o.step > o.settings.max_steps || o.successes < o.settings.min_successes) break;
    }
  }
};

}  // namespace

TEST(AnnealingOracle, EngineFollowsThePlainStepsExactly) {
  // p1, p3 and p22 cover the symmetry cases: no mates, and two groups with mates.
  for (const char* group : {"p1", "p3", "p22"}) {
    SCOPED_TRACE(group);
    Traced fast;
    configure(fast, symmetry_from_string(group));
    int status = 99;
    fast.run(status);
    ASSERT_EQ(status, 0);

    veskan_data_interface plain_object;
    configure(plain_object, symmetry_from_string(group));
    // The plain object is prepared as a run would prepare it, with factorial tables first and then
    // anneal_init, before the plain loop replaces the engine.
    factorial_tables();
    anneal_init(plain_object);
    Plain plain{plain_object, {}};
    plain.run();

    // More than 100 traced trials keep the comparison from passing on a near-empty trace.
    ASSERT_GT(fast.trace.size(), 100u);
    ASSERT_EQ(fast.trace.size(), plain.trace.size());
    for (std::size_t t = 0; t < fast.trace.size(); ++t) ASSERT_TRUE(fast.trace[t] == plain.trace[t]) << "trial " << t;
    EXPECT_EQ(fast.temperature, plain_object.temperature);
    EXPECT_EQ(fast.step, plain_object.step);
    EXPECT_EQ(fast.final_curve.intensity, plain_object.current_data->intensity.intensity);
    const annealing_record& a = *fast.current_data;
    const annealing_record& b = *plain_object.current_data;
    // The end state must agree bit for bit: the graph, the amplitude sums, looseness, both inertia
    // tensors and every atom's phase.
    EXPECT_EQ(a.connectivity.map, b.connectivity.map);
    EXPECT_EQ(a.connectivity.counter, b.connectivity.counter);
    EXPECT_EQ(a.connectivity.vertices, b.connectivity.vertices);
    EXPECT_EQ(a.amplitudes.re, b.amplitudes.re);
    EXPECT_EQ(a.amplitudes.im, b.amplitudes.im);
    EXPECT_EQ(a.looseness, b.looseness);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(a.inertia.tensor[i][j], b.inertia.tensor[i][j]);
        EXPECT_EQ(fast.model.particle_inertia.tensor[i][j], plain_object.model.particle_inertia.tensor[i][j]);
      }
    ASSERT_EQ(fast.model.atoms.size, plain_object.model.atoms.size);
    for (std::int32_t i = 1; i <= fast.model.atoms.size; ++i)
      ASSERT_EQ(dummy_atom_list_get(fast.model.atoms, i)->phase, dummy_atom_list_get(plain_object.model.atoms, i)->phase);
    fast.destroy();
  }
}

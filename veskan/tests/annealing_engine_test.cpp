// The annealing engine through its observer interface: call order and counts of the reports,
// the stop request, the Metropolis rule at T = 0, and the fatal checks before the growth.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "stop.hpp"
#include "units.hpp"
#include "veskan_data_interface.hpp"

using namespace veskan;

namespace {

const std::string sphere_file = std::string(OMBRA_SOURCE_DIR) + "/veskan/tests/data/sphere25.out";

// Records the observer calls; optionally asks to stop after a number of trials.
class Observer : public veskan_data_interface {
 public:
  std::vector<std::string> calls;
  // With −1, stop_requested never matches, because trials only counts up from 1.
  int stop_after = -1;
  int trials = 0;
  void log_configuration() override { calls.push_back("configuration"); }
  void report_warming_up() override { calls.push_back("warming up"); }
  void report_started() override { calls.push_back("started"); }
  // The base report is still called, so whatever bookkeeping it does runs as in a normal run.
  void report_step(annealing_record& r) override {
    calls.push_back("step");
    veskan_data_interface::report_step(r);
  }
  // Each call counts one trial. The request to stop comes on the call whose count equals
  // stop_after.
  bool stop_requested() override { return ++trials == stop_after; }
  void report_finished() override { calls.push_back("finished"); }
};

// This is a small run on the sphere data: order 4, 12 knots, seed 5 and three temperature steps.
// The centre and anisometry weights keep their defaults of 0.
void configure(veskan_data_interface& object) {
  prax_read(object.prax, sphere_file, angular_unit_unknown);
  annealing_settings& s = object.settings;
  s.radius = 3.0;
  s.max_order = 4;
  s.s_min = 0.0;
  s.s_max = 0.3;
  s.proportion = 1.0;
  s.knots = 12;
  s.seed = 5;
  s.max_steps = 3;
  s.max_iterations = 200;
  s.max_successes = 50;
  s.min_successes = 1;
  s.temperature_factor = 0.9;
  s.weighting = weighting_emphasised_porod;
  s.weight_rg = 0.001;
  s.weight_looseness = 0.01;
}

// The status of the stop f makes and the refusal it writes on standard error (standard output must
// stay empty).
template <class F>
std::pair<int, std::string> stop_of(F f) {
  // This captures both streams so a stop's refusal can be compared exactly. It restores them
  // before checking that standard output stayed empty. The status stays −1 if f does not stop.
  std::ostringstream out, err;
  rt::set_standard_output(&out);
  rt::set_standard_error(&err);
  int status = -1;
  try {
    f();
  } catch (const rt::Stop& s) {
    status = s.status;
  }
  rt::set_standard_output(nullptr);
  rt::set_standard_error(nullptr);
  EXPECT_EQ(out.str(), "");
  return {status, err.str()};
}

}  // namespace

TEST(AnnealingEngine, ReportsComeInOrderAndStepsStopAtTheLimit) {
  Observer o;
  configure(o);
  int status = 99;
  o.run(status);
  EXPECT_EQ(status, 0);
  // Three steps give exactly three step reports, between "started" and "finished".
  EXPECT_EQ(o.calls, (std::vector<std::string>{"configuration", "warming up", "started", "step", "step", "step",
                                               "finished"}));
  // The step counter ends one past max_steps = 3, because it is incremented before the limit test
  // ends the loop.
  EXPECT_EQ(o.step, 4);
  EXPECT_EQ(o.last_rfactor, o.current_data->rfactor);
  EXPECT_EQ(o.final_curve.intensity, o.current_data->intensity.intensity);
  // The accepted and trial records stay separate objects after the run.
  EXPECT_NE(o.current_data, o.work_data);
  // The particle is whole and the particle list agrees with the phases.
  EXPECT_EQ(o.current_data->connectivity.components, 1);
  // The particle list must count exactly the atoms whose phase is particle.
  EXPECT_EQ(dummy_atom_list_size(o.model.atoms, phase_particle), dummy_atom_list_size(o.model.particle));
  o.destroy();
}

TEST(AnnealingEngine, StopRequestEndsTheRunAfterOneTrial) {
  Observer o;
  configure(o);
  o.stop_after = 1;
  int status = 0;
  o.run(status);
  // A stop request ends the run with status −1. It comes after the first trial, so no step or
  // finished report follows "started".
  EXPECT_EQ(status, -1);
  EXPECT_EQ(o.trials, 1);
  EXPECT_EQ(o.calls, (std::vector<std::string>{"configuration", "warming up", "started"}));
  o.destroy();
}

TEST(AnnealingEngine, MetropolisAtZeroTemperatureAcceptsOnlyEqualOrLowerEnergy) {
  struct Case { double current, trial; bool accepted; };
  // At zero temperature, equal energy and lower energy are accepted, and higher energy is
  // rejected.
  const Case cases[] = {{1.0, 1.0, true}, {1.0, 0.5, true}, {1.0, 1.5, false}};
  for (const Case& c : cases) {
    Observer o;
    configure(o);
    anneal_init(o);
    o.temperature = 0.0;
    o.current_data->energy = c.current;
    o.work_data->energy = c.trial;
    // Atom 1 is taken as the moved atom. Acceptance flips it to the particle phase, while
    // rejection leaves it in the solvent phase.
    o.work_data->moved_atom = dummy_atom_list_get(o.model.atoms, 1);
    o.work_data->evaluations = 1;
    annealing_record* before = o.current_data;
    anneal_metropolis(o);
    EXPECT_EQ(o.successes, c.accepted ? 1 : 0) << c.trial;
    // Acceptance swaps the record pointers, so current_data changes exactly when the trial is
    // accepted.
    EXPECT_EQ(o.current_data != before, c.accepted) << c.trial;
    EXPECT_EQ(dummy_atom_list_get(o.model.atoms, 1)->phase, c.accepted ? phase_particle : phase_solvent);
    // The trial's single evaluation counts whether or not it is accepted.
    EXPECT_EQ(o.total_evaluations, 1);
    o.destroy();
  }
}

TEST(AnnealingEngine, UnusableExpectedRgOrTargetStopsBeforeTheGrowth) {
  struct Case { const char* what; double rg; bool drop_distances; weighting_function weighting; std::string message;
                double s_min = 0.0; };
  const double nan = std::nan("");
  // With s_max 0.3 and proportion 1, an s_min of 0.5 leaves no range, because 1.0 × 0.3 does not
  // exceed 0.5.
  const Case cases[] = {
      {"zero Rg", 0.0, false, weighting_emphasised_porod,
       " error: expected radius of gyration is not a positive number; check the prax file\n"},
      {"NaN Rg", nan, false, weighting_emphasised_porod,
       " error: expected radius of gyration is not a positive number; check the prax file\n"},
      {"no p(r)", 19.0, true, weighting_emphasised_porod,
       " error: target curve is zero everywhere; the prax file has no distance distribution\n"},
      {"Rg beyond Dmax", 1e6, false, weighting_emphasised_porod,
       " error: expected radius of gyration exceeds the maximum particle diameter; check the prax file\n"},
      {"empty fit range", 19.0, false, weighting_emphasised_porod,
       " error: empty fit range: proportion times the largest s does not exceed the smallest s\n", 0.5},
  };
  for (const Case& c : cases) {
    Observer o;
    configure(o);
    o.prax.radius_of_gyration = c.rg;
    if (c.drop_distances) o.prax.distances.clear();
    o.settings.s_min = c.s_min;
    o.settings.weighting = c.weighting;
    int status = 0;
    const auto [stop, err] = stop_of([&] { o.run(status); });
    EXPECT_EQ(stop, 1) << c.what;
    EXPECT_EQ(err, c.message) << c.what;
    // Each refusal comes before any observer report, so not even the configuration is logged.
    EXPECT_TRUE(o.calls.empty()) << c.what;
    o.destroy();
  }
}

TEST(AnnealingEngine, LogWeightingNeedsAPositiveTarget) {
  Observer o;
  configure(o);
  o.settings.weighting = weighting_log;
  // Subtracting 1e9 leaves a target that is not positive, which log weighting cannot take.
  o.settings.constant = 1e9;  // subtracting it leaves a negative target
  int status = 0;
  const auto [stop, err] = stop_of([&] { o.run(status); });
  EXPECT_EQ(stop, 1);
  EXPECT_EQ(err, " error: target curve not positive, log weighting impossible\n");
  o.destroy();
}

TEST(AnnealingEngine, ModelsBeyondWhatACurveDescribesAreRefusedBeforeAllocation) {
  struct Case { const char* what; int knots; double radius; std::string message; };
  // 4097 is one above max_knots. 2147483647, the largest int32 answer, must still be reported in
  // full.
  const Case cases[] = {
      {"knots just above the limit", 4097, 3.0,
       " error: a fit grid of 4097 knots exceeds the limit of 4096: no scattering curve holds so many independent "
       "points; check the maximum diameter and the s range of the prax file, or give fewer knots\n"},
      {"largest knots answer", 2147483647, 3.0,
       " error: a fit grid of 2147483647 knots exceeds the limit of 4096: no scattering curve holds so many "
       "independent points; check the maximum diameter and the s range of the prax file, or give fewer knots\n"},
      {"tiny dummy atoms", 12, 0.01,
       " error: the first particle would need about 0.109E+11 dummy atoms (expected radius of gyration 19.0 "
       "Angstrom, dummy atom radius .010 Angstrom), more than the limit of 1000000: no scattering curve "
       "determines a shape in so many atoms; give a larger dummy atom radius\n"},
  };
  for (const Case& c : cases) {
    Observer o;
    configure(o);
    o.prax.radius_of_gyration = 19.0;
    o.settings.knots = c.knots;
    o.settings.radius = c.radius;
    int status = 0;
    const auto [stop, err] = stop_of([&] { o.run(status); });
    EXPECT_EQ(stop, 1) << c.what;
    EXPECT_EQ(err, c.message) << c.what;
    // The fit grid stays empty, which shows these refusals come before any allocation for the fit.
    EXPECT_TRUE(o.fit_grid.empty()) << c.what;
    o.destroy();
  }
}

// Annealing: the Metropolis rule (T = 0 accepts only a decrease), the schedule's defaults, the
// deviates a trial draws, the incremental updates held against a full evaluation of the same
// state, the best state, the end conditions of a step, and a descent from a pose off the truth.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "annealing.hpp"
#include "complexes.hpp"
#include "random.hpp"

using namespace korvel_testing;

namespace {

// Each case is traced through the Boltzmann factor exp(-df/T). At df = 1 and T = 1 it is about
// 0.3679, so u = 0.36 is accepted and u = 0.37 is not. At T = 0 only a strict decrease passes: df
// = 0 is refused even with u = 1e-9. The case df = 1e300 at T = 1e-300 puts the ratio far beyond
// xmax and is expected to be refused.
TEST(Metropolis, AcceptsDecreasesAndAboveZeroByTheBoltzmannFactor) {
  struct Case {
    double df, T, u;
    bool accepted;
  };
  const double xmax = 700.0;
  for (const Case c : {Case{-1e-9, 0.0, 0.5, true}, Case{0.0, 0.0, 1e-9, false}, Case{1.0, 0.0, 1e-9, false},
                       Case{0.0, 1.0, 0.999, true}, Case{1.0, 1.0, 0.36, true}, Case{1.0, 1.0, 0.37, false},
                       Case{1e300, 1e-300, 1e-300, false}, Case{-5.0, 1.0, 0.999, true}})
    EXPECT_EQ(korvel::metropolis(c.df, c.T, xmax, c.u), c.accepted) << c.df << " " << c.T << " " << c.u;
}

// The second argument scales the command-file values: 3 gives 3000 trials and 300 successes, 0
// gives no trial at all. The descent test below bounds the value for 1 by 1000 evaluations and 100
// successes. In the interactive run, 1 lowers the fewest successes from 100 to 50.
TEST(Schedule, DefaultsOfBothRuns) {
  const korvel::Schedule i = korvel::default_schedule(true, 3);
  EXPECT_EQ(i.t0, 10.0);
  EXPECT_EQ(i.factor, 0.9);
  EXPECT_EQ(i.maxiter, 15000);
  EXPECT_EQ(i.maxsucc, 1500);
  EXPECT_EQ(i.minsucc, 100);
  EXPECT_EQ(i.nsteps, 100);
  EXPECT_EQ(korvel::default_schedule(true, 1).minsucc, 50);
  const korvel::Schedule c = korvel::default_schedule(false, 3);
  EXPECT_EQ(c.t0, 0.0);
  EXPECT_EQ(c.maxiter, 3000);
  EXPECT_EQ(c.maxsucc, 300);
  EXPECT_EQ(c.minsucc, 3);
  EXPECT_EQ(c.nsteps, 1);
  EXPECT_EQ(korvel::default_schedule(false, 0).maxiter, 0);
}

TEST(Schedule, AnAnsweredTrialCountLeavesTheSuccessDefaults) {
  // Six answers, all blank but the third. Blank answers keep their defaults, and the third sets
  // the trial count to 20000.
  std::istringstream typed("\n\n20000\n\n\n\n");
  std::ostringstream screen;
  // Both streams are set back to nullptr after the call so that later tests use the real console.
  rt::set_standard_input(&typed);
  rt::set_standard_output(&screen);
  korvel::RunState state;
  state.interactive = true;
  state.subunits.resize(2);
  korvel::annealing_schedule(state, true);
  rt::set_standard_input(nullptr);
  rt::set_standard_output(nullptr);
  std::size_t asked = 0;
  // Counts the questions by the prompt ">: " each one writes on the screen.
  for (std::size_t at = screen.str().find(">: "); at != std::string::npos; at = screen.str().find(">: ", at + 1)) ++asked;
  EXPECT_EQ(asked, 6u);
  EXPECT_EQ(state.schedule.maxiter, 20000);
  EXPECT_EQ(state.schedule.maxsucc, 1000);  // from the default 10000 trials
  EXPECT_EQ(state.schedule.minsucc, 100);
}

struct Annealing : ::testing::Test {
  void SetUp() override { rt::set_standard_output(&screen); }
  void TearDown() override { rt::set_standard_output(nullptr); }
  std::ostringstream screen;
};

// With one free subunit, the trial must take exactly six numbers from the generator. Replaying the
// same seed past six draws gives the seventh, and after the trial that must be the next number the
// state's generator yields.
TEST_F(Annealing, TrialDrawsSixDeviatesWithOneFreeSubunit) {
  ComplexSpec spec;
  spec.positions = {{0, 0, 0}};
  korvel::RunState state = synthetic_complex(spec);
  korvel::evaluate_state(state);
  int idum = -123456;
  for (int i = 0; i < 6; ++i) RAN1(idum);
  const double seventh = RAN1(idum);
  state.idum = -123456;
  korvel::Annealing annealing(state);
  annealing.trial(0.0);
  EXPECT_EQ(RAN1(state.idum), seventh);
}

// After many trials at a high temperature (most accepted), the kept state equals the state
// evaluated from scratch from the subunits' placement.
TEST_F(Annealing, IncrementalUpdatesEqualAFullEvaluation) {
  // Constructs {1, 0} cover the whole complex (0 stands for the last subunit), {2, 3} cover
  // subunits 2 to 3, and {1, 1} cover subunit 1 alone.
  for (const char* symbol : {"P1", "P3"}) {
    ComplexSpec spec;
    spec.symbol = symbol;
    spec.positions = {{12, 0, 2}, {-10, 3, 0}, {0, -12, -3}};
    spec.constructs = {{1, 0}, {2, 3}, {1, 1}};
    korvel::RunState state = synthetic_complex(spec);
    // The prolate shape with weight 1 makes the anisometry penalty take part in the goal, so its
    // incremental update is checked too.
    state.shape = korvel::Shape::prolate;
    state.weights.anisometry = 1.0;
    state.subunits[1].fixed = true;
    korvel::evaluate_state(state);
    state.idum = -7;
    korvel::Annealing annealing(state);
    int accepted = 0;
    // At T = 1e6 nearly every trial passes, so the test requires at least 41 of 60 acceptances.
    for (int t = 0; t < 60; ++t) accepted += annealing.trial(1e6) ? 1 : 0;
    EXPECT_GT(accepted, 40) << symbol;
    EXPECT_EQ(state.subunits[1].position, spec.positions[1]) << "a fixed subunit never moves";
    // The copy is placed and evaluated from scratch. The goal and chi2 must agree within 1e-8
    // relative, and the integer-like penalties must agree exactly.
    korvel::RunState fresh = state;
    for (korvel::Subunit& s : fresh.subunits) korvel::place_subunit(fresh, s);
    korvel::evaluate_state(fresh);
    EXPECT_NEAR(state.goal, fresh.goal, 1e-8 * std::abs(fresh.goal)) << symbol;
    EXPECT_EQ(state.penalties.cross, fresh.penalties.cross) << symbol;
    EXPECT_EQ(state.penalties.disconnectivity, fresh.penalties.disconnectivity) << symbol;
    EXPECT_NEAR(state.penalties.shift, fresh.penalties.shift, 1e-12) << symbol;
    EXPECT_NEAR(state.penalties.anisometry, fresh.penalties.anisometry, 1e-12) << symbol;
    for (std::size_t c = 0; c < state.curves.size(); ++c)
      EXPECT_NEAR(state.curves[c].chi2, fresh.curves[c].chi2, 1e-8 * fresh.curves[c].chi2) << symbol << c;
    // The best state kept by the annealing can never be worse than the current one.
    EXPECT_LE(annealing.best().goal, state.goal);
  }
}

TEST_F(Annealing, AllFixedMakesNoTrialAndSaysSo) {
  ComplexSpec spec;
  spec.positions = {{0, 0, 0}, {15, 0, 0}};
  korvel::RunState state = synthetic_complex(spec);
  for (korvel::Subunit& s : state.subunits) s.fixed = true;
  korvel::evaluate_state(state);
  state.schedule = korvel::default_schedule(false, 0);
  state.schedule.maxiter = 50;  // an Expert answer above 0: still no trial
  korvel::Annealing annealing(state);
  std::vector<korvel::StepReport> steps;
  // Even with maxiter 50, all-fixed subunits give a single step report with zero evaluations.
  annealing.run([&](const korvel::StepReport& r) { steps.push_back(r); });
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].evaluations, 0);
  EXPECT_NE(screen.str().find("  All atoms are fixed. Nothing to mutate \n"), std::string::npos);
}

// With minsucc 5, the first step's 5 successes do not exceed the fewest allowed, so the run stops
// after one step. With minsucc 4 it runs all 4 steps, and the temperature of the fourth is t0 *
// 0.9^3 = 729000.
TEST_F(Annealing, AStepWithExactlyTheFewestSuccessesEndsTheAnnealing) {
  ComplexSpec spec;
  spec.positions = {{0, 0, 0}, {15, 0, 0}};
  korvel::RunState state = synthetic_complex(spec);
  korvel::evaluate_state(state);
  state.idum = -3;
  state.schedule = korvel::default_schedule(true, 2);
  state.schedule.t0 = 1e6;  // nearly every trial accepted: each step stops at 5 successes
  state.schedule.maxiter = 100;
  state.schedule.maxsucc = 5;
  state.schedule.minsucc = 5;
  state.schedule.nsteps = 4;
  korvel::Annealing annealing(state);
  std::vector<korvel::StepReport> steps;
  annealing.run([&](const korvel::StepReport& r) { steps.push_back(r); });
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].successes, 5);
  state.schedule.minsucc = 4;
  korvel::Annealing again(state);
  steps.clear();
  again.run([&](const korvel::StepReport& r) { steps.push_back(r); });
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_DOUBLE_EQ(steps[3].temperature, 1e6 * 0.9 * 0.9 * 0.9);
}

// From starts 3-5 Angstrom and 10-20 degrees off the true pose, the command-file schedule (one
// step at T = 0) ends with a lower goal and lower chi values, for several seeds.
TEST_F(Annealing, DescentFromAPoseOffTheTruth) {
  for (int seed : {1, 2, 3}) {
    ComplexSpec spec;
    spec.positions = {{0, 0, 0}, {14, 4, 0}};
    spec.constructs = {{1, 2}, {2, 2}};
    korvel::RunState state = synthetic_complex(spec);
    state.subunits[0].fixed = true;
    state.weights.shift = 0.0;
    // Seeds 1, 2 and 3 give d = 3.6, 4.2 and 4.8 Angstrom and a = 13, 16 and 19 degrees. The shift
    // (d/√2, 0, -d/√2) has length d.
    const double d = 3.0 + seed * 0.6, a = (10.0 + 3.0 * seed) * korvel::degrees_to_radians;
    move_subunit(state, 2, {d / std::sqrt(2.0), 0.0, -d / std::sqrt(2.0)}, {a, -a / 2, 0.0});
    korvel::evaluate_state(state);
    const double goal0 = state.goal;
    const std::vector<double> chi0{state.curves[0].chi2, state.curves[1].chi2};
    state.idum = -seed;
    // One step at T = 0 accepts only decreases, so the last accepted state is also the best one.
    state.schedule = korvel::default_schedule(false, 1);
    korvel::Annealing annealing(state);
    std::vector<korvel::StepReport> steps;
    annealing.run([&](const korvel::StepReport& r) { steps.push_back(r); });
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_LE(steps[0].evaluations, 1000);
    EXPECT_LE(steps[0].successes, 100);
    EXPECT_LT(annealing.best().goal, goal0) << seed;
    EXPECT_LT(annealing.best().chi2[0], chi0[0]) << seed;
    EXPECT_LT(annealing.best().chi2[1], chi0[1]) << seed;
    EXPECT_EQ(annealing.best().goal, state.goal) << "a descent's best state is its last";
  }
}

}  // namespace

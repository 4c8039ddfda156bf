// Simulated annealing of korvel6: random moves of one free subunit at a time (a turn about a
// random axis and a shift in a random direction), only what the move changes recomputed, the
// Metropolis rule, and the best state met so far, from which every output is written.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "crossca.hpp"
#include "runresults.hpp"
#include "state.hpp"

namespace korvel {

// The schedule's defaults: interactive (T0 10, 5000 trials per free subunit, 100 steps) or
// command-file (T0 0, 1000 trials per free subunit, one step); factor 0.9.
Schedule default_schedule(bool interactive, int nfree);

// The schedule of the run: the defaults, asked on the console when ask (an interactive Expert
// run), otherwise shown on the screen; written to the log with the same labels in every run.
void annealing_schedule(RunState& state, bool ask);

using cmdfile::metropolis;

// The best state: what the outputs show.
struct BestState {
  double goal = 0.0;
  Penalties penalties;
  std::vector<double> chi2;
  std::vector<std::vector<double>> ifit;
  std::vector<std::array<double, 3>> orientation, position;
  std::vector<double> condition_penalties;
};
BestState best_of(const RunState& state);

// What the annealing reports after each temperature step.
struct StepReport {
  int step = 0;          // j
  double temperature = 0.0;
  int successes = 0;
  long long evaluations = 0;  // trials since the annealing began
};

class Annealing {
 public:
  // The run state after the first evaluation (nodes placed, cross terms, curves fitted, penalties
  // and goal set).
  explicit Annealing(RunState& state);

  // One trial at temperature T; true when accepted.
  bool trial(double T);
  // The temperature steps of the schedule; after each, step_done gets the report and writes the
  // step's outputs from best(). Writes the start line to the screen and to the log, and closes the
  // log for the trials.
  void run(const std::function<void(const StepReport&)>& step_done);

  const BestState& best() const { return best_; }
  long long evaluations() const { return evaluations_; }

 private:
  void evaluate_penalties_of_trial(int k, const std::array<double, 3>& orientation, const std::array<double, 3>& centre,
                                   Penalties& p, std::vector<double>& condition_penalties);

  RunState& state_;
  OverlapGraph overlap_;
  BestState best_;
  long long evaluations_ = 0;
  std::vector<std::vector<int>> nodes_of_;  // the nodes of each subunit
  // Work arrays of a trial.
  AmplitudeArray trial_amplitudes_{0, 1};
  std::vector<double> trial_intensity_, dI_;
  std::vector<std::vector<double>> dCT_;
  std::vector<double> kept_xyz_, trial_conditions_, icalc_;
  std::vector<std::vector<double>> trial_icalc_, trial_ifit_;
  std::vector<double> trial_chi2_, trial_scale_;
};

}  // namespace korvel

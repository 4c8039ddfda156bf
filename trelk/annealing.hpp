// Simulated annealing of trelk8e: pivot moves turn everything on one side of a dummy residue,
// crankshaft moves turn the stretch between two dummy residues about the line through them;
// domains inside the turned part move with it as rigid bodies. A trial recomputes only what its
// move can change (the moved residues' dummy-residue amplitudes, the moved domains' amplitudes,
// the curves that hold them, the loops and joints at the ends of the moved range), works on trial
// copies so that a rejection costs nothing, and is kept or dropped by the Metropolis rule. The
// best state met so far is what the result files show.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "amplitudes.hpp"
#include "state.hpp"

namespace trelk {

// The turn of one trial.
struct Move {
  bool pivot = false;
  int centre = 0;            // rotation centre (a dummy residue)
  int upper = 0;             // upper end of a crankshaft move, 0 for a pivot move
  int first = 0, last = 0;   // the moved residues first..last
  double theta = 0.0, phi = 0.0;  // polar angles of the axis
};

// code holds the model codes of residues 1..n (at element i - 1).
// Draws the residues and the axis of trial number `evaluation` (counted from 1): a pivot move on odd
// counts when free_end is set (its axis one of the ndirections of theta, phi), a crankshaft move
// otherwise; a drawn range that holds a residue of a
// fixed domain is drawn again. `deviate` gives the uniform deviates (RAN1 in a run). The model must
// pass movable_model first, or the drawing may never end.
Move draw_move(const std::vector<int>& code, int n, const double* xyz, bool free_end, long evaluation,
               int ndirections, const std::vector<double>& theta, const std::vector<double>& phi,
               const std::function<double()>& deviate);

// Empty when every move the annealing may draw can be completed; otherwise why not: no dummy
// residue, no possible pivot move, a dummy residue without a crankshaft partner, or no crankshaft
// range free of fixed residues.
std::string movable_model(const std::vector<int>& code, int n, bool free_end);

// The penalties' raw terms of the present state and its goal from scratch (evaluate_penalties and
// the curves' fits), as the annealing keeps them.
void evaluate_goal(RunState& state);
// The best state becomes the present one.
void keep_best(RunState& state);

class Annealing {
 public:
  // The run state after the first evaluation (penalties, curve amplitudes and fits, goal); the
  // best state starts as this one.
  explicit Annealing(RunState& state);

  // One trial at temperature T: true when it was accepted.
  bool trial(double T);
  // The temperature steps of the schedule (none when it has no step); after each, step_done writes
  // the step's outputs from the best state (state.step, temperature, successes and evaluations hold
  // the step's figures). The best state starts as the present one.
  void run(const std::function<void(const RunState&)>& step_done);

  // The last move drawn (for tests).
  const Move& last_move() const { return move_; }

 private:
  void trial_penalties(const double* R, const double* C);
  void trial_curves();
  void accept();

  RunState& state_;
  Move move_;
  // Trial copies.
  std::vector<double> xyz_, angles_, dihedrals_, condition_penalties_;
  std::vector<Loop> loops_;
  Penalties penalties_;
  double goal_ = 0.0;
  std::vector<int> moved_domains_;
  std::vector<std::array<double, 3>> orientation_, position_;
  std::vector<AmplitudeArray> placed_;          // per domain, its amplitudes at the trial place
  std::vector<int> changed_curves_;
  std::vector<AmplitudeArray> total_;           // per curve
  std::vector<std::vector<double>> icalc_, fit_;
  std::vector<double> chi2_, scale_;
  // Work arrays.
  AmplitudeArray old_{0, 1}, new_{0, 1};
  std::vector<int> residues_, previous_residues_, flagged_domains_;
};

}  // namespace trelk

// The first evaluation of korvel6 and the annealing phase of a run, in the order of the run: each
// step computes its values and writes its labelled lines; the dialogue's weight and shape
// questions come between them.
#pragma once

#include <string>
#include <vector>

#include "state.hpp"

namespace korvel {

class Dialogue;

// The rest of a run after the dialogue and the loading, up to the annealing: the reference atoms
// of every subunit (more than 5000 in one ends the run), overlap and disconnectivity with their
// weights, the contacts conditions, the result files checked against the inputs and for being
// writable, the expected shape, the shift and total penalties, the initial goal and the schedule
// (asked in an interactive Expert run). A subunit placed with numbers that are not finite ends the
// run, and so does a first chi value or goal that is not.
void first_evaluation(Dialogue& dialogue, RunState& state);
// The first evaluation, then the annealing with its outputs.
void evaluation_and_annealing(Dialogue& dialogue, RunState& state);

// Reference atoms of every subunit and their mates placed; overlap and disconnectivity, with
// "Cross value" and "Discontiguity value" on the screen and in the log.
void evaluate_overlap(RunState& state);
// With conditions: their penalties and Pcont, "Contacts conditions penalty" on the screen and in
// the log. Without conditions Pcont is 0 and nothing is written.
void evaluate_contacts(RunState& state);
// For a prolate or oblate expected shape: the anisometry penalty, with "Initial non-prolateness "
// and "Initial non-oblateness  " on the screen.
void evaluate_anisometry(RunState& state);
// The shift penalty and the overall centre, with "Shift penalty is normalized by" (RgMax) and
// "Shift penalty " on the screen and in the log.
void evaluate_shift(RunState& state);
// PEN, with "Total penalty" on the screen and in the log.
void evaluate_total_penalty(RunState& state);
// Cross terms, every curve matched to the grid and fitted, the chi values and "Initial fVal" on the
// screen and in the log. The loading has refused a curve the grid leaves too few points of.
void initial_goal(RunState& state, const std::vector<std::string>& ordinals);

// Ends the run, before any annealing, when the log or a result file named by it would replace one
// of the run's inputs, or a result file cannot be created in the output folder (made the working
// folder, where every step writes).
void refuse_unusable_results(Dialogue& dialogue, const RunState& state);

// The annealing with its schedule already set: after every temperature step the step line, the
// best chi values, the model and fit files and the result plots.
void run_annealing(RunState& state);
// The end of a completed run in the log and on the screen: an empty line and the finish line with
// the date.
void finish_run(const RunState& state);

}  // namespace korvel

// First evaluation and annealing phase of a korvel6 run.
#include "evaluation.hpp"

#include "annealing.hpp"
#include "askans.hpp"
#include "dialogue.hpp"
#include "conditions.hpp"
#include "crossca.hpp"
#include "freeform.hpp"
#include "goal.hpp"
#include "finite.hpp"
#include "loading.hpp"
#include "outputs.hpp"
#include "result_names.hpp"
#include "plots.hpp"
#include "runresults.hpp"
#include "refatoms.hpp"
#include "results.hpp"
#include "status.hpp"
#include "text.hpp"
#include "units.hpp"

namespace korvel {

namespace {
// Writes one labelled number to both the screen and the log under the same label, so the two show
// the same values line for line.
void both(const char* label, double value) {
  OUTDNUM(screen_unit, label, value);
  OUTDNUM(log_unit, label, value);
}

// A subunit whose intensity, position or orientation is not finite would make every goal NaN.
void refuse_non_finite_placement(Dialogue& dialogue, const RunState& state) {
  // Subunits are 1-based here to match the ordinals, which are indexed from k - 1. The intensity
  // is checked over its own length and the position and orientation over three coordinates each.
  // The first subunit that fails ends the run through the fatal path, so later subunits are never
  // checked.
  for (int k = 1; k <= static_cast<int>(state.subunits.size()); ++k) {
    const Subunit& s = state.subunits[k - 1];
    if (!all_finite(s.intensity.data(), s.intensity.size()) || !all_finite(s.position.data(), 3) ||
        !all_finite(s.orientation.data(), 3))
      dialogue.fatal(" The placement of the " + dialogue.ordinals()[k - 1] + " subunit is not a finite number");
  }
}
}  // namespace

// The nodes are allocated before any reference atoms are placed. CROSS_CA then reads nnodes,
// node_atoms and node_xyz at contact_distance and writes both the cross and the disconnectivity
// penalties at once.
void evaluate_overlap(RunState& state) {
  allocate_nodes(state);
  for (int k = 1; k <= static_cast<int>(state.subunits.size()); ++k) place_reference_atoms(state, k);
  Penalties& p = state.penalties;
  CROSS_CA(state.nnodes, state.node_atoms.data(), state.node_xyz.data(), contact_distance, p.cross, p.disconnectivity);
  both("Cross value", p.cross);
  both("Discontiguity value", p.disconnectivity);
}

// contacts_penalty fills one value per condition, and each is copied into its condition's penalty.
// With no conditions the loop does not run and no line is written, whatever total the call
// returns.
void evaluate_contacts(RunState& state) {
  std::vector<double> penalties;
  state.penalties.contacts = contacts_penalty(state, penalties);
  for (std::size_t c = 0; c < state.conditions.size(); ++c) state.conditions[c].penalty = penalties[c];
  if (!state.conditions.empty()) both("Contacts conditions penalty", state.penalties.contacts);
}

// The anisometry penalty is reset first, so an unknown shape leaves 0 rather than a value from
// before. The two initial measures go to the screen only, not to the log.
void evaluate_anisometry(RunState& state) {
  state.penalties.anisometry = 0.0;
  if (state.shape == Shape::unknown) return;
  double nonpro = 0.0, nonobl = 0.0;
  state.penalties.anisometry = anisometry_penalty(state, &nonpro, &nonobl);
  OUTDNUM(screen_unit, "Initial non-prolateness ", nonpro);
  OUTDNUM(screen_unit, "Initial non-oblateness  ", nonobl);
}

// shift_penalty also stores the overall centre in penalties.centre. The normalizing RgMax is
// written just before the penalty it divides.
void evaluate_shift(RunState& state) {
  state.penalties.shift = shift_penalty(state, state.penalties.centre);
  both("Shift penalty is normalized by", state.rgmax);
  both("Shift penalty ", state.penalties.shift);
}

void evaluate_total_penalty(RunState& state) {
  state.penalties.total = total_penalty(state.weights, state.penalties);
  both("Total penalty", state.penalties.total);
}

// The cross terms must exist before any curve is fitted, because model_curve reads the stored
// pairs. match_curve cuts each curve's points before fit_all_curves uses them, and the goal is
// taken only after every chi^2 is set.
void initial_goal(RunState& state, const std::vector<std::string>& ordinals) {
  compute_cross_terms(state);
  for (int i = 1; i <= static_cast<int>(state.curves.size()); ++i) match_curve(state, i, ordinals[i - 1]);
  fit_all_curves(state);
  const std::vector<std::string> records = chi_records(" The best chi values:", cmdfile::chi2_of(state.curves));
  for (const std::string& r : records) rt::write_line(screen_unit, r);
  for (const std::string& r : records) rt::write_line(log_unit, r);
  state.goal = goal_value(state);
  both("Initial fVal", state.goal);
}

// The run enters the output folder first, so the leftover removal and the refusal check both act
// on the folder every later step writes to. Any non-empty refusal ends the run.
void refuse_unusable_results(Dialogue& dialogue, const RunState& state) {
  enter_output_directory(state);  // where every step writes
  // A killed run's new files of the log and the results (also the log's check file below).
  cmdfile::remove_leftover_new_files(result_file_names(state), output_folder(state));
  if (const std::string message =
          cmdfile::result_files_refusal(result_file_names(state), output_folder(state), result_inputs(state));
      !message.empty())
    dialogue.fatal(message);
}

// The step callback runs after each temperature step and writes the outputs and plots from the
// annealing's best state so far, not from its current one.
void run_annealing(RunState& state) {
  // What the log holds so far must be written before the annealing starts from it.
  if (rt::flush_unit(log_unit) != rt::ok) cmdfile::stop_writing(state.log_name);
  Annealing annealing(state);
  annealing.run([&](const StepReport& report) {
    write_step_outputs(state, annealing.best(), report);
    draw_result_plots(state, annealing.best());
  });
}

// The order follows the questions. The message is set before evaluate_overlap, so a stop inside it
// reports that step. The shape is asked before its penalty is evaluated, the shift penalty is
// evaluated before its weight is asked, and the total is summed only once every weight is known.
void first_evaluation(Dialogue& dialogue, RunState& state) {
  for (int k = 1; k <= static_cast<int>(state.subunits.size()); ++k) {
    const int found = select_reference_atoms(state.subunits[k - 1]);
    // A subunit with more reference atoms than max_reference_atoms ends the run. The message names
    // the limit, the count found and the subunit's PDB file.
    if (found > max_reference_atoms)
      dialogue.fatal(std::string(too_many_reference_atoms) + " " + std::to_string(max_reference_atoms) + ": " +
                     std::to_string(found) + " in " + state.subunits[k - 1].pdb_name);
  }
  refuse_non_finite_placement(dialogue, state);
  dialogue.set_message(" Error evaluating the overlap of the subunits");
  evaluate_overlap(state);
  dialogue.cross_and_disconnectivity_weights();
  choose_conditions(dialogue, state);
  refuse_unusable_results(dialogue, state);  // every input is known once the conditions file is
  evaluate_contacts(state);
  if (!state.conditions.empty()) dialogue.contacts_weight();
  dialogue.expected_shape();
  evaluate_anisometry(state);
  evaluate_shift(state);
  dialogue.shift_weight();
  evaluate_total_penalty(state);
  dialogue.set_message(" Error evaluating the initial goal");
  initial_goal(state, dialogue.ordinals());
  dialogue.refuse_non_finite_goal(cmdfile::chi2_of(state.curves), state.goal);
  annealing_schedule(state, state.interactive && state.expert);
  // The schedule is the last question before the annealing (the key wait at the end of the run
  // takes an empty line): an answer line still there means the answers went onto wrong questions.
  stop_at_unread_answers();
}

void evaluation_and_annealing(Dialogue& dialogue, RunState& state) {
  first_evaluation(dialogue, state);
  // The message is changed before the annealing, so a stop inside it no longer reports the initial
  // goal.
  dialogue.set_message(" Error in the annealing");
  run_annealing(state);
}

// The date text is 24 blanks filled in by F_DATE. The screen gets one more empty line than the log
// before the finish line.
void finish_run(const RunState& state) {
  open_log_for_appending(state);
  rt::write_list(screen_unit, {""});
  rt::write_list(log_unit, {""});
  std::string date = rt::blank_text(24);
  F_DATE(date);
  rt::write_list(screen_unit, {""});
  const std::string line = "    ===== KORVEL06  finished at " + date;
  rt::write_list(screen_unit, {line});
  rt::write_list(log_unit, {line});
  cmdfile::close_result(log_unit, state.log_name);
}

}  // namespace korvel

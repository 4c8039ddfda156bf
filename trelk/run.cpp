// One whole run of trelk8e.
#include "run.hpp"

#include <cmath>

#include "annealing.hpp"
#include "askans.hpp"
#include "cmdfile.hpp"
#include "conditions.hpp"
#include "conditions_file.hpp"
#include "dialogue.hpp"
#include "fatal.hpp"
#include "format.hpp"
#include "freeform.hpp"
#include "directories.hpp"
#include "goal.hpp"
#include "hostinfo.hpp"
#include "logfiles.hpp"
#include "machine.hpp"
#include "model.hpp"
#include "new_files.hpp"
#include "ordinals.hpp"
#include "outputs.hpp"
#include "result_names.hpp"
#include "results.hpp"
#include "runfolder.hpp"
#include "runresults.hpp"
#include "status.hpp"
#include "text.hpp"
#include "units.hpp"

namespace trelk {

namespace {

void both(const char* label, double value) {
  OUTDNUM(screen_unit, label, value);
  OUTDNUM(log_unit, label, value);
}

}  // namespace

void build_model(Dialogue& dialogue, RunState& state) {
  // Mode, log, description. An earlier run's report goes before the log opens, so that a
  // run killed from there on leaves none.
  dialogue.computation_mode();
  dialogue.fatal_path().remove_error_file();
  dialogue.log_file();
  dialogue.project_description();
  // Random sequence and tables.
  dialogue.start_random_and_tables();
  // The initial structure: one without a domain is refused before the questions that count them.
  dialogue.initial_structure(
      [&](const std::string& name) { return read_initial_structure(dialogue, state, name); });
  report_initial_structure(state);
  // Form factors.
  set_form_factors(state, dialogue.form_factor_multiplier());
  // Domains and loops, the loop targets and weights.
  make_domains_and_loops(state);
  for (int j = 1; j <= static_cast<int>(state.loops.size()); ++j) dialogue.loop_target(j);
  // Symmetry and the chain penalties with their weights.
  dialogue.set_message(" Symmetry: P1...19 or Pn2 (n=1,..,12)");
  dialogue.symmetry();
  dialogue.set_message(" Error evaluating the penalties of the initial structure");
  evaluate_penalties(state);
  both("Angles penalty", state.penalties.angle);
  both("Dihedrals penalty", state.penalties.dihedral);
  dialogue.expert_parameter("Angles penalty weight", state.weights.angle);
  dialogue.expert_parameter("Dihedrals penalty weight", state.weights.dihedral);
  both("Cross penalty", state.penalties.cross);
  dialogue.expert_parameter("Cross penalty weight", state.weights.cross);
  double rg_sum = 0.0, distance_sum = 0.0;
  for (const Loop& loop : state.loops) {
    rg_sum += loop.weight * loop.rg_penalty;
    distance_sum += loop.distance_penalty;
  }
  both("Total extended loops penalty", rg_sum);
  both("Distances penalty", distance_sum);
  dialogue.expert_parameter("Distances penalty weight", state.weights.distance);
  both("Shift penalty ", state.penalties.shift);
  dialogue.shift_weight();
  // Contacts conditions.
  dialogue.conditions_file([&](const std::string& name) {
    const cmdfile::ConditionsRead read = read_conditions(state, name);
    if (read == cmdfile::ConditionsRead::not_opened) return unopened_file_line(name);
    if (read == cmdfile::ConditionsRead::format_error) return cmdfile::wrong_conditions_line(name);
    return std::string();
  });
  if (!state.conditions.empty()) {
    std::vector<double> penalties;
    state.penalties.contacts = contacts_penalty(state.conditions, state.ca.n, state.ca.xyz.data(), penalties);
    for (std::size_t c = 0; c < penalties.size(); ++c) state.conditions[c].penalty = penalties[c];
    both("Contacts conditions penalty", state.penalties.contacts);
    dialogue.contacts_weight();
  }
  // Curves.
  dialogue.number_of_curves();
  for (int i = 1; i <= static_cast<int>(state.curves.size()); ++i) {
    dialogue.construct(i);
    load_curve(dialogue, state, i);
  }
  // Domains; the first one sets the amplitude grid, which every curve must reach into.
  for (int k = 1; k <= static_cast<int>(state.domains.size()); ++k) {
    load_domain(dialogue, state, k);
    if (k == 1) check_curves_on_grid(dialogue, state);
  }
  set_free_end(state);
  // Total penalty, grid, initial intensities and the initial goal.
  state.penalties.total = total_penalty(state.weights, state.penalties, state.loops);
  both("Total penalty", state.penalties.total);
  dialogue.set_message(" Error evaluating the initial model curves");
  prepare_grid(state);
  for (int c = 1; c <= static_cast<int>(state.curves.size()); ++c) curve_intensity(state, c);
  const std::vector<std::string> chi = cmdfile::chi_records(" The best chi values:", cmdfile::chi2_of(state.curves));
  for (const int u : {screen_unit, log_unit})
    for (const std::string& record : chi) rt::write_line(u, record);
  state.goal = goal_value(state.curves, state.penalties.total);
  both("Initial fVal", state.goal);
}

namespace {

// The end of a completed run: the finish lines, after the log is opened again for appending.
void finish(RunState& state) {
  open_log_for_appending(state);
  rt::write_list(screen_unit, {});
  rt::write_list(log_unit, {});
  std::string date = rt::blank_text(24);
  F_DATE(date);
  write_final_outputs(state);
  rt::write_list(screen_unit, {});
  rt::write_list(screen_unit, {"    ===== TRELK08  finished at ", date});
  rt::write_list(log_unit, {});
  rt::write_list(log_unit, {"    ===== TRELK08  finished at ", date});
  cmdfile::close_result(log_unit, state.log_name);
}

}  // namespace

const std::vector<std::string>& banner_lines() {
  static const std::vector<std::string> lines = [] {
    const char* texts[] = {
        "Rigid body modelling of multidomain proteins",
        "against multiple scattering curves.",
        "Symmetry can be taken into account.",
        "Linkers are represented as interconnected dummy",
        "residues chains attached to the approriate",
        "Ca atoms in rigid domains. Models with overlaps",
        "and improper linkers conformations are penalized",
        "Version 8.0e Last revised  ---  20/12/07 19:00",
        "Curves of the whole protein and of its deletion",
        "constructs are fitted at once; domains move as",
        "rigid bodies with the loops that carry them.",
        "Batch runs take the answers from a command file",
    };
    std::vector<std::string> out;
    for (const char* text : texts) out.push_back(" ***   " + rt::fixed_text(48, text) + " *** ");
    return out;
  }();
  return lines;
}

void start_up(RunState& state) {
  state.w0 = 0.01 * X02RMDC(2);
  state.ts = std::pow(state.w0, 0.3);
  state.xmax = X02RMDC(8);
  state.ordinals = cmdfile::ordinal_words();
}

int TRELK08(const std::vector<std::string>& arguments) {
  RunState state;
  const std::string folder = rt::current_directory();  // where the error file goes
  // Named with its folder, as every line about it names it.
  cmdfile::FatalPath fatal(cmdfile::result_path(folder, error_file_name), fatal_word, log_unit);
  cmdfile::CommandFile command(fatal);
  const int status = fatal.run([&] {
    cmdfile::take_run_folder(folder, error_file_name);
    start_up(state);
    fatal.set_message("");
    if (!arguments.empty()) command.open(arguments[0]);
    state.command_file = arguments.empty() ? std::string() : command.name();
    state.start_date = rt::blank_text(24);
    F_DATE(state.start_date);
    rt::write_list(screen_unit, {});
    for (const std::string& line : banner_lines()) rt::write_list(screen_unit, {line});
    rt::write_list(screen_unit, {});
    rt::write_list(screen_unit, {"  ====== TRELK08  started on         ", state.start_date});
    rt::write_list(screen_unit, {});

    Dialogue dialogue(state, fatal, arguments.empty() ? nullptr : &command);
    build_model(dialogue, state);
    cmdfile::refuse_non_finite_goal(fatal, cmdfile::chi2_of(state.curves), state.goal, state.ordinals);
    dialogue.angular_step();
    dialogue.schedule();
    // The last record and the last question are behind: an answer left over means that the
    // answers went onto wrong questions.
    if (!arguments.empty()) {
      command.refuse_unread_records();
      command.close();
    }
    stop_at_unread_answers();
    // The result files are named by the log name: they must not replace the run's own input files,
    // nor a file under a theoretical curve's name that no run of this program wrote, and a result
    // file that cannot be written would lose the whole annealing.
    // A killed run's new files of the log and the results (also the log's check file below).
    cmdfile::remove_leftover_new_files(result_file_names(state), "");
    if (const std::string message = cmdfile::result_files_refusal(result_file_names(state), "", result_inputs(state));
        !message.empty())
      fatal.stop(message);
    if (const std::string foreign = foreign_curve_file(state); !foreign.empty()) {
      const std::string message = " File " + foreign + " was not written by trelk8e: move it, or log into another folder";
      rt::write_list(screen_unit, {message});
      fatal.stop(message);
    }
    // A model in which no move can be drawn would make the drawing endless.
    if (state.schedule.nsteps > 0) {
      const std::string unmovable = movable_model(state.ca.code, state.ca.n, state.free_end);
      if (!unmovable.empty()) {
        rt::write_list(screen_unit, {" " + unmovable});
        fatal.stop(" " + unmovable);
      }
    }
    fatal.set_message(" Error in the simulated annealing");
    // What the log holds so far must be written before the annealing starts from it.
    if (rt::flush_unit(log_unit) != rt::ok) cmdfile::stop_writing(state.log_name);
    Annealing annealing(state);
    annealing.run([](const RunState& st) { write_step_outputs(st); });

    finish(state);
    fatal.write_normal_termination();
  });
  cmdfile::unlock_log(state.log_name);
  cmdfile::release_run_folders();
  return status;
}

const cmdfile::ProgramUsage& command_line_usage() {
  static const cmdfile::ProgramUsage text{
      "trelk8e",
      "[COMMAND_FILE]",
      {"Rigid domains of a multidomain protein joined by loops of dummy residues, fitted to",
       "small-angle scattering curves of the protein and of its deletion constructs.",
       "  trelk8e               asks every answer on the console",
       "  trelk8e COMMAND_FILE  takes the core answers from COMMAND_FILE, one a line, and asks the",
       "                        others on the console (a name that starts with \"-\": ./-run.cmd)",
       "  -h, --help            shows this text",
       "The model ID.pdb and the fits ID-i.fit go beside the log, the model curves t-i.dat too;",
       "pandor.err tells how the run ended. Exit status 0 after a completed run, 1 after a fatal stop.",
       "The manual: docs/trelk8e.md in the source tree (how answers are read: docs/answers.md)."},
      true};
  return text;
}

int trelk8e_main(int argc, const char* const* argv) {
  rt::take_file_size_limit_as_write_error();
  S_SETARGS(argc, argv);
  if (const std::optional<int> status = cmdfile::take_command_line(command_line_usage())) return *status;
  // The first command-line word names the command file; further words are ignored.
  std::vector<std::string> arguments;
  if (S_IARGC() > 0) arguments.emplace_back(rt::trim_right(S_GETARG(1, cmdfile::argument_length)));
  return TRELK08(arguments);
}

}  // namespace trelk

// The run of korvel6 from start to end.
#include "run.hpp"

#include <cmath>

#include "cmdfile.hpp"
#include "dialogue.hpp"
#include "directories.hpp"
#include "evaluation.hpp"
#include "fatal.hpp"
#include "frame.hpp"
#include "freeform.hpp"
#include "helpbox.hpp"
#include "hostinfo.hpp"
#include "loading.hpp"
#include "logfiles.hpp"
#include "outputs.hpp"
#include "machine.hpp"
#include "new_files.hpp"
#include "phases.hpp"
#include "result_names.hpp"
#include "results.hpp"
#include "runfolder.hpp"
#include "state.hpp"
#include "text.hpp"

namespace korvel {

std::vector<std::string> banner_lines() {
  return {
      " ***   Universal program for rigid body refinement      *** ",
      " ***   of single / multiple constructs against          *** ",
      " ***   single / multiple scattering curves. Symmetry    *** ",
      " ***   (same for all constucts) is taken into account.  *** ",
      " ***   Penalties lead to forming interconnected         *** ",
      " ***   spatial arrangements of non-overlaping subunits  *** ",
      " ***   Version 6.0 Last revised  ---  24/07/07 17:30    *** ",
      " ***   Subunits given by their partial amplitudes and   *** ",
      " ***   atomic models; moves by simulated annealing.     *** ",
      " ***   Outputs: the model (.pdb), fits (.fit), plots    *** ",
      " ***   (.svg) and the log, after every annealing step.  *** ",
  };
}

void start_up(RunState& state) {
  // w0 is 0.01 times machine constant 2, and ts = w0^0.3; for example, w0 = 1e-10 would give ts =
  // 1e-3.
  state.w0 = 0.01 * X02RMDC(2);
  state.ts = std::pow(state.w0, 0.3);
  state.xmax = X02RMDC(8);
  // The starting directory is taken before any file chooser can move the working folder; the
  // error-file path and a command-file run's outputs depend on it.
  state.start_directory = rt::current_directory();
}

int KORVEL06() {
  RunState state;
  start_up(state);
  // Until the run's own folder is known, the error file goes where the run started, wherever a
  // file chooser moves the working folder meanwhile.
  cmdfile::FatalPath fatal(cmdfile::result_path(state.start_directory, error_file_name), "KorVel", log_unit);
  cmdfile::CommandFile command(fatal);
  // Every step of the run happens inside fatal.run, which gives the exit status. The log unlock
  // and the folder release after it also run after a fatal stop.
  const int status = fatal.run([&] {
    cmdfile::take_run_folder(state.start_directory, error_file_name);
    // With no arguments the run is interactive. Otherwise argument 1 names the command file, and
    // its absolute path is kept among the inputs.
    state.interactive = S_IARGC() == 0;
    if (!state.interactive) {
      command.open(S_GETARG(1, cmdfile::argument_length));
      state.command_file = command.name();
      state.input_paths.push_back(cmdfile::absolute_path(state.command_file));
    }
    STAPRO();
    // F_DATE fills a 24-character blank text in place.
    state.start_date = rt::blank_text(24);
    F_DATE(state.start_date);
    show_help_box(HelpBox::computation_mode);
    rt::write_list(screen_unit, {""});
    for (const std::string& line : banner_lines()) rt::write_list(screen_unit, {line});
    rt::write_list(screen_unit, {""});
    rt::write_list(screen_unit, {"  ====== KORVEL06  started on         " + state.start_date});
    rt::write_list(screen_unit, {""});

    // An interactive run gives the dialogue no command file, so every answer comes from the
    // console.
    Dialogue dialogue(state, fatal, state.interactive ? nullptr : &command);
    // The phases must run in this order: loading fills the curves, subunits and grid that the
    // evaluation and annealing read, and finish_run comes last.
    dialogue_and_loading(dialogue, state);
    evaluation_and_annealing(dialogue, state);
    finish_run(state);
    fatal.write_normal_termination();
    ENDPRO();
  });
  // Here the log is found through output_folder(state), the run's own folder once it is known, not
  // the starting directory.
  cmdfile::unlock_log(cmdfile::result_path(output_folder(state), state.log_name));
  cmdfile::release_run_folders();
  return status;
}

const cmdfile::ProgramUsage& command_line_usage() {
  // The static is built once, on the first call, and later calls return the same object.
  static const cmdfile::ProgramUsage text{
      "korvel6",
      "[COMMAND_FILE]",
      {"Rigid-body refinement of a complex of up to 10 subunits against small-angle scattering curves.",
       "  korvel6               asks every answer on the console, the files in its file chooser",
       "  korvel6 COMMAND_FILE  takes the core answers from COMMAND_FILE, one a line, and asks the",
       "                        others on the console (a name that starts with \"-\": ./-run.cmd)",
       "  -h, --help            shows this text",
       "The model ID.pdb, the fits ID-i.fit and plots ID-i.svg go beside the log, with korvel.err:",
       "how the run ended. Exit status 0 after a completed run, 1 after a fatal stop.",
       "The manual: docs/korvel6.md in the source tree (how answers are read: docs/answers.md)."},
      true};
  return text;
}

int korvel6_main(int argc, const char* const* argv) {
  // The file-size limit is set up before anything is written.
  rt::take_file_size_limit_as_write_error();
  S_SETARGS(argc, argv);
  // If the command line ends the program (help or an unknown option), take_command_line returns
  // that status and the run never starts. Otherwise it returns no value and KORVEL06 runs.
  if (const std::optional<int> status = cmdfile::take_command_line(command_line_usage())) return *status;
  return KORVEL06();
}

}  // namespace korvel

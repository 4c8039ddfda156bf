// One whole run of trelk8e: start-up, the dialogue and the loading of the model, the initial goal,
// the annealing with its step files, the final files and the end. A run without arguments asks
// every question on the console; one argument names the command file of the core answers.
#pragma once

#include <string>
#include <vector>

#include "command_line.hpp"
#include "state.hpp"

namespace trelk {

// The twelve banner lines of the start, 60 characters each.
const std::vector<std::string>& banner_lines();

// The machine constants, ordinal words and presets of the start of a run.
void start_up(RunState& state);

class Dialogue;
// The phases of a run that come before the annealing: the dialogue, the model and the initial goal.
void build_model(Dialogue& dialogue, RunState& state);

// TRELK08: the run with the command-line arguments after the program name. Gives the exit status:
// 0 after a completed run (pandor.err holds " Normal termination"), 1 after the fatal path
// (pandor.err holds the fatal line and the message of the step that failed), and when another run
// works in the folder (standard error says so; nothing is written).
int TRELK08(const std::vector<std::string>& arguments);

// How trelk8e is run, as --help shows it.
const cmdfile::ProgramUsage& command_line_usage();

// What trelk8e's main does: a file-size limit made a write error (not a signal that ends the
// process), the command line given to the host layer and read (--help, or an unknown option, ends
// the program there: cmdfile::take_command_line), the run with its first word; gives the exit
// status.
int trelk8e_main(int argc, const char* const* argv);

}  // namespace trelk

// KORVEL06: one whole korvel6 run in its fixed order: start-up (machine constants, the command file
// named by the first argument, the frame, the banner), the dialogue with the loading, the first
// evaluation, the annealing with its outputs after every step, and the end: the finish line,
// " Normal termination" in korvel.err and the key wait. Every fatal condition writes korvel.err
// with the fatal line and the failing step's message instead.
#pragma once

#include <string>
#include <vector>

#include "command_line.hpp"

namespace korvel {

// The banner's eleven lines, 60 characters each.
std::vector<std::string> banner_lines();

struct RunState;
// The machine constants of the start of a run and the working directory it starts in.
void start_up(RunState& state);

// Runs korvel6 with the command-line arguments held by the host layer (S_SETARGS); the exit status:
// 0 after a completed run, 1 on the fatal path and when another run works in the run's folder.
int KORVEL06();

// How korvel6 is run, as --help shows it.
const cmdfile::ProgramUsage& command_line_usage();

// What korvel6's main does: a file-size limit made a write error (not a signal that ends the
// process), the command line given to the host layer and read (--help, or an unknown option,
// ends the program there: cmdfile::take_command_line), the run; gives the exit status.
int korvel6_main(int argc, const char* const* argv);

}  // namespace korvel

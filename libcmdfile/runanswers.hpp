// The first two answers of a korvel6 or trelk8e run: the computation mode (asked on the console
// in an interactive run, command nullptr; Expert without a question in a command-file run) and
// the log file name (the command file's record, or the console question asked again while blank).
#pragma once

#include <string>

#include "cmdfile.hpp"
#include "fatal.hpp"

namespace cmdfile {

inline constexpr int log_name_length = 20;

// True for the Expert mode.
bool computation_mode_answer(CommandFile* command, FatalPath& fatal);
// The log file name (at most 20 characters); the end of input at the question ends the run.
std::string log_name_answer(CommandFile* command, FatalPath& fatal);

}  // namespace cmdfile

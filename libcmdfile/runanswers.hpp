// The first two answers of a korvel6 or trelk8e run: the computation mode (asked on the console
// in an interactive run, command nullptr; Expert without a question in a command-file run) and
// the log file name (the command file's record, or the console question asked again while blank);
// and the counts of the bodies and the curves.
#pragma once

#include <string>
#include <string_view>

#include "cmdfile.hpp"
#include "fatal.hpp"

namespace cmdfile {

inline constexpr int log_name_length = 20;

// True for the Expert mode.
bool computation_mode_answer(CommandFile* command, FatalPath& fatal);

// The log file name (at most 20 characters); the end of input at the question ends the run. A
// name that log_name_refusal refuses is asked again with its refusal on the screen, or takes the
// fatal path from the command file.
std::string log_name_answer(CommandFile* command, FatalPath& fatal, std::string_view start_text, int unit);

// A count of 1..max of what (subunits, curves) for the question: a count outside is refused with
// the free-form line "Number of <what> should not exceed" max (or "... should be at least" 1),
// on the screen before the question is asked again, or as the fatal message after the command
// file's record (" Error reading number of <what> in command file " when it does not read).
int count_answer(CommandFile* command, FatalPath& fatal, const std::string& question, const std::string& what,
                 int max);

// The starting temperature of the annealing asked on the console, T its default and the answer:
// a negative one is refused with the free-form line "Annealing temperature should not be
// negative" and the question asked again; the end of input there ends the run. 0 is taken: the
// annealing then accepts only a lower goal.
void temperature_answer(FatalPath& fatal, std::string_view question, double& T);

// The schedule factor asked on the console, factor its default and the answer: held to 0..1 as
// ask_real_in_range holds it; the end of input there ends the run naming the question.
void schedule_factor_answer(FatalPath& fatal, std::string_view question, double& factor);

}  // namespace cmdfile

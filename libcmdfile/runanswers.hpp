// The first two answers of a korvel6 or trelk8e run: the computation mode (asked on the console
// in an interactive run, command nullptr; Expert without a question in a command-file run) and
// the log file name (the command file's record, or the console question asked again while blank);
// the counts of the bodies and the curves, a construct, and the contacts conditions file.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "cmdfile.hpp"
#include "fatal.hpp"
#include "textlengths.hpp"

namespace cmdfile {

// True for the Expert mode.
bool computation_mode_answer(CommandFile* command, FatalPath& fatal);

// The log file name (at most 20 characters); the end of input at the question ends the run. A
// name that log_name_refusal refuses is asked again with its refusal on the screen, or takes the
// fatal path from the command file.
std::string log_name_answer(CommandFile* command, FatalPath& fatal, std::string_view start_text, int unit);

// A count of 1..max of what (subunits, curves) for the question: a count outside is refused with
// the free-form line "Number of <what> should not exceed" max (or "... should be at least" 1),
// on the screen before the question is asked again with the earlier count as its default, or as
// the fatal message after the command file's record (" Error reading number of <what> in command
// file " when it does not read).
int count_answer(CommandFile* command, FatalPath& fatal, const std::string& question, const std::string& what,
                 int max);

// The first and last of n bodies (subunits, residues) of a construct on the console, asked again
// while 1 <= first <= last <= n does not hold, the earlier pair its default.
void construct_answer(const std::string& question, int& first, int& last, int n);

// The contacts conditions file asked on the console ("File name, contacts conditions, CR for
// none", extension cnd, a name of at most length characters) until read takes the name or the
// answer is blank: a name that read does not take (read has said why on the screen) is asked
// again. The name taken, "" for none.
std::string conditions_file_answer(int length, const std::function<bool(const std::string&)>& read);
// The log line of a run without contacts conditions (a file read logs its name under the same
// label).
void log_no_conditions(int log);

}  // namespace cmdfile

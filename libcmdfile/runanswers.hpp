// The first two answers of a korvel6 or trelk8e run: the computation mode (asked on the console
// in an interactive run, command nullptr; Expert without a question in a command-file run) and
// the log file name (the command file's record, or the console question asked again while blank);
// the symmetry, the counts of the bodies and the curves, a construct, and the contacts conditions
// file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cmdfile.hpp"
#include "fatal.hpp"
#include "textlengths.hpp"

namespace cmdfile {

// True for the Expert mode: on the console U (User, the default) or E (Expert), refused otherwise.
bool computation_mode_answer(CommandFile* command, FatalPath& fatal);

// The symmetry, asked on the console with the default P1: the symbol answered, without the blanks
// and tabs around it and upper-cased. A symbol that SYMIND does not take (nor, with special_groups,
// one of the groups P23, P432 and PICO) is refused, the reason listing the valid forms.
std::string symmetry_answer(bool special_groups);

// The log file name (at most 20 characters); the end of input at the question ends the run. A
// name that log_name_taken refuses in folder (where the log goes, "" the working folder) is a
// refused answer on the console (refuse_answer, the refusal its reason), or takes the fatal path
// from the command file. No folder: the run does not know yet where its log goes (korvel6's
// console run learns it from its first data file), and it looks at a name without a folder only in
// the working folder, which it holds (where it started), and at a name with a folder not yet: it
// takes no other folder's lock and refuses no name for a folder it may never write to.
std::string log_name_answer(CommandFile* command, FatalPath& fatal, std::string_view start_text, int unit,
                            const std::optional<std::string>& folder);

// Why the run may not take the log name (taken in folder, the working folder when empty), "" when
// it may: the run first holds the log's folder, where its results go (take_results_folder), then
// looks at the logs and results there (log_name_refusal).
std::string log_name_taken(const std::string& name, std::string_view start_text, int unit, const std::string& folder);

// A count of 1..max of what (subunits, curves) for the question: a count outside is refused with
// the free-form line "Number of <what> should not exceed" max (or "... should be at least" 1): on
// the console by refuse_answer, the line naming the answer and the earlier count the default when
// asked again; from the command file the line stops the run at its record (" Error reading number
// of <what> in command file" when it does not read).
int count_answer(CommandFile* command, FatalPath& fatal, const std::string& question, const std::string& what,
                 int max);

// The first and last of n bodies (what they are: "subunits", "residues") of a construct, read as
// ASKINUM2 reads them: a pair outside 1 <= first <= last <= n is refused, on the console for the
// question by refuse_answer (the earlier pair the default when asked again), from the command file
// by stopping the run at its record with message (message too when it does not read).
void construct_answer(CommandFile* command, FatalPath& fatal, const std::string& question, const std::string& message,
                      const std::string& bodies, int& first, int& last, int n);

// The contacts conditions file asked on the console ("File name, contacts conditions, CR for
// none", extension cnd, a name of at most length characters) until read takes the name or the
// answer is blank. read gives "" when it takes the name, else the line that says why (naming the
// file): the answer is refused (refuse_answer). The name taken, "" for none.
std::string conditions_file_answer(int length, const std::function<std::string(const std::string&)>& read);
// The log line of a run without contacts conditions (a file read logs its name under the same
// label).
void log_no_conditions(int log);

}  // namespace cmdfile

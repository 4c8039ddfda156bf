// The result files of korvel6 and trelk8e are named by the log name, pre_trelk's by its answer;
// such a name can be one of the run's own input files. The check below finds that before anything
// is written.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace cmdfile {

// The first of the result file names (written in the folder folder, the working folder when empty)
// that names the same file as one of the inputs (names as the run opened them, blank ones skipped),
// with that input; both empty when none does.
std::pair<std::string, std::string> result_replacing_input(const std::vector<std::string>& results,
                                                           const std::string& folder,
                                                           const std::vector<std::string>& inputs);

// The first of the result file names that cannot be created or written in folder (the working
// folder when empty), "" when every one can, tried on unit: an existing file is opened for
// appending and closed as it was, a missing one is created and removed again.
std::string result_file_not_writable(const std::vector<std::string>& results, const std::string& folder, int unit);
// The fatal message of such a file, naming the folder (the working folder when empty).
std::string result_file_not_writable_message(const std::string& result, const std::string& folder);

// The file name as an absolute path from the working folder, so that it still names the same file
// after the folder changes.
std::string absolute_path(const std::string& name);

// The message of such a pair, ending with what the user should do.
std::string result_replacing_input_message(const std::pair<std::string, std::string>& found,
                                           const std::string& remedy = "change the log name");

}  // namespace cmdfile

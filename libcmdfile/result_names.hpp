// The result files of korvel6 and trelk8e are named by the log name, pre_trelk's by its answer;
// such a name can be one of the run's own input files. The checks below find that before anything
// is written, and the writers below write every result whole or stop the run saying why.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "new_files.hpp"
#include "status.hpp"

namespace cmdfile {

// The first of the result file names (written in the folder folder, the working folder when empty)
// that is the same file as one of the inputs (names as the run opened them, or absolute paths;
// blank ones skipped), with that input; both empty when none is.
std::pair<std::string, std::string> result_replacing_input(const std::vector<std::string>& results,
                                                           const std::string& folder,
                                                           const std::vector<std::string>& inputs);

// The first of the result file names that cannot be written in folder (the working folder when
// empty), with why, both "" when every one can: a folder ("Is a directory"), pipe or device ("not
// a regular file") stands under the name itself, or the move of the write cannot be made
// (rt::check_whole_write: the new file beside the name is created, locked and removed, the name
// itself never opened, created or truncated; the system's reason, a lock that failed among them).
std::pair<std::string, std::string> result_file_not_writable(const std::vector<std::string>& results,
                                                             const std::string& folder);
// The fatal message of such a file, naming the folder (the working folder when empty) and why.
std::string result_file_not_writable_message(const std::pair<std::string, std::string>& found,
                                             const std::string& folder);
// The fatal message of the first result file that would replace an input or cannot be written,
// also shown on the screen; "" when there is none.
std::string result_files_refusal(const std::vector<std::string>& results, const std::string& folder,
                                 const std::vector<std::string>& inputs);
// Removes the new files that a killed run left beside the result names in folder (the working
// folder when empty): rt::remove_leftover_new_files.
void remove_leftover_new_files(const std::vector<std::string>& results, const std::string& folder);

// The file name as an absolute path from the working folder, so that it still names the same file
// after the folder changes.
std::string absolute_path(const std::string& name);

// The message of such a pair, ending with what the user should do.
std::string result_replacing_input_message(const std::pair<std::string, std::string>& found,
                                           const std::string& remedy = "change the log name");

// The folder of the file at path, without a trailing '/' ("/" for the root).
std::string folder_of(const std::string& path);

// The path of a result name in folder (the working folder when empty); an absolute name is its
// own path.
std::string result_path(const std::string& folder, const std::string& name);

// Opens unit for writing the result file name in folder from its start: the run-time layer writes
// a new file and gives it the name at the close, so the earlier file stays whole until then, and
// only when the name then holds nothing or a file that may_replace lets go (own_result). A file
// that does not open stops the run (stop_writing).
void open_result(int unit, const std::string& folder, const std::string& name, const rt::ReplaceCheck& may_replace);
// Closes the unit of the result file name; a write or close that failed, or a file that another
// program put under the name during the run, stops the run, the file under the name left as it
// was; so does a folder that could not be flushed to disk once the file took its name (the file
// in place: stop_writing says so).
void close_result(int unit, const std::string& name);
// Opens unit on the log at path (shown as name) for appending; a log that does not open stops the
// run (stop_writing).
void open_log_for_appending(int unit, const std::string& path, const std::string& name);
// Puts what the run has written on unit, the log name, into the file at once (its start lines:
// a reader then knows it as the program's log); a write that failed stops the run (stop_writing).
void flush_log(int unit, const std::string& name);
// Stops the run (status 1) with " Error writing file NAME: " and the reason (the system's, or
// that another program wrote it during the run); after a close that gave rt::folder_not_flushed
// (status), with " NAME is written, but its folder could not be flushed to disk: REASON; after a
// power cut it may hold the earlier file" instead.
[[noreturn]] void stop_writing(const std::string& name, int status = rt::write_failed);
// Runs write, which writes records of the result file name on unit: a stop that a library writer
// throws because a write on the unit failed becomes the stop of stop_writing.
void write_records(int unit, const std::string& name, const std::function<void()>& write);

}  // namespace cmdfile

// Result names against the run's inputs, whether the result files can be written, and their writing.
#include "result_names.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "directories.hpp"
#include "freeform.hpp"
#include "new_files.hpp"
#include "status.hpp"
#include "stop.hpp"
#include "text.hpp"
#include "units.hpp"

namespace cmdfile {

// The parent of a bare name such as "a.log" is empty, so "." stands for the working folder;
// "/x/a.log" gives "/x", and "/a.log" gives "/".
std::string folder_of(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? std::string(".") : folder;
}

// An empty folder leaves the name relative to the working folder, and a name starting with '/'
// ignores the folder; for example, folder "out" and name "r.dat" give "out/r.dat".
std::string result_path(const std::string& folder, const std::string& name) {
  return folder.empty() || name.starts_with('/') ? name : folder + "/" + name;
}

std::pair<std::string, std::string> result_replacing_input(const std::vector<std::string>& results,
                                                           const std::string& folder,
                                                           const std::vector<std::string>& inputs) {
  // Results form the outer loop, so the first result in their order wins, paired with the first
  // input that is the same file.
  for (const std::string& result : results) {
    const std::string placed = result_path(folder, result);
    for (const std::string& input : inputs) {
      // Inputs may carry trailing blanks; trimmed, a blank one is skipped and the others are
      // compared by rt::same_file, not as text.
      const std::string name(rt::trim_right(input));
      if (!name.empty() && rt::same_file(name, placed)) return {result, name};
    }
  }
  // Callers test only the empty first member for "none".
  return {};
}

std::pair<std::string, std::string> result_file_not_writable(const std::vector<std::string>& results,
                                                             const std::string& folder) {
  for (const std::string& result : results) {
    const std::string path = result_path(folder, result);
    // A pipe would block the write until a reader comes, a device would take the results: only a
    // regular file, or a link that the new file replaces, may stand under a result's name.
    if (rt::file_exists(path) && !rt::is_symbolic_link(path) && !rt::is_regular_file(path))
      return {result, rt::is_directory(path) ? std::strerror(EISDIR) : "not a regular file"};
    // The reason is read right after the failing check, before any other call can replace it.
    if (rt::check_whole_write(path) != rt::ok) return {result, rt::last_failure_reason()};
  }
  return {};
}

void remove_leftover_new_files(const std::vector<std::string>& results, const std::string& folder) {
  // Each result is cleaned at the same placed path the writers use.
  for (const std::string& result : results) rt::remove_leftover_new_files(result_path(folder, result));
}

std::string result_file_not_writable_message(const std::pair<std::string, std::string>& found,
                                             const std::string& folder) {
  // An empty folder is shown as the current directory, so the message names a real folder.
  return " Cannot create result file " + found.first + " in folder " +
         (folder.empty() ? rt::current_directory() : folder) + ": " + found.second;
}

std::string result_files_refusal(const std::vector<std::string>& results, const std::string& folder,
                                 const std::vector<std::string>& inputs) {
  std::string message;
  // A result replacing an input is looked for first, so that message wins when both problems
  // exist; only one refusal is ever built.
  if (const auto found = result_replacing_input(results, folder, inputs); !found.first.empty())
    message = result_replacing_input_message(found);
  else if (const auto blocked = result_file_not_writable(results, folder); !blocked.first.empty())
    message = result_file_not_writable_message(blocked, folder);
  // The message goes to the screen here, but stopping is left to the caller.
  if (!message.empty()) rt::write_list(rt::output_unit, {message});
  return message;
}

std::string absolute_path(const std::string& name) {
  std::error_code ignored;
  // The error_code form does not throw; when it fails the path is empty and the name comes back as
  // given, untrimmed.
  const std::filesystem::path path = std::filesystem::absolute(std::string(rt::trim_right(name)), ignored);
  return path.empty() ? name : path.string();
}

std::string result_replacing_input_message(const std::pair<std::string, std::string>& found,
                                           const std::string& remedy) {
  return " Result file " + found.first + " would replace input file " + found.second + ": " + remedy;
}

void stop_writing(const std::string& name, int status) {
  // Only this close status gets its own text, since the file has already taken its name; every
  // other status gives the generic write error.
  if (status == rt::folder_not_flushed) throw rt::Stop(" " + rt::folder_not_flushed_text(name), 1);
  throw rt::Stop(" Error writing file " + name + ": " + rt::last_failure_reason(), 1);
}

void open_result(int unit, const std::string& folder, const std::string& name, const rt::ReplaceCheck& may_replace) {
  rt::OpenOptions options;
  options.status = rt::FileStatus::replace;
  options.action = rt::Action::write;
  options.may_replace = may_replace;
  // The may_replace check is handed through to the run-time layer, which applies it when the new
  // file takes the name.
  if (rt::open_unit(unit, result_path(folder, name), options) != rt::ok) stop_writing(name);
}

void open_log_for_appending(int unit, const std::string& path, const std::string& name) {
  rt::OpenOptions options;
  // An unknown status opens an existing log or creates one, and appending keeps the earlier
  // records.
  options.status = rt::FileStatus::unknown;
  options.action = rt::Action::write;
  options.position = rt::Position::append;
  if (rt::open_unit(unit, path, options) != rt::ok) stop_writing(name);
}

void flush_log(int unit, const std::string& name) {
  if (rt::flush_unit(unit) != rt::ok) stop_writing(name);
}

void close_result(int unit, const std::string& name) {
  // The close status is passed on so that stop_writing can tell a folder that was not flushed from
  // a failed write.
  if (const int status = rt::close_unit(unit); status != rt::ok) stop_writing(name, status);
}

void write_records(int unit, const std::string& name, const std::function<void()>& write) {
  try {
    write();
  } catch (const rt::Stop&) {
    // A flush that also fails replaces the caught stop with the stop from stop_writing; otherwise
    // the original stop is rethrown unchanged.
    if (rt::flush_unit(unit) != rt::ok) stop_writing(name);
    throw;
  }
}

}  // namespace cmdfile

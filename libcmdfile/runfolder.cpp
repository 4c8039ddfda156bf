// The locks of a run's folders: its own and that of its results.
#include "runfolder.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "directories.hpp"
#include "fatal.hpp"
#include "freeform.hpp"
#include "identificator.hpp"
#include "new_files.hpp"
#include "result_names.hpp"
#include "units.hpp"

namespace cmdfile {

namespace {

// A folder this process holds the lock of, and for how many roles (its own folder, its results').
struct HeldFolder {
  std::string key;
  int roles = 0;
};

std::vector<HeldFolder>& held_folders() {
  static std::vector<HeldFolder> held;
  return held;
}

// The key of the results folder held for the log, "" when none.
std::string& results_key() {
  static std::string key;
  return key;
}

// The folder's one spelling: absolute, links and ".." resolved as the system resolves them, so
// that two names of one folder take one lock (a second lock on it would meet the run's own).
std::string lock_key(const std::string& folder) {
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::canonical(folder, ec);
  return ec ? std::filesystem::path(folder).lexically_normal().string() : real.string();
}

// True when the two keys name one folder.
bool same_folder(const std::string& a, const std::string& b) { return a == b || rt::same_file(a, b); }

// The warnings of folders whose runs are not kept apart, for the log once it is open; logged: how
// many of them the log holds already.
struct FolderWarnings {
  std::vector<std::string> folders;
  std::vector<std::string> lines;
  std::size_t logged = 0;
};

FolderWarnings& folder_warnings() {
  static FolderWarnings warnings;
  return warnings;
}

// Says once, on the screen now and in the log once it is open, that runs started together in the
// folder of key are not kept apart (reason: the errno of its lock).
void warn_not_kept_apart(const std::string& key, int reason) {
  FolderWarnings& warnings = folder_warnings();
  for (const std::string& folder : warnings.folders)
    if (same_folder(folder, key)) return;
  warnings.folders.push_back(key);
  warnings.lines.push_back(" Warning: " + rt::runs_not_kept_apart(key, rt::lock_reason(reason)));
  rt::write_list(rt::output_unit, {warnings.lines.back()});
}

// The entry of the folder of key, nullptr when this process holds no lock on it.
HeldFolder* held(const std::string& key) {
  for (HeldFolder& folder : held_folders())
    if (same_folder(folder.key, key)) return &folder;
  return nullptr;
}

// Takes the folder's lock for one more role: false only when another process holds it. Where the
// file system takes no lock (or the folder cannot be opened to be locked) the run goes on, saying
// so; a lock that fails otherwise stops the run.
bool hold(const std::string& key) {
  if (HeldFolder* folder = held(key)) {
    ++folder->roles;
    return true;
  }
  switch (rt::lock_file(key)) {
    case rt::LockResult::held_elsewhere: return false;
    case rt::LockResult::taken: break;
    case rt::LockResult::lock_failed:
      throw rt::Stop(" Error locking the folder " + key + ": " + std::strerror(errno), 1);
    case rt::LockResult::refused:  // (create_locked gives these two, never lock_file)
    case rt::LockResult::unflushed:
    case rt::LockResult::failed:
    case rt::LockResult::no_lock: warn_not_kept_apart(key, errno); break;
  }
  held_folders().push_back({key, 1});
  return true;
}

// Gives one role of the folder's lock up; the lock goes with the last.
void drop(const std::string& key) {
  HeldFolder* folder = held(key);
  if (folder == nullptr || --folder->roles > 0) return;
  rt::unlock_file(folder->key);
  auto& folders = held_folders();
  folders.erase(folders.begin() + (folder - folders.data()));
}

// The refusal of a run whose folder another run holds (see take_run_folder).
std::string busy_folder_message(const std::string& folder, const std::string& remembered_in) {
  const std::string busy = " Another run of korvel6 or trelk8e is working in the folder " + folder;
  if (remembered_in.empty()) return busy + ": start this run in another folder, or once that one has ended";
  return busy + ", the folder remembered from the last run in " + remembered_in +
         ": choose the data file by its whole path to work in another folder, or start this run once that one has ended";
}

}  // namespace

void take_run_folder(const std::string& folder, const std::string& error_file, const std::string& remembered_in) {
  if (!hold(lock_key(folder))) {
    rt::write_error_line(rt::list_record({busy_folder_message(folder, remembered_in)}));
    throw FatalStop();
  }
  rt::remove_leftover_new_files(result_path(folder, error_file));
}

void release_run_folder(const std::string& folder) { drop(lock_key(folder)); }

std::string take_results_folder(const std::string& folder, const std::string& log_name) {
  const std::string log_dir = log_folder(log_name);
  const std::string key = lock_key(result_path(folder, log_dir.empty() ? "." : log_dir));
  std::string& results = results_key();
  if (!results.empty() && same_folder(results, key)) return "";
  if (!results.empty()) drop(results);
  results.clear();
  if (!rt::is_directory(key)) return "";  // the log cannot open there: its own refusal says so
  if (!hold(key))
    return " Another run of korvel6 or trelk8e is working in the folder " + key + " of the log file " + log_name +
           ": give another name";
  results = key;
  return "";
}

void log_folder_warnings(int log_unit) {
  FolderWarnings& warnings = folder_warnings();
  for (; warnings.logged < warnings.lines.size(); ++warnings.logged)
    rt::write_list(log_unit, {warnings.lines[warnings.logged]});
}

void release_run_folders() {
  for (const HeldFolder& folder : held_folders()) rt::unlock_file(folder.key);
  held_folders().clear();
  results_key().clear();
  folder_warnings() = {};
}

}  // namespace cmdfile

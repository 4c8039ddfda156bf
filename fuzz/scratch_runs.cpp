/*
 * Brings a folder back to its fixture, the set of its paths relative to it, and runs code inside
 * it. names_in records those paths through subfolders; keep_only removes each path not listed,
 * descending only into kept folders. run_in restores the fixture before the run and, through a
 * guard's destructor, restores the working directory and the fixture after it even when the run
 * throws; run_command_file adds a command file in an otherwise empty folder.
 */
#include "scratch_runs.hpp"

#include <system_error>

#include "directories.hpp"
#include "fuzz_support.hpp"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

void add_names(const fs::path& folder, const std::string& prefix, std::set<std::string>& names) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = prefix + entry.path().filename().string();
    names.insert(name);
    // Links to folders are listed but not entered, so a link to itself cannot recurse.
    if (entry.is_directory() && !entry.is_symlink()) add_names(entry.path(), name + "/", names);
  }
}

void remove_others(const fs::path& folder, const std::string& prefix, const std::set<std::string>& fixture) {
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored)) {
    const std::string name = prefix + entry.path().filename().string();
    // A path not in the fixture goes whole; a kept folder is walked for unlisted paths inside it.
    if (!fixture.count(name)) fs::remove_all(entry.path(), ignored);
    else if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) remove_others(entry.path(), name + "/", fixture);
  }
}

}  // namespace

std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  add_names(folder, "", names);
  return names;
}

void keep_only(const fs::path& folder, const std::set<std::string>& fixture) { remove_others(folder, "", fixture); }

void run_in(const fs::path& folder, const std::set<std::string>& fixture, std::string_view answers,
            const std::function<void()>& run) {
  // The working folder goes back, and the folder to its fixture, however the run ends.
  struct Back {
    const fs::path& folder;
    const std::set<std::string>& fixture;
    std::string start = rt::current_directory();
    ~Back() {
      rt::change_directory(start);
      keep_only(folder, fixture);
    }
  } back{folder, fixture};
  keep_only(folder, fixture);
  rt::change_directory(folder.string());
  const Streams streams(lines_kept_inside(answers));
  run();
}

void run_command_file(const fs::path& folder, std::string_view input, std::string_view answers,
                      const std::function<void(const std::string& file)>& run) {
  run_in(folder, {}, answers, [&] {
    write_bytes(command_file_name, lines_kept_inside(input));
    run(command_file_name);
  });
}

}  // namespace fuzz

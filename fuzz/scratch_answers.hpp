// What the console-dialogue targets of korvel6 and trelk8e share: a run in a folder of the scratch
// folder brought back to its fixture before each run, with answers kept to names inside it.
#pragma once

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include "directories.hpp"
#include "fuzz_support.hpp"

namespace fuzz {

// The answers with every name kept inside the working folder: each line, after the space
// characters it begins with (kept: an answer's blanks count where it is no name, as before a
// comment mark), kept inside as keep_inside keeps a name.
inline std::string answers_kept_inside(std::string_view input) {
  std::string kept;
  kept.reserve(input.size());
  while (!input.empty()) {
    const std::size_t end = std::min(input.find('\n'), input.size());
    const std::string_view line = input.substr(0, end);
    const std::size_t name = std::min(line.find_first_not_of(" \t\r\v\f"), line.size());
    kept.append(line.substr(0, name)).append(keep_inside(line.substr(name)));
    if (end < input.size()) kept += '\n';
    input.remove_prefix(std::min(end + 1, input.size()));
  }
  return kept;
}

// The names in folder.
inline std::set<std::string> names_in(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Removes from folder everything but the names of its fixture.
inline void keep_only(const std::filesystem::path& folder, const std::set<std::string>& fixture) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
    if (!fixture.count(entry.path().filename().string())) std::filesystem::remove_all(entry.path(), ignored);
}

// Runs run in folder, first brought back to its fixture, with the input as standard input (each
// line kept inside the folder); the working folder is put back after.
inline void run_answering(const std::filesystem::path& folder, const std::set<std::string>& fixture,
                          std::string_view input, const std::function<void()>& run) {
  const std::string start = rt::current_directory();
  keep_only(folder, fixture);
  rt::change_directory(folder.string());
  {
    const Console console(answers_kept_inside(input));
    run();
  }
  rt::change_directory(start);
}

}  // namespace fuzz

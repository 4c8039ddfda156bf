// What the console-dialogue targets of korvel6 and trelk8e share: answers kept to names inside the
// scratch folder the run works in, and the folder brought back to its fixture before each run.
#pragma once

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include "fuzz_support.hpp"

namespace fuzz {

// The answers with every name kept inside the working folder: each line, after the space
// characters it begins with (an answer's blanks count, and a reader trims them), kept inside as
// keep_inside keeps a name.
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

}  // namespace fuzz

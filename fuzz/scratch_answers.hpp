// What the console-dialogue targets of korvel6 and trelk8e share: answers kept to names inside the
// scratch folder the run works in, and the folder brought back to its fixture before each run.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

namespace fuzz {

// The answers with every name kept inside the working folder: a "/" before anything but blanks and
// other space characters on its line is dropped (no absolute name, however the answer is trimmed) and every ".."
// becomes "__" (no name that climbs out).
inline std::string answers_kept_inside(std::string_view input) {
  std::string kept;
  kept.reserve(input.size());
  bool line_start = true;  // only space characters since the line began
  for (std::size_t i = 0; i < input.size(); ++i) {
    const char c = input[i];
    if (line_start && c == '/') continue;
    if (c == '.' && i + 1 < input.size() && input[i + 1] == '.') {
      kept += "__";
      ++i;
      line_start = false;
      continue;
    }
    kept += c;
    line_start = c == '\n' || (line_start && std::string_view(" \t\r\v\f", 5).find(c) != std::string_view::npos);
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

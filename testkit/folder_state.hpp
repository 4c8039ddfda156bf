// What a folder holds, as the tests of whole runs compare it before and after a run, and the lines
// of a run refused because another run works in its folder or an earlier run's log stands beside
// its results.
#pragma once

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "file_contents.hpp"

namespace testkit {

// Every name in the folder (hidden ones too) with the bytes of each regular file; "(not a file)"
// for a folder, a link or anything else.
inline std::map<std::string, std::string> folder_state(const std::filesystem::path& folder = ".") {
  std::map<std::string, std::string> state;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    state[name] = entry.is_regular_file() && !entry.is_symlink() ? contents(entry.path().string()) : "(not a file)";
  }
  return state;
}

// The hidden names in the folder (a run's new files among them), sorted.
inline std::vector<std::string> hidden_names(const std::filesystem::path& folder = ".") {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().front() == '.') names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The one line on standard error of a korvel6 or trelk8e run refused because another run holds
// the folder (an absolute path).
inline std::string busy_folder_line(const std::filesystem::path& folder) {
  return "  Another run of korvel6 or trelk8e is working in the folder " + folder.string() +
         ": start this run in another folder, or once that one has ended\n";
}

// The line of the error file of a korvel6 or trelk8e run refused at its log name because an
// earlier run's log of the same identificator, earlier_log, stands beside its results: the
// message whole.
inline std::string earlier_log_line(const std::string& earlier_log) {
  return "  Earlier log " + earlier_log + ": give a log name whose first six characters differ\n";
}

}  // namespace testkit

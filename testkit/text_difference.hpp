// Where a produced text departs from the expected one, for the failure messages of tests that hold
// whole files.
#pragma once

#include <sstream>
#include <string>

// The first line where the two texts differ, both sides shown ("<end>" past a text's last line);
// "line endings differ" when every line is the same.
inline std::string first_difference(const std::string& expected, const std::string& actual) {
  std::istringstream a(expected), b(actual);
  std::string la, lb;
  for (int line = 1;; ++line) {
    const bool more_a = static_cast<bool>(std::getline(a, la)), more_b = static_cast<bool>(std::getline(b, lb));
    if (!more_a && !more_b) return "line endings differ";
    if (!more_a || !more_b || la != lb)
      return "line " + std::to_string(line) + ":\n  recorded: " + (more_a ? la : "<end>") +
             "\n  produced: " + (more_b ? lb : "<end>");
  }
}

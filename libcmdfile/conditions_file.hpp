// The contacts conditions file of korvel6 and trelk8e: "DIST D" opens a condition; each other
// line adds an alternative of six integers copy1 first1 last1 copy2 first2 last2. Lines are taken
// as their first line_length characters, upper-cased; blank lines are skipped. What a copy and a
// bound may be is the program's own (the side check).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace cmdfile {

struct ConditionRecord {
  double distance = 0.0;
  std::vector<std::array<int, 6>> alternatives;  // copy1 first1 last1 copy2 first2 last2
};

enum class ConditionsRead { read, not_opened, format_error };

struct ConditionsLimits {
  int unit = 30;
  int line_length = 78;
  int max_conditions = 20;
  int max_alternatives = 10;
  int screen = 6;
  int log = 3;  // gets the name of a file read
};

// Checks one side of an alternative: the copy and its bounds, replacing a bound of 0 by the
// copy's last item; false when the side is out of range.
using SideCheck = std::function<bool(int copy, int& first, int& last)>;

// Reads the file into conditions. A file that does not open gives not_opened; a line that does
// not read, a side out of range, an alternative before the first DIST line, a DIST line without
// its distance, a file without any DIST line and a DIST line without alternatives give
// format_error (with the line on the screen) and no conditions. The condition after the last
// allowed one ends the reading; an alternative beyond the allowed ones is reported and skipped.
// A file read gives the log the labelled line "Contacts conditions file name" with its name.
ConditionsRead read_conditions_file(const std::string& name, const ConditionsLimits& limits, const SideCheck& side,
                                    std::vector<ConditionRecord>& conditions);

// The line that refuses a conditions file of the wrong format named on the console, naming it (one
// that does not open: unopened_file_line).
std::string wrong_conditions_line(const std::string& name);

}  // namespace cmdfile

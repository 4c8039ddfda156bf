// Contacts conditions: distance restraints between reference atoms of two subunit copies, read
// from a conditions file, echoed, and turned into the contacts penalty of the goal function.
// File: lines taken as their first 78 characters, upper-cased, blank lines skipped. "DIST D" opens
// a condition; each other line adds an alternative of six integers copy1 first1 last1 copy2 first2
// last2 (copies 1..N, reference atoms counted in file order, a bound of 0 meaning the copy's last
// one). A condition is met when some alternative brings an atom of each range within D.
#pragma once

#include <string>
#include <vector>

#include "state.hpp"

namespace korvel {

class Dialogue;

inline constexpr int conditions_unit = 30;
inline constexpr int conditions_line_length = 78;
inline constexpr int conditions_name_length = 255;

enum class ConditionsRead { read, not_opened, format_error };

// Reads the conditions file into state.conditions (nodes allocated). A file that does not open,
// a line that does not read, a copy or bound out of range, an alternative before the first DIST
// line, a DIST line without its distance, or a file without any DIST line leaves no conditions
// (the format errors are reported on the screen with the line). The 21st DIST line ends the
// reading; an 11th alternative is reported and skipped. A file read logs its name.
ConditionsRead read_conditions(RunState& state, const std::string& name);

// The conditions file in the run's file dialog, asked there again after an answer it refuses (no
// such file, no such number in its list), then on the console after a file that does not open or
// read; only an empty answer (a cancel, a blank name) gives no conditions. Reads and echoes them;
// the log names the file or says "none".
void choose_conditions(Dialogue& dialogue, RunState& state);

// Echo of the conditions to the screen and the log: each condition's distance and each
// alternative's copies with the name blocks of its first and last reference atoms.
void echo_conditions(const RunState& state);

// The nearest pair of reference atoms over the alternatives of a condition in the present
// placement of the nodes (the first pair found keeps its place on a tie).
struct NearestPair {
  int copy1 = 0, atom1 = 0, copy2 = 0, atom2 = 0;  // copies and reference-atom numbers, 1-based
  double distance = 0.0;
};
NearestPair nearest_pair(const RunState& state, const Condition& condition);

// Penalty of each condition, (dmin - D)^2 when dmin > D, into penalties; gives the contacts penalty
// sqrt(sum / number of conditions), 0 without conditions.
double contacts_penalty(const RunState& state, std::vector<double>& penalties);

}  // namespace korvel

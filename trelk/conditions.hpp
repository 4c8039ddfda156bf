// The contacts conditions of trelk8e: distance restraints between residues of two symmetry copies
// of the chain (copy 1 the model itself), read from a conditions file and echoed.
#pragma once

#include <string>

#include "conditions_file.hpp"
#include "state.hpp"

namespace trelk {

inline constexpr int conditions_unit = 30;
inline constexpr int conditions_line_length = 60;

// Reads the file into state.conditions (copies 1..NSYM, residues 1..N, a bound of 0 standing for
// N), echoes them on the screen and in the log. No conditions after a file that does not open or
// has a format error (the file without DIST lines and the DIST line without alternatives included).
cmdfile::ConditionsRead read_conditions(RunState& state, const std::string& name);

// The echo: per condition its distance, per alternative its copies and residue ranges with names.
void echo_conditions(const RunState& state);

}  // namespace trelk

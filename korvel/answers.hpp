// What korvel6 makes of some answers of its dialogue: the project identificator of the log name
// and the point-group symmetry of the symmetry answer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "identificator.hpp"
#include "state.hpp"

namespace korvel {

// The project identificator of the log name (shared with trelk8e).
using cmdfile::project_identificator;

// The symmetry of an answer (taken as 4 characters, upper-cased): PICO (5, 2, 60), P23 (2, 2, 12)
// and P432 (4, 2, 24) are recognised here, every other symbol goes to SYMIND (which replaces an
// invalid one by P1 after its warning). Refused (nullopt) when NDIH > 2, NFOLD x NDIH > 24,
// NFOLD < NDIH, or the symbol does not begin with "P".
std::optional<Symmetry> symmetry_of_answer(std::string_view answer);

// The symmetry question: an answer symmetry_of_answer does not accept is refused (refuse_answer);
// an empty answer keeps "P1".
Symmetry ask_symmetry();

}  // namespace korvel

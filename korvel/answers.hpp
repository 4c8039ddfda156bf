// What korvel6 makes of some answers of its dialogue: the project identificator of the log name
// and the point-group symmetry of the symmetry answer.
#pragma once

#include <string>
#include <string_view>

#include "identificator.hpp"
#include "state.hpp"

namespace korvel {

// The project identificator of the log name (shared with trelk8e).
using cmdfile::project_identificator;

// The symmetry of an answer (taken as 4 characters, upper-cased): PICO (5, 2, 60), P23 (2, 2, 12)
// and P432 (4, 2, 24) are recognised here, every other symbol goes to SYMIND, which replaces an
// invalid one by P1 after its warning; so every answer gives a point group.
Symmetry symmetry_of_answer(std::string_view answer);

// The symmetry question: an empty answer keeps "P1"; a symbol that is neither valid nor one of the
// special groups is refused.
Symmetry ask_symmetry();

}  // namespace korvel

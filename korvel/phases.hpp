// The first part of a korvel6 run: the dialogue with the loading of the curves and the subunits.
#pragma once

#include "dialogue.hpp"
#include "state.hpp"

namespace korvel {

// The computation mode, the log name, the description, the random sequence and tables, the
// subunits, the symmetry and the curves; then each curve (construct, data file, units, range)
// and each subunit (Alms and PDB files, placement, fixed flag, steps) loaded and placed; once the
// first subunit sets the amplitude grid, the curves are checked against it; a record the command
// file holds after the last one ends the run. The start date (state.start_date) heads the log.
void dialogue_and_loading(Dialogue& dialogue, RunState& state);

}  // namespace korvel

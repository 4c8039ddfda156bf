// Placing a subunit in the model: its reference amplitudes (centre at the origin, orientation of
// its PDB file) turned by its Euler angles, moved to its position and repeated at the equivalent
// positions of the symmetry. The annealing places a moved subunit the same way.
#pragma once

#include "amplitudes.hpp"
#include "state.hpp"

namespace korvel {

// Symmetrises amplitudes of orders 0..lm at ns grid points in place: the oligomer sums of the
// icosahedral, cubic, cyclic or dihedral group.
void symmetrise(const Symmetry& symmetry, int lm, int ns, AmplitudeArray& alm);

// The subunit's amplitudes from its reference amplitudes, orientation and position: turned only
// when some angle differs from 0 by more than w0 (a copy otherwise), moved with MUTALM, then
// symmetrised; its intensity on the grid follows. Uses the subunit's order and the run's grid.
void place_subunit(const RunState& state, Subunit& subunit);

}  // namespace korvel

// Out-of-place amplitude update for the annealing's trial record: the trial sums are written as
// the accepted sums plus one atom in a single pass, so a trial needs no copy of the accepted
// array and a rejected trial nothing to undo.
#pragma once

#include "amplitudes.hpp"

namespace veskan {

// out := in + sign x the atom's contribution, with the same arithmetic as amplitudes_add_atom
// (so the result equals a copy of in followed by that call, bit for bit). out takes in's shape;
// it is reallocated only when its shape differs.
void amplitudes_add_atom_from(amplitude_sums& out, const amplitude_sums& in, const atom_amplitudes& a, int sign);

}  // namespace veskan

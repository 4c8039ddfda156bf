// Amplitudes of symmetric oligomers, formed in place from the amplitudes of one asymmetric unit
// already placed in the particle frame. The axes are those of the symmetry mates (symmates.hpp),
// so the amplitudes and the atom copies describe the same oligomer: each routine gives the
// amplitudes of all copies that GENSYMATE, CUBSYM or ICOSYM make of the unit.
#pragma once

#include <string>

#include "amplitudes.hpp"

// Icosahedral oligomer (60 copies, ICOSYM's axes), orders 0..LM (LM at most 20), s points 1..NS.
// Orders that carry no icosahedral invariant (all but 0, 6, 10, 12, 15, 16, 18, 20) and orders m
// that are not multiples of 5 become exactly zero; the others are real.
void ALMICO(AmplitudeArray& ALM, int LM, int NS);
// Cubic oligomer: SYM "P23 " (12 copies) or "P432" (24 copies), CUBSYM's axes. Only the orders m
// that are multiples of 2 (P23) or 4 (P432) survive, real. Another symbol writes two lines on the
// screen and stops the run.
void ALMCUB(const std::string& SYM, AmplitudeArray& ALM, int LM, int NS);
// Cyclic (NDIH = 1) or dihedral (NDIH = 2) oligomer of NFOLD-fold axis along z, GENSYMATE's copies:
// orders m that are not multiples of NFOLD become zero, the others NFOLD A (cyclic) or
// (2 NFOLD Re A, 0) (dihedral).
void symmetrise_axial(AmplitudeArray& ALM, int LM, int NS, int NFOLD, int NDIH);

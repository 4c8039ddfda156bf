// Amplitudes of the dummy residues: one scattering centre per residue at its CA position, with the
// form factor of its type, summed over the residues and over the symmetry copies of a Pn or Pn2
// group without generating the copies.
#pragma once

#include <string>

#include "amplitudes.hpp"

// ALM (orders 0..LM, s points 1..NS) = NTOT sqrt(2/pi) i^l sum over the N residues of
// f(s) j_l(s r) conj Y_lm(theta, phi), for the m that are multiples of the symmetry's NFOLD (the
// other entries 0). POLAR(3, N): r, cos theta, phi of residue i at POLAR[3(i-1)]; ITYPE(N) the
// types 1..21; FFG the form factors on the grid S, type t at FFG[(t-1) 256]. The symbol is parsed
// by SYMIND when it differs from the previous call's. j_l comes from BESGRD (DAMGRD first); FACTOR
// must be filled (CFACT). An array too small for LM and NS, or a type outside 1..21, stops the run.
void RESALM1(int N, const double* POLAR, const double* FFG, const int* ITYPE, int LM, const double* S, int NS,
             AmplitudeArray& ALM, const std::string& SYM);

// The domains of a CA model: the maximal runs of consecutive residues with model code 3.
#pragma once

// ISTART(j), IEND(j), j = 1..NSUB (element 1 at index 0): first and last residue of run j in chain
// order; ICODE(1..NRES) the model codes. More than MAXSUB runs stops the run with a warning.
void DETSUB(int NRES, const int* ICODE, int MAXSUB, int& NSUB, int* ISTART, int* IEND);

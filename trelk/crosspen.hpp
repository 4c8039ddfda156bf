// Clash penalty of a CA model: CA positions closer than 4 Angstrom that are not chain neighbours
// and not in the same rigid domain, within the model and against its symmetry copies.
#pragma once

// XYZ holds NSYM copies of the NAT positions (copy c at positions (c-1) NAT + 1 .. c NAT, x of
// position i at XYZ[3(i-1)]); domain k runs from ISTART(k) to IEND(k) (element k-1), k = 1..NSUB.
// PEN = sum of (r - 4)^2 over the pairs closer than 4, a pair within copy 1 counted NSYM times,
// divided by NSYM NAT. Pairs are found through hashed 4 Angstrom cells and added in the order of
// the plain loop over all pairs, so the sum is the same to the last bit.
void CROSSPEN(int NAT, int NSYM, const double* XYZ, int NSUB, const int* ISTART, const int* IEND, double& PEN);

// The first partner of residue i (1-based) of copy 1: after its domain's end, or i + 2.
int crosspen_first_partner(int i, int NSUB, const int* ISTART, const int* IEND);
// The contribution of positions i and j (1-based) of XYZ, 0 when they are 4 Angstrom or more
// apart, multiplied by NSYM when j lies in copy 1.
double crosspen_pair(const double* XYZ, int i, int j, int NAT, int NSYM);

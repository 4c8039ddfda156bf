// Rotation of amplitude arrays by Euler angles: the amplitudes of the same points turned by
// Y = R X, R the EULROT matrix of (A, B, G).
#pragma once

#include "amplitudes.hpp"

// Wigner small-d value d(L, M1, M2; BETA) in this library's sign convention (d(1,1,0) = +sin/sqrt 2).
// Reads the n! column of FACTOR.
double ROTELM(int L, int M1, int M2, double BETA);
// ALMR = ALM rotated by (A, B, G) for orders 0..LM and s points 1..NS; ALMR may be ALM.
// A_l0 is written real for even l and imaginary for odd l.
void ROTALM(const AmplitudeArray& ALM, int LM, int NS, double A, double B, double G, AmplitudeArray& ALMR);
// ALM rotated in place by (A, B, G), orders 0..LM: ROTALM's values on the split layout.
void rotate_split(SplitAmplitudes& ALM, int LM, double A, double B, double G);

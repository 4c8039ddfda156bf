// The incomplete Beta ratio I_x(a, b) and its inverse.
#pragma once

// I_X(A, B) for X in [0, 1] and positive A, B; clamped to [0, 1] except for the power-series
// shortcut of tiny (A + B) X. Within 1e-12 of the smaller tail and 3e-14 absolute. IERR -1 X
// outside [0, 1], -2 a parameter not positive (result 0); otherwise the status of ln B.
double S14BFRI(double X, double A, double B, int& IERR);

// The X with I_X(A, B) = P. IERR -1 P outside [0, 1], -2 a parameter not positive (result 0); 1 and
// 2 for P = 0 and 1 (X = 0 and 1, with a warning); 3 the refinement was worse than the Newton
// result, which is returned; 4 the result is not confirmed to a tenth of P (warning lines).
double S14IBETA(double P, double A, double B, int& IERR);

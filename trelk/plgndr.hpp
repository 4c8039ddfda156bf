// Associated Legendre function P_L^M(X) with the phase (-1)^M, by upward recurrence in L.
#pragma once

// P_L^M(X) for 0 <= M <= L and |X| <= 1; other arguments stop the run (" PLGNDR --E-: bad arguments ").
double PLGNDR(int L, int M, double X);
// P(l) = P_l^M(X) for l = M..LMAX (P indexed by l), from one pass of the same recurrence: every
// value is the one PLGNDR(l, M, X) gives. The same arguments stop the run.
void plgndr_column(int LMAX, int M, double X, double* P);

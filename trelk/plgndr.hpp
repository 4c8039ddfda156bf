// Associated Legendre function P_L^M(X) with the phase (-1)^M, by upward recurrence in L.
#pragma once

// P_L^M(X) for 0 <= M <= L and |X| <= 1; other arguments stop the run (" PLGNDR --E-: bad arguments ").
double PLGNDR(int L, int M, double X);
// P(m (LMAX + 1) + l) = P_l^m(X) for every m = 0, MSTEP, 2 MSTEP, ... up to LMAX and l = m..LMAX:
// every value the one PLGNDR(l, m, X) gives. The recurrences of all the columns go up in l side by
// side, so that their divisions overlap. |X| > 1 stops the run as PLGNDR does.
void plgndr_table(int LMAX, int MSTEP, double X, double* P);

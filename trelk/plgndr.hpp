// Associated Legendre function P_L^M(X) with the phase (-1)^M, by upward recurrence in L.
#pragma once

// P_L^M(X) for 0 <= M <= L and |X| <= 1; other arguments stop the run (" PLGNDR --E-: bad arguments ").
double PLGNDR(int L, int M, double X);

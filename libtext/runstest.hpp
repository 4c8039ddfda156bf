// The Wald-Wolfowitz runs test about a reference value, with the exact distribution of the number
// of runs, a beta and a normal approximation chosen by the sizes of the two groups; the standard
// normal quantile it uses.
#pragma once

// Runs test about the mean of X(1..N) at two-sided level ALPHA. With N < 20: a message, IERR = -1
// and true (the data are taken as random) without touching STAT, LOW and HIGH.
bool G02WALD1(const double* X, int N, double ALPHA, double& STAT, double& LOW, double& HIGH, int& IERR);

// Runs test about REF: true (random) when LOW < STAT < HIGH. IERR 0; 1 fewer than 3 runs or a group
// of fewer than 2 (STAT 1, LOW = HIGH = 0, false); -1 N < 20 (STAT the safe large number, LOW =
// HIGH = 0); -2 ALPHA outside (0, 1) (STAT = LOW = HIGH = -1); both with a message and false.
bool G02WALD2(const double* X, int N, double REF, double ALPHA, double& STAT, double& LOW, double& HIGH,
              int& IERR);

// Critical numbers of runs for groups of N1 and N2 members at one-tail probability ALPHA: RLO the
// first r with P(R <= r) >= ALPHA, RHI the last r with P(R <= r) <= 1 - ALPHA.
void G01WALD(int N1, int N2, double ALPHA, int& RLO, int& RHI);

// The standard normal quantile z with Phi(z) = P (AS 241, PPND16: relative error about 1e-16). P
// outside (0, 1): IERR -1, a message and minus or plus the root of the safe large number.
double S15IND(double P, int& IERR);

// Exchanges I and J.
void A01ISWAP(int& I, int& J);

// Chebyshev series: how many terms a series needs for an accuracy, and its sum by Clenshaw's
// recurrence (after SLATEC's INITDS and DCSEVL). CS(1) is the T0 coefficient, counted once half.
#pragma once

// The number of terms of CS(1..N) needed for accuracy ETA: the first i, counted from N down, at
// which the sum of abs(CS(N..i)) exceeds ETA; at least 1. N < 1 stops the run (" FATAL ERROR").
int C06NTOS(const double* CS, int N, double ETA);

// The sum of the first N terms of the series CS at X in [-1 - EPS, 1 + EPS]. N < 1 or X outside
// stops the run (" C06CHEB FATAL ERROR"); more than 1000 terms are summed after a warning.
double C06CHEB(double X, const double* CS, int N);

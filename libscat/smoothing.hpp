// Sliding weighted cubic smoothing: each point's value and its standard deviation from a cubic
// fitted by weighted least squares over the 2K+1 points around it (at the ends, the first and
// last windows).
#pragma once

// YS(1..N) = Y smoothed with half width K (at most 256, larger K reduced with a message line),
// ES(1..N) its standard deviation under the errors W(1..N) of Y. X ascending. A window wider than
// the curve is narrowed to the curve; with K below 1 (N < 3) YS = Y and ES = W.
void SMOERR(int N, int K, const double* X, const double* Y, const double* W, double* YS, double* ES);
// Weighted cubic fit over the window J-K..J+K (J 1-based) of Y with errors W, at the window's
// scaled abscissae T(1..2K+1): A(1..4) the coefficients of t^3, t^2, t, 1 and C their 4x4
// covariance (C[a][b], 0-based, in the same order), not rescaled by the fit's chi-square.
void COEFER(int K, int J, const double* T, const double* Y, const double* W, double* A, double (&C)[4][4]);
// The standard deviation of the fitted cubic at T: sqrt(v C v^T), v = (t^3, t^2, t, 1).
double DISPERS(double T, const double (&C)[4][4]);
// ((A(1) t + A(2)) t + A(3)) t + A(4).
double POLYVAL(double T, const double* A);

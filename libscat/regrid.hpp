// Carrying a curve over to another abscissa grid, and the extremes of an array.
#pragma once

// YN(1..M) = the curve (X, Y) of N points (X ascending) interpolated linearly at XN(1..M); points
// within 1 % of the curve's span beyond its ends are extrapolated from the end intervals, points
// further out get 0 and the call writes " REGRID ---W- Out of abscissa range." once.
void REGRID(int N, const double* X, const double* Y, int M, const double* XN, double* YN);

// XMIN and XMAX = the smallest and largest of X(1..N); left as they are for N < 1.
void MINMAX(int N, const double* X, double& XMIN, double& XMAX);

// Re-gridding of a curve by cubic spline, used by the fit files to put the model curve onto the
// s values of the data: end slopes from parabolas through the first and last three points, the
// standard cubic spline with given end slopes, and its evaluation by bisection.
#pragma once

namespace veskan {

// Coefficients c[0..n-1] of the polynomial of degree n - 1 through the n points (x, y).
void polynomial_coefficients(const double* x, const double* y, int n, double* c);
// Second derivatives y2[0..n-1] of the cubic spline through (x, y) with end slopes yp1, ypn
// (a slope above 9.9e29 makes that end natural).
void cubic_spline(const double* x, const double* y, int n, double yp1, double ypn, double* y2);
// The spline value at x; equal abscissae at the interval ends stop the run.
double splint(const double* xa, const double* ya, const double* y2a, int n, double x);
// ynew[0..m-1] := the spline through (x, y) at xnew; points beyond 1 % of the range outside
// [x[0], x[n-1]] get 0 and the call writes " RESPLINE --W- Out of abscissa range." once.
// Needs n >= 3.
void respline(int n, const double* x, const double* y, int m, const double* xnew, double* ynew);

}  // namespace veskan

// Cubic-spline re-gridding (the spline and its evaluation as in Numerical Recipes, the end
// slopes from the parabolas through the three end points).
#include "respline.hpp"

#include <vector>

#include "freeform.hpp"
#include "libutil.hpp"
#include "units.hpp"

namespace veskan {

// Coefficients of the polynomial through the n points, c[k] multiplying x^k: each point adds y_j
// times its Lagrange basis polynomial, found without expanding any product twice.
void polynomial_coefficients(const double* x, const double* y, int n, double* c) {
  // Master polynomial prod (x - x_i) (coefficients s, leading 1 implied), then one synthetic
  // division per point.
  const int d = n - 1;
  for (int i = 0; i < n; ++i) c[i] = 0.0;
  // With no points there is no degree d, and s[d] would be read at index -1.
  if (n <= 0) return;
  std::vector<double> s(static_cast<std::size_t>(n), 0.0);
  s[d] = -x[0];
  for (int i = 1; i <= d; ++i) {
    for (int j = d - i; j <= d - 1; ++j) s[j] -= x[i] * s[j + 1];
    s[d] -= x[i];
  }
  for (int j = 0; j <= d; ++j) {
    // Evaluates the master polynomial's derivative at x[j], the product of (x[j] - x[i]) over i
    // other than j.
    double phi = d + 1;
    for (int k = d; k >= 1; --k) phi = k * s[k] + x[j] * phi;
    double ff = y[j] / phi;
    double b = 1.0;
    // Synthetic division by (x - x[j]) yields the basis numerator's coefficients, top down.
    for (int k = d; k >= 0; --k) {
      c[k] += b * ff;
      b = s[k] + x[j] * b;
    }
  }
}

void cubic_spline(const double* x, const double* y, int n, double yp1, double ypn, double* y2) {
  std::vector<double> u(static_cast<std::size_t>(n), 0.0);
  // A slope above 0.99e30 asks for a natural end, second derivative 0; ypn is handled the same way
  // below.
  if (yp1 > 0.99e30) {
    y2[0] = u[0] = 0.0;
  } else {
    y2[0] = -0.5;
    u[0] = (3.0 / (x[1] - x[0])) * ((y[1] - y[0]) / (x[1] - x[0]) - yp1);
  }
  for (int i = 1; i < n - 1; ++i) {
    double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
    double p = sig * y2[i - 1] + 2.0;
    y2[i] = (sig - 1.0) / p;
    u[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
    u[i] = (6.0 * u[i] / (x[i + 1] - x[i - 1]) - sig * u[i - 1]) / p;
  }
  double qn = 0.0, un = 0.0;
  if (ypn <= 0.99e30) {
    qn = 0.5;
    un = (3.0 / (x[n - 1] - x[n - 2])) * (ypn - (y[n - 1] - y[n - 2]) / (x[n - 1] - x[n - 2]));
  }
  y2[n - 1] = (un - qn * u[n - 2]) / (qn * y2[n - 2] + 1.0);
  // Back-substitution of the tridiagonal system swept forward above.
  for (int k = n - 2; k >= 0; --k) y2[k] = y2[k] * y2[k + 1] + u[k];
}

double splint(const double* xa, const double* ya, const double* y2a, int n, double x) {
  // Bisection over increasing xa leaves x between xa[klo] and xa[khi]; x beyond the ends uses the
  // outer interval.
  int klo = 0, khi = n - 1;
  while (khi - klo > 1) {
    int k = (khi + klo) / 2;
    if (xa[k] > x) khi = k; else klo = k;
  }
  double h = xa[khi] - xa[klo];
  if (h == 0.0) pause("bad xa input in splint");
  double a = (xa[khi] - x) / h;
  double b = (x - xa[klo]) / h;
  return a * ya[klo] + b * ya[khi] +
         ((a * a * a - a) * y2a[klo] + (b * b * b - b) * y2a[khi]) * (h * h) / 6.0;
}

void respline(int n, const double* x, const double* y, int m, const double* xnew, double* ynew) {
  double c[3];
  polynomial_coefficients(x, y, 3, c);
  // Derivative of c[0] + c[1] x + c[2] x^2 at x[0]; the next parabola uses the last three points,
  // so n must be at least 3.
  double yp1 = 2.0 * c[2] * x[0] + c[1];
  polynomial_coefficients(x + n - 3, y + n - 3, 3, c);
  double ypn = 2.0 * c[2] * x[n - 1] + c[1];
  std::vector<double> y2(static_cast<std::size_t>(n));
  cubic_spline(x, y, n, yp1, ypn, y2.data());
  // Points up to 1% of the span past either end are extrapolated: for x from 0 to 0.5, up to
  // 0.505. Farther ones get 0 and one warning per call.
  double margin = (x[n - 1] - x[0]) * 0.01;
  bool warned = false;
  for (int i = 0; i < m; ++i) {
    if (xnew[i] < x[0] - margin || xnew[i] > x[n - 1] + margin) {
      ynew[i] = 0.0;
      if (!warned) {
        rt::write_list(rt::output_unit, {"RESPLINE --W- Out of abscissa range."});
        warned = true;
      }
    } else {
      ynew[i] = splint(x, y, y2.data(), n, xnew[i]);
    }
  }
}

}  // namespace veskan

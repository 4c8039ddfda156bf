// Incomplete gamma function and ln Gamma after Numerical Recipes, in double precision: series
// and continued fraction to a relative 3e-16, Lanczos' six-coefficient ln Gamma.
#include "incgamma.hpp"

#include <cmath>
#include <limits>

#include "freeform.hpp"
#include "units.hpp"

namespace {

// Relative tolerance for both expansions: the series stops once a term is below EPS times the sum,
// and the continued fraction once a factor is within EPS of 1.
constexpr double EPS = 3e-16;
constexpr double FPMIN = 1e-200;
constexpr int ITMAX_SERIES = 100;
constexpr int ITMAX_FRACTION = 200;

void message(const char* text) { rt::write_list(rt::output_unit, {text}); }

}  // namespace

double GAMMQ(double A, double X) {
  if (X < 0.0 || A <= 0.0 || std::isnan(X) || std::isnan(A)) {
    message(" GAMMQ ---E- Bad arguments.");
    return std::numeric_limits<double>::quiet_NaN();
  }
  double gln;
  // Below A + 1 the series gives P and Q is taken as its complement; from A + 1 on the continued
  // fraction gives Q directly.
  if (X < A + 1.0) {
    double gamser;
    GSER(gamser, A, X, gln);
    return 1.0 - gamser;
  }
  double gammcf;
  GCF(gammcf, A, X, gln);
  return gammcf;
}

void GSER(double& GAMSER, double A, double X, double& GLN) {
  GLN = GAMMLN(A);
  if (X <= 0.0) {
    if (X < 0.0) message(" GSER ----E- Negative argument.");
    GAMSER = 0.0;
    return;
  }
  double ap = A;
  double sum = 1.0 / A;
  double del = sum;
  bool converged = false;
  for (int n = 1; n <= ITMAX_SERIES; ++n) {
    ap += 1.0;
    // del is x^n / (A (A+1) ... (A+n)); for A = 1 the sum is 1 + x/2 + x^2/6 + ..., and times x
    // e^-x this is 1 - e^-x.
    del *= X / ap;
    sum += del;
    if (std::fabs(del) < std::fabs(sum) * EPS) {
      converged = true;
      break;
    }
  }
  if (!converged) message(" GSER ----E- A too large, ITMAX too small in gser");
  // The prefactor e^-x x^A / Gamma(A) is formed as one exponential of logs, so the power and
  // Gamma(A) never overflow on their own.
  GAMSER = sum * std::exp(-X + A * std::log(X) - GLN);
}

void GCF(double& GAMMCF, double A, double X, double& GLN) {
  GLN = GAMMLN(A);
  double b = X + 1.0 - A;
  double c = 1.0 / FPMIN;
  double d = 1.0 / b;
  double h = d;
  for (int i = 1; i <= ITMAX_FRACTION; ++i) {
    // Coefficients of the even form of the fraction: the numerators are -i(i - A), and the
    // denominators grow by 2 from X + 1 - A.
    const double an = -i * (i - A);
    b += 2.0;
    d = an * d + b;
    if (std::fabs(d) < FPMIN) d = FPMIN;
    c = b + an / c;
    if (std::fabs(c) < FPMIN) c = FPMIN;
    d = 1.0 / d;
    const double del = d * c;
    h *= del;
    // Running out of the 200 terms writes no message; h is then the last approximant.
    if (std::fabs(del - 1.0) < EPS) break;
  }
  GAMMCF = std::exp(-X + A * std::log(X) - GLN) * h;
}

double GAMMLN(double XX) {
  static constexpr double COF[6] = {76.18009172947146,     -86.50532032941678,    24.01409824083091,
                                    -1.231739572450155,    0.001208650973866179, -5.395239384953e-06};
  const double x = XX;
  double y = XX;
  double tmp = x + 5.5;
  tmp = (x + 0.5) * std::log(tmp) - tmp;
  double ser = 1.000000000190015;
  for (double c : COF) {
    y += 1.0;
    ser += c / y;
  }
  // The loop adds c/(x+1) through c/(x+6); 2.5066282746310007 is sqrt(2 pi), and dividing by x
  // turns Gamma(x+1) into Gamma(x).
  return tmp + std::log(2.5066282746310007 * ser / x);
}

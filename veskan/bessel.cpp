// Bessel functions of real order by Steed's method: CF1 for J'/J, then Temme's series (x < 2)
// or the complex continued fraction CF2 (x >= 2) for Y, with recurrences in between.
#include "bessel.hpp"

#include <cmath>

#include "libutil.hpp"

namespace veskan {

namespace {

constexpr double pi = 3.141592653589793;
constexpr double convergence = 1e-10;  // of every fraction and series
constexpr double smallest_divisor = 1e-30;
constexpr int iteration_limit = 10000;
constexpr double series_limit = 2.0;  // x below: Temme's series, above: CF2

}  // namespace

double chebev(double a, double b, const double* c, int m, double x) {
  if ((x - a) * (x - b) > 0.0) pause("x not in range in chebev");
  const double y = (2.0 * x - a - b) / (b - a);
  const double y2 = 2.0 * y;
  double d = 0.0, dd = 0.0;
  for (int j = m - 1; j >= 1; --j) {
    const double saved = d;
    d = y2 * d - dd + c[j];
    dd = saved;
  }
  return y * d - dd + 0.5 * c[0];
}

void bessel_gamma_chebyshev(double mu, double& gamma1, double& gamma2, double& gamma_plus, double& gamma_minus) {
  static const double c1[5] = {-1.142022680371172, 0.006516511267076, 0.000308709017308, -3.470626964e-06,
                               6.943764e-09};
  static const double c2[5] = {1.843740587300906, -0.076852840844786, 0.001271927136655, -4.971736704e-06,
                               -3.312612e-08};
  const double xx = 8.0 * mu * mu - 1.0;
  gamma1 = chebev(-1.0, 1.0, c1, 5, xx);
  gamma2 = chebev(-1.0, 1.0, c2, 5, xx);
  gamma_plus = gamma2 - mu * gamma1;
  gamma_minus = gamma2 + mu * gamma1;
}

void bessjy(double x, double nu, double& rj, double& ry, double& rjp, double& ryp) {
  if (x <= 0.0 || nu < 0.0) pause("bad arguments in bessjy");
  const int nl = x < series_limit ? static_cast<int>(nu + 0.5)
                                  : (nu - x + 1.5 > 0.0 ? static_cast<int>(nu - x + 1.5) : 0);
  const double xmu = nu - nl;
  const double xmu2 = xmu * xmu;
  const double xi = 1.0 / x;
  const double xi2 = 2.0 * xi;
  const double w = xi2 / pi;

  // CF1: f = J'_nu / J_nu by the modified Lentz method.
  int isign = 1;
  double h = nu * xi;
  if (h < smallest_divisor) h = smallest_divisor;
  double b = xi2 * nu, d = 0.0, c = h;
  int i = 1;
  for (; i <= iteration_limit; ++i) {
    b += xi2;
    d = b - d;
    if (std::fabs(d) < smallest_divisor) d = smallest_divisor;
    c = b - 1.0 / c;
    if (std::fabs(c) < smallest_divisor) c = smallest_divisor;
    d = 1.0 / d;
    const double del = c * d;
    h = del * h;
    if (d < 0.0) isign = -isign;
    if (std::fabs(del - 1.0) < convergence) break;
  }
  if (i > iteration_limit) pause("x too large in bessjy; try asymptotic expansion");

  // Downward recurrence from nu to mu = nu - nl, unnormalised.
  double rjl = isign * smallest_divisor;
  double rjpl = h * rjl;
  const double rjl1 = rjl, rjp1 = rjpl;
  double fact = nu * xi;
  for (int l = nl; l >= 1; --l) {
    const double rjtemp = fact * rjl + rjpl;
    fact -= xi;
    rjpl = fact * rjtemp - rjl;
    rjl = rjtemp;
  }
  if (rjl == 0.0) rjl = convergence;
  const double f = rjpl / rjl;

  double rjmu, rymu, rymup, ry1;
  if (x < series_limit) {
    // Temme's series for Y_mu and Y_mu+1.
    const double x2 = 0.5 * x;
    const double pimu = pi * xmu;
    fact = std::fabs(pimu) < convergence ? 1.0 : pimu / std::sin(pimu);
    d = -std::log(x2);
    double e = xmu * d;
    const double fact2 = std::fabs(e) < convergence ? 1.0 : std::sinh(e) / e;
    double gam1, gam2, gampl, gammi;
    bessel_gamma_chebyshev(xmu, gam1, gam2, gampl, gammi);
    double ff = 2.0 / pi * fact * (gam1 * std::cosh(e) + gam2 * fact2 * d);
    e = std::exp(e);
    double p = e / (gampl * pi);
    double q = 1.0 / (e * pi * gammi);
    const double pimu2 = 0.5 * pimu;
    const double fact3 = std::fabs(pimu2) < convergence ? 1.0 : std::sin(pimu2) / pimu2;
    const double r = pi * pimu2 * fact3 * fact3;
    c = 1.0;
    d = -x2 * x2;
    double sum = ff + r * q, sum1 = p;
    for (i = 1; i <= iteration_limit; ++i) {
      ff = (i * ff + p + q) / (i * i - xmu2);
      c *= d / i;
      p /= i - xmu;
      q /= i + xmu;
      const double del = c * (ff + r * q);
      sum += del;
      const double del1 = c * p - i * del;
      sum1 += del1;
      if (std::fabs(del) < (1.0 + std::fabs(sum)) * convergence) break;
    }
    if (i > iteration_limit) pause("bessy series failed to converge");
    rymu = -sum;
    ry1 = -sum1 * xi2;
    rymup = xmu * xi * rymu - ry1;
    rjmu = w / (rymup - f * rymu);  // the Wronskian
  } else {
    // CF2: p + i q by the modified Lentz method on the complex fraction.
    double a = 0.25 - xmu2, p = -0.5 * xi, q = 1.0;
    const double br = 2.0 * x;
    double bi = 2.0;
    fact = a * xi / (p * p + q * q);
    double cr = br + q * fact, ci = bi + p * fact;
    double den = br * br + bi * bi;
    double dr = br / den, di = -bi / den;
    double dlr = cr * dr - ci * di, dli = cr * di + ci * dr;
    double temp = p * dlr - q * dli;
    q = p * dli + q * dlr;
    p = temp;
    for (i = 2; i <= iteration_limit; ++i) {
      a += 2 * (i - 1);
      bi += 2.0;
      dr = a * dr + br;
      di = a * di + bi;
      if (std::fabs(dr) + std::fabs(di) < smallest_divisor) dr = smallest_divisor;
      fact = a / (cr * cr + ci * ci);
      cr = br + cr * fact;
      ci = bi - ci * fact;
      if (std::fabs(cr) + std::fabs(ci) < smallest_divisor) cr = smallest_divisor;
      den = dr * dr + di * di;
      dr /= den;
      di /= -den;
      dlr = cr * dr - ci * di;
      dli = cr * di + ci * dr;
      temp = p * dlr - q * dli;
      q = p * dli + q * dlr;
      p = temp;
      if (std::fabs(dlr - 1.0) + std::fabs(dli) < convergence) break;
    }
    if (i > iteration_limit) pause("cf2 failed in bessjy");
    const double gam = (p - f) / q;
    rjmu = std::sqrt(w / ((p - f) * gam + q));
    rjmu = std::copysign(rjmu, rjl);
    rymu = rjmu * gam;
    rymup = rymu * (p + q / gam);
    ry1 = xmu * xi * rymu - rymup;
  }
  fact = rjmu / rjl;
  rj = rjl1 * fact;
  rjp = rjp1 * fact;
  // Upward recurrence for Y.
  for (i = 1; i <= nl; ++i) {
    const double rytemp = (xmu + i) * xi2 * ry1 - rymu;
    rymu = ry1;
    ry1 = rytemp;
  }
  ry = rymu;
  ryp = nu * xi * rymu - ry1;
}

namespace {

// j_l(x) from its power series x^l / (2l+1)!! sum over k of (-x^2/2)^k / (k! (2l+3) ... (2l+2k+1)),
// for the small x where the downward recurrence of bessjy overflows. The leading factor is formed
// as a product, so that it underflows to 0 gracefully instead of overflowing.
double spherical_bessel_series(int l, double x) {
  double lead = 1.0;
  for (int i = 1; i <= l; ++i) lead *= x / (2 * i + 1);
  const double q = -0.5 * x * x;
  double term = 1.0, sum = 1.0;
  for (int k = 1; k < 100 && std::fabs(term) > 1e-17 * std::fabs(sum); ++k) {
    term *= q / (k * (2.0 * l + 2 * k + 1));
    sum += term;
  }
  return lead * sum;
}

}  // namespace

double spherical_bessel_j(int l, double x) {
  if (std::fabs(x) < 2.220446049250313e-16) return l == 0 ? 1.0 : 0.0;
  double rj, ry, rjp, ryp;
  bessjy(x, l + 0.5, rj, ry, rjp, ryp);
  const double j = std::sqrt(pi / (2.0 * x)) * rj;
  // For x far below the order the unnormalised recurrence of bessjy overflows and its result is
  // not a number; the series is exact there.
  return std::isfinite(j) ? j : spherical_bessel_series(l, x);
}

double bessel_j(double nu, double x) {
  if (std::fabs(x) < 2.220446049250313e-16) return nu == 0.0 ? 1.0 : 0.0;
  double rj, ry, rjp, ryp;
  bessjy(x, nu, rj, ry, rjp, ryp);
  return rj;
}

}  // namespace veskan

// Incomplete Beta ratio after SLATEC's DBETAI (a power series in the smaller tail plus a finite
// sum), and its inverse: bisection for balanced parameters, otherwise Newton steps on ln I_x with
// a continued fraction summed tail first, checked and if need be refined by bisection.
#include "incbeta.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "gammafunc.hpp"
#include "machine.hpp"
#include "messages.hpp"
#include "realtext.hpp"

double S14BFRI(double X, double A, double B, int& IERR) {
  // The static constants are computed on the first call only; alneps and alnsml are the log
  // thresholds below which a term is dropped or counted as zero.
  static const double eps = X02RMDC(2), alneps = std::log(eps), sml = 100 * X02RMDC(3), alnsml = std::log(sml);
  IERR = 0;
  // Written as a negated range test so that a not-a-number X fails it as well; the same form
  // guards A and B below.
  if (!(X >= 0 && X <= 1)) {
    IERR = -1;
    I05MES("S14BFRI --E- X is not in the range (0.0,1.0).");
    return 0;
  }
  if (!(A > 0 && B > 0)) {
    IERR = -2;
    I05MES("S14BFRI --E- Both Beta parameters must be greater than 0.0.");
    return 0;
  }
  double y = X, p = A, q = B;
  // Uses I_x(a, b) = 1 - I_{1-x}(b, a) to work in the other tail unless X < 0.2, or B <= A and X <
  // 0.8. Example: X = 0.5, A = 2, B = 3 is swapped, giving y = 0.5, p = 3, q = 2.
  const bool swapped = !((B <= A && X < 0.8) || X < 0.2);
  if (swapped) {
    y = 1 - X;
    p = B;
    q = A;
  }

  // Shortcut for tiny (p + q) y: only the leading term is used, computed in logs. y is floored at
  // sml before its log so that y = 0 gives no log(0). The result is 0 when the log falls below
  // alnsml, and it is not clamped.
  if ((p + q) * y / (p + 1) < eps) {
    const double xb = p * std::log(std::max(y, sml)) - std::log(p) - S14LBETA(p, q, IERR);
    double r = (xb > alnsml && y != 0) ? std::exp(xb) : 0;
    return swapped ? 1 - r : r;
  }

  // ps is the fractional part of q, or 1 for a whole q. Example: q = 2.5 gives ps = 0.5, while q =
  // 3 gives ps = 1, which skips the series loop below.
  double ps = q - std::trunc(q);
  if (ps == 0) ps = 1;
  // The leading term is formed in logs; when it lies below alnsml, r stays 0 and only the finite
  // sum below contributes.
  double xb = p * std::log(y) - S14LBETA(ps, p, IERR) - std::log(p);
  double r = 0;
  if (xb >= alnsml) {
    r = std::exp(xb);
    double term = r * p;
    if (ps != 1) {
      // The number of series terms is ln(eps)/ln(y), truncated and at least 4. Example: a quotient
      // of 15.6 gives 15 terms.
      const int nt = static_cast<int>(std::max(alneps / std::log(y), 4.0));
      for (int i = 1; i <= nt; ++i) {
        term *= (i - ps) * y / i;
        r += term / (p + i);
      }
    }
  }

  if (q > 1) {
    xb = p * std::log(y) + q * std::log(1 - y) - S14LBETA(p, q, IERR) - std::log(q);
    // The first term is scaled up by sml^-ib so that it does not underflow. Each growth past 1
    // removes one scaling step, and terms join finsum only once ib is 0, that is, once they are
    // unscaled.
    double ib = std::trunc(std::max(xb / alnsml, 0.0));
    double term = std::exp(xb - ib * alnsml);
    const double c = 1 / (1 - y);
    const double p1 = q * c / (p + q - 1);
    double finsum = 0;
    double nt = std::trunc(q);
    // The sum has trunc(q) terms, or q - 1 for a whole q. Example: q = 3.5 gives 3 terms and q = 3
    // gives 2.
    if (q == nt) nt -= 1;
    for (double i = 1; i <= nt; ++i) {
      // When p1 <= 1 the terms shrink, so the loop stops once a term is below eps times the sum.
      if (p1 <= 1 && term / eps <= finsum) break;
      term = (q - i + 1) * c * term / (p + q - i);
      if (term > 1) {
        ib -= 1;
        term *= sml;
      }
      if (ib == 0) finsum += term;
    }
    r += finsum;
  }
  if (swapped) r = 1 - r;
  // Clamped so that rounding in 1 - r or in the sums cannot leave [0, 1].
  return std::clamp(r, 0.0, 1.0);
}

double S14IBETA(double P, double A, double B, int& IERR) {
  // The tolerances are multiples of eps: tolf applies to residuals, tolr to the relative check of
  // the Newton result, and tolx to bracket widths.
  static const double eps = X02RMDC(2), tolf = 10 * eps, tolr = 1000 * eps, tolx = 4 * eps;
  static const double lnxmin = 2 - X02RMDC(8);
  constexpr int limit = 100;
  IERR = 0;
  if (!(P >= 0 && P <= 1)) {
    IERR = -1;
    I05MES("S14IBETA --E- P lies outside [0,1].");
    return 0;
  }
  // The isnan tests are needed because std::min(1, NaN) returns 1, which passes the positivity
  // test.
  if (!(std::min(A, B) > 0) || std::isnan(A) || std::isnan(B)) {
    IERR = -2;
    I05MES("S14IBETA --E- One of the Beta parameters <= 0.");
    return 0;
  }

  // Bisection on I_x - P over [LO, HI]; false when a ratio could not be computed.
  struct Bisection {
    double lo = 0, hi = 1, x = 0.5, d = 0;
  };
  auto bisect_step = [&](Bisection& b) {
    int status = 0;
    const double f = S14BFRI(b.x, A, B, status);
    if (status < 0) return false;
    b.d = f - P;
    if (b.d <= 0)
      b.lo = b.x;
    else
      b.hi = b.x;
    b.x = (b.lo + b.hi) / 2;
    return true;
  };

  // Parameters above 1 that are within a factor of 10 of each other go to plain bisection first (A
  // = 2, B = 15 does; B = 25 does not). If the bisection does not converge within limit rounds,
  // control falls through to the Newton path.
  if (std::min(A, B) > 1 && std::max(A, B) < 10 * std::min(A, B)) {
    Bisection b;
    for (int round = 0; round < limit && bisect_step(b); ++round)
      if (std::fabs(b.x - b.lo) <= tolx && std::fabs(b.d) <= tolf) return b.x;
  }

  // The P = 0 and P = 1 cases are reached only when the bisection above did not return.
  if (P == 0) {
    IERR = 1;
    I05MES("S14IBETA --W- P = 0.0 case, returns X = 0.0.");
    return 0;
  }
  if (P == 1) {
    IERR = 2;
    I05MES("S14IBETA --W- P = 1.0 case, returns X = 1.0.");
    return 1;
  }

  // Newton steps in the lower tail.
  const bool swapped = P > 0.5;
  const double lnp = swapped ? std::log(1 - P) : std::log(P);
  const double a = swapped ? B : A, b = swapped ? A : B;
  const double s = a + b;
  int status = 0;
  // c collects the parameter-only part of ln I_x, so the residual below needs only ln t and the
  // logs of x and 1 - x.
  const double c = S14LGAM(s, status) - S14LGAM(a, status) - S14LGAM(b, status) - s * std::log(s) +
                   (a - 0.5) * std::log(a) + (b - 0.5) * std::log(b) + 0.5 * std::log(b / a) +
                   a * std::log(1 + b / a) + b * std::log(1 + a / b);
  // kadd is the extra depth of the continued fraction. Example: s = 10 gives 0.7 (ln 25)^2, about
  // 7.25.
  const double kadd = 0.7 * std::pow(std::log(s + 15), 2);
  // The iteration starts at the mean a/s, where x s - a = 0, so the first depth n is kadd alone.
  double x = a / s;
  for (int round = 0; round < limit; ++round) {
    const double n = std::max(x * s - a, 0.0) + kadd;
    double q = a + 2 * n;
    const double u = 1 - x * s / q;
    // t is first set from the closed form of the infinite tail (a quadratic root). The fraction is
    // then folded back from m = trunc(n) down to 1, with the tail summed first.
    const double v = 4 * x * n * (n - b) / (q * q);
    // The radicand can come out negative by rounding; its square root would be not-a-number.
    double t = 2 / (std::sqrt(std::max(u * u - v, 0.0)) + u);
    for (double m = std::trunc(n); m >= 1; --m) {
      q = a + 2 * m;
      t = 1 / (1 - (a + m - 1) * (a + b + m - 1) * x / ((q - 2) * (q - 1 - m * (m - b) * x * t / q)));
    }
    // Once ln x reaches lnxmin, x is taken as 0 and the iteration ends.
    if (std::log(x) <= lnxmin) {
      x = 0;
      break;
    }
    // d is a relative step, so x becomes x (1 + d); it is the log residual divided by the
    // derivative of ln I_x.
    double d = (lnp - std::log(t) - a * std::log(x) - c - b * std::log(1 - x)) * (1 - x) * t / a;
    // The clamp keeps x above 1% of its value and the new x at most (1 + x)/2. Example: x = 0.8
    // allows d <= 0.125, so the new x <= 0.9.
    d = std::min(std::max(d, -0.99), 0.5 / x - 0.5);
    x *= 1 + d;
    if (!std::isfinite(x)) break;
    if (std::fabs(d) < tolf) break;
  }

  const double r = swapped ? 1 - x : x;
  // A Newton result that is not a number is never taken: the bisection below decides.
  double dsave = std::numeric_limits<double>::infinity();
  // The Newton result is accepted when its residual is within tolr times P; otherwise it is kept
  // for comparison.
  if (std::isfinite(r)) dsave = S14BFRI(r, A, B, status) - P;
  if (std::fabs(dsave) <= tolr * P) return r;

  // The refinement starts a fresh [0, 1] bracket. Its d is seeded with the Newton residual so that
  // the first stall test has something to compare with.
  Bisection refine;
  refine.d = dsave;
  for (int round = 0; round < limit; ++round) {
    const double dprev = refine.d;
    if (!bisect_step(refine)) break;
    const double d = refine.d;
    // The refinement stops on a tight bracket with a small residual, on a residual that no longer
    // changes, or on a bracket of relative width eps.
    if ((std::fabs(refine.x - refine.lo) < tolx && std::fabs(d) < tolf) || std::fabs(d - dprev) < 4 * eps * d ||
        std::fabs(refine.x - refine.lo) <= eps * refine.x)
      break;
  }
  x = refine.x;
  double d = refine.d;
  // Whichever of the two results has the smaller residual is returned; IERR 3 marks the Newton
  // one.
  if (std::fabs(dsave) < std::fabs(d)) {
    x = r;
    d = dsave;
    IERR = 3;
  }
  // The warning is given only for an interior x whose residual exceeds a tenth of P. Example: P =
  // 0.01 with d = 0.002 warns.
  if (eps < x && x < 1 - tolr && std::fabs(d / P) > 0.1) {
    IERR = 4;
    auto number = [](double value) {
      int l = 0, ierr = 0;
      // The number text is cut to the length the conversion reports, at most 32 columns.
      const std::string text = R02R2C2(value, 1, 4, l, 2, 1, ierr, 32);
      return text.substr(0, static_cast<std::size_t>(std::min(l, 32)));
    };
    I05MES("S14IBETA --W- Severe loss of precision at the arguments:");
    I05MES("              P = " + number(P) + ", a = " + number(A) + ", b = " + number(B));
    I05MES("              IBETA(P,a,b) = " + number(x));
  }
  return x;
}

// Spherical Bessel functions (power series below 1, Miller's downward recurrence up to the
// order, upward recurrence beyond it) and 3j symbols from logarithmic factorials.
#include "specfun.hpp"

#include <algorithm>
#include <cmath>

#include "factorials.hpp"
#include "machine.hpp"

namespace {

// Machine constants read once. eps ends the power series and big is the level at which the
// downward recurrence is rescaled. rsq = 1/big, and start = sqrt(rsq) is the recurrence's first
// value. iacc sets how far above L the recurrence begins.
struct BesselConstants {
  double eps, big, rsq, start;
  int iacc;
};

const BesselConstants& bessel_constants() {
  static const BesselConstants c = [] {
    BesselConstants b;
    b.eps = X02RMDC(1);
    b.big = std::sqrt(X02RMDC(5));
    b.rsq = 1.0 / b.big;
    b.start = std::sqrt(b.rsq);
    b.iacc = X02IMDC(4);
    return b;
  }();
  return c;
}

}  // namespace

double BESSPH(int L, double X) {
  const BesselConstants& c = bessel_constants();
  const double x = std::fabs(X);
  // Below 1, j_L = x^L/(1·3···(2L+1)) times a series in -(x²/2). The series stops when a term
  // falls under eps relative to the sum, or after at most 30 terms.
  if (x < 1.0) {
    if (x == 0.0) return L == 0 ? 1.0 : 0.0;
    double p = 1.0;
    for (int i = 1; i <= L; ++i) p = p * x / (2 * i + 1);
    if (p == 0.0) return 0.0;
    const double half_x2 = x * x / 2.0;
    double t = -half_x2 / (2 * L + 3);
    double series = 1.0;
    for (int k = 1; k <= 30; ++k) {
      if (std::fabs(t) < c.eps * std::fabs(series)) break;
      series += t;
      t = -t * half_x2 / ((k + 1) * (2 * L + 2 * k + 3));
    }
    return p * series;
  }
  // Miller's recurrence runs downward from n0 = L + iacc·sqrt(L). The unknown scale cancels by
  // dividing by sqrt(sum (2k+1) j_k²), which equals 1 for the true functions.
  if (x <= L) {
    const int n0 = static_cast<int>(L + c.iacc * std::sqrt(static_cast<double>(L)));
    double jnext = 0.0, jcur = c.start, kept = 0.0;
    double t = 0.0;
    for (int k = n0 - 1; k >= 1; --k) {
      // Scaling the three values by start and t by rsq = start² leaves kept/sqrt(t) unchanged and
      // keeps the squares from overflowing.
      if (t > c.big) {
        jnext *= c.start;
        jcur *= c.start;
        kept *= c.start;
        t *= c.rsq;
      }
      if (k == L) kept = jcur;
      t += (2 * k + 1) * jcur * jcur;
      const double jprev = (2 * k + 1) / x * jcur - jnext;
      jnext = jcur;
      jcur = jprev;
    }
    t += jcur * jcur;  // k = 0
    return kept / std::sqrt(t);
  }
  // Above L the upward recurrence from j_{-1} = cos x/x and j_0 = sin x/x is stable; its first
  // step gives j_1.
  double jm1 = std::cos(x) / x, j = std::sin(x) / x;
  for (int k = 0; k < L; ++k) {
    const double jp = (2 * k + 1) / x * j - jm1;
    jm1 = j;
    j = jp;
  }
  return j;
}

double WIGZER(int L1, int L2, int L3) {
  const int J = L1 + L2 + L3;
  // The symbol is zero unless L1+L2+L3 is even and the three orders meet the triangle rule.
  if (J % 2 != 0 || L3 < std::abs(L1 - L2) || L3 > L1 + L2) return 0.0;
  const int g = J / 2;
  const double* lf = FACTOR.lnfact;
  const double v = std::exp((lf[J - 2 * L1] + lf[J - 2 * L2] + lf[J - 2 * L3] - lf[J + 1]) / 2.0 + lf[g] -
                            lf[g - L1] - lf[g - L2] - lf[g - L3]);
  return g % 2 != 0 ? -v : v;
}

double WIGNER(int J1, int J2, int J3, int M1, int M2) {
  // The k range keeps every factorial argument of the sum non-negative; an empty range gives 0.
  const int kmin = std::max({0, J2 - J3 - M1, J1 + M2 - J3});
  const int kmax = std::min({J1 + J2 - J3, J1 - M1, J2 + M2});
  if (kmax < kmin) return 0.0;
  const int M3 = -M1 - M2;
  const double* lf = FACTOR.lnfact;
  const double h = (lf[J1 + J2 - J3] + lf[J1 - J2 + J3] + lf[-J1 + J2 + J3] - lf[J1 + J2 + J3 + 1] + lf[J1 + M1] +
                    lf[J1 - M1] + lf[J2 + M2] + lf[J2 - M2] + lf[J3 + M3] + lf[J3 - M3]) /
                   2.0;
  double sum = 0.0;
  for (int k = kmin; k <= kmax; ++k) {
    const double term = std::exp(h - lf[k] - lf[J1 + J2 - J3 - k] - lf[J1 - M1 - k] - lf[J2 + M2 - k] -
                                 lf[J3 - J2 + M1 + k] - lf[J3 - J1 - M2 + k]);
    sum += k % 2 == 0 ? term : -term;
  }
  return (J1 - J2 + M1 + M2) % 2 != 0 ? -sum : sum;
}

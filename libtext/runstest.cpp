// Runs test and normal quantile. The quantile is algorithm AS 241 (M. J. Wichura, Appl. Statist.
// 37(3), 1988, PPND16) with its published coefficients.
#include "runstest.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "gammafunc.hpp"
#include "incbeta.hpp"
#include "machine.hpp"
#include "messages.hpp"
#include "realtext.hpp"

namespace {

// Central region, abs(P - 0.5) <= 0.425: A0..A7 over 1, B1..B7.
constexpr double PPND16_A[8] = {
    3.3871328727963666080E0, 1.3314166789178437745E+2,
    1.9715909503065514427E+3, 1.3731693765509461125E+4,
    4.5921953931549871457E+4, 6.7265770927008700853E+4,
    3.3430575583588128105E+4, 2.5090809287301226727E+3,
};
constexpr double PPND16_B[7] = {
    4.2313330701600911252E+1, 6.8718700749205790830E+2,
    5.3941960214247511077E+3, 2.1213794301586595867E+4,
    3.9307895800092710610E+4, 2.8729085735721942674E+4,
    5.2264952788528545610E+3,
};
// Intermediate tail, R = sqrt(-ln min(P, 1 - P)) <= 5: C0..C7 over 1, D1..D7.
constexpr double PPND16_C[8] = {
    1.42343711074968357734E0, 4.63033784615654529590E0,
    5.76949722146069140550E0, 3.64784832476320460504E0,
    1.27045825245236838258E0, 2.41780725177450611770E-1,
    2.27238449892691845833E-2, 7.74545014278341407640E-4,
};
constexpr double PPND16_D[7] = {
    2.05319162663775882187E0, 1.67638483018380384940E0,
    6.89767334985100004550E-1, 1.48103976427480074590E-1,
    1.51986665636164571966E-2, 5.47593808499534494600E-4,
    1.05075007164441684324E-9,
};
// Far tail: E0..E7 over 1, F1..F7.
constexpr double PPND16_E[8] = {
    6.65790464350110377720E0, 5.46378491116411436990E0,
    1.78482653991729133580E0, 2.96560571828504891230E-1,
    2.65321895265761230930E-2, 1.24266094738807843860E-3,
    2.71155556874348757815E-5, 2.01033439929228813265E-7,
};
constexpr double PPND16_F[7] = {
    5.99832206555887937690E-1, 1.36929880922735805310E-1,
    1.48753612908506148525E-2, 7.86869131145613259100E-4,
    1.84631831751005468180E-5, 1.42151175831644588870E-7,
    2.04426310338993978564E-15,
};

// c0 + c1 r + ... + c7 r^7.
double polynomial(const double (&c)[8], double r) {
  // Horner's rule from the highest coefficient down: for c = {1, 2, 0, ..., 0} and r = 3, v stays
  // 0 until i = 1 gives 2, then i = 0 gives 2 * 3 + 1 = 7.
  double v = c[7];
  for (int i = 6; i >= 0; --i) v = v * r + c[i];
  return v;
}

// 1 + d1 r + ... + d7 r^7.
double polynomial_from_one(const double (&d)[7], double r) {
  // Horner over d7..d1, then one more step supplies the constant 1, so the denominator is 1 + r(d1
  // + r(d2 + ...)).
  double v = d[6];
  for (int i = 5; i >= 0; --i) v = v * r + d[i];
  return v * r + 1;
}

}  // namespace

double S15IND(double P, int& IERR) {
  // Computed once, on the first call, and returned with a sign for probabilities outside (0, 1).
  static const double sqsafe = std::sqrt(X02RMDC(5));
  IERR = 0;
  const double q = P - 0.5;
  // 0.180625 is 0.425 squared, so r lies in [0, 0.180625] in this band; P = 0.5 gives q = 0 and
  // exactly 0.
  if (std::fabs(q) <= 0.425) {
    const double r = 0.180625 - q * q;
    return q * polynomial(PPND16_A, r) / polynomial_from_one(PPND16_B, r);
  }
  if (P <= 0) {
    IERR = -1;
    I05MES("S15IND ---E- Probability value .LE. zero.");
    return -sqsafe;
  }
  if (P >= 1) {
    IERR = -1;
    I05MES("S15IND ---E- Probability value .GE. 1.0.");
    return sqsafe;
  }
  // Both tails share one rational through the smaller tail probability: P = 0.975 gives min 0.025,
  // r = sqrt(3.689) = 1.921, the intermediate branch with r - 1.6 = 0.321, and a result near 1.96.
  double r = std::sqrt(-std::log(std::min(P, 1 - P)));
  double v;
  // r <= 5 means the smaller tail is at least exp(-25), about 1.4e-11; below that the far-tail
  // coefficients apply, with r shifted by 5.
  if (r <= 5) {
    r -= 1.6;
    v = polynomial(PPND16_C, r) / polynomial_from_one(PPND16_D, r);
  } else {
    r -= 5;
    v = polynomial(PPND16_E, r) / polynomial_from_one(PPND16_F, r);
  }
  // The rational gives the magnitude; the side of 0.5 on which P lies gives the sign.
  return q < 0 ? -v : v;
}

void A01ISWAP(int& I, int& J) { std::swap(I, J); }

void G01WALD(int N1, int N2, double ALPHA, int& RLO, int& RHI) {
  int m = N1, big = N2;
  if (m > big) A01ISWAP(m, big);
  // m is the smaller group. The maximum is 2m + 1 when the larger group has at least two more
  // members (3 and 5 give 7), otherwise 2m (4 and 5 give 8).
  const int rmax = m < big - 1 ? 2 * m + 1 : 2 * m;
  RLO = 1;
  RHI = rmax;
  // rmax < 2 only when the smaller group is empty; then no probabilities are summed.
  if (rmax < 2) return;
  int status = 0;
  const double total = S03NOC(m + big, m, status);
  double cum = 0;
  // cum is P(R <= r), built one term at a time. RLO is fixed at the first r where cum reaches
  // ALPHA and is never moved again. The loop stops at the first r where cum exceeds 1 - ALPHA,
  // leaving RHI = r - 1; if that never happens RHI stays rmax.
  for (int r = 2; r <= rmax; ++r) {
    // r = 2k and r = 2k + 1 share k. With m = 3 and M = 5, r = 3 gives k = 1 and f = 8 - 2 = 6, r
    // = 5 gives k = 2 and f = 8 / 2 - 2 = 2, and every even r uses f = 2.
    const int k = r / 2;
    // P(R = 2k + 1) = P(R = 2k) (m + M - 2k) / (2k): the factor is formed in real arithmetic.
    const double f = r % 2 == 0 ? 2 : static_cast<double>(m + big) / k - 2;
    cum += S03NOC(m - 1, k - 1, status) * (1 / total) * S03NOC(big - 1, k - 1, status) * f;
    if (RLO == 1 && cum >= ALPHA) RLO = r;
    if (cum > 1 - ALPHA) {
      RHI = r - 1;
      break;
    }
  }
}

bool G02WALD2(const double* X, int N, double REF, double ALPHA, double& STAT, double& LOW, double& HIGH,
              int& IERR) {
  IERR = 0;
  if (N < 20) {
    I05MES("G02WALD2 -E- Number of data points less than 20.");
    STAT = X02RMDC(5);
    LOW = HIGH = 0;
    IERR = -1;
    return false;
  }
  // The negated conjunction refuses a NaN ALPHA as well.
  if (!(ALPHA > 0 && ALPHA < 1)) {
    std::string text(32, ' ');
    int l = 0, status = 0;
    // One integer and five fraction digits in single precision; l is the length of the text, so
    // only that part goes into the message.
    R02R2C1(ALPHA, text, 1, 5, l, 1, 1, status);
    I05MES("G02WALD2 -E- Wrong significance level specified: " + text.substr(0, static_cast<std::size_t>(l)));
    I05MES("             Must be in the range (0,1).");
    STAT = LOW = HIGH = -1;
    IERR = -2;
    return false;
  }

  // Runs: a value equal to the reference never starts one.
  int runs = 1, lower = 0, upper = 0;
  int sign = X[0] <= REF ? 1 : -1;
  (sign > 0 ? lower : upper) += 1;
  for (int i = 1; i < N; ++i) {
    (X[i] >= REF ? upper : lower) += 1;
    // The product is negative only when X[i] lies strictly on the other side of REF from the
    // current run: sign 1 flips on X[i] > REF, sign -1 on X[i] < REF. For X = 1, 3, 3, 0 about REF
    // 2 this gives 3 runs.
    if (sign * (REF - X[i]) < 0) {
      sign = -sign;
      ++runs;
    }
  }
  // Held as doubles so the ratio and the approximation formulas below use real arithmetic.
  const double m = std::min(lower, upper), big = std::max(lower, upper), nt = m + big;
  const double ratio = m / big, a2 = ALPHA / 2;

  if (runs < 3 || m < 2) {
    STAT = 1;
    LOW = HIGH = 0;
    IERR = 1;
    return false;
  }
  // Exact when the larger group has at most 50 members or m/M <= 0.05 (3 and 97 give 0.031).
  // Normal when the ratio exceeds 0.2 (30 and 70 give 0.43). Beta otherwise (10 and 90 give 0.11).
  if (big <= 50 || ratio <= 0.05) {
    int rlo = 0, rhi = 0;
    // a2 = ALPHA / 2 is the one-tail probability of the two-sided test.
    G01WALD(static_cast<int>(m), static_cast<int>(big), a2, rlo, rhi);
    STAT = runs;
    LOW = rlo;
    HIGH = rhi;
  } else if (ratio > 0.2) {
    const double t = 2 * m * big;
    // The mean is t/n + 1 and the variance is t(t - n)/(n^2(n - 1)) with t = 2mM. For groups of 30
    // and 70, t = 4200, the mean is 43 and sd = sqrt(4100 * 4200 / 990000) = 4.17.
    const double sd = std::sqrt((t - nt) * t / ((nt - 1) * nt * nt));
    int status = 0;
    STAT = (runs - t / nt - 1) / sd;
    // The normal bounds are widened by half a run in standard units, 0.5 / sd.
    LOW = S15IND(a2, status) - 0.5 / sd;
    HIGH = S15IND(1 - a2, status) + 0.5 / sd;
  } else {
    // The probability that two neighbours belong to the same group, against the two-sided beta
    // interval for K successes out of NU trials.
    const double t = 2 * m * big;
    const double nu = (nt - 1) * (t - nt) / (m * (m - 1) + big * (big - 1));
    // K and NU enter the incomplete beta as reals, so NU need not be a whole number.
    const double k = runs - 2;
    int status = 0;
    STAT = 1 - t / ((nt - 1) * nt);
    LOW = S14IBETA(a2, k, nu - k + 1, status);
    HIGH = 1 - S14IBETA(a2, nu - k, k + 1, status);
  }
  // The comparisons are strict, so a statistic lying exactly on a bound is judged not random.
  return LOW < STAT && STAT < HIGH;
}

bool G02WALD1(const double* X, int N, double ALPHA, double& STAT, double& LOW, double& HIGH, int& IERR) {
  if (N < 20) {
    I05MES("G02WALD1 -E- Number of data points less than 20.");
    IERR = -1;
    return true;
  }
  // The reference is the arithmetic mean of all N values; the N < 20 check above runs first.
  double sum = 0;
  for (int i = 0; i < N; ++i) sum += X[i];
  return G02WALD2(X, N, sum / N, ALPHA, STAT, LOW, HIGH, IERR);
}

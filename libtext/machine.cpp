// Machine constants by probing the arithmetic at run time, after LAPACK's DLAMCH helpers (DLAMC1,
// DLAMC2, DLAMC4, DLAMC5) and SLATEC's DGAMLM for the Gamma argument range. Every probing sum goes
// through A01BOP1(A01SUM2, ...), which stores its result to memory, so that no intermediate is held
// in a wider format. One template serves the double and the single set.
#include "machine.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "messages.hpp"
#include "stop.hpp"

// The volatile local makes the sum leave the function rounded to double, and noinline keeps the
// caller from fusing this addition with neighbouring arithmetic held in wider registers.
[[gnu::noinline]] double A01SUM2(double A, double B) {
  volatile double sum = A + B;
  return sum;
}

// Applies F and stores its result through a volatile, so the value is rounded to double once more
// after F returns.
[[gnu::noinline]] double A01BOP1(double (*F)(double, double), double A, double B) {
  volatile double result = F(A, B);
  return result;
}

// Single-precision counterparts of the two routines above, rounding through volatile floats.
[[gnu::noinline]] float A01SUMS2(float A, float B) {
  volatile float sum = A + B;
  return sum;
}

[[gnu::noinline]] float A01BOPS1(float (*F)(float, float), float A, float B) {
  volatile float result = F(A, B);
  return result;
}

namespace {

// Per precision: the rounded sum and the message texts.
template <class R>
struct Set;

// sum copies both operands through volatile locals before calling A01BOP1(A01SUM2, ...), so
// operands produced in wider registers are rounded to double first; the strings are the messages
// the probes print through I05MES.
template <>
struct Set<double> {
  static double sum(double a, double b) {
    volatile double x = a, y = b;  // both operands in memory
    return A01BOP1(A01SUM2, x, y);
  }
  static constexpr const char* unknown_arithmetic = " X02MDC1 --W- Unknown float-point arithmetic.";
  static constexpr const char* min_exponent = "X02MDC3 --W- Minimum exponent value may be incorrect!";
  static constexpr const char* no_gamma_min = "X02MDC6 --E- Unable to find minimum argument of Gamma function.";
  static constexpr const char* no_gamma_max = "X02MDC6 --E- Unable to find maximum argument of Gamma function.";
  static constexpr const char* wrong_real_code = "X02RMDC --E- Wrong action code.";
  static constexpr const char* wrong_integer_code = "X02IMDC --E- Wrong argument value.";
};

// Same as the double set, routed through A01BOPS1 and A01SUMS2, with the single-precision message
// texts.
template <>
struct Set<float> {
  static float sum(float a, float b) {
    volatile float x = a, y = b;
    return A01BOPS1(A01SUMS2, x, y);
  }
  static constexpr const char* unknown_arithmetic = " X02MDCS1 -W- Unknown float-point arithmetic.";
  static constexpr const char* min_exponent = "X02MDCS3 -W- Minimum exponent value may be incorrect!";
  static constexpr const char* no_gamma_min = "X02MDCS6 -E- Unable to find minimum argument of Gamma function.";
  static constexpr const char* no_gamma_max = "X02MDCS6 -E- Unable to find maximum argument of Gamma function.";
  static constexpr const char* wrong_real_code = "X02RMDCS -E- Wrong action code.";
  static constexpr const char* wrong_integer_code = "X02IMDCS --E- Wrong argument value.";
};

// A product or quotient stored before it feeds a probing sum.
template <class R>
R stored(R x) {
  // Writing through a volatile forces x to R's own width before it is read back.
  volatile R v = x;
  return v;
}

// BETA^n for n >= 0 by repeated multiplication.
template <class R>
R power(R beta, int n) {
  // An n of 0 or less returns 1; each product is stored, so power(2, 3) passes through 2, 4 and 8.
  R p = 1;
  for (int i = 0; i < n; ++i) p = stored(p * beta);
  return p;
}

// Radix, significand digits and rounding style.
template <class R>
void probe_radix(int& BETA, int& T, bool& RND, bool& IEEE1) {
  // Results are computed on the first call of each instantiation and kept in these statics; later
  // calls only copy them out.
  static bool first = true;
  static int beta, t;
  static bool rnd, ieee1;
  if (first) {
    const auto sum = Set<R>::sum;
    const R one = 1;
    R A = 1, C = 1;
    // Doubles A until (A + 1) - A stops giving 1, that is, until adding 1 is lost; with a 53-bit
    // binary significand this stops at A = 2^53.
    while (C == one) {
      A = stored(2 * A);
      C = sum(A, one);
      C = sum(C, -A);
    }
    R B = 1;
    C = sum(A, B);
    // Finds the smallest power of two B that changes A, so C - A is the spacing at A, which is the
    // radix. At A = 2^53 in binary, A + 1 rounds back to A and A + 2 does not, so beta = 2; adding
    // 0.25 keeps truncation from dropping a result just below the integer.
    while (C == A) {
      B = stored(2 * B);
      C = sum(A, B);
    }
    const R savec = C;
    C = sum(C, -A);
    beta = static_cast<int>(C + R(0.25));
    B = static_cast<R>(beta);
    // If adding just under half the spacing (B/2 - B/100) vanishes, the arithmetic rounds or
    // chops; if just over half (B/2 + B/100) vanishes too, it chops and rnd is cleared. Binary
    // example: A + 0.98 gives A and A + 1.02 gives A + 2, so rnd stays true.
    R F = sum(stored(B / 2), stored(-B / 100));
    C = sum(F, A);
    rnd = C == A;
    F = sum(stored(B / 2), stored(B / 100));
    C = sum(F, A);
    if (rnd && C == A) rnd = false;
    // A ends in an even digit and savec = A + beta in an odd one, so exact halfway additions that
    // round down at A and up at savec show round-half-even.
    const R t1 = sum(stored(B / 2), A);
    const R t2 = sum(stored(B / 2), savec);
    ieee1 = t1 == A && t2 > savec && rnd;
    // Counts radix powers until an added 1 is lost, giving the significand digits: 53 for binary
    // double.
    t = 0;
    A = 1;
    C = 1;
    while (C == one) {
      ++t;
      A = stored(A * B);
      C = sum(A, one);
      C = sum(C, -A);
    }
    first = false;
  }
  BETA = beta;
  T = t;
  RND = rnd;
  IEEE1 = ieee1;
}

// The exponent at which repeated division of START by the radix stops being reversible.
template <class R>
void probe_underflow(int& EMIN, R START, int BETA) {
  // Each pass divides A by the radix once more and rebuilds A four ways: times base, BETA repeated
  // sums of the quotient, and the same two through the reciprocal. The loop stops at the first
  // pass where any rebuild differs, and EMIN is 1 minus the number of passes. Adding zero stores
  // every product through the rounded sum.
  const auto sum = Set<R>::sum;
  const R zero = 0;
  const R base = static_cast<R>(BETA);
  const R rbase = stored(1 / base);
  R A = START;
  EMIN = 1;
  R B1 = sum(stored(A * rbase), zero);
  R C1 = A, C2 = A, D1 = A, D2 = A;
  while (C1 == A && C2 == A && D1 == A && D2 == A) {
    --EMIN;
    A = B1;
    B1 = sum(stored(A / base), zero);
    C1 = sum(stored(B1 * base), zero);
    D1 = zero;
    for (int i = 0; i < BETA; ++i) D1 = sum(D1, B1);
    const R B2 = sum(stored(A * rbase), zero);
    C2 = sum(stored(B2 / rbase), zero);
    D2 = zero;
    for (int i = 0; i < BETA; ++i) D2 = sum(D2, B2);
  }
}

// Minimum exponent and the smallest normalised number.
template <class R>
void probe_min_exponent(int& EMIN, R& RMIN, bool& IEEE, int BETA, int T) {
  const auto sum = Set<R>::sum;
  const R zero = 0;
  const R rbase = stored(1 / static_cast<R>(BETA));
  // small = BETA^-3, so A = 1 + BETA^-3 carries a nonzero low digit that the probes of plus and
  // minus 1 lack.
  R small = 1;
  for (int i = 0; i < 3; ++i) small = sum(stored(small * rbase), zero);
  const R A = sum(R(1), small);
  int ngpmin, ngnmin, gpmin, gnmin;
  probe_underflow<R>(ngpmin, R(1), BETA);
  probe_underflow<R>(ngnmin, R(-1), BETA);
  probe_underflow<R>(gpmin, A, BETA);
  probe_underflow<R>(gnmin, -A, BETA);
  IEEE = false;
  bool doubtful = false;
  // When both signs agree the result is trusted; a gap of exactly 3 between the probes of A and of
  // 1 is read as gradual underflow, setting IEEE and EMIN = ngpmin - 1 + T.
  if (ngpmin == ngnmin && gpmin == gnmin) {
    if (ngpmin == gpmin) {
      EMIN = ngpmin;
    } else if (gpmin - ngpmin == 3) {
      EMIN = ngpmin - 1 + T;
      IEEE = true;
    } else {
      EMIN = std::min(ngpmin, gpmin);
      doubtful = true;
    }
  } else if (ngpmin == gpmin && ngnmin == gnmin) {
    if (std::abs(ngpmin - ngnmin) == 1) {
      EMIN = std::max(ngpmin, ngnmin);
    } else {
      EMIN = std::min(ngpmin, ngnmin);
      doubtful = true;
    }
  } else if (std::abs(ngpmin - ngnmin) == 1 && gpmin == gnmin) {
    if (gpmin - std::min(ngpmin, ngnmin) == 3) {
      EMIN = std::max(ngpmin, ngnmin) - 1 + T;
    } else {
      EMIN = std::min(ngpmin, ngnmin);
      doubtful = true;
    }
  } else {
    EMIN = std::min({ngpmin, ngnmin, gpmin, gnmin});
    doubtful = true;
  }
  // Every doubtful case takes the lowest candidate exponent and prints one warning.
  if (doubtful) I05MES(Set<R>::min_exponent);
  // RMIN = BETA^(EMIN - 1); for EMIN = -1021 this divides 1 by 2 exactly 1022 times.
  RMIN = 1;
  for (int i = 0; i < 1 - EMIN; ++i) RMIN = sum(stored(RMIN * rbase), zero);
}

// Maximum exponent (one less than the E of RMAX = (1 - BETA^-T) BETA^E), RMAX, exponent bits.
template <class R>
void probe_max_exponent(int& EMAX, R& RMAX, int& EXBITS, int BETA, int T, int EMIN, bool IEEE) {
  const auto sum = Set<R>::sum;
  const R zero = 0;
  // lexp becomes the largest power of BETA not above -EMIN, uexp the next one, and EXBITS counts
  // those powers. Binary with EMIN = -1021: lexp = 512, uexp = 1024, EXBITS = 11; 3 > 509 fails,
  // so expsum = 2048 and emax = 1026. nbits = 65 is odd, giving 1025, and IEEE gives 1024, so EMAX
  // = 1023.
  int lexp = 1;
  EXBITS = 1;
  int tries = BETA;
  while (tries <= -EMIN) {
    lexp = tries;
    ++EXBITS;
    tries *= BETA;
  }
  int uexp;
  if (lexp == -EMIN) {
    uexp = lexp;
  } else {
    uexp = tries;
    ++EXBITS;
  }
  const int expsum = (uexp + EMIN > -lexp - EMIN) ? 2 * lexp : 2 * uexp;
  int emax = expsum + EMIN - 1;
  const int nbits = 1 + EXBITS + T;
  if (BETA == 2 && nbits % 2 == 1) --emax;
  if (IEEE) --emax;
  const R base = static_cast<R>(BETA);
  const R recbas = stored(1 / base);
  // Y sums (BETA - 1) BETA^-i for i = 1..T, which is 1 - BETA^-T. If rounding pushed it to 1, the
  // previous partial sum is used instead; Y is then scaled up emax times to give RMAX.
  R Z = base - 1;
  R Y = 0, oldy = 0;
  for (int i = 0; i < T; ++i) {
    Z = stored(Z * recbas);
    if (Y < 1) oldy = Y;
    Y = sum(Y, Z);
  }
  if (Y >= 1) Y = oldy;
  for (int i = 0; i < emax; ++i) Y = sum(stored(Y * base), zero);
  RMAX = Y;
  EMAX = emax - 1;
}

// Epsilon, RMIN, RMAX, safe large number and decimal digits.
template <class R>
void probe_range(R& EPS, R& RMIN, R& RMAX, R& SAFE, int& NDIG) {
  static bool first = true;
  static R eps, rmin, rmax, safe;
  static int ndig;
  if (first) {
    const auto sum = Set<R>::sum;
    const R one = 1, half = R(1) / 2;
    int beta, t;
    bool rnd, ieee1;
    probe_radix<R>(beta, t, rnd, ieee1);
    const R B = static_cast<R>(beta);
    // A = BETA^(1 - T), the spacing of numbers just above 1: 2^-52 for binary with T = 53.
    const R A = stored(1 / power(B, t - 1));
    // b is what rounding leaves of 3(2/3 - 1/2) - 1/2, which is exactly zero in exact arithmetic;
    // it is then raised to at least A.
    const R sixth = sum(stored(R(2) / R(3)), -half);
    const R third = sum(sixth, sixth);
    R b = sum(third, -half);
    b = sum(b, sixth);
    b = std::abs(b);
    if (b < A) b = A;
    eps = 1;
    // Each pass pushes eps plus a 32 eps^2 term through sums with one half and keeps what survives
    // as the next candidate; the loop ends once that stops shrinking or reaches zero.
    while (eps > b && b > 0) {
      eps = b;
      R C = sum(stored(half * eps), stored(R(32) * stored(eps * eps)));
      C = sum(half, -C);
      b = sum(half, C);
      C = sum(half, -b);
      b = sum(half, C);
    }
    // eps is capped at A, then doubled until 1 + eps differs from 1 in the stored sum.
    if (A < eps) eps = A;
    while (sum(sum(one, eps), -one) == 0) eps = sum(eps, eps);
    const R ratio = stored(eps / A);
    // An eps more than a factor BETA^2 away from A in either direction means the probing failed; a
    // warning is printed and A is used.
    if (ratio > stored(B * B) || ratio < stored(1 / stored(B * B))) {
      I05MES(Set<R>::unknown_arithmetic);
      eps = A;
    }
    // Rounded decimal digits: an eps of 2.22e-16 gives 15.65 + 0.5, which truncates to 16.
    ndig = static_cast<int>(std::abs(std::log10(eps)) + R(0.5));
    int emin, emax, exbits;
    bool ieee3;
    probe_min_exponent<R>(emin, rmin, ieee3, beta, t);
    probe_max_exponent<R>(emax, rmax, exbits, beta, t, emin, ieee3 || ieee1);
    // Comparing 1/(P rmin) with rmax/P, both scaled by P = BETA^(emax/2), decides whether 1/rmin
    // lies below rmax without forming an overflowing value; the smaller of the two becomes safe.
    const R P = power(B, emax / 2);
    safe = (stored(1 / stored(P * rmin)) < stored(rmax / P)) ? stored(1 / rmin) : rmax;
    // If exp(log(1/safe)) underflows to zero, safe is halved until it does not. It is then
    // bisected between the last failing and the first passing value until the gap is within eps
    // relative, and the largest passing value is kept.
    const auto underflows = [](R x) { return std::exp(std::log(1 / x)) == 0; };
    if (underflows(safe)) {
      R hi = safe, lo = safe;
      while (underflows(lo)) {
        hi = lo;
        lo = stored(lo / 2);
      }
      for (;;) {
        const R mid = stored((lo + hi) / 2);
        if (stored(mid - lo) <= stored(eps * mid)) break;
        if (underflows(mid))
          hi = mid;
        else
          lo = mid;
      }
      safe = lo;
    }
    first = false;
  }
  EPS = eps;
  RMIN = rmin;
  RMAX = rmax;
  SAFE = safe;
  NDIG = ndig;
}

// One Newton iteration series of the Gamma range; false when it does not settle within 10 steps.
template <class R, class Step>
bool settle(R& x, Step step) {
  // Converged when one step moves x by less than 0.005; after 10 steps without that, x holds the
  // last iterate and false is returned.
  for (int i = 0; i < 10; ++i) {
    const R old = x;
    x = step(x);
    if (std::abs(x - old) < R(0.005)) return true;
  }
  return false;
}

// The argument range in which the Gamma function neither underflows nor overflows.
template <class R>
void probe_gamma_range(R& GXMIN, R& GXMAX, int& STATUS) {
  R eps, rmin, rmax, safe;
  int ndig;
  probe_range<R>(eps, rmin, rmax, safe, ndig);
  const R alnsml = std::log(rmin);
  // Newton iteration starts from -ln(rmin); the settled value is then negated with a 0.01 margin.
  R xmin = -alnsml;
  const bool min_found = settle(xmin, [&](R x) {
    const R xln = std::log(x);
    return x - x * ((x + R(0.5)) * xln - x - R(0.2258) + alnsml) / (x * xln + R(0.5));
  });
  // A failure sets STATUS before the message, then hands over to rt::stop.
  if (!min_found) {
    STATUS = -1;
    I05MES(Set<R>::no_gamma_min);
    rt::stop(" FATAL ERROR", 1);
  }
  xmin = R(0.01) - xmin;
  const R alnbig = std::log(rmax);
  R xmax = alnbig;
  const bool max_found = settle(xmax, [&](R x) {
    const R xln = std::log(x);
    return x - x * ((x - R(0.5)) * xln - x + R(0.9189) - alnbig) / (x * xln - R(0.5));
  });
  if (!max_found) {
    STATUS = -2;
    I05MES(Set<R>::no_gamma_max);
    rt::stop(" FATAL ERROR", 1);
  }
  xmax = xmax - R(0.01);
  // The lower bound is the larger of the shifted minimum and 1 - xmax.
  GXMIN = std::max(xmin, 1 - xmax);
  GXMAX = xmax;
  STATUS = 0;
}

template <class R>
R real_constant(int code) {
  // Filled once from the cached probes, with the Gamma probe also run; code k returns table[k -
  // 1].
  static bool first = true;
  static R table[9];
  if (first) {
    R eps, rmin, rmax, safe, gxmin, gxmax;
    int ndig, beta, t, status;
    bool rnd, ieee1;
    probe_range<R>(eps, rmin, rmax, safe, ndig);
    probe_radix<R>(beta, t, rnd, ieee1);
    probe_gamma_range<R>(gxmin, gxmax, status);
    const R rounding = stored(eps / static_cast<R>(beta));
    // Code 1 is eps/BETA when 1 - eps/BETA still differs from 1, and eps otherwise.
    table[0] = Set<R>::sum(R(1), -rounding) == 1 ? eps : rounding;
    table[1] = eps;
    table[2] = rmin;
    table[3] = rmax;
    table[4] = safe;
    table[5] = gxmin;
    table[6] = gxmax;
    table[7] = std::log(safe);
    table[8] = std::log10(safe);
    first = false;
  }
  // A wrong code prints a warning and returns the code 2 value, eps.
  if (code < 1 || code > 9) {
    I05MES(Set<R>::wrong_real_code);
    return table[1];
  }
  return table[code - 1];
}

// The largest n whose factorial is not above limit; the products are held in 64 bits.
long long largest_factorial_within(long long limit, long long n, long long f) {
  // Starts from n with f = n! and steps until f exceeds limit, returning n - 1; with limit 10, f
  // runs through 2, 6 and 24, and 3 is returned. In both uses the last product is at most 20!,
  // which fits in 64 bits.
  while (f <= limit) {
    ++n;
    f *= n;
  }
  return n - 1;
}

template <class R>
int integer_constant(int code) {
  // Code 11 is refused, and table[10] stays 0.
  static bool first = true;
  static int table[18];
  if (first) {
    R eps, rmin, rmax, safe, rmin3, rmax5, gxmin, gxmax;
    int ndig, beta, t, emin, emax, exbits, status;
    bool rnd, ieee1, ieee3;
    probe_range<R>(eps, rmin, rmax, safe, ndig);
    probe_radix<R>(beta, t, rnd, ieee1);
    probe_min_exponent<R>(emin, rmin3, ieee3, beta, t);
    probe_max_exponent<R>(emax, rmax5, exbits, beta, t, emin, ieee3 || ieee1);
    probe_gamma_range<R>(gxmin, gxmax, status);
    const int largest = 2147483647;
    table[0] = beta;
    table[1] = t;
    table[2] = exbits;
    table[3] = ndig;
    table[4] = emin;
    table[5] = emax;
    table[6] = static_cast<int>(std::log(rmin3));
    table[7] = static_cast<int>(std::log(rmax5));
    table[8] = static_cast<int>(std::log10(rmin3));
    table[9] = static_cast<int>(std::log10(rmax5));
    table[10] = 0;
    table[11] = largest;
    table[12] = 10;
    int divisions = 0;
    // Counts the base-BETA digits of 2^31 - 1, which is 31 for BETA = 2; the halving count plus
    // one gives 32.
    for (int n = largest; n != 0; n /= beta) ++divisions;
    table[13] = divisions;
    int halvings = 0;
    for (int n = largest; n != 0; n /= 2) ++halvings;
    table[14] = halvings + 1;
    table[15] = static_cast<int>(gxmax) - 1;
    long long decimal_limit = 1;  // 10^NDIG - 1, within 64 bits
    for (int i = 0; i < std::min(ndig, 18); ++i) decimal_limit *= 10;
    // With ndig = 16 the limit is 10^16 - 1; 18! fits and 19! does not, so code 17 gives 18. Code
    // 18 gives 12, since 13! exceeds 2^31 - 1.
    table[16] = static_cast<int>(largest_factorial_within(decimal_limit - 1, 1, 1));
    table[17] = static_cast<int>(largest_factorial_within(largest, 2, 2));
    first = false;
  }
  if (code < 1 || code > 18 || code == 11) {
    I05MES(Set<R>::wrong_integer_code);
    return 0;
  }
  return table[code - 1];
}

}  // namespace

// Each entry point forwards to the double instantiation, so the radix and range probes share their
// first-call caches with the constant tables.
double X02RMDC(int code) { return real_constant<double>(code); }
int X02IMDC(int code) { return integer_constant<double>(code); }
void X02MDC1(double& EPS, double& RMIN, double& RMAX, double& SAFE, int& NDIG) {
  probe_range<double>(EPS, RMIN, RMAX, SAFE, NDIG);
}
void X02MDC2(int& BETA, int& T, bool& RND, bool& IEEE1) { probe_radix<double>(BETA, T, RND, IEEE1); }
void X02MDC3(int& EMIN, double& RMIN, bool& IEEE, int BETA, int T) {
  probe_min_exponent<double>(EMIN, RMIN, IEEE, BETA, T);
}
void X02MDC4(int& EMIN, double START, int BETA) { probe_underflow<double>(EMIN, START, BETA); }
void X02MDC5(int& EMAX, double& RMAX, int& EXBITS, int BETA, int T, int EMIN, bool IEEE) {
  probe_max_exponent<double>(EMAX, RMAX, EXBITS, BETA, T, EMIN, IEEE);
}
void X02MDC6(double& GXMIN, double& GXMAX, int& STATUS) { probe_gamma_range<double>(GXMIN, GXMAX, STATUS); }

// The float instantiations keep caches separate from the double ones.
float X02RMDCS(int code) { return real_constant<float>(code); }
int X02IMDCS(int code) { return integer_constant<float>(code); }
void X02MDCS1(float& EPS, float& RMIN, float& RMAX, float& SAFE, int& NDIG) {
  probe_range<float>(EPS, RMIN, RMAX, SAFE, NDIG);
}
void X02MDCS2(int& BETA, int& T, bool& RND, bool& IEEE1) { probe_radix<float>(BETA, T, RND, IEEE1); }
void X02MDCS3(int& EMIN, float& RMIN, bool& IEEE, int BETA, int T) {
  probe_min_exponent<float>(EMIN, RMIN, IEEE, BETA, T);
}
void X02MDCS4(int& EMIN, float START, int BETA) { probe_underflow<float>(EMIN, START, BETA); }
void X02MDCS5(int& EMAX, float& RMAX, int& EXBITS, int BETA, int T, int EMIN, bool IEEE) {
  probe_max_exponent<float>(EMAX, RMAX, EXBITS, BETA, T, EMIN, IEEE);
}
void X02MDCS6(float& GXMIN, float& GXMAX, int& STATUS) { probe_gamma_range<float>(GXMIN, GXMAX, STATUS); }

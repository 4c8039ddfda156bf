// Machine constants: the probed tables against the values of IEEE 754 double and single arithmetic.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>

#include "capture.hpp"
#include "machine.hpp"

namespace {
double stored(double x) {
  volatile double v = x;
  return v;
}
float stored(float x) {
  volatile float v = x;
  return v;
}
}  // namespace

TEST(Machine, IntegerTableFillsOnItsOwn) {
  // Run first in its process under CTest: no real constant has been asked for before.
  CaptureOutput out;
  struct Case { int code, dbl, sgl; };
  const Case cases[] = {{1, 2, 2},           {2, 53, 24},       {3, 11, 8},       {4, 16, 7},
                        {5, -1021, -125},    {6, 1023, 127},    {7, -708, -87},   {8, 709, 88},
                        {9, -307, -37},      {10, 308, 38},     {12, INT_MAX, INT_MAX},
                        {13, 10, 10},        {14, 31, 31},      {15, 32, 32},     {16, 170, 34},
                        {17, 18, 10},        {18, 12, 12}};
  for (const auto& c : cases) {
    EXPECT_EQ(X02IMDC(c.code), c.dbl) << "code " << c.code;
    EXPECT_EQ(X02IMDCS(c.code), c.sgl) << "code " << c.code;
  }
  EXPECT_EQ(out.take(), "");  // IEEE arithmetic raises no warning while probing
}

TEST(Machine, RealTables) {
  CaptureOutput out;
  struct Case { int code; double dbl; float sgl; };
  const Case cases[] = {
      {1, std::ldexp(1.0, -53), std::ldexp(1.0f, -24)},
      {2, DBL_EPSILON, FLT_EPSILON},
      {3, DBL_MIN, FLT_MIN},
      {4, DBL_MAX, FLT_MAX},
      {5, std::ldexp(1.0, 1022), std::ldexp(1.0f, 126)},
      {7, 171.61447887182298, 35.03078f},
      {8, 708.3964185322641, 87.33655f},
      {9, 307.6526555685888, 37.92978f}};
  for (const auto& c : cases) {
    EXPECT_EQ(X02RMDC(c.code), c.dbl) << "code " << c.code;
    EXPECT_EQ(X02RMDCS(c.code), c.sgl) << "code " << c.code;
  }
  // The lower Gamma bound is known to 16 digits: within half a unit of the last one.
  EXPECT_NEAR(X02RMDC(6), -170.5674972726612, 0.5e-13);
  EXPECT_EQ(X02RMDCS(6), -33.96258f);
  EXPECT_EQ(out.take(), "");
}

TEST(Machine, ConstantsBehaveAsTheyPromise) {
  EXPECT_GT(stored(1.0 + X02RMDC(2)), 1.0);
  EXPECT_EQ(stored(1.0 + X02RMDC(1)), 1.0);
  EXPECT_GT(stored(1.0f + X02RMDCS(2)), 1.0f);
  EXPECT_EQ(stored(1.0f + X02RMDCS(1)), 1.0f);
  EXPECT_EQ(1.0 / X02RMDC(5), X02RMDC(3));
  EXPECT_GT(std::exp(-X02RMDC(8)), 0.0);
  // Code 5 of the exponents is RMIN = 2^(EMIN-1), code 6 is one below the E of RMAX ~ 2^E.
  EXPECT_EQ(std::ldexp(1.0, X02IMDC(5) - 1), X02RMDC(3));
  EXPECT_EQ(std::ldexp(1.0 - X02RMDC(1), X02IMDC(6) + 1), X02RMDC(4));
  // Code 16: the largest n with a finite factorial.
  double f = 1;
  for (int n = 2; n <= X02IMDC(16); ++n) f *= n;
  EXPECT_TRUE(std::isfinite(f));
  EXPECT_FALSE(std::isfinite(f * (X02IMDC(16) + 1)));
}

TEST(Machine, FactorialLimitsBeyondThirtyTwoBits) {
  // 13! does not fit 32 bits; codes 17 and 18 must come from exact 64-bit products.
  const auto largest = [](long long limit) {
    long long n = 1, f = 1;
    while (f * (n + 1) <= limit) f *= ++n;
    return n;
  };
  EXPECT_EQ(X02IMDC(17), largest(9999999999999999LL));
  EXPECT_EQ(X02IMDC(18), largest(INT_MAX));
  EXPECT_EQ(X02IMDCS(17), largest(9999999LL));
  EXPECT_EQ(X02IMDCS(18), largest(INT_MAX));
}

TEST(Machine, WrongCodes) {
  CaptureOutput out;
  for (int code : {0, 10, -1}) {
    EXPECT_EQ(X02RMDC(code), X02RMDC(2));
    EXPECT_EQ(out.take(), " X02RMDC --E- Wrong action code.\n") << code;
    EXPECT_EQ(X02RMDCS(code), X02RMDCS(2));
    EXPECT_EQ(out.take(), " X02RMDCS -E- Wrong action code.\n") << code;
  }
  for (int code : {0, 11, 19, -5}) {
    EXPECT_EQ(X02IMDC(code), 0);
    EXPECT_EQ(out.take(), " X02IMDC --E- Wrong argument value.\n") << code;
    EXPECT_EQ(X02IMDCS(code), 0);
    EXPECT_EQ(out.take(), " X02IMDCS --E- Wrong argument value.\n") << code;
  }
}

TEST(Machine, Probes) {
  int beta = 0, t = 0;
  bool rnd = false, ieee1 = false;
  X02MDC2(beta, t, rnd, ieee1);
  EXPECT_EQ(beta, 2);
  EXPECT_EQ(t, 53);
  EXPECT_TRUE(rnd);
  EXPECT_TRUE(ieee1);
  X02MDCS2(beta, t, rnd, ieee1);
  EXPECT_EQ(beta, 2);
  EXPECT_EQ(t, 24);
  EXPECT_TRUE(rnd);
  EXPECT_TRUE(ieee1);

  // The four underflow probes of the minimum exponent on double: from 1, -1 and +-(1 + 2^-3).
  struct Case { double start; int emin; };
  for (const Case& c : {Case{1, -1073}, Case{-1, -1073}, Case{1.125, -1070}, Case{-1.125, -1070}}) {
    int emin = 0;
    X02MDC4(emin, c.start, 2);
    EXPECT_EQ(emin, c.emin) << c.start;
  }
  int emin = 0, emax = 0, exbits = 0;
  double rmin = 0, rmax = 0;
  bool ieee3 = false;
  X02MDC3(emin, rmin, ieee3, 2, 53);
  EXPECT_EQ(emin, -1021);
  EXPECT_EQ(rmin, DBL_MIN);
  EXPECT_TRUE(ieee3);
  X02MDC5(emax, rmax, exbits, 2, 53, emin, true);
  EXPECT_EQ(emax, 1023);
  EXPECT_EQ(rmax, DBL_MAX);
  EXPECT_EQ(exbits, 11);

  double eps, safe, gxmin, gxmax;
  int ndig = 0, status = -9;
  X02MDC1(eps, rmin, rmax, safe, ndig);
  EXPECT_EQ(eps, DBL_EPSILON);
  EXPECT_EQ(ndig, 16);
  X02MDC6(gxmin, gxmax, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(gxmax, 171.61447887182298);

  float seps, srmin, srmax, ssafe;
  X02MDCS1(seps, srmin, srmax, ssafe, ndig);
  EXPECT_EQ(seps, FLT_EPSILON);
  EXPECT_EQ(srmax, FLT_MAX);
  EXPECT_EQ(ndig, 7);
  EXPECT_EQ(A01BOP1(A01SUM2, 0.1, 0.2), 0.1 + 0.2);
  EXPECT_EQ(A01BOPS1(A01SUMS2, 0.1f, 0.2f), stored(0.1f + 0.2f));
}

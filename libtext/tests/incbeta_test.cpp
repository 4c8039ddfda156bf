// Incomplete Beta ratio against its closed forms and a direct numerical integral; its inverse by
// round trips through the ratio, the worked values, the P = 0 and P = 1 warnings and the errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "capture.hpp"
#include "incbeta.hpp"
#include "machine.hpp"

namespace {

// I_x(a, b) by double-exponential (tanh-sinh) quadrature of t^(a-1) (1-t)^(b-1) over [0, x],
// which copes with the integrable singularity at 0 when a < 1, divided by B(a, b).
double ratio_by_quadrature(double x, double a, double b) {
  const double h = 1.0 / 256;
  long double sum = 0;
  for (double tau = -6; tau <= 6; tau += h) {
    const double w = std::numbers::pi / 2 * std::sinh(tau);
    const double e = std::exp(-2 * w);
    if (!std::isfinite(e) || e > 1e300) continue;
    const double t = x / (1 + e), one_minus_t = 1 - t;
    const double dt = x * std::numbers::pi * std::cosh(tau) * e / ((1 + e) * (1 + e));
    if (t <= 0 || dt == 0) continue;
    sum += std::exp((a - 1) * std::log(t) + (b - 1) * std::log(one_minus_t)) * dt;
  }
  return static_cast<double>(sum * h) / std::exp(std::lgamma(a) + std::lgamma(b) - std::lgamma(a + b));
}

}  // namespace

TEST(IncompleteBeta, ClosedForms) {
  int ierr = 9;
  EXPECT_EQ(S14BFRI(0.5, 1, 1, ierr), 0.5);
  EXPECT_EQ(ierr, 0);
  for (double x = 0; x <= 1; x += 0.0625) EXPECT_NEAR(S14BFRI(x, 1, 1, ierr), x, 1e-15) << x;
  for (double a : {0.3, 2.0, 50.0})
    for (double b : {0.7, 3.0, 1e3}) {
      EXPECT_EQ(S14BFRI(0, a, b, ierr), 0);
      EXPECT_EQ(S14BFRI(1, a, b, ierr), 1);
    }
  // I_x(2, 3) = 6 x^2 (1-x)^2 + 4 x^3 (1-x) + x^4: 0.3483 at 0.3, whichever tail is summed.
  EXPECT_NEAR(S14BFRI(0.3, 2, 3, ierr), 0.3483, 2e-16);
  EXPECT_NEAR(S14BFRI(0.7, 3, 2, ierr), 0.6517, 2e-16);
  // I_x(a, 1) = x^a and I_x(1, b) = 1 - (1-x)^b; a tail found as 1 minus the other has an absolute
  // error of a few units of 1e-16.
  for (double x : {0.01, 0.15, 0.5, 0.85, 0.99}) {
    for (double p : {0.25, 1.5, 8.0, 120.0}) {
      EXPECT_NEAR(S14BFRI(x, p, 1, ierr), std::pow(x, p), 1e-14) << x << " " << p;
      EXPECT_NEAR(S14BFRI(x, 1, p, ierr), 1 - std::pow(1 - x, p), 1e-14) << x << " " << p;
    }
  }
}

TEST(IncompleteBeta, AgainstANumericalIntegral) {
  const double params[] = {0.5, 1, 2.5, 7, 30, 200};
  for (double a : params)
    for (double b : params)
      for (double x : {0.001, 0.05, 0.19, 0.21, 0.5, 0.79, 0.81, 0.95}) {
        int ierr = 9;
        const double r = S14BFRI(x, a, b, ierr);
        EXPECT_EQ(ierr, 0);
        // The reference from the smaller tail; the ratio holds 1e-12 of it and 3e-14 absolute.
        const double lower = ratio_by_quadrature(x, a, b), upper = ratio_by_quadrature(1 - x, b, a);
        const double reference = lower <= upper ? lower : 1 - upper;
        EXPECT_NEAR(r, reference, 1e-12 * std::min(lower, upper) + 3e-14) << x << " " << a << " " << b;
      }
}

TEST(IncompleteBeta, RefusesArgumentsOutside) {
  struct Case { double x, a, b; int ierr; std::string message; };
  const Case cases[] = {
      {-0.1, 2, 3, -1, " S14BFRI --E- X is not in the range (0.0,1.0).\n"},
      {1.5, 2, 3, -1, " S14BFRI --E- X is not in the range (0.0,1.0).\n"},
      {std::nan(""), 2, 3, -1, " S14BFRI --E- X is not in the range (0.0,1.0).\n"},
      {0.5, 0, 3, -2, " S14BFRI --E- Both Beta parameters must be greater than 0.0.\n"},
      {0.5, 2, -3, -2, " S14BFRI --E- Both Beta parameters must be greater than 0.0.\n"},
  };
  CaptureOutput out;
  for (const auto& c : cases) {
    int ierr = 9;
    EXPECT_EQ(S14BFRI(c.x, c.a, c.b, ierr), 0);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(out.take(), c.message);
  }
}

TEST(InverseIncompleteBeta, WorkedValues) {
  CaptureOutput out;
  const double eps = X02RMDC(2);
  int ierr = 9;
  EXPECT_NEAR(S14IBETA(0.5, 5, 5, ierr), 0.5, 4 * eps);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(S14IBETA(0.3483, 2, 3, ierr), 0.3, 1e-13);
  EXPECT_EQ(ierr, 0);
  const double x = S14IBETA(0.05, 0.5, 20, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(S14BFRI(x, 0.5, 20, ierr), 0.05, 1e-13);
  EXPECT_EQ(out.take(), "");

  struct Case { double p, a, b, x; int ierr; std::string message; };
  const Case cases[] = {
      {0, 0.5, 8, 0, 1, " S14IBETA --W- P = 0.0 case, returns X = 0.0.\n"},
      {1, 0.5, 8, 1, 2, " S14IBETA --W- P = 1.0 case, returns X = 1.0.\n"},
      {1.5, 2, 3, 0, -1, " S14IBETA --E- P lies outside [0,1].\n"},
      {-0.5, 2, 3, 0, -1, " S14IBETA --E- P lies outside [0,1].\n"},
      {std::nan(""), 2, 3, 0, -1, " S14IBETA --E- P lies outside [0,1].\n"},
      {0.5, 0, 3, 0, -2, " S14IBETA --E- One of the Beta parameters <= 0.\n"},
      {0.5, 3, -1, 0, -2, " S14IBETA --E- One of the Beta parameters <= 0.\n"},
      {0.5, 3, std::nan(""), 0, -2, " S14IBETA --E- One of the Beta parameters <= 0.\n"},
  };
  for (const auto& c : cases) {
    ierr = 9;
    EXPECT_EQ(S14IBETA(c.p, c.a, c.b, ierr), c.x) << c.p << " " << c.a << " " << c.b;
    EXPECT_EQ(ierr, c.ierr) << c.p << " " << c.a << " " << c.b;
    EXPECT_EQ(out.take(), c.message) << c.p << " " << c.a << " " << c.b;
  }
  // Balanced parameters end P = 0 in the bisection without a warning, within 4 EPS of 0.
  EXPECT_LE(S14IBETA(0, 3, 4, ierr), 4 * eps);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(out.take(), "");
}

TEST(InverseIncompleteBeta, RoundTripsThroughTheRatio) {
  // Status 0: the ratio at X is P within 1000 EPS P, 10 EPS absolute (the balanced bisection), or
  // the step of the ratio between neighbouring doubles. Status 3 (the Newton result kept): within
  // 1e-5 P; near 1 with a small b the continued fraction converges slowly and leaves some 2e-6.
  CaptureOutput out;
  const double eps = X02RMDC(2);
  const double params[] = {0.3, 1, 2.5, 9, 40, 400};
  int with_status_3 = 0;
  for (double a : params)
    for (double b : params)
      for (double p : {1e-8, 0.005, 0.05, 0.3, 0.5, 0.7, 0.95, 0.995}) {
        int ierr = 9;
        const double x = S14IBETA(p, a, b, ierr);
        ASSERT_TRUE(ierr == 0 || ierr == 3) << p << " " << a << " " << b << " " << ierr;
        ASSERT_TRUE(x >= 0 && x <= 1) << p << " " << a << " " << b;
        int status = 0;
        const double back = S14BFRI(x, a, b, status);
        const double step = std::max(std::fabs(S14BFRI(std::nextafter(x, 0.0), a, b, status) - back),
                                     std::fabs(S14BFRI(std::nextafter(x, 1.0), a, b, status) - back));
        const double tolerance =
            ierr == 0 ? std::max({1000 * eps * p, 10 * eps, 2 * step}) : std::max(1e-5 * p, 2 * step);
        EXPECT_LE(std::fabs(back - p), tolerance) << p << " " << a << " " << b << " x " << x << " ierr " << ierr;
        with_status_3 += ierr == 3;
      }
  EXPECT_LT(with_status_3, 60);  // of 288
  EXPECT_EQ(out.take(), "");
}

TEST(InverseIncompleteBeta, NewtonStepsNeverMakeNotANumber) {
  // With a tiny b the square root of the continued fraction's tail gets a radicand that rounds
  // below zero; the result is still a number in [0, 1].
  CaptureOutput out;
  for (double a : {0.1026169, 0.10530228165609998, 0.10667121131762927, 0.5, 3.0})
    for (double p : {1e-30, 1e-5, 0.3, 0.7}) {
      int ierr = 9;
      const double x = S14IBETA(p, a, 1e-20, ierr);
      EXPECT_TRUE(x >= 0 && x <= 1) << a << " " << p << " " << x;
      EXPECT_GE(ierr, 0);
    }
  out.take();
}

// Associated Legendre function against closed forms, an orthogonality integral and bad arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "plgndr.hpp"
#include "stop.hpp"

namespace {

TEST(PLGNDR, ClosedForms) {
  struct Case {
    int l, m;
    std::function<double(double)> p;
  } cases[] = {
      {0, 0, [](double) { return 1.0; }},
      {1, 0, [](double x) { return x; }},
      {1, 1, [](double x) { return -std::sqrt(1 - x * x); }},
      {2, 0, [](double x) { return (3 * x * x - 1) / 2; }},
      {2, 1, [](double x) { return -3 * x * std::sqrt(1 - x * x); }},
      {2, 2, [](double x) { return 3 * (1 - x * x); }},
      {3, 0, [](double x) { return (5 * x * x * x - 3 * x) / 2; }},
      {3, 2, [](double x) { return 15 * x * (1 - x * x); }},
      {3, 3, [](double x) { return -15 * std::pow(1 - x * x, 1.5); }},
      {4, 0, [](double x) { return (35 * std::pow(x, 4) - 30 * x * x + 3) / 8; }},
  };
  for (const Case& c : cases)
    for (double x : {-1.0, -0.7, -0.1, 0.0, 0.3, 0.99, 1.0})
      EXPECT_NEAR(PLGNDR(c.l, c.m, x), c.p(x), 1e-13) << c.l << ' ' << c.m << ' ' << x;
}

// Integral over [-1, 1] of P_l^m P_k^m is 2 (l+m)! / ((2l+1) (l-m)!) delta_lk: checks the
// recurrence at higher orders, where closed forms are out of reach.
TEST(PLGNDR, OrthogonalityAtHighOrder) {
  const int points = 40000;
  auto integral = [&](int l, int k, int m) {
    // Midpoint rule in theta: x = cos(theta), dx = sin(theta) dtheta.
    double sum = 0.0, h = M_PI / points;
    for (int i = 0; i < points; ++i) {
      double t = (i + 0.5) * h;
      sum += PLGNDR(l, m, std::cos(t)) * PLGNDR(k, m, std::cos(t)) * std::sin(t) * h;
    }
    return sum;
  };
  for (int m : {0, 3, 7}) {
    double norm = 2.0 / (2 * 20 + 1) * std::tgamma(20 + m + 1.0) / std::tgamma(20 - m + 1.0);
    EXPECT_NEAR(integral(20, 20, m) / norm, 1.0, 1e-7) << m;
    EXPECT_NEAR(integral(20, 18, m) / norm, 0.0, 1e-7) << m;
  }
}

TEST(PLGNDR, BadArgumentsStop) {
  struct Case {
    int l, m;
    double x;
  } cases[] = {{2, 3, 0.5}, {1, 0, 1.0000001}, {3, -1, 0.2}, {2, 1, -1.5}};
  for (const Case& c : cases) {
    try {
      PLGNDR(c.l, c.m, c.x);
      ADD_FAILURE() << "no stop for " << c.l << ' ' << c.m << ' ' << c.x;
    } catch (const rt::Stop& s) {
      EXPECT_EQ(s.text(), " PLGNDR --E-: bad arguments ");
      EXPECT_EQ(s.status, 1);
    }
  }
}

}  // namespace

namespace {

// The table of the side-by-side recurrences holds the values of the single calls, bit for bit, for
// every order up to 20 and every step of m (an n-fold axis needs the multiples of n only).
TEST(PLGNDR, TableEqualsSingleCalls) {
  for (double x : {-1.0, -0.63, 0.0, 0.2, 0.999, 1.0})
    for (int lmax : {0, 1, 2, 7, 20})
      for (int step : {1, 2, 3, 5, 12}) {
        double table[21 * 21];
        plgndr_table(lmax, step, x, table);
        for (int m = 0; m <= lmax; m += step)
          for (int l = m; l <= lmax; ++l)
            EXPECT_EQ(table[m * (lmax + 1) + l], PLGNDR(l, m, x)) << l << ' ' << m << ' ' << x << ' ' << step;
      }
  double table[9];
  EXPECT_THROW(plgndr_table(2, 1, 1.5, table), rt::Stop);
  EXPECT_THROW(plgndr_table(2, 1, -1.0000001, table), rt::Stop);
}

}  // namespace

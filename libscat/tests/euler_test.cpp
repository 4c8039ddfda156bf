// Rotation geometry: Euler matrices and their inverse map, products, polar coordinates, the
// Fibonacci direction grid.
#include <gtest/gtest.h>

#include <cmath>

#include "euler.hpp"
#include "fibgrid.hpp"
#include "stop.hpp"

namespace {

// Wrapped angles in the expectations are written as offsets from this, for example 7 - 2 pi.
constexpr double two_pi = 2 * M_PI;

void expect_matrix_near(const double* a, const double* b, double tol) {
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(a[i], b[i], tol) << "element " << i;
}

// Right-handed rotations about z and y, by columns.
void rz(double t, double* r) {
  // Stored by columns: the first three values are the image of x, (cos t, sin t, 0).
  const double m[9] = {std::cos(t), std::sin(t), 0, -std::sin(t), std::cos(t), 0, 0, 0, 1};
  std::copy(m, m + 9, r);
}
void ry(double t, double* r) {
  const double m[9] = {std::cos(t), 0, -std::sin(t), 0, 1, 0, std::sin(t), 0, std::cos(t)};
  std::copy(m, m + 9, r);
}

}  // namespace

// p = Rz(g) Ry(b) Rz(a), and r[i + 3j] is compared with p[j + 3i], so EULROT gives the transpose
// of p. ROTVEC must then agree with MATVEC applied with r.
TEST(EulerMatrix, IsTransposeOfZYZProduct) {
  const double a = 0.7, b = 1.1, g = -2.3;
  double za[9], yb[9], zg[9], t[9], p[9], r[9];
  rz(a, za), ry(b, yb), rz(g, zg);
  MATMAT(3, 3, zg, yb, t);
  MATMAT(3, 3, t, za, p);
  EULROT(a, b, g, r);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(r[i + 3 * j], p[j + 3 * i], 1e-15);
  double x[3] = {1.0, -2.0, 0.5}, y[3], y2[3];
  ROTVEC(x, a, b, g, y);
  MATVEC(r, 3, 3, 3, 0, x, y2);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(y[i], y2[i], 1e-15);
}

TEST(EulerAngles, RoundTripAndPoles) {
  struct Case { double a, b, g, ea, eb, eg; };
  // EULGET gives A and G in [0, 2 pi). At B = 0 only A + G is fixed: 0.5 + 0.9 = 1.4, and 5 + 2 =
  // 7 wraps to 7 - 2 pi. At B = pi, A - G is kept: 1.5 - 0.5 = 1, and 0.5 - 1.5 = -1 wraps to 2 pi
  // - 1. G is 0 in both.
  const Case cases[] = {
      {0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
      {0.4, 1.2, 2.5, 0.4, 1.2, 2.5},
      {-0.4, 2.9, -1.0, two_pi - 0.4, 2.9, two_pi - 1.0},
      {0.5, 0.0, 0.9, 1.4, 0.0, 0.0},             // B = 0 folds G into A
      {5.0, 0.0, 2.0, 7.0 - two_pi, 0.0, 0.0},
      {1.5, M_PI, 0.5, 1.0, M_PI, 0.0},           // B = pi keeps A - G
      {0.5, M_PI, 1.5, two_pi - 1.0, M_PI, 0.0},
  };
  for (const Case& c : cases) {
    double r[9], back[9], a, b, g;
    EULROT(c.a, c.b, c.g, r);
    EULGET(r, a, b, g);
    EXPECT_NEAR(a, c.ea, 1e-7) << c.a << " " << c.b << " " << c.g;
    EXPECT_NEAR(b, c.eb, 1e-7);
    EXPECT_NEAR(g, c.eg, 1e-7);
    EULROT(a, b, g, back);
    expect_matrix_near(back, r, 1e-9);
  }
}

TEST(PolarCoordinates, DecomposeAndCompose) {
  struct Case { double x, y, z, r, theta, phi; };
  // phi lies in [0, 2 pi), so (0, -1, 0) gives 1.5 pi. The origin gives r, theta and phi all 0,
  // and the round trip still returns it.
  const Case cases[] = {{0, 0, 0, 0, 0, 0},       {0, 0, -2, 2, M_PI, 0},         {0, -1, 0, 1, M_PI / 2, 1.5 * M_PI},
                        {1, 1, 0, std::sqrt(2.0), M_PI / 2, M_PI / 4}, {0, 0, 3, 3, 0, 0}};
  for (const Case& c : cases) {
    const double xyz[3] = {c.x, c.y, c.z};
    double r, theta, phi, back[3];
    DECPOL(xyz, r, theta, phi);
    EXPECT_NEAR(r, c.r, 1e-15);
    EXPECT_NEAR(theta, c.theta, 1e-15);
    EXPECT_NEAR(phi, c.phi, 1e-15);
    POLDEC(r, theta, phi, back);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], xyz[i], 1e-15);
  }
  const double p1[3] = {1, 2, 3}, p2[3] = {4, 6, 3};
  // DIST2 is the squared distance: 3^2 + 4^2 + 0^2 = 25.
  EXPECT_EQ(DIST2(p1, p2), 25.0);
}

// By columns, a = [1 3; 2 4] and b = [5 7; 6 8], so a b has columns (23, 34) and (31, 46). The
// padding 42 must stay untouched. Also a (1, -1) = (1 - 3, 2 - 4) = (-2, -2).
TEST(MatrixProducts, LeadingDimensionIsHonoured) {
  // 2 x 2 matrices stored with leading dimension 3; the third row is padding.
  const double a[6] = {1, 2, -99, 3, 4, -99}, b[6] = {5, 6, -99, 7, 8, -99};
  double c[6] = {0, 0, 42, 0, 0, 42};
  MATMAT(2, 3, a, b, c);
  const double expected[6] = {23, 34, 42, 31, 46, 42};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(c[i], expected[i]);
  const double x[2] = {1, -1};
  double y[2];
  MATVEC(a, 2, 2, 3, 0, x, y);
  EXPECT_EQ(y[0], -2.0);
  EXPECT_EQ(y[1], -2.0);
}

TEST(FibonacciGrid, OrderEighteen) {
  static double theta[4182], phi[4182];
  int n = 0;
  // Order 18 gives 4182 points, 4181 + 1, and the capacity passed, 4183, is enough.
  FIBGRD(18, n, theta, phi, 4182 + 1);
  ASSERT_EQ(n, 4182);
  EXPECT_DOUBLE_EQ(theta[0], std::acos(1.0 - 2.0 / 4181) / 2);
  EXPECT_EQ(phi[0], 0.0);
  EXPECT_EQ(phi[4181], 0.0);
  EXPECT_GT(theta[4181], theta[4180]);
  EXPECT_LT(theta[4181], M_PI);
  // The azimuth step is the ratio 2584 / 4181 of a full turn.
  EXPECT_NEAR(phi[1], 2584.0 / 4181 * 6.2831853072, 1e-12);  // F(18) = 2584
  for (int j = 1; j < n; ++j) EXPECT_GT(theta[j], theta[j - 1]);
}

TEST(FibonacciGrid, RefusesTooHighOrder) {
  static double theta[4182], phi[4182];
  int n = 0;
  try {
    // A capacity of 4181 is too small for the 4182 points, so FIBGRD stops with this text instead
    // of writing past the arrays.
    FIBGRD(18, n, theta, phi, 4181);
    FAIL() << "no stop";
  } catch (const rt::Stop& s) {
    EXPECT_EQ(s.text(), " FIBGRD -E-: too high order of Fibonacci number");
  }
  // Orders far beyond any array are refused too, without overflowing the recurrence.
  EXPECT_THROW(FIBGRD(200, n, theta, phi, 4182), rt::Stop);
}

// Moving a body's amplitudes: against the amplitudes of turned and moved points, the lone A_00
// body, the returned orientation of MUTALM3, and the stop when the shift table overflows.
#include <gtest/gtest.h>

#include <cmath>

#include "../../libscat/tests/point_amplitudes.hpp"
#include "almmove.hpp"
#include "euler.hpp"
#include "factorials.hpp"
#include "getmat.hpp"
#include "stop.hpp"

using namespace testing_points;

namespace {

class Move : public ::testing::Test {
 protected:
  void SetUp() override { CFACT(); }
  const std::vector<int> sel = std::vector<int>(max_amplitude_entries, 1);
};

}  // namespace

TEST(AxisRotation, TurnsCounterClockwiseAboutItsAxis) {
  double r[9];
  GETMAT(0.0, 0.0, 0.5, r);  // about +z
  EXPECT_NEAR(r[0], std::cos(0.5), 1e-15);
  EXPECT_NEAR(r[1], std::sin(0.5), 1e-15);  // x turns towards +y
  const double theta = 1.1, phi = 2.3, psi = -0.8;
  GETMAT(theta, phi, psi, r);
  double u[3], ru[3], rtr[9];
  POLDEC(1.0, theta, phi, u);
  MATVEC(r, 3, 3, 3, 0, u, ru);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(ru[i], u[i], 1e-15);  // the axis stays
  double rt_[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) rt_[i + 3 * j] = r[j + 3 * i];
  MATMAT(3, 3, rt_, r, rtr);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(rtr[i + 3 * j], i == j ? 1.0 : 0.0, 1e-15);
}

TEST_F(Move, MatchesTurnedAndMovedPoints) {
  const int lm = 16, ns = 6;
  const std::vector<double> s = s_grid(ns, 0.0, 0.45);
  const auto points = random_points(10, 4.0, 51);
  const AmplitudeArray a = point_amplitudes(points, lm, s);
  struct Case { double a, b, g, v[3]; };
  const Case cases[] = {{0.3, 1.1, 2.0, {2.0, -3.0, 1.5}},
                        {0.0, 0.0, 0.0, {0.0, 0.0, 4.0}},
                        {1.0, 2.5, 5.0, {0.0, 0.0, -3.0}},
                        {4.0, 0.2, 0.1, {-2.5, 0.5, -1.0}}};
  for (const Case& c : cases) {
    double r[9];
    EULROT(c.a, c.b, c.g, r);
    const AmplitudeArray expected = point_amplitudes(moved(points, r, c.v), lm, s);
    AmplitudeArray out = a;  // in place
    MUTALM(out, lm, sel, s.data(), ns, c.a, c.b, c.g, c.v, out);
    EXPECT_LT(max_difference(out, expected, lm - 4, ns), 1e-9 * max_magnitude(expected, lm - 4, ns))
        << c.a << " " << c.b << " " << c.g;
  }
}

TEST_F(Move, TurnAboutAxisThenMove) {
  const int lm = 16, ns = 5;
  const std::vector<double> s = s_grid(ns, 0.02, 0.4);
  const auto points = random_points(8, 4.0, 61);
  const AmplitudeArray a = point_amplitudes(points, lm, s);
  const double A = 0.6, B = 1.9, G = 3.3, v[3] = {1.0, 2.0, -2.0};
  const double T = 0.7, P = 2.1, PSI = 0.9;
  double r[9], rpsi[9], c[9];
  EULROT(A, B, G, r);
  GETMAT(T, P, PSI, rpsi);
  MATMAT(3, 3, rpsi, r, c);
  const AmplitudeArray expected = point_amplitudes(moved(points, c, v), lm, s);
  double t = T, p = P, psi = PSI;
  AmplitudeArray out(lm, ns);
  MUTALM3(a, lm, sel, s.data(), ns, A, B, G, t, p, psi, v, out);
  EXPECT_LT(max_difference(out, expected, lm - 4, ns), 1e-9 * max_magnitude(expected, lm - 4, ns));
  double back[9];
  EULROT(t, p, psi, back);  // the returned orientation is Rpsi R
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(back[i], c[i], 1e-12);

  // No turn: the same amplitudes as MUTALM, and the angles EULGET gives for (A, 0, G).
  AmplitudeArray plain(lm, ns);
  MUTALM(a, lm, sel, s.data(), ns, 0.5, 0.0, 0.25, v, plain);
  t = 0.3, p = 1.0, psi = 0.0;
  MUTALM3(a, lm, sel, s.data(), ns, 0.5, 0.0, 0.25, t, p, psi, v, out);
  EXPECT_LT(max_difference(out, plain, lm, ns), 1e-12 * max_magnitude(plain, lm, ns));
  EXPECT_NEAR(t, 0.75, 1e-12);
  EXPECT_NEAR(p, 0.0, 1e-12);
  EXPECT_EQ(psi, 0.0);
}

// A body with only A_00 moved to V: A'_lm = A_00 sqrt(4 pi) i^l j_l(s|V|) conj Y_lm(V/|V|).
TEST_F(Move, LoneMonopoleMovedToVector) {
  const int lm = 12, ns = 4;
  const std::vector<double> s = s_grid(ns, 0.0, 0.6);
  AmplitudeArray a(lm, ns);
  const std::complex<double> a00(0.8, 0.0);
  for (int k = 1; k <= ns; ++k) a(1, k) = a00;
  const double v[3] = {-1.5, 2.0, 3.0};
  double r, theta, phi;
  DECPOL(v, r, theta, phi);
  AmplitudeArray out(lm, ns);
  MUTALM(a, lm, sel, s.data(), ns, 0.0, 0.0, 0.0, v, out);
  for (int l = 0; l <= lm - 2; ++l)
    for (int m = 0; m <= l; ++m)
      for (int k = 1; k <= ns; ++k) {
        const std::complex<double> expected = a00 * std::sqrt(4 * M_PI) * std::pow(std::complex<double>(0, 1), l) *
                                              std::sph_bessel(l, s[k - 1] * r) * std::sph_legendre(l, m, theta) *
                                              std::polar(1.0, -m * phi);
        EXPECT_LT(std::abs(out(INDXLM(l, m), k) - expected), 1e-12) << l << " " << m << " " << k;
      }
}

TEST_F(Move, NothingToDoKeepsAmplitudes) {
  const std::vector<double> s = s_grid(3, 0.1, 0.3);
  const AmplitudeArray a = point_amplitudes(random_points(5, 3.0, 71), 10, s);
  const double v[3] = {0.0, 0.0, 0.0};
  AmplitudeArray out(10, 3);
  MUTALM(a, 10, sel, s.data(), 3, 0.0, 0.0, 0.0, v, out);
  EXPECT_LT(max_difference(out, a, 10, 3), 1e-13 * max_magnitude(a, 10, 3));
}

TEST_F(Move, OverflowingShiftTableStops) {
  const std::vector<double> s = s_grid(42, 0.01, 0.3);
  AmplitudeArray a(20, 42), out(20, 42);
  a(1, 1) = 1.0;
  const double v[3] = {0.0, 0.0, 0.0};
  double t = 0, p = 0, psi = 0;
  for (int routine = 0; routine < 2; ++routine) {
    try {
      if (routine == 0) MUTALM(a, 20, sel, s.data(), 42, 0, 0, 0, v, out);
      else MUTALM3(a, 20, sel, s.data(), 42, 0, 0, 0, t, p, psi, v, out);
      FAIL() << "no stop";
    } catch (const rt::Stop& e) {
      EXPECT_EQ(e.text(), " Error: recompute amplitudes with lower LM or NS");
    }
  }
  EXPECT_NO_THROW(MUTALM(a, 20, sel, s.data(), 41, 0, 0, 0, v, out));
}

// Moving a body's amplitudes: against the amplitudes of turned and moved points, the lone A_00
// body, the returned orientation of MUTALM3, and the stop when the shift table overflows.
#include <gtest/gtest.h>

#include <cmath>

#include "../../libscat/tests/literal_amplitudes.hpp"
#include "../../libscat/tests/point_amplitudes.hpp"
#include "../../libscat/tests/simd_paths.hpp"
#include "../../libscat/tests/reference_amplitudes.hpp"
#include "almmove.hpp"
#include "euler.hpp"
#include "factorials.hpp"
#include "getmat.hpp"
#include "stop.hpp"

using namespace testing_points;

namespace {

// Each test starts with CFACT run anew, and gets sel with every entry set to 1, so every amplitude
// entry is selected unless a test builds its own partial selection.
class Move : public ::testing::Test {
 protected:
  void SetUp() override { CFACT(); }
  const std::vector<int> sel = std::vector<int>(max_amplitude_entries, 1);
};

// Moving a body step by step: the turn of matrix M, the shift by |V| along z from the
// step-by-step coefficient table, the turn back by (-phi, -theta, 0).
AmplitudeArray moved_step_by_step(const AmplitudeArray& alm, int lm, const std::vector<int>& sel,
                                  const std::vector<double>& s, const double* M, const double* v) {
  const int ns = static_cast<int>(s.size());
  double r, theta, phi, a1, b1, g1;
  // DECPOL gives r = |v| and the polar angles of v; only the turn back uses theta and phi here,
  // because the callers pass an M that already includes the turn onto z.
  DECPOL(v, r, theta, phi);
  EULGET(M, a1, b1, g1);
  AmplitudeArray turned(lm, ns), shifted(lm, ns), out(lm, ns);
  // EULGET turns M back into Euler angles so the reference rotation applies the same turn MUTALM's
  // helper derives from its matrix.
  reference::rotalm(alm, lm, ns, a1, b1, g1, turned);
  // The coefficient table is built anew from this call's lm, sel, s and r, so nothing is kept from
  // an earlier case; the test of changing shapes depends on that.
  reference::apply_shift(reference::shift_coefficients(lm, sel, s, r, lm), turned, lm, sel, ns, shifted, lm);
  reference::rotalm(shifted, lm, ns, -phi, -theta, 0.0, out);
  return out;
}

// MUTALM3 point by point: the turn of (A, B, G), then PSI about (T, P); the turn onto V's
// direction, the shift by |V| along z and the turn back; the angles of the combined orientation
// returned in T, P, PSI.
AmplitudeArray literal_mutalm3(const AmplitudeArray& alm, int lm, std::span<const int> sel, const std::vector<double>& s,
                               double a, double b, double g, double& t, double& p, double& psi, const double* v) {
  const int ns = static_cast<int>(s.size());
  double r, theta, phi, m1[9], m2[9], rpsi[9], c[9], m[9], a1, b1, g1;
  // The steps and the order of the products follow MUTALM3 exactly, so the literal kernels can be
  // compared with it bit for bit.
  DECPOL(v, r, theta, phi);
  EULROT(a, b, g, m1);
  EULROT(0.0, theta, phi, m2);
  GETMAT(t, p, psi, rpsi);
  MATMAT(3, 3, rpsi, m1, c);
  MATMAT(3, 3, m2, c, m);
  // t, p and psi are in and out: GETMAT has already used them as the axis and angle, and only then
  // are they overwritten with the angles of c = Rpsi R.
  EULGET(c, t, p, psi);
  // m = to_z Rpsi R is the whole turn applied before the shift along z.
  EULGET(m, a1, b1, g1);
  AmplitudeArray turned(lm, ns), shifted(lm, ns), out(lm, ns);
  literal::rotalm(alm, lm, ns, a1, b1, g1, turned);
  literal::shift(turned, lm, sel, s.data(), ns, r, lm, shifted);
  literal::rotalm(shifted, lm, ns, -phi, -theta, 0.0, out);
  return out;
}

}  // namespace

TEST(AxisRotation, TurnsCounterClockwiseAboutItsAxis) {
  double r[9];
  // With theta = 0 the axis is +z. R is stored by columns, so r[0] and r[1] are the image of x:
  // (cos 0.5, sin 0.5) means x turns towards +y.
  GETMAT(0.0, 0.0, 0.5, r);  // about +z
  EXPECT_NEAR(r[0], std::cos(0.5), 1e-15);
  EXPECT_NEAR(r[1], std::sin(0.5), 1e-15);  // x turns towards +y
  const double theta = 1.1, phi = 2.3, psi = -0.8;
  GETMAT(theta, phi, psi, r);
  double u[3], ru[3], rtr[9];
  POLDEC(1.0, theta, phi, u);
  MATVEC(r, 3, 3, 3, 0, u, ru);
  // A turn about u leaves u itself in place.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(ru[i], u[i], 1e-15);  // the axis stays
  double rt_[9];
  // rt_ is the transpose of r, so R^T R must come out as the identity.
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
  // The second and third cases put V along +z and along -z, where theta is 0 or pi.
  const Case cases[] = {{0.3, 1.1, 2.0, {2.0, -3.0, 1.5}},
                        {0.0, 0.0, 0.0, {0.0, 0.0, 4.0}},
                        {1.0, 2.5, 5.0, {0.0, 0.0, -3.0}},
                        {4.0, 0.2, 0.1, {-2.5, 0.5, -1.0}}};
  for (const Case& c : cases) {
    double r[9];
    EULROT(c.a, c.b, c.g, r);
    const AmplitudeArray expected = point_amplitudes(moved(points, r, c.v), lm, s);
    // out is passed as both ALM and ALMOUT, so the call runs in place, as the header allows.
    AmplitudeArray out = a;  // in place
    MUTALM(out, lm, sel, s.data(), ns, c.a, c.b, c.g, c.v, out);
    // Only orders up to lm - 4 are compared, with a tolerance relative to the largest expected
    // magnitude.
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
  // c = Rpsi R is both the orientation MUTALM3 must apply and the one it must hand back in t, p,
  // psi.
  MATMAT(3, 3, rpsi, r, c);
  const AmplitudeArray expected = point_amplitudes(moved(points, c, v), lm, s);
  double t = T, p = P, psi = PSI;
  AmplitudeArray out(lm, ns);
  MUTALM3(a, lm, sel, s.data(), ns, A, B, G, t, p, psi, v, out);
  EXPECT_LT(max_difference(out, expected, lm - 4, ns), 1e-9 * max_magnitude(expected, lm - 4, ns));
  double back[9];
  // Rebuilding the matrix from the returned angles checks them as a rotation, not as particular
  // angle values.
  EULROT(t, p, psi, back);  // the returned orientation is Rpsi R
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(back[i], c[i], 1e-12);

  // No turn: the same amplitudes as MUTALM, and the angles EULGET gives for (A, 0, G).
  AmplitudeArray plain(lm, ns);
  MUTALM(a, lm, sel, s.data(), ns, 0.5, 0.0, 0.25, v, plain);
  // With psi = 0, Rpsi is the identity whatever the axis (0.3, 1.0). With B = 0 the orientation is
  // a pure turn about z, so EULGET returns (0.5 + 0.25, 0, 0) = (0.75, 0, 0), and psi is exactly
  // 0.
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
  // Row 1, the first entry, is set at every s point, so only A_00 is nonzero.
  for (int k = 1; k <= ns; ++k) a(1, k) = a00;
  const double v[3] = {-1.5, 2.0, 3.0};
  double r, theta, phi;
  DECPOL(v, r, theta, phi);
  AmplitudeArray out(lm, ns);
  // The orientation is the identity, so only the shift acts.
  MUTALM(a, lm, sel, s.data(), ns, 0.0, 0.0, 0.0, v, out);
  for (int l = 0; l <= lm - 2; ++l)
    for (int m = 0; m <= l; ++m)
      for (int k = 1; k <= ns; ++k) {
        // std::sph_legendre(l, m, theta) is the normalised Y_lm at phi = 0, so multiplying it by
        // e^{-i m phi} gives conj Y_lm. The index k counts from 1, hence s[k - 1].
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
  // A zero V gives r = 0, and the identity orientation leaves the turn with nothing to do, so the
  // output must equal the input.
  MUTALM(a, 10, sel, s.data(), 3, 0.0, 0.0, 0.0, v, out);
  EXPECT_LT(max_difference(out, a, 10, 3), 1e-13 * max_magnitude(a, 10, 3));
}

// An output array smaller than the move asks for is reshaped, never written past; an input that
// small stops the run.
TEST_F(Move, ArraysTooSmallForTheMove) {
  const int lm = 10, ns = 6;
  const std::vector<double> s = s_grid(ns, 0.05, 0.4);
  const AmplitudeArray a = point_amplitudes(random_points(5, 3.0, 17), lm, s);
  const double v[3] = {1.0, -2.0, 2.5};
  AmplitudeArray expected(lm, ns), small(4, 2);
  MUTALM(a, lm, sel, s.data(), ns, 0.3, 0.7, 1.1, v, expected);
  // small holds 4 orders and 2 points, so MUTALM must reshape it to (10, 6). The exact match with
  // expected shows that the reshaped output gets the same bits.
  MUTALM(a, lm, sel, s.data(), ns, 0.3, 0.7, 1.1, v, small);
  ASSERT_EQ(small.lm(), lm);
  ASSERT_EQ(small.ns(), ns);
  EXPECT_EQ(max_difference(small, expected, lm, ns), 0.0);
  const AmplitudeArray short_input(lm - 2, ns);
  // short_input holds lm - 2 = 8 orders against the 10 asked, so the run stops with rt::Stop.
  EXPECT_THROW(MUTALM(short_input, lm, sel, s.data(), ns, 0.3, 0.7, 1.1, v, small), rt::Stop);
}

TEST_F(Move, OverflowingShiftTableStops) {
  // At LM 20, 42 s points are more than the shift table holds. The stop comes from prepare_shift
  // before any amplitudes are touched, in both routines, with this exact text.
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
  // At 41 points and LM 20 the table holds the coefficients.
  EXPECT_NO_THROW(MUTALM(a, 20, sel, s.data(), 41, 0, 0, 0, v, out));
}

// Both moves against the step-by-step move, call after call with orders, s counts and selections
// changing, so that a table kept from an earlier call would show.
TEST_F(Move, AgreeWithStepByStepMoveAsShapesChange) {
  struct Case { int lm, ns, flags; double a, b, g, v[3], t, p, psi; };
  // The first case {16, 6, ...} comes back later in the list after shapes of other sizes, so state
  // kept in the static split buffers from an earlier call would show up as a difference.
  const Case cases[] = {
      {2, 111, 0, 0.3, 1.1, 2.0, {2.0, -3.0, 1.5}, 0.7, 2.1, 0.9},
      {14, 111, 1, 1.3, 2.1, 0.0, {-1.0, 4.0, 2.5}, 1.7, 4.1, -0.9},
      {16, 6, 0, 0.3, 1.1, 2.0, {2.0, -3.0, 1.5}, 0.7, 2.1, 0.9},
      {4, 1, 0, 1.0, 0.0, 0.5, {0.0, 0.0, -3.0}, 0.0, 0.0, 1.2},
      {20, 41, 0, 4.0, M_PI, 0.1, {-25.0, 5.0, -10.0}, 2.5, 5.0, -0.4},
      {10, 61, 1, 2.2, 0.4, 5.9, {0.0, 0.0, 0.0}, 1.1, 0.3, 0.0},
      {0, 3, 0, 0.5, 0.5, 0.5, {1.0, 1.0, 1.0}, 0.4, 0.4, 0.4},
      {20, 3, 1, 0.0, 0.0, 0.0, {0.0, 0.0, 30.0}, M_PI, 0.0, 3.0},
      {16, 6, 0, 0.3, 1.1, 2.0, {2.0, -3.0, 1.5}, 0.7, 2.1, 0.9},
      {12, 128, 0, 6.0, 2.0, 1.0, {3.0, 0.0, 0.0}, 1.5, 1.5, 2.5},
  };
  std::vector<int> partial(max_amplitude_entries);
  // Since 7 and 5 share no factor, (7p) % 5 is 0 exactly when p is a multiple of 5. So entries 0,
  // 5, 10, ... are off and the rest are on.
  for (int p = 0; p < max_amplitude_entries; ++p) partial[p] = (p * 7) % 5 != 0;
  for (const Case& c : cases) {
    const std::vector<int>& flags = c.flags == 0 ? sel : partial;
    const std::vector<double> s = s_grid(c.ns, 0.01, 0.5);
    const AmplitudeArray a = point_amplitudes(random_points(7, 5.0, 101), c.lm, s);
    double r[9], to_z[9], m[9], rpsi[9], turned[9], m3[9], rr, theta, phi;
    EULROT(c.a, c.b, c.g, r);
    DECPOL(c.v, rr, theta, phi);
    EULROT(0.0, theta, phi, to_z);
    // m = to_z R is the matrix MUTALM forms, and m3 = to_z Rpsi R is the one MUTALM3 forms.
    MATMAT(3, 3, to_z, r, m);
    GETMAT(c.t, c.p, c.psi, rpsi);
    MATMAT(3, 3, rpsi, r, turned);
    MATMAT(3, 3, to_z, turned, m3);
    const AmplitudeArray expected = moved_step_by_step(a, c.lm, flags, s, m, c.v);
    const AmplitudeArray expected3 = moved_step_by_step(a, c.lm, flags, s, m3, c.v);
    const double scale = max_magnitude(expected, c.lm, c.ns);
    AmplitudeArray out(c.lm, c.ns), in_place = a;
    MUTALM(a, c.lm, flags, s.data(), c.ns, c.a, c.b, c.g, c.v, out);
    EXPECT_LT(max_difference(out, expected, c.lm, c.ns), 1e-12 * scale) << c.lm << " " << c.ns;
    double t = c.t, p = c.p, psi = c.psi;
    // MUTALM3 runs in place on a copy, while MUTALM above writes to a separate array.
    MUTALM3(in_place, c.lm, flags, s.data(), c.ns, c.a, c.b, c.g, t, p, psi, c.v, in_place);
    EXPECT_LT(max_difference(in_place, expected3, c.lm, c.ns), 1e-12 * scale) << c.lm << " " << c.ns;
    double back[9];
    EULROT(t, p, psi, back);
    // The returned angles must rebuild Rpsi R, the orientation without the turn onto z.
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(back[i], turned[i], 1e-12) << c.lm << " " << c.ns;
  }
}

// Both moves to the last bit of the point-by-point move, every order from 1 to 20 with point counts
// from 1 to 256 (as many as the shift table holds), with partial selections and in place, on every
// build of the kernels.
TEST_F(Move, SameBitsAsPointByPointMove) {
  struct Case { int lm, ns; bool partial; double a, b, g, t, p, psi, v[3]; };
  const Case cases[] = {
      {1, 256, false, 0.3, 1.1, 2.0, 0.7, 2.1, 0.9, {2.0, -3.0, 1.5}},
      {2, 1, true, 1.3, 2.1, 0.0, 1.7, 4.1, -0.9, {-1.0, 4.0, 2.5}},
      {3, 3, false, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, {0.0, 0.0, 0.0}},
      {4, 17, false, 4.0, M_PI, 0.1, 2.5, 5.0, -0.4, {-25.0, 5.0, -10.0}},
      {5, 100, true, 2.2, 0.4, 5.9, 1.1, 0.3, 0.0, {0.0, 0.0, -7.0}},
      {6, 255, false, 6.0, 2.0, 1.0, 1.5, 1.5, 2.5, {3.0, 0.0, 0.0}},
      {8, 9, false, 0.5, 0.5, 0.5, 0.4, 0.4, 0.4, {10.0, 10.0, 10.0}},
      {10, 256, false, 1.0, 0.0, 0.5, 0.0, 0.0, 1.2, {0.0, 0.0, 30.0}},
      {11, 33, true, 0.2, 2.9, 4.4, M_PI, 0.0, 3.0, {-4.0, 1.0, -2.0}},
      {12, 64, false, 5.5, 1.7, 0.3, 2.0, 3.0, 0.05, {12.0, -8.0, 1.0}},
      {13, 31, false, 3.3, 0.9, 2.2, 0.1, 6.0, 0.2, {0.5, 0.5, -40.0}},
      {14, 61, false, 0.4, 1.1, 2.9, 0.7, 1.3, 0.06, {10.0, -5.0, 12.0}},
      {16, 47, false, 2.0, 2.0, 2.0, 1.0, 1.0, 1.0, {-20.0, 0.0, 5.0}},
      {18, 29, true, 1.5, 0.2, 3.5, 2.2, 2.6, -0.3, {7.0, 7.0, -7.0}},
      {20, 41, false, 4.4, 1.2, 0.7, 0.9, 4.9, 0.15, {-15.0, 25.0, 35.0}},
  };
  std::vector<int> partial(max_amplitude_entries);
  for (int p = 0; p < max_amplitude_entries; ++p) partial[p] = (p * 7) % 5 != 0;
  for (const Case& c : cases) {
    const std::vector<int>& flags = c.partial ? partial : sel;
    const std::vector<double> s = s_grid(c.ns, 0.0, 0.5);
    const AmplitudeArray a = point_amplitudes(random_points(7, 6.0, 103), c.lm, s);
    // te, pe and psie receive the expected returned angles. t0, p0, psi0 = 0 make Rpsi the
    // identity, so the second literal call reproduces MUTALM.
    double te = c.t, pe = c.p, psie = c.psi, t0 = 0.0, p0 = 0.0, psi0 = 0.0;
    const AmplitudeArray expected = literal_mutalm3(a, c.lm, flags, s, c.a, c.b, c.g, te, pe, psie, c.v);
    const AmplitudeArray plain = literal_mutalm3(a, c.lm, flags, s, c.a, c.b, c.g, t0, p0, psi0, c.v);
    // The lambda is repeated on every build of the kernels, and each one must match the literal
    // result exactly.
    on_every_path([&] {
      double t = c.t, p = c.p, psi = c.psi;
      AmplitudeArray out(c.lm, c.ns), in_place = a;
      MUTALM3(a, c.lm, flags, s.data(), c.ns, c.a, c.b, c.g, t, p, psi, c.v, out);
      // first_bit_difference returns an empty text when no bit differs.
      EXPECT_EQ(literal::first_bit_difference(out, expected, c.lm, c.ns), "") << c.lm << " " << c.ns;
      // The angles are compared with ==, so the returned orientation must be the same bits as
      // well.
      EXPECT_TRUE(t == te && p == pe && psi == psie) << c.lm << " " << c.ns;
      // MUTALM runs in place and is checked against plain, the psi = 0 literal move.
      MUTALM(in_place, c.lm, flags, s.data(), c.ns, c.a, c.b, c.g, c.v, in_place);
      EXPECT_EQ(literal::first_bit_difference(in_place, plain, c.lm, c.ns), "") << c.lm << " " << c.ns;
    });
  }
}

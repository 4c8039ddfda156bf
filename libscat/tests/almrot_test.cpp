// Rotation of amplitudes: the Wigner d values, and ROTALM against the amplitudes of turned points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "almrot.hpp"
#include "euler.hpp"
#include "factorials.hpp"
#include "literal_amplitudes.hpp"
#include "point_amplitudes.hpp"
#include "reference_amplitudes.hpp"
#include "simd_paths.hpp"

using namespace testing_points;

namespace {

class Rotation : public ::testing::Test {
 protected:
  // Each test runs CFACT first, so the Wigner and rotation routines below are only called after
  // it.
  void SetUp() override { CFACT(); }
};

// There is no translation, so moved() applies only the rotation.
const double zero_shift[3] = {0.0, 0.0, 0.0};

}  // namespace

TEST_F(Rotation, WignerDValues) {
  // A generic angle, with sin and cos both away from 0 and ±1. The (1,1,0) and (1,0,1) cases
  // differ in sign, so swapped indices fail.
  const double beta = 0.83;
  struct Case { int l, m1, m2; double expected; };
  const Case cases[] = {
      {1, 1, 0, std::sin(beta) / std::sqrt(2.0)},
      {1, 0, 1, -std::sin(beta) / std::sqrt(2.0)},
      {1, 0, 0, std::cos(beta)},
      {1, 1, 1, (1 + std::cos(beta)) / 2},
      {1, 1, -1, (1 - std::cos(beta)) / 2},
      {2, 0, 0, (3 * std::cos(beta) * std::cos(beta) - 1) / 2},
      {2, 2, 0, std::sqrt(6.0) / 4 * std::sin(beta) * std::sin(beta)},
      {3, 1, 4, 0.0},  // |M2| > L
  };
  for (const Case& c : cases) EXPECT_NEAR(ROTELM(c.l, c.m1, c.m2, beta), c.expected, 1e-14) << c.l << c.m1 << c.m2;
  for (int j : {1, 5, 20})
    for (int m = 0; m <= j; m += 2) {
      // At B = 0 the d matrix is the identity: 1 on the diagonal, and an off-diagonal entry must
      // be zero to below 1e-40, not just small. For j = 5 the loop tries m = 0, 2, 4.
      EXPECT_NEAR(ROTELM(j, m, m, 0.0), 1.0, 1e-13);
      EXPECT_LT(std::fabs(ROTELM(j, m, m == 0 ? 1 : m - 1, 0.0)), 1e-40);
    }
}

// The central promise: rotating amplitudes by (A, B, G) gives the amplitudes of the points
// moved by Y = R X. A transposed or inverted rotation fails at once.
TEST_F(Rotation, MatchesTurnedPoints) {
  const int lm = 12;
  const std::vector<double> s = s_grid(5, 0.05, 0.6);
  const auto points = random_points(10, 6.0, 11);
  const AmplitudeArray a = point_amplitudes(points, lm, s);
  struct Angles { double a, b, g; };
  // Each angle alone, then two general sets, then B = π, where cos(B/2) is zero.
  for (const Angles& e : {Angles{0.3, 0.0, 0.0}, Angles{0.0, 0.9, 0.0}, Angles{0.0, 0.0, 1.7},
                          Angles{0.4, 1.3, 2.2}, Angles{5.5, 2.9, -0.7}, Angles{1.0, M_PI, 0.2}}) {
    double r[9];
    EULROT(e.a, e.b, e.g, r);
    const AmplitudeArray expected = point_amplitudes(moved(points, r, zero_shift), lm, s);
    AmplitudeArray rotated(lm, 5);
    ROTALM(a, lm, 5, e.a, e.b, e.g, rotated);
    // The tolerance is relative to the largest expected amplitude.
    EXPECT_LT(max_difference(rotated, expected, lm, 5), 1e-11 * max_magnitude(expected, lm, 5))
        << e.a << " " << e.b << " " << e.g;
  }
}

TEST_F(Rotation, IdentityDropsBrokenParityComponents) {
  const std::vector<double> s = s_grid(2, 0.1, 0.2);
  AmplitudeArray a = point_amplitudes(random_points(5, 4.0, 5), 4, s);
  AmplitudeArray expected = a;
  a(INDXLM(2, 0), 1) += std::complex<double>(0.0, 0.5);  // even l: imaginary part not allowed
  a(INDXLM(3, 0), 2) += std::complex<double>(0.25, 0.0);  // odd l: real part not allowed
  AmplitudeArray out(4, 2);
  ROTALM(a, 4, 2, 0.0, 0.0, 0.0, out);
  // The result equals the amplitudes before the additions, so the identity rotation removes those
  // parts instead of passing them on.
  EXPECT_LT(max_difference(out, expected, 4, 2), 1e-14);
}

TEST_F(Rotation, OuterAnglesArePhases) {
  const std::vector<double> s = s_grid(3, 0.1, 0.4);
  const AmplitudeArray a = point_amplitudes(random_points(6, 4.0, 6), 6, s);
  // which = 0 gives the angle as A, which = 1 as G. With B = 0, either must multiply each order-m
  // amplitude by e^{i m angle}.
  for (int which = 0; which < 2; ++which) {
    const double angle = 0.77;
    AmplitudeArray out(6, 3);
    ROTALM(a, 6, 3, which == 0 ? angle : 0.0, 0.0, which == 1 ? angle : 0.0, out);
    for (int l = 0; l <= 6; ++l)
      for (int m = 0; m <= l; ++m)
        for (int k = 1; k <= 3; ++k)
          EXPECT_LT(std::abs(out(INDXLM(l, m), k) - std::polar(1.0, m * angle) * a(INDXLM(l, m), k)), 1e-13);
  }
}

TEST_F(Rotation, InPlaceTurnAndTurnBackRestoreInput) {
  const std::vector<double> s = s_grid(4, 0.1, 0.5);
  const AmplitudeArray a = point_amplitudes(random_points(8, 5.0, 7), 10, s);
  AmplitudeArray b = a;
  const double theta = 1.1, phi = 4.0;
  // Input and output are the same array. The second call, with the angles negated and in reverse
  // order, turns back the first.
  ROTALM(b, 10, 4, 0.0, theta, phi, b);
  ROTALM(b, 10, 4, -phi, -theta, 0.0, b);
  EXPECT_LT(max_difference(b, a, 10, 4), 1e-12 * max_magnitude(a, 10, 4));
}

TEST_F(Rotation, IntensityUnchangedAndRotationsCompose) {
  const int lm = 14;
  const std::vector<double> s = s_grid(6, 0.0, 0.5);
  const AmplitudeArray a = point_amplitudes(random_points(9, 5.0, 8), lm, s);
  const double e1[3] = {0.3, 1.2, 4.1}, e2[3] = {2.0, 0.4, 5.9};
  AmplitudeArray once(lm, 6), twice(lm, 6), direct(lm, 6);
  ROTALM(a, lm, 6, e1[0], e1[1], e1[2], once);
  ROTALM(once, lm, 6, e2[0], e2[1], e2[2], twice);
  double r1[9], r2[9], r21[9], a3, b3, g3;
  EULROT(e1[0], e1[1], e1[2], r1);
  EULROT(e2[0], e2[1], e2[2], r2);
  // r21 = r2·r1 is e1 followed by e2. EULGET turns it back into angles, so one rotation by them
  // must equal the two rotations in sequence.
  MATMAT(3, 3, r2, r1, r21);
  EULGET(r21, a3, b3, g3);
  ROTALM(a, lm, 6, a3, b3, g3, direct);
  EXPECT_LT(max_difference(twice, direct, lm, 6), 1e-11 * max_magnitude(a, lm, 6));
  for (int l = 0; l <= lm; ++l) {
    double before[6], after[6];
    // The intensity of order l alone, at each of the six s points, must come through the rotations
    // unchanged.
    INTSUM(a, l, l, 6, before);
    INTSUM(twice, l, l, 6, after);
    // The tolerance is relative to the largest of the six sums.
    const double scale = *std::max_element(before, before + 6);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(after[k], before[k], 1e-11 * scale) << "l = " << l;
  }
}

// The fast rotation against the step-by-step one, over orders, s counts (each call with its own
// shape, so no table of an earlier call may be read) and angle sets, the poles where cos or sin
// of B/2 is zero among them; also in place.
TEST_F(Rotation, AgreesWithStepByStepRotation) {
  struct Shape { int lm, ns; };
  struct Angles { double a, b, g; };
  const Angles angles[] = {{0.0, 0.0, 0.0},   {0.2, M_PI, 1.0},      {1.3, 0.5, 4.4}, {-2.0, -1.2, 0.3},
                           {3.0, 2.2, 6.0},   {0.1, M_PI / 2, -0.1}, {0.7, 0.0, 2.9}, {5.0, -M_PI, -4.0}};
  // Shapes run from order 0 and a single s point up to 256 points, and lm and ns change from one
  // call to the next.
  for (const Shape& shape : {Shape{20, 3}, Shape{1, 4}, Shape{7, 61}, Shape{0, 2}, Shape{14, 256}, Shape{20, 41},
                             Shape{2, 1}}) {
    const int lm = shape.lm, ns = shape.ns;
    const std::vector<double> s = s_grid(ns, 0.2, 1.2);
    const AmplitudeArray a = point_amplitudes(random_points(12, 8.0, 9), lm, s);
    for (const Angles& e : angles) {
      // in_place starts as a copy of a and is rotated onto itself.
      AmplitudeArray fast(lm, ns), reference_out(lm, ns), in_place = a;
      ROTALM(a, lm, ns, e.a, e.b, e.g, fast);
      ROTALM(in_place, lm, ns, e.a, e.b, e.g, in_place);
      reference::rotalm(a, lm, ns, e.a, e.b, e.g, reference_out);
      const double scale = max_magnitude(a, lm, ns);
      EXPECT_LT(max_difference(fast, reference_out, lm, ns), 1e-12 * scale) << lm << " " << ns << " " << e.a << " " << e.b;
      EXPECT_LT(max_difference(in_place, reference_out, lm, ns), 1e-12 * scale) << lm << " " << ns;
    }
  }
}

// The rotation to the last bit of the point-by-point rotation, every order from 1 to 20 with point
// counts from 1 to 256, the poles among the angles; also in place; on every build of the kernels.
TEST_F(Rotation, SameBitsAsPointByPointRotation) {
  struct Shape { int lm, ns; };
  // Every order from 1 to 20, with point counts that are odd, even, powers of two and one above or
  // below them. Both extremes are also paired.
  const Shape shapes[] = {{1, 1},   {2, 2},   {3, 3},    {4, 5},    {5, 7},    {6, 8},   {7, 9},
                          {8, 15},  {9, 16},  {10, 17},  {11, 23},  {12, 31},  {13, 32}, {14, 61},
                          {15, 33}, {16, 64}, {17, 100}, {18, 127}, {19, 200}, {20, 256}, {1, 256}, {20, 1}};
  struct Angles { double a, b, g; };
  const Angles angles[] = {{0.4, 1.3, 2.2}, {-2.0, -1.2, -0.3}, {0.2, M_PI, 1.0}, {0.7, 0.0, -2.9}};
  for (const Shape& shape : shapes) {
    const int lm = shape.lm, ns = shape.ns;
    const AmplitudeArray a = point_amplitudes(random_points(6, 8.0, 19), lm, s_grid(ns, 0.0, 1.2));
    for (const Angles& e : angles) {
      AmplitudeArray expected(lm, ns);
      // The expected bits are computed once, outside the paths.
      literal::rotalm(a, lm, ns, e.a, e.b, e.g, expected);
      // The same inputs go through each build of the kernels, and the fast output and the in-place
      // one are each checked.
      on_every_path([&] {
        AmplitudeArray fast(lm, ns), in_place = a;
        ROTALM(a, lm, ns, e.a, e.b, e.g, fast);
        ROTALM(in_place, lm, ns, e.a, e.b, e.g, in_place);
        // An empty string means every bit matches.
        EXPECT_EQ(literal::first_bit_difference(fast, expected, lm, ns), "") << lm << " " << ns << " B = " << e.b;
        EXPECT_EQ(literal::first_bit_difference(in_place, expected, lm, ns), "") << lm << " " << ns << " B = " << e.b;
      });
    }
  }
}

// Anisometry: ellipsoids of known axes, turned and moved (SUBANI) or turned about z (SUBANZ), the
// bodies with hand-computed moments, the slot layout, and the degenerate bodies.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "../../libtext/tests/capture.hpp"
#include "anisometry.hpp"
#include "euler.hpp"
#include "slots.hpp"

namespace {

using Points = std::vector<std::array<double, 3>>;

// The points spread over the slots: slot k gets counts[k - 1] of them, in order.
struct Slots {
  std::vector<double> xyz;
  std::vector<int> nat;
  Slots(const Points& points, const std::vector<int>& counts)
      : xyz(3 * static_cast<std::size_t>(slot_points) * counts.size(), 1e6), nat(counts) {
    std::size_t next = 0;
    for (std::size_t k = 0; k < counts.size(); ++k)
      for (int i = 0; i < counts[k]; ++i, ++next)
        for (int j = 0; j < 3; ++j) slot_start(xyz.data(), static_cast<int>(k) + 1)[3 * i + j] = points[next][j];
  }
  int nsub() const { return static_cast<int>(nat.size()); }
};

// The eight points (+-A, +-B, +-C): their second moments are those of the solid ellipsoid of
// semi-axes (A, B, C) up to one common factor, which the anisometry does not see.
Points ellipsoid(double a, double b, double c) {
  Points p;
  for (int sx : {-1, 1})
    for (int sy : {-1, 1})
      for (int sz : {-1, 1}) p.push_back({sx * a, sy * b, sz * c});
  return p;
}

Points turned(const Points& points, double a, double b, double g, const std::array<double, 3>& shift) {
  Points out;
  for (const auto& p : points) {
    double y[3];
    ROTVEC(p.data(), a, b, g, y);
    out.push_back({y[0] + shift[0], y[1] + shift[1], y[2] + shift[2]});
  }
  return out;
}

struct Expected {
  double nonpro, nonobl;
};

}  // namespace

// Moments of the ellipsoid (B^2 + C^2, A^2 + C^2, A^2 + B^2): prolate (5, 5, 2) gives t = 3/2,
// oblate (8, 5, 5) t = -3/2, triaxial (13, 10, 5) t = 1.
TEST(Subani, EllipsoidsOfKnownAxesInAnyPlaceAndOrientation) {
  struct Case {
    double a, b, c;
    Expected expected;
  };
  const Case cases[] = {{1, 1, 2, {0.0, 3.0 / 7.0}},
                        {2, 2, 1, {4.5 / 13.0, 0.0}},
                        {1, 2, 3, {0.0, 1.0 / 9.0}},
                        {3, 1, 2, {0.0, 1.0 / 9.0}},
                        {1.5, 1.5, 1.5, {0.0, 0.0}}};
  for (const Case& c : cases) {
    const Points body = turned(ellipsoid(c.a, c.b, c.c), 0.7, 1.9, -2.4, {12.0, -3.5, 40.0});
    for (const std::vector<int>& counts : {std::vector<int>{8}, std::vector<int>{5, 0, 3}}) {
      const Slots s(body, counts);
      double nonpro = -1, nonobl = -1;
      SUBANI(s.nsub(), s.nat.data(), s.xyz.data(), nonpro, nonobl);
      EXPECT_NEAR(nonpro, c.expected.nonpro, 1e-13) << c.a << " " << c.b << " " << c.c;
      EXPECT_NEAR(nonobl, c.expected.nonobl, 1e-13) << c.a << " " << c.b << " " << c.c;
    }
  }
}

TEST(Subani, AxisPointsAndCircle) {
  Points circle;
  for (int k = 0; k < 12; ++k) circle.push_back({3 * std::cos(k * M_PI / 6), 3 * std::sin(k * M_PI / 6), 0.0});
  struct Case {
    Points points;
    Expected expected;
  };
  const Case cases[] = {
      {{{2, 0, 0}, {-2, 0, 0}, {0, 2, 0}, {0, -2, 0}, {0, 0, 2}, {0, 0, -2}}, {0.0, 0.0}},  // equal moments
      {{{0, 0, 1}, {0, 0, -1}}, {0.0, 1.0}},  // D = (1, 1, 0)
      {circle, {0.5, 0.0}},                  // D = (2, 1, 1) times 9/2
  };
  for (const Case& c : cases) {
    const Slots s(c.points, {static_cast<int>(c.points.size())});
    double nonpro, nonobl;
    SUBANI(1, s.nat.data(), s.xyz.data(), nonpro, nonobl);
    EXPECT_NEAR(nonpro, c.expected.nonpro, 1e-14);
    EXPECT_NEAR(nonobl, c.expected.nonobl, 1e-14);
  }
}

// A body with no atoms has no shape: 0, 0 (the centroid of nothing gave not-a-number).
// A not-a-number coordinate makes the eigenproblem fail: its lines, and 0, 0 rather than a shape.
TEST(Subani, EmptyBodyAndFailedEigenproblemGiveZeros) {
  CaptureOutput out;
  double nonpro = -1, nonobl = -1;
  const Slots none(Points{}, {0, 0});
  SUBANI(2, none.nat.data(), none.xyz.data(), nonpro, nonobl);
  EXPECT_EQ(nonpro, 0.0);
  EXPECT_EQ(nonobl, 0.0);
  SUBANI(0, none.nat.data(), none.xyz.data(), nonpro, nonobl);
  EXPECT_EQ(nonpro, 0.0);
  EXPECT_EQ(nonobl, 0.0);
  EXPECT_EQ(out.take(), "");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Slots broken(Points{{1, 2, 3}, {nan, 0, 1}, {4, 0, -2}}, {3});
  nonpro = nonobl = -1;
  SUBANI(1, broken.nat.data(), broken.xyz.data(), nonpro, nonobl);
  EXPECT_EQ(nonpro, 0.0);
  EXPECT_EQ(nonobl, 0.0);
  EXPECT_NE(out.take().find("F02RSM1 --E- Eigenproblem failed to solve."), std::string::npos);
}

// Ellipsoid moments in the xy block (B^2 + C^2, A^2 + C^2) and Izz = A^2 + B^2, for either
// direction; a turn about z and a shift along z change nothing.
TEST(Subanz, EllipsoidsOnTheAxisForBothDirections) {
  struct Case {
    double a, b, c;
    Expected along, across;
  };
  const Case cases[] = {
      {1, 1, 3, {0.0, 2.0 / 3.0}, {1.2, 2.0 / 3.0}},        // D = (10, 10), Izz = 2
      {3, 3, 1, {3.0 / 7.0, 0.0}, {3.0 / 7.0, 0.8}},        // D = (10, 10), Izz = 18
      {1, 2, 3, {0.0, 11.0 / 15.0}, {39.0 / 46.0, 1.0 / 9.0}},  // D = (13, 10), Izz = 5
      {1, 1, 1, {0.0, 0.0}, {0.0, 0.0}},
  };
  for (const Case& c : cases)
    for (double turn : {0.0, 1.1, 4.0}) {
      const Slots s(turned(ellipsoid(c.a, c.b, c.c), turn, 0.0, 0.0, {0.0, 0.0, -17.0}), {2, 6});
      double nonpro, nonobl;
      SUBANZ(2, s.nat.data(), s.xyz.data(), "Along   ", nonpro, nonobl);
      EXPECT_NEAR(nonpro, c.along.nonpro, 1e-13) << c.a << " " << c.b << " " << c.c;
      EXPECT_NEAR(nonobl, c.along.nonobl, 1e-13) << c.a << " " << c.b << " " << c.c;
      SUBANZ(2, s.nat.data(), s.xyz.data(), "Across  ", nonpro, nonobl);
      EXPECT_NEAR(nonpro, c.across.nonpro, 1e-13) << c.a << " " << c.b << " " << c.c;
      EXPECT_NEAR(nonobl, c.across.nonobl, 1e-13) << c.a << " " << c.b << " " << c.c;
    }
}

// x and y are measured from the axis, not from the centroid: one atom at (1, 0, 5) has the block
// moments (0, 1) and Izz = 1. A direction word is compared as a blank-padded text; another word
// gives 0, 0 without a line. A single point on the axis, or no atom, gives 0, 0 instead of zero
// over zero.
TEST(Subanz, OffAxisAtomWordsAndDegenerateBodies) {
  CaptureOutput out;
  struct Case {
    Points points;
    const char* dir;
    Expected expected;
  };
  const Case cases[] = {
      {{{1, 0, 5}}, "Along   ", {1.5, 1.0}},
      {{{1, 0, 5}}, "Along", {1.5, 1.0}},
      {{{1, 0, 5}}, "Across  ", {0.0, 1.0}},
      {{{1, 0, 5}}, "along   ", {0.0, 0.0}},
      {{{1, 0, 5}}, "Sideways", {0.0, 0.0}},
      {{{0, 0, 5}}, "Along   ", {0.0, 0.0}},
      {{{0, 0, 5}, {0, 0, 5}}, "Across  ", {0.0, 0.0}},
      {{}, "Along   ", {0.0, 0.0}},
  };
  for (const Case& c : cases) {
    const Slots s(c.points, {static_cast<int>(c.points.size())});
    double nonpro = -1, nonobl = -1;
    SUBANZ(1, s.nat.data(), s.xyz.data(), c.dir, nonpro, nonobl);
    EXPECT_EQ(nonpro, c.expected.nonpro) << c.dir << " " << c.points.size();
    EXPECT_EQ(nonobl, c.expected.nonobl) << c.dir << " " << c.points.size();
  }
  EXPECT_EQ(out.take(), "");
}

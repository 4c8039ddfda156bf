// Inertia accumulators: exact undo, known moments, the centred sums against a direct pass over
// the points, and a straight rod far from the origin whose zero moment rounds negative.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "inertia.hpp"
#include "numeric.hpp"

using namespace veskan;

namespace {

inertia_accumulator accumulate(const std::vector<vector>& points) {
  inertia_accumulator acc;
  inertia_init(acc);
  for (const vector& p : points) acc = inertia_add_point(acc, p);
  return acc;
}

TEST(Inertia, AddThenRemoveGivesExactZero) {
  std::mt19937_64 gen(3);
  std::uniform_real_distribution<double> u(-50.0, 50.0);
  inertia_accumulator acc;
  inertia_init(acc);
  const vector p{u(gen), u(gen), u(gen)};
  acc = inertia_remove_point(inertia_add_point(acc, p), p);
  EXPECT_EQ(acc.count, 0);
  EXPECT_EQ(acc.position_sum.x, 0.0);
  EXPECT_EQ(acc.position_sum.y, 0.0);
  EXPECT_EQ(acc.position_sum.z, 0.0);
  for (auto& row : acc.tensor)
    for (double t : row) EXPECT_EQ(t, 0.0);
  // Removing a point never added, then adding it, also comes back to zero.
  acc = inertia_add_point(inertia_remove_point(acc, p), p);
  EXPECT_EQ(acc.count, 0);
  EXPECT_EQ(acc.tensor[0][1], 0.0);
}

TEST(Inertia, KnownShapes) {
  struct Case {
    std::vector<vector> points;
    double rg, e1, e2, e3;
  } cases[] = {
      {{}, 0, 0, 0, 0},
      {{{1, 0, 0}, {-1, 0, 0}}, 1, 2, 2, 0},
      {{{12.5, -3.25, 7.0}}, 0, 0, 0, 0},
      {{{17.3, -4.1, 9.9}}, 0, 0, 0, 0},
      // Square of side 2 in the plane z = 5: moments 4 (x and y axes) and 8 (z axis).
      {{{1, 1, 5}, {1, -1, 5}, {-1, 1, 5}, {-1, -1, 5}}, std::sqrt(2.0), 8, 4, 4},
  };
  for (const Case& c : cases) {
    inertia_accumulator acc = accumulate(c.points);
    double e1, e2, e3;
    inertia_eigenvalues(acc, e1, e2, e3);
    EXPECT_NEAR(inertia_rg(acc), c.rg, 1e-12) << c.points.size();
    EXPECT_NEAR(e1, c.e1, 1e-12);
    EXPECT_NEAR(e2, c.e2, 1e-12);
    EXPECT_NEAR(e3, c.e3, 1e-12);
  }
}

TEST(Inertia, CentreAndRadiusMatchADirectPass) {
  std::mt19937_64 gen(11);
  std::uniform_real_distribution<double> u(-30.0, 30.0);
  std::vector<vector> points;
  for (int i = 0; i < 300; ++i) points.push_back({u(gen) + 40.0, u(gen), 0.5 * u(gen) - 10.0});
  inertia_accumulator acc = accumulate(points);
  vector centre{};
  for (const vector& p : points) centre = vector_add(centre, p);
  centre = vector_divide_int(centre, static_cast<int>(points.size()));
  double sum2 = 0.0, direct[3][3] = {};
  for (const vector& p : points) {
    const double d[3] = {p.x - centre.x, p.y - centre.y, p.z - centre.z};
    const double r2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    sum2 += r2;
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) direct[j][k] += (j == k ? r2 : 0.0) - d[j] * d[k];
  }
  const vector c = inertia_center(acc);
  EXPECT_NEAR(c.x, centre.x, 1e-12);
  EXPECT_NEAR(c.y, centre.y, 1e-12);
  EXPECT_NEAR(c.z, centre.z, 1e-12);
  EXPECT_NEAR(inertia_rg(acc), std::sqrt(sum2 / points.size()), 1e-10);
  std::vector<double> expected(3);
  double a[9];
  for (int j = 0; j < 3; ++j)
    for (int k = 0; k < 3; ++k) a[j + 3 * k] = direct[j][k];
  util_eigen_symmetric(a, 3, 3, expected);
  double e[3];
  inertia_eigenvalues(acc, e[0], e[1], e[2]);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(e[i], expected[i], 1e-8 * expected[0]);
}

TEST(Inertia, RodFarFromOriginHasNoNegativeMoment) {
  // 200 points on a straight line about 2700 A from the origin: the moment about the line is 0,
  // but the centred tensor, a difference of sums about the origin, leaves it slightly negative.
  std::vector<vector> points;
  const double base[3] = {2000.1 + 0.37, -1500.3, 1000.7}, step[3] = {0.31, 0.7071 + 0.013, 0.1234};
  for (int i = 0; i < 200; ++i) points.push_back({base[0] + i * step[0], base[1] + i * step[1], base[2] + i * step[2]});
  inertia_accumulator acc = accumulate(points);

  // The fixture bites: the raw smallest eigenvalue of T - n (|c|^2 I - c c^T) is below -2^-23.
  const vector c = inertia_center(acc);
  const double cc[3] = {c.x, c.y, c.z}, c2 = c.x * c.x + c.y * c.y + c.z * c.z, n = acc.count;
  double a[9];
  for (int j = 0; j < 3; ++j)
    for (int k = 0; k < 3; ++k)
      a[j + 3 * k] = j == k ? acc.tensor[j][j] - n * (c2 - cc[j] * cc[j]) : acc.tensor[j][k] + n * cc[j] * cc[k];
  std::vector<double> raw(3);
  util_eigen_symmetric(a, 3, 3, raw);
  ASSERT_LT(raw[2], -1.1920928955078125e-07);

  double e1, e2, e3;
  inertia_eigenvalues(acc, e1, e2, e3);
  EXPECT_EQ(e3, 0.0);
  EXPECT_GE(e1, e2);
  EXPECT_GE(e2, e3);
  EXPECT_NEAR(e1, raw[0], 1e-9 * raw[0]);
}

}  // namespace

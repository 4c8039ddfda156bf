/*
 * Checks the CA-chain generators against their geometry. GENCHAIN makes random walks on a
 * Fibonacci direction grid, with helix and strand stretches, and stops past its point limit.
 * GENLOOP makes zigzags that must end on a given vector. Each chain starts at the origin, every
 * step must be one bond (ca_step) long, and loops must land within 1e-9 of their target.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "chains.hpp"
#include "console.hpp"
#include "fibgrid.hpp"

namespace {

double distance(const double* a, const double* b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Builds the order-18 grid for each test; FIBGRD sets n to the number of directions written, which
// the first test requires to be 4182, the arrays' size.
struct Grid {
  std::vector<double> theta = std::vector<double>(4182), phi = std::vector<double>(4182);
  int n = 0;
  Grid() { FIBGRD(18, n, theta.data(), phi.data(), 4182); }
};

// Points p−1 and p, over the first `points` points, must lie one bond apart to within 1e-6.
void expect_steps_of_one_bond(const std::vector<double>& w, int points) {
  for (int p = 1; p < points; ++p)
    EXPECT_NEAR(distance(&w[3 * (p - 1)], &w[3 * p]), ca_step, 1e-6) << "step " << p;
}

}  // namespace

TEST(GenChain, RandomWalkStepsAreOneBondAlongGridDirections) {
  const Grid grid;
  ASSERT_EQ(grid.n, 4182);
  // Filled with -1 so that any point left unwritten fails the checks below.
  std::vector<double> w(3 * 5, -1.0);
  int seed = -1234;
  GENCHAIN(5, w.data(), grid.theta.data(), grid.phi.data(), grid.n, 0, nullptr, nullptr, 0, nullptr, nullptr, seed,
           1);
  EXPECT_EQ(w[0], 0.0);
  EXPECT_EQ(w[1], 0.0);
  EXPECT_EQ(w[2], 0.0);
  expect_steps_of_one_bond(w, 5);
  for (int p = 1; p < 5; ++p) {
    // The z component of a unit step is cos(theta) of its direction, so a step on the grid must
    // match the cosine of some grid theta; only z is checked, not phi.
    const double dz = (w[3 * p + 2] - w[3 * (p - 1) + 2]) / ca_step;
    bool on_grid = false;
    for (int j = 0; j < grid.n && !on_grid; ++j) on_grid = std::fabs(std::cos(grid.theta[j]) - dz) < 1e-12;
    EXPECT_TRUE(on_grid) << "step " << p;
  }
}

TEST(GenChain, OnePointIsTheOriginAndNothingElseIsWritten) {
  const Grid grid;
  // Six values of 7.0 for one point: the second triple must stay untouched.
  std::vector<double> w(6, 7.0);
  int seed = -5;
  GENCHAIN(1, w.data(), grid.theta.data(), grid.phi.data(), grid.n, 0, nullptr, nullptr, 0, nullptr, nullptr, seed, 1);
  EXPECT_EQ(w, (std::vector<double>{0.0, 0.0, 0.0, 7.0, 7.0, 7.0}));
}

TEST(GenChain, HelixAndStrandStretchesKeepBondLength) {
  const Grid grid;
  const int n = 30;
  std::vector<double> w(3 * n);
  const int ihb[] = {3}, ihe[] = {12}, isb[] = {15}, ise[] = {22};
  int seed = -77;
  GENCHAIN(n, w.data(), grid.theta.data(), grid.phi.data(), grid.n, 1, ihb, ihe, 1, isb, ise, seed, 12);
  expect_steps_of_one_bond(w, n);
  // Helix: residue i and i + 3 of an ideal helix are about 5 Angstrom apart, far closer than a strand.
  EXPECT_LT(distance(&w[3 * 4], &w[3 * 7]), 5.5);
  EXPECT_GT(distance(&w[3 * 15], &w[3 * 18]), 9.0);
}

TEST(GenChain, MoreTemplatePointsThanTheTemplatesHoldStop) {
  const Grid grid;
  std::vector<double> w(9);
  int seed = -1;
  Console console("");
  // The last argument, 41, is over the limit of 40 named in the message: the call must stop with
  // status 1 after writing exactly that text to the captured console.
  EXPECT_EQ(stop_status([&] {
              GENCHAIN(3, w.data(), grid.theta.data(), grid.phi.data(), grid.n, 0, nullptr, nullptr, 0, nullptr,
                       nullptr, seed, 41);
            }),
            1);
  EXPECT_EQ(console.take(), "  -E-- GenChain: too many atoms in seq. structure \n  nSeqMax exeeds  40\n");
}

TEST(GenLoop, TwoStepsAlongZ) {
  std::vector<double> w(9);
  double v[3] = {0.0, 0.0, 6.0};
  GENLOOP(2, w.data(), v);
  // With a bond of 3.8 (3.8² = 14.44), the middle point sits halfway up at z = 3 and sideways by
  // sqrt(14.44 − 9) = sqrt(5.44) ≈ 2.33.
  EXPECT_NEAR(w[3], std::sqrt(5.44), 1e-12);
  EXPECT_NEAR(w[4], 0.0, 1e-12);
  EXPECT_NEAR(w[5], 3.0, 1e-12);
  EXPECT_NEAR(w[8], 6.0, 1e-12);
}

TEST(GenLoop, ThreeStepsOverTwoBonds) {
  std::vector<double> w(12);
  double v[3] = {7.6, 0.0, 0.0};
  GENLOOP(3, w.data(), v);
  expect_steps_of_one_bond(w, 4);
  // For the 7.6 span over three steps, a = sqrt((57.76 − 14.44) / 8) = sqrt(5.415) ≈ 2.33, so
  // point 2 lies 2a ≈ 4.65 from the origin.
  const double a = std::sqrt((57.76 - 14.44) / 8.0);
  // Two steps of the zigzag advance 2a along its axis; the turn keeps that distance from the origin.
  const double origin[3] = {0.0, 0.0, 0.0};
  EXPECT_NEAR(distance(origin, &w[6]), 2.0 * a, 1e-9);
  EXPECT_NEAR(w[9], 7.6, 1e-9);
}

TEST(GenLoop, EveryLoopHasBondStepsAndEndsOnItsTarget) {
  // Even and odd steps, every direction, ends from 0 to just under the full stretch; one step and
  // odd loops with ends closer than a bond have no zigzag of the regular form.
  const double directions[][3] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}, {0.3, -0.5, 0.81}, {-0.6, 0.64, -0.48}};
  const double reach[] = {0.0, 0.4, 0.999, 1.0, 1.5, 0.9 * 2.0};
  for (int n = 1; n <= 9; ++n)
    for (const auto& dir : directions)
      for (double r : reach) {
        const double length = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
        // The end distance is capped just under n bonds so that n steps can still reach it; for
        // example, n = 2 and r = 1.8 give min(6.84, 7.59) = 6.84.
        const double d = std::min(r * ca_step, 0.999 * ca_step * n);
        if (n == 1 && std::fabs(d - ca_step) > 1e-9) continue;  // one step reaches only one bond
        double v[3] = {dir[0] / length * d, dir[1] / length * d, dir[2] / length * d};
        const double target[3] = {v[0], v[1], v[2]};
        std::vector<double> w(3 * (n + 1));
        GENLOOP(n, w.data(), v);
        // NaNs are caught first, since every later comparison with a NaN would fail without saying
        // why.
        for (double x : w) ASSERT_FALSE(std::isnan(x)) << n << " " << d;
        expect_steps_of_one_bond(w, n + 1);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(w[3 * n + c], target[c], 1e-9) << n << " " << d;
      }
}

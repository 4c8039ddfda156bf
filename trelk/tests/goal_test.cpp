// Goal function and penalties of trelk8e: loop targets and penalties, the shift penalty under the
// symmetries, the contacts penalty over symmetry copies, PEN and the goal.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "goal.hpp"
#include "loopdistance.hpp"

namespace {

// A straight chain along x with 3.8 Angstrom steps, shifted by (dx, dy, dz).
std::vector<double> straight(int n, double dx = 0.0, double dy = 0.0, double dz = 0.0) {
  std::vector<double> xyz;
  for (int i = 0; i < n; ++i) xyz.insert(xyz.end(), {3.8 * i + dx, dy, dz});
  return xyz;
}

TEST(LoopPenalties, TargetsOfTheDefaults) {
  EXPECT_NEAR(trelk::loop_target(8), 5.96, 0.01);
  EXPECT_EQ(trelk::loop_target(1), 3.0);
  const double ref = 3.0 * std::pow(8.0, 0.33000001311302185);
  EXPECT_EQ(trelk::loop_target(8), ref);
}

TEST(LoopPenalties, OneResidueHasRgZeroAndThreeResiduesNoDistancePair) {
  const std::vector<double> xyz = straight(5);
  double rgp = -1, dp = -1;
  trelk::loop_penalties(xyz.data(), 2, 2, 3.0, rgp, dp);
  EXPECT_EQ(rgp, 9.0);
  EXPECT_EQ(dp, 0.0);
  trelk::loop_penalties(xyz.data(), 2, 4, 0.0, rgp, dp);
  EXPECT_EQ(dp, 0.0);
  // Three points 3.8 apart on a line: Rg^2 = 2 (3.8^2) / 3.
  EXPECT_NEAR(rgp, 2.0 * 3.8 * 3.8 / 3.0, 1e-12);
}

TEST(LoopPenalties, DistancePenaltyIsTheRootMeanOfThePairValues) {
  // Six residues: pairs (1,4), (1,5), (1,6), (2,5), (2,6), (3,6).
  const std::vector<double> xyz = straight(6);
  double rgp, dp;
  trelk::loop_penalties(xyz.data(), 1, 6, 0.0, rgp, dp);
  double s = 0.0;
  for (int k = 3; k <= 5; ++k) {
    double p, e;
    PROBCADIST1(k, 3.8 * k, p, e);
    s += (6 - k) * p;
  }
  EXPECT_NEAR(dp, std::sqrt(s / 6.0), 1e-15);
  EXPECT_GT(dp, 0.0);  // a stretched chain is unlikely
}

TEST(ShiftPenalty, OnlyTheAxisCountsForACyclicGroupAndNothingForADihedralOne) {
  const int n = 5;
  std::array<double, 3> c;
  const std::vector<double> centred = straight(n, -7.6);
  EXPECT_EQ(trelk::shift_penalty(n, centred.data(), 1, 1, c), 0.0);
  const std::vector<double> shifted = straight(n, -7.6 + 5.0);
  EXPECT_EQ(trelk::shift_penalty(n, shifted.data(), 3, 1, c), 0.0);
  EXPECT_NEAR(trelk::shift_penalty(n, shifted.data(), 1, 1, c), 5.0 / (3.0 * std::pow(5.0, 0.33000001311302185)),
              1e-14);
  EXPECT_NEAR(c[0], 5.0, 1e-14);
  const std::vector<double> up = straight(n, 0.0, 4.0, 2.0);
  EXPECT_NEAR(trelk::shift_penalty(n, up.data(), 3, 1, c), 2.0 / trelk::shift_scale(n), 1e-14);
  EXPECT_EQ(c[1], 0.0);
  EXPECT_EQ(trelk::shift_penalty(n, up.data(), 2, 2, c), 0.0);
}

TEST(ContactsPenalty, NearestPairOverAlternativesAndCopies) {
  // Two copies of three residues; copy 2 is copy 1 moved by 10 along y.
  std::vector<double> xyz = straight(3);
  for (int i = 0; i < 3; ++i) xyz.insert(xyz.end(), {3.8 * i, 10.0, 0.0});
  trelk::Condition near, far;
  near.distance = 12.0;  // met: copy 1 residue 1 to copy 2 residue 1 is 10
  near.alternatives = {{1, 1, 1, 2, 1, 3}};
  far.distance = 2.0;  // residue 3 to residue 1 of copy 1 (7.6), or residue 1 of each copy (10)
  far.alternatives = {{1, 3, 3, 1, 1, 1}, {1, 1, 1, 2, 1, 1}};
  const trelk::NearestPair p = trelk::nearest_pair(far, 3, xyz.data());
  EXPECT_EQ(p.copy1, 1);
  EXPECT_EQ(p.residue1, 3);
  EXPECT_EQ(p.residue2, 1);
  EXPECT_NEAR(p.distance, 7.6, 1e-12);
  std::vector<double> pens;
  const double pen = trelk::contacts_penalty({near, far}, 3, xyz.data(), pens);
  ASSERT_EQ(pens.size(), 2u);
  EXPECT_EQ(pens[0], 0.0);
  EXPECT_NEAR(pens[1], 5.6 * 5.6, 1e-11);
  EXPECT_NEAR(pen, std::sqrt(5.6 * 5.6 / 2.0), 1e-12);
  EXPECT_EQ(trelk::contacts_penalty({}, 3, xyz.data(), pens), 0.0);
}

TEST(Goal, WeightedSumAndMeanOfTheCurves) {
  trelk::PenaltyWeights w;
  trelk::Penalties p;
  p.angle = 1;
  p.dihedral = 2;
  p.cross = 3;
  p.shift = 4;
  p.contacts = 5;
  std::vector<trelk::Loop> loops(2);
  loops[0].weight = 2.0;
  loops[0].rg_penalty = 0.5;
  loops[0].distance_penalty = 0.25;
  loops[1].rg_penalty = 1.0;
  loops[1].distance_penalty = 0.5;
  const double pen = trelk::total_penalty(w, p, loops);
  EXPECT_DOUBLE_EQ(pen, 10 * 1 + 1 * 2 + 100 * 3 + 1 * 4 + 10 * 5 + (2 * 0.5 + 10 * 0.25) + (1.0 + 10 * 0.5));
  std::vector<trelk::Curve> curves(1);
  curves[0].chi2 = 3.0;
  EXPECT_EQ(trelk::goal_value(curves, pen), 3.0 + pen);
  curves.resize(2);
  curves[1].chi2 = 5.0;
  EXPECT_EQ(trelk::goal_value(curves, pen), 4.0 + pen);
  EXPECT_EQ(trelk::goal_value({}, pen), pen);
}

}  // namespace

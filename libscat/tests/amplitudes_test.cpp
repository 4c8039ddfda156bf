// Amplitude arrays: indices, factorial table, intensity and cross sums against the Debye sum.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "amplitudes.hpp"
#include "factorials.hpp"
#include "point_amplitudes.hpp"
#include "reference_amplitudes.hpp"
#include "simd_paths.hpp"

using namespace testing_points;

TEST(AmplitudeIndices, PackedAndPairIndices) {
  struct Case { int l, m, packed; };
  // Packed indices are 1-based and run l by l, so (l, m) lands at l(l+1)/2 + m + 1: (2, 0) gives 3
  // + 0 + 1 = 4, and (20, 20) gives 210 + 20 + 1 = 231, the last entry of order 20.
  for (const Case& c : {Case{0, 0, 1}, Case{1, 0, 2}, Case{1, 1, 3}, Case{2, 0, 4}, Case{20, 20, 231}})
    EXPECT_EQ(INDXLM(c.l, c.m), c.packed) << c.l << "," << c.m;
  struct Pair { int i, j, index; };
  // For i > j the pair index is (i-1)(i-2)/2 + j: (4, 1) gives 3 + 1 = 4, (4, 3) gives 3 + 3 = 6.
  for (const Pair& p : {Pair{2, 1, 1}, Pair{3, 1, 2}, Pair{3, 2, 3}, Pair{4, 1, 4}, Pair{4, 3, 6}})
    EXPECT_EQ(INDXOFF(p.i, p.j), p.index) << p.i << "," << p.j;
}

TEST(FactorTable, Columns) {
  // The table must be filled before any column is read.
  CFACT();
  EXPECT_EQ(FACTOR.fact[0], 1.0);
  EXPECT_EQ(FACTOR.fact[12], 479001600.0);
  EXPECT_NEAR(FACTOR.fact[105] / 1.081396758240291e168, 1.0, 1e-14);
  EXPECT_EQ(FACTOR.dfact[0], 1.0);
  // The values 1, 15 and 105 at 0, 2 and 3 match (2n+1)!!.
  EXPECT_EQ(FACTOR.dfact[2], 15.0);
  EXPECT_EQ(FACTOR.dfact[3], 105.0);
  EXPECT_EQ(FACTOR.lnfact[0], 0.0);
  for (int n : {1, 10, 50, 105}) EXPECT_NEAR(FACTOR.lnfact[n], std::lgamma(n + 1.0), 1e-12 * (1 + std::lgamma(n + 1.0)));
  // ipow[n] is i^n, so only n mod 4 matters: 40 gives 1 and 39 gives -i.
  EXPECT_EQ(FACTOR.ipow[1], std::complex<double>(0.0, 1.0));
  EXPECT_EQ(FACTOR.ipow[40], std::complex<double>(1.0, 0.0));
  EXPECT_EQ(FACTOR.ipow[39], std::complex<double>(0.0, -1.0));
}

TEST(IntensitySums, SingleEntriesCountOnceOrTwice) {
  AmplitudeArray a(2, 3);
  const std::complex<double> v(0.3, -0.4);  // |v|^2 = 0.25
  struct Case { int packed; double factor; };
  // Each case sets one entry at all three points, with |v|^2 = 0.25. An m = 0 entry counts once (2
  // pi^2 |v|^2) and an m > 0 entry twice (4 pi^2 |v|^2).
  for (const Case& c : {Case{INDXLM(0, 0), 2.0}, Case{INDXLM(1, 1), 4.0}, Case{INDXLM(2, 2), 4.0}}) {
    a = AmplitudeArray(2, 3);
    for (int k = 1; k <= 3; ++k) a(c.packed, k) = v;
    double ai[3];
    INTSUM(a, 0, 2, 3, ai);
    for (double x : ai) EXPECT_NEAR(x, c.factor * M_PI * M_PI * 0.25, 1e-14);
  }
}

TEST(IntensitySums, EmptyRangeGivesZeroAndNoPointsLeavesOutput) {
  AmplitudeArray a(2, 2);
  a(1, 1) = a(1, 2) = 1.0;
  double ai[2] = {7.0, 7.0};
  // A start order above the end order sums nothing and writes zeros.
  INTSUM(a, 2, 1, 2, ai);
  EXPECT_EQ(ai[0], 0.0);
  EXPECT_EQ(ai[1], 0.0);
  ai[0] = 7.0;
  // With no points neither sum writes, so the 7.0 must survive both calls.
  INTSUM(a, 0, 2, 0, ai);
  CROSS(a, a, 0, 2, 0, ai);
  EXPECT_EQ(ai[0], 7.0);
}

// With A_lm = i^l sum f j_l conj Y_lm, 2 pi^2 sum |A_lm|^2 = (pi/2) sum_ij f_i f_j sinc(s r_ij).
TEST(IntensitySums, IntensityEqualsDebyeSumAndCrossTermCompletesPair) {
  const int lm = 16;
  const std::vector<double> s = s_grid(9, 0.0, 0.5);
  const auto p1 = random_points(12, 5.0, 1), p2 = random_points(9, 4.0, 2);
  std::vector<Point> both = p1;
  both.insert(both.end(), p2.begin(), p2.end());
  const AmplitudeArray a1 = point_amplitudes(p1, lm, s), a2 = point_amplitudes(p2, lm, s);
  const std::vector<double> debye = debye_sum(p1, s), debye_both = debye_sum(both, s);
  double i1[9], i2[9], cross[9], self_cross[9];
  INTSUM(a1, 0, lm, 9, i1);
  INTSUM(a2, 0, lm, 9, i2);
  CROSS(a1, a2, 0, lm, 9, cross);
  // A set crossed with itself gives twice its intensity, because the cross sum holds both mixed
  // terms of |A1 + A2|^2.
  CROSS(a1, a1, 0, lm, 9, self_cross);
  for (int k = 0; k < 9; ++k) {
    // Tolerances scale with the first s point's sum.
    EXPECT_NEAR(i1[k], M_PI / 2 * debye[k], 1e-10 * debye[0]) << "s = " << s[k];
    EXPECT_NEAR(i1[k] + i2[k] + cross[k], M_PI / 2 * debye_both[k], 1e-10 * debye_both[0]) << "s = " << s[k];
    EXPECT_NEAR(self_cross[k], 2 * i1[k], 1e-12 * i1[0]);
  }
}

TEST(CopyAmplitudes, CopiesOnlyOrdersUpToLmAndFirstPoints) {
  const std::vector<double> s = s_grid(3, 0.1, 0.3);
  const AmplitudeArray a = point_amplitudes(random_points(4, 3.0, 3), 3, s);
  struct Case { int lm, ns; };
  for (const Case& c : {Case{0, 3}, Case{2, 2}, Case{3, 3}}) {
    AmplitudeArray b(3, 3);
    const std::complex<double> mark(9.0, 9.0);
    // Every entry starts as a marker, so any entry the copy leaves alone is still visible
    // afterwards.
    for (int p = 1; p <= INDXLM(3, 3); ++p)
      for (int k = 1; k <= 3; ++k) b(p, k) = mark;
    COPALM(a, c.lm, c.ns, b);
    for (int p = 1; p <= INDXLM(3, 3); ++p)
      for (int k = 1; k <= 3; ++k) {
        // An entry is copied only if its packed index is within order lm and its point is among
        // the first ns.
        const bool copied = p <= INDXLM(c.lm, c.lm) && k <= c.ns;
        EXPECT_EQ(b(p, k), copied ? a(p, k) : mark) << c.lm << " entry " << p << " point " << k;
      }
  }
}

// The sums in their defined order of summation, to the last bit, over order ranges and s counts
// (also fewer than the arrays hold), on every build of the kernels.
TEST(IntensitySums, SameBitsAsPointByPointSums) {
  struct Case { int lm, points, ns, l1, l2; };
  // {12, 100, 97} sums fewer points than the arrays hold, and {4, 5, 5, 3, 2} has an empty order
  // range.
  const Case cases[] = {{20, 41, 41, 0, 20}, {14, 61, 61, 0, 14}, {14, 61, 61, 3, 9}, {5, 1, 1, 2, 5},
                        {9, 256, 256, 0, 9}, {1, 7, 7, 0, 1},     {3, 15, 15, 0, 3},  {17, 33, 33, 2, 17},
                        {12, 100, 97, 0, 12}, {6, 64, 9, 1, 6},   {4, 5, 5, 3, 2}};
  for (const Case& c : cases) {
    const std::vector<double> s = s_grid(c.points, 0.0, 0.8);
    const AmplitudeArray a1 = point_amplitudes(random_points(7, 6.0, 91), c.lm, s);
    const AmplitudeArray a2 = point_amplitudes(random_points(5, 4.0, 92), c.lm, s);
    const std::vector<double> ri = reference::intsum(a1, c.l1, c.l2, c.ns), rc = reference::cross(a1, a2, c.l1, c.l2, c.ns);
    // The lambda runs once per kernel build, and memcmp demands identical bits, not nearness.
    on_every_path([&] {
      std::vector<double> ai(c.ns), ac(c.ns);
      INTSUM(a1, c.l1, c.l2, c.ns, ai.data());
      CROSS(a1, a2, c.l1, c.l2, c.ns, ac.data());
      for (int k = 0; k < c.ns; ++k) {
        EXPECT_EQ(std::memcmp(&ai[k], &ri[k], sizeof(double)), 0) << c.lm << " " << c.l1 << ".." << c.l2 << " point " << k + 1;
        EXPECT_EQ(std::memcmp(&ac[k], &rc[k], sizeof(double)), 0) << c.lm << " " << c.l1 << ".." << c.l2 << " point " << k + 1;
      }
    });
  }
}

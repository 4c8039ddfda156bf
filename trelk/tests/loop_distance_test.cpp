// The loop distance table (rows 1..3 given, 4..20 reconstructed) and the distance penalty.
#include <gtest/gtest.h>

#include <cmath>

#include "loopdistance.hpp"

namespace {

// Every row is a distribution; rows 2..20 have the given mean (bin centres d + 0.5) within 1 %;
// row 1, all but a trace of it in one bin, has its mean in that bin.
TEST(LoopDistanceTable, RowsAreDistributionsWithTheirMeans) {
  for (int k = 1; k <= loop_distance_rows; ++k) {
    double sum = 0.0, mean = 0.0, fmax = 0.0;
    int mode = 0;
    for (int d = 0; d < loop_distance_bins; ++d) {
      const double f = loop_distance_frequency(k, d);
      EXPECT_GE(f, 0.0);
      sum += f;
      mean += f * (d + 0.5);
      if (f > fmax) fmax = f, mode = d;
    }
    EXPECT_NEAR(sum, 1.0, 1e-5) << k;
    EXPECT_EQ(loop_distance_frequency(k, 0), 0.0) << k;
    EXPECT_EQ(loop_distance_frequency(k, 1), 0.0) << k;
    if (k == 1) {
      EXPECT_EQ(mode, static_cast<int>(loop_mean_distances[0]));
    } else {
      EXPECT_NEAR(mean / loop_mean_distances[k - 1], 1.0, 0.01) << k;
    }
  }
  // Longer separations reach farther.
  for (int k = 2; k <= loop_distance_rows; ++k) {
    int last = 0, last_before = 0;
    for (int d = 0; d < loop_distance_bins; ++d) {
      if (loop_distance_frequency(k, d) > 0) last = d;
      if (loop_distance_frequency(k - 1, d) > 0) last_before = d;
    }
    EXPECT_GE(last, last_before) << k;
  }
}

TEST(PROBCADIST1, PenaltiesAndMeans) {
  const double q2 = 1.0 - static_cast<double>(0.369152f) / static_cast<double>(0.547353f);
  struct Case {
    int k;
    double d, p, e;
  } cases[] = {
      {1, 3.8, 0.0, 3.805f},       {2, 5.5, 0.0, 6.023f},  {2, 6.2, q2 * q2, 6.023f},
      {2, 1.0, 1.0, 6.023f},       {20, 67.9, 1.0, 20.61f}, {21, 5.0, 1.0, 0.0},
      {0, 5.0, 1.0, 0.0},          {5, 68.0, 1.0, 0.0},     {5, -1.5, 1.0, 0.0},
      {5, std::nan(""), 1.0, 0.0}, {5, 1e300, 1.0, 0.0},
  };
  for (const Case& c : cases) {
    double p = -1, e = -1;
    PROBCADIST1(c.k, c.d, p, e);
    EXPECT_NEAR(p, c.p, 1e-15) << c.k << ' ' << c.d;
    EXPECT_EQ(e, c.e) << c.k << ' ' << c.d;
  }
  // The most frequent distance of every row costs 0.
  for (int k = 1; k <= loop_distance_rows; ++k) {
    int mode = 0;
    for (int d = 0; d < loop_distance_bins; ++d)
      if (loop_distance_frequency(k, d) > loop_distance_frequency(k, mode)) mode = d;
    double p, e;
    PROBCADIST1(k, mode + 0.5, p, e);
    EXPECT_EQ(p, 0.0) << k;
  }
}

}  // namespace

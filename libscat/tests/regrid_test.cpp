// Re-gridding by linear interpolation with its 1 % margins, and array extremes.
#include "regrid.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "console.hpp"

namespace {

TEST(REGRID, SameGridGivesTheSameCurveAndFarPointsGiveZeroWithOneWarning) {
  const std::vector<double> x{0.0, 0.1, 0.25, 0.4, 1.0}, y{5, 4, 2, -1, 3};
  std::vector<double> yn(x.size(), 99);
  Console console("");
  REGRID(int(x.size()), x.data(), y.data(), int(x.size()), x.data(), yn.data());
  EXPECT_EQ(yn, y);
  EXPECT_EQ(console.take(), "");

  // In the 1 % margins the end intervals are extended; 2 % beyond the end gives 0.
  const std::vector<double> xn{-0.005, 0.05, 0.7, 1.005, 1.02, -0.5, 0.325, 3.0};
  yn.assign(xn.size(), 99);
  REGRID(int(x.size()), x.data(), y.data(), int(xn.size()), xn.data(), yn.data());
  // For the range 0..1, a 1 % margin is 0.01. At -0.005 the first slope (4-5)/0.1 = -10 gives 5 +
  // 0.05 = 5.05. At 1.005 the last slope 4/0.6 extends 3. The points 1.02, -0.5 and 3.0 lie
  // outside the margins and give 0. At 0.325, midway between 2 and -1, the value is 0.5.
  const std::vector<double> want{5.05, 4.5, 1.0, 3 + 0.005 * 4 / 0.6, 0, 0, 0.5, 0};
  for (std::size_t j = 0; j < xn.size(); ++j) EXPECT_NEAR(yn[j], want[j], 1e-12) << xn[j];
  // Several out-of-range points still give a single warning.
  EXPECT_EQ(console.take(), " REGRID ---W- Out of abscissa range.\n");
}

TEST(REGRID, OnePointCurveIsKnownOnlyAtItsPoint) {
  const double x = 0.2, y = 7;
  const double xn[3] = {0.2, 0.2000001, 0.1};
  double yn[3] = {99, 99, 99};
  Console console("");
  // With one point there is no interval to interpolate, so even 0.2000001 counts as out of range.
  REGRID(1, &x, &y, 3, xn, yn);
  EXPECT_EQ(yn[0], 7);
  EXPECT_EQ(yn[1], 0);
  EXPECT_EQ(yn[2], 0);
  EXPECT_EQ(console.take(), " REGRID ---W- Out of abscissa range.\n");
}

TEST(MINMAX, ExtremesOfAnArray) {
  double lo = 0, hi = 0;
  const double one = -2.5;
  MINMAX(1, &one, lo, hi);
  EXPECT_EQ(lo, -2.5);
  EXPECT_EQ(hi, -2.5);
  const double x[6] = {3, -1, 7, 7, -4, 0};
  MINMAX(6, x, lo, hi);
  EXPECT_EQ(lo, -4);
  EXPECT_EQ(hi, 7);
  // A count of zero leaves lo and hi as they were.
  MINMAX(0, x, lo, hi);
  EXPECT_EQ(lo, -4);
}

}  // namespace

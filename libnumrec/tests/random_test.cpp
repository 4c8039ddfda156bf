// The shuffled minimal standard generator: against a plain 64-bit recomputation, the published
// check value of the minimal standard sequence, reseeding, the open interval and uniformity.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "incgamma.hpp"
#include "random.hpp"

namespace {

// The generator written out with 64-bit products and a table of its own.
class PlainShuffledGenerator {
 public:
  explicit PlainShuffledGenerator(std::int64_t seed) : x_(seed < 1 ? 1 : seed) {
    for (int j = 40; j >= 1; --j) {
      next();
      if (j <= 32) table_[j - 1] = x_;
    }
    y_ = table_[0];
  }
  double draw() {
    next();
    const int j = static_cast<int>(y_ / 67108864);
    y_ = table_[j];
    table_[j] = x_;
    return static_cast<double>(y_) / 2147483647.0;
  }
  std::int64_t state() const { return x_; }

 private:
  void next() { x_ = x_ * 16807 % 2147483647; }
  std::int64_t x_;
  std::int64_t y_ = 0;
  std::int64_t table_[32] = {};
};

}  // namespace

TEST(Ran1, FollowsThePlainGeneratorWithItsShuffleTable) {
  for (int seed : {-1, -123456, -235959, -2147483646}) {
    int idum = seed;
    PlainShuffledGenerator plain(-static_cast<std::int64_t>(seed));
    for (int n = 0; n < 5000; ++n) {
      const double expected = plain.draw();
      ASSERT_NEAR(RAN1(idum), expected, 1e-15) << "seed " << seed << " draw " << n;
      ASSERT_EQ(idum, plain.state());
    }
  }
}

TEST(Ran1, ReachesTheMinimalStandardCheckValue) {
  // From x0 = 1 the 10000th value of the minimal standard sequence is 1043618065; seeding takes
  // 40 steps and every draw one more.
  int idum = -1;
  for (int n = 0; n < 10000 - 40; ++n) RAN1(idum);
  EXPECT_EQ(idum, 1043618065);
}

TEST(Ran1, SameNegativeSeedSameSequenceAndZeroActsAsMinusOne) {
  auto sequence = [](int seed) {
    std::vector<double> v;
    int idum = seed;
    for (int n = 0; n < 200; ++n) v.push_back(RAN1(idum));
    return v;
  };
  const std::vector<double> a = sequence(-4711);
  EXPECT_EQ(sequence(-4711), a);
  EXPECT_NE(sequence(-4712), a);
  EXPECT_EQ(sequence(0), sequence(-1));
}

TEST(Ran1, ReseedsOnlyOnANonPositiveArgument) {
  int idum = -99;
  const double first = RAN1(idum);
  RAN1(idum);
  int again = -99;
  EXPECT_EQ(RAN1(again), first);
  // A positive argument continues with the shared table rather than starting anew.
  int other = 99;
  EXPECT_NE(RAN1(other), first);
}

TEST(Ran1, StaysInsideTheOpenIntervalEvenFromExtremeSeeds) {
  for (int seed : {-2147483647, INT32_MIN, -2147483646, 0}) {
    int idum = seed;
    for (int n = 0; n < 100000; ++n) {
      const double r = RAN1(idum);
      ASSERT_GT(r, 0.0) << seed;
      ASSERT_LT(r, 1.0) << seed;
    }
  }
}

TEST(Ran1, MillionDrawsPassAChiSquareUniformityCheck) {
  constexpr int bins = 100;
  constexpr int draws = 1000000;
  std::vector<int> count(bins, 0);
  int idum = -152347;
  for (int n = 0; n < draws; ++n) ++count[static_cast<int>(RAN1(idum) * bins)];
  double chi2 = 0.0;
  const double expected = static_cast<double>(draws) / bins;
  for (int c : count) chi2 += (c - expected) * (c - expected) / expected;
  // Probability of a chi-square this large or larger with 99 degrees of freedom.
  EXPECT_GT(GAMMQ(0.5 * (bins - 1), 0.5 * chi2), 0.001) << "chi2 " << chi2;
  // Pairs of successive draws fill a 10 x 10 grid evenly too.
  std::vector<int> pairs(100, 0);
  for (int n = 0; n < draws / 2; ++n) {
    const int i = static_cast<int>(RAN1(idum) * 10);
    ++pairs[10 * i + static_cast<int>(RAN1(idum) * 10)];
  }
  chi2 = 0.0;
  const double expected_pairs = draws / 2.0 / 100;
  for (int c : pairs) chi2 += (c - expected_pairs) * (c - expected_pairs) / expected_pairs;
  EXPECT_GT(GAMMQ(0.5 * 99, 0.5 * chi2), 0.001) << "pairs chi2 " << chi2;
}

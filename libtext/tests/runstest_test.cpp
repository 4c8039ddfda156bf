// Runs test: the critical numbers against the distribution counted over every arrangement, the
// three branches at their boundaries, the worked sequences, the refusals, the normal quantile
// against the C library's erfc, and the rate at which random sequences are called not random.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "capture.hpp"
#include "incbeta.hpp"
#include "machine.hpp"
#include "runstest.hpp"

namespace {

// The distribution of the number of runs of m ones and n zeros, counted over all arrangements.
std::vector<double> runs_distribution(int m, int n) {
  std::vector<int> seq(static_cast<std::size_t>(m + n), 0);
  std::fill(seq.begin() + n, seq.end(), 1);
  std::vector<double> count(static_cast<std::size_t>(m + n + 2), 0);
  double total = 0;
  do {
    int runs = 1;
    for (std::size_t i = 1; i < seq.size(); ++i) runs += seq[i] != seq[i - 1];
    count[static_cast<std::size_t>(runs)] += 1;
    total += 1;
  } while (std::next_permutation(seq.begin(), seq.end()));
  for (double& c : count) c /= total;
  return count;
}

// Values 1 (upper) and -1 (lower) about 0 in runs of the given lengths, starting with the upper group.
std::vector<double> sequence_of_runs(const std::vector<int>& lengths) {
  std::vector<double> x;
  double value = 1;
  for (int len : lengths) {
    x.insert(x.end(), static_cast<std::size_t>(len), value);
    value = -value;
  }
  return x;
}

// Runs lengths for `upper` and `lower` members in `runs` runs (runs even, starting upper).
std::vector<int> split_into_runs(int upper, int lower, int runs) {
  std::vector<int> lengths;
  const int pairs = runs / 2;
  for (int i = 0; i < pairs; ++i) {
    lengths.push_back(i == 0 ? upper - (pairs - 1) : 1);
    lengths.push_back(i == 0 ? lower - (pairs - 1) : 1);
  }
  return lengths;
}

double phi(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }

}  // namespace

TEST(NormalQuantile, WorkedValuesAndRefusals) {
  CaptureOutput out;
  int ierr = 9;
  EXPECT_EQ(S15IND(0.5, ierr), 0);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(S15IND(0.975, ierr), 1.959964, 5e-7);
  EXPECT_NEAR(S15IND(0.975, ierr), 1.959963984540054, 1e-15);
  EXPECT_EQ(out.take(), "");
  const double sqsafe = std::sqrt(X02RMDC(5));
  EXPECT_EQ(S15IND(0, ierr), -sqsafe);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.take(), " S15IND ---E- Probability value .LE. zero.\n");
  EXPECT_EQ(S15IND(-0.5, ierr), -sqsafe);
  EXPECT_EQ(out.take(), " S15IND ---E- Probability value .LE. zero.\n");
  EXPECT_EQ(S15IND(1, ierr), sqsafe);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.take(), " S15IND ---E- Probability value .GE. 1.0.\n");
}

TEST(NormalQuantile, InvertsTheNormalDistribution) {
  // Phi(z) = P through all three regions; symmetric about one half.
  for (double p = 1e-300; p < 0.5; p *= 1.37) {
    int ierr = 9;
    const double z = S15IND(p, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_LE(std::fabs(phi(z) - p), 2e-14 * std::max(1.0, std::fabs(z)) * p) << p;
  }
  for (double p = 0.001; p < 1; p += 0.001) {
    int ierr = 9;
    EXPECT_LE(std::fabs(phi(S15IND(p, ierr)) - p), 4e-16) << p;
  }
}

TEST(RunsDistribution, CriticalNumbersAgainstEveryArrangement) {
  int rlo = 0, rhi = 0;
  G01WALD(10, 10, 0.005, rlo, rhi);
  EXPECT_EQ(rlo, 6);
  EXPECT_EQ(rhi, 15);
  CaptureOutput out;
  for (int m = 1; m <= 8; ++m)
    for (int n = m; n <= 9; ++n)
      for (double alpha : {0.0051, 0.0253, 0.0517, 0.2013}) {  // no cumulative probability equals one
        const std::vector<double> p = runs_distribution(m, n);
        const int rmax = m < n - 1 ? 2 * m + 1 : 2 * m;
        int lo = 1, hi = rmax;
        double cum = 0;
        for (int r = 2; r <= rmax; ++r) {
          cum += p[static_cast<std::size_t>(r)];
          if (lo == 1 && cum >= alpha) lo = r;
          if (cum > 1 - alpha) {
            hi = r - 1;
            break;
          }
        }
        G01WALD(n, m, alpha, rlo, rhi);  // either order of the groups
        EXPECT_EQ(rlo, lo) << m << " " << n << " " << alpha;
        EXPECT_EQ(rhi, hi) << m << " " << n << " " << alpha;
      }
  EXPECT_EQ(out.take(), "");
}

TEST(RunsTest, WorkedSequences) {
  CaptureOutput out;
  double stat = 0, low = 0, high = 0;
  int ierr = 9;
  std::vector<double> alternating;
  for (int i = 0; i < 20; ++i) alternating.push_back(i % 2 ? 3.0 : 1.0);
  EXPECT_FALSE(G02WALD1(alternating.data(), 20, 0.01, stat, low, high, ierr));
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(stat, 20);
  EXPECT_EQ(low, 6);
  EXPECT_EQ(high, 15);

  const std::vector<double> eleven = sequence_of_runs({2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 2});
  ASSERT_EQ(eleven.size(), 20u);
  EXPECT_TRUE(G02WALD2(eleven.data(), 20, 0, 0.01, stat, low, high, ierr));
  EXPECT_EQ(stat, 11);

  const std::vector<double> two = sequence_of_runs({10, 10});
  EXPECT_FALSE(G02WALD1(two.data(), 20, 0.01, stat, low, high, ierr));
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(stat, 1);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 0);

  const std::vector<double> constant(25, 4.25);
  EXPECT_FALSE(G02WALD1(constant.data(), 25, 0.01, stat, low, high, ierr));
  EXPECT_EQ(ierr, 1);
  // Values equal to the reference: the first counts as lower, the rest as upper, in one run.
  std::vector<double> at_reference(20, 0.0);
  at_reference[7] = -1;
  at_reference[12] = -1;
  EXPECT_FALSE(G02WALD2(at_reference.data(), 20, 0, 0.01, stat, low, high, ierr));
  EXPECT_EQ(ierr, 1);  // one run: the lower values continue the first value's run
  EXPECT_EQ(out.take(), "");
}

TEST(RunsTest, RefusesShortDataAndAWrongLevel) {
  CaptureOutput out;
  std::vector<double> x(19, 1.0);
  double stat = 7, low = 7, high = 7;
  int ierr = 9;
  EXPECT_TRUE(G02WALD1(x.data(), 19, 0.01, stat, low, high, ierr));
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(stat, 7);
  EXPECT_EQ(low, 7);
  EXPECT_EQ(out.take(), " G02WALD1 -E- Number of data points less than 20.\n");
  EXPECT_FALSE(G02WALD2(x.data(), 19, 0, 0.01, stat, low, high, ierr));
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(stat, X02RMDC(5));
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 0);
  EXPECT_EQ(out.take(), " G02WALD2 -E- Number of data points less than 20.\n");

  std::vector<double> y(20, 1.0);
  struct Case { double alpha; std::string text; };
  const Case cases[] = {{0, "0.0"}, {1, "1.00000"}, {1.5, "1.50000"}, {-0.25, "-0.250000"}};
  for (const auto& c : cases) {
    stat = low = high = 7;
    EXPECT_FALSE(G02WALD2(y.data(), 20, 0, c.alpha, stat, low, high, ierr));
    EXPECT_EQ(ierr, -2);
    EXPECT_EQ(stat, -1);
    EXPECT_EQ(low, -1);
    EXPECT_EQ(high, -1);
    EXPECT_EQ(out.take(), " G02WALD2 -E- Wrong significance level specified: " + c.text +
                              "\n              Must be in the range (0,1).\n")
        << c.alpha;
  }
}

TEST(RunsTest, BranchesAtTheirBoundaries) {
  // Each case: upper and lower group sizes and the number of runs; the branch shows in STAT.
  struct Case { int upper, lower, runs; char branch; };
  const Case cases[] = {
      {50, 20, 30, 'x'},  // M = 50: exact
      {51, 20, 30, 'n'},  // M = 51, ratio 0.39: normal
      {60, 3, 6, 'x'},    // ratio 0.05: exact
      {60, 4, 8, 'b'},    // ratio 0.067: beta
      {60, 12, 20, 'b'},  // ratio 0.2: beta
      {60, 13, 20, 'n'},  // ratio 0.217: normal
      {12, 60, 20, 'b'},  // the larger group below the reference
  };
  CaptureOutput out;
  for (const auto& c : cases) {
    const std::vector<double> x = sequence_of_runs(split_into_runs(c.upper, c.lower, c.runs));
    ASSERT_EQ(static_cast<int>(x.size()), c.upper + c.lower);
    double stat = 0, low = 0, high = 0;
    int ierr = 9;
    const bool random = G02WALD2(x.data(), static_cast<int>(x.size()), 0, 0.01, stat, low, high, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(random, low < stat && stat < high);
    const double m = std::min(c.upper, c.lower), big = std::max(c.upper, c.lower), nt = m + big, t = 2 * m * big;
    if (c.branch == 'x') {
      EXPECT_EQ(stat, c.runs) << c.upper << " " << c.lower;
      int rlo = 0, rhi = 0;
      G01WALD(c.upper, c.lower, 0.005, rlo, rhi);
      EXPECT_EQ(low, rlo);
      EXPECT_EQ(high, rhi);
    } else if (c.branch == 'n') {
      const double sd = std::sqrt((t - nt) * t / ((nt - 1) * nt * nt));
      EXPECT_DOUBLE_EQ(stat, (c.runs - t / nt - 1) / sd) << c.upper << " " << c.lower;
      EXPECT_NEAR(high - low, 2 * 2.5758293035489 + 1 / sd, 1e-12);
    } else {
      EXPECT_DOUBLE_EQ(stat, 1 - t / ((nt - 1) * nt)) << c.upper << " " << c.lower;
      const double nu = (nt - 1) * (t - nt) / (m * (m - 1) + big * (big - 1)), k = c.runs - 2;
      int status = 0;
      EXPECT_EQ(low, S14IBETA(0.005, k, nu - k + 1, status));
      EXPECT_GT(low, 0);
      EXPECT_LT(low, high);
      EXPECT_LT(high, 1);
    }
  }
  EXPECT_EQ(out.take(), "");
}

TEST(RunsTest, ApproximationsCallAboutOnePercentOfRandomSequencesNotRandom) {
  // Shuffled groups are random by construction: the normal and the beta branch call about 1% of
  // them not random. Groups in four long runs never pass.
  struct Case { int upper, lower; };
  const Case cases[] = {{200, 25}, {200, 150}, {70, 60}};
  std::mt19937 gen(11);
  CaptureOutput out;
  for (const auto& c : cases) {
    std::vector<double> x(static_cast<std::size_t>(c.upper), 1.0);
    x.insert(x.end(), static_cast<std::size_t>(c.lower), -1.0);
    int rejected = 0;
    const int trials = 2000;
    for (int i = 0; i < trials; ++i) {
      std::shuffle(x.begin(), x.end(), gen);
      double stat = 0, low = 0, high = 0;
      int ierr = 0;
      if (!G02WALD2(x.data(), static_cast<int>(x.size()), 0, 0.01, stat, low, high, ierr) && ierr == 0) ++rejected;
    }
    EXPECT_LE(rejected, trials * 25 / 1000) << c.upper << " " << c.lower;
    const std::vector<double> clustered =
        sequence_of_runs({c.upper / 2, c.lower / 2, c.upper - c.upper / 2, c.lower - c.lower / 2});
    double stat = 0, low = 0, high = 0;
    int ierr = 9;
    EXPECT_FALSE(G02WALD2(clustered.data(), static_cast<int>(clustered.size()), 0, 0.01, stat, low, high, ierr))
        << c.upper << " " << c.lower;
    EXPECT_EQ(ierr, 0);
  }
  EXPECT_EQ(out.take(), "");
}

TEST(RunsTest, SwapsTwoIntegers) {
  int i = 3, j = -7;
  A01ISWAP(i, j);
  EXPECT_EQ(i, -7);
  EXPECT_EQ(j, 3);
}

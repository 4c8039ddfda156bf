// Real symmetric eigenproblem and scaled norm: eigen-equation residuals, orthonormality, order,
// the failure statuses with their message lines, and an update that would divide 0 by 0.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "eigen.hpp"
#include "units.hpp"

namespace {

// The same redirection as CaptureOutput, with the stream read directly.
struct CapturedOutput {
  std::ostringstream out;
  CapturedOutput() { rt::set_standard_output(&out); }
  ~CapturedOutput() { rt::set_standard_output(nullptr); }
};

// Column-major, 1-based.
double& el(std::vector<double>& a, int np, int i, int j) { return a[(i - 1) + (j - 1) * np]; }

TEST(F02RSM1, RandomMatricesGiveSortedOrthonormalEigenpairs) {
  // The fixed seed gives the same 120 matrices on every run.
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> u(-5.0, 5.0);
  for (int n = 1; n <= 6; ++n)
    for (int trial = 0; trial < 20; ++trial) {
      // np = n + 2 makes the leading dimension differ from the order, so mixing up the two would
      // read wrong elements.
      const int np = n + 2;
      std::vector<double> sym(np * np, 0.0);
      for (int j = 1; j <= n; ++j)
        for (int i = j; i <= n; ++i) el(sym, np, i, j) = el(sym, np, j, i) = u(gen);
      // Only the lower triangle and the diagonal are read: the upper triangle holds rubbish.
      std::vector<double> a = sym;
      for (int j = 2; j <= n; ++j)
        for (int i = 1; i < j; ++i) el(a, np, i, j) = 1e6 * u(gen);
      std::vector<double> d(n), e(n);
      int ierr = 99;
      // On return the first n columns of a hold the eigenvectors; they are checked against sym,
      // the untouched copy.
      F02RSM1(a.data(), d.data(), e.data(), np, n, ierr);
      ASSERT_EQ(ierr, 0);
      // The eigenvalues come out by decreasing magnitude, not by signed value.
      for (int k = 1; k < n; ++k) EXPECT_GE(std::fabs(d[k - 1]), std::fabs(d[k]));
      for (int k = 1; k <= n; ++k) {
        for (int i = 1; i <= n; ++i) {
          double av = 0.0;
          for (int j = 1; j <= n; ++j) av += el(sym, np, i, j) * el(a, np, j, k);
          // Residual of A v = lambda v, absolute within 1e-12 for entries up to 5 in magnitude.
          EXPECT_NEAR(av, d[k - 1] * el(a, np, i, k), 1e-12) << n << ' ' << trial;
        }
        for (int l = 1; l <= n; ++l) {
          double dot = 0.0;
          for (int i = 1; i <= n; ++i) dot += el(a, np, i, k) * el(a, np, i, l);
          // Columns are pairwise orthogonal and of unit length, to within 1e-13.
          EXPECT_NEAR(dot, k == l ? 1.0 : 0.0, 1e-13);
        }
      }
    }
}

TEST(F02RSM1, OrderOneAndDiagonalMatrices) {
  std::vector<double> a = {-4.5}, d(1), e(1);
  int ierr = 5;
  F02RSM1(a.data(), d.data(), e.data(), 1, 1, ierr);
  EXPECT_EQ(ierr, 0);
  // For order one the value is the element itself and the vector is exactly 1.
  EXPECT_EQ(d[0], -4.5);
  EXPECT_EQ(a[0], 1.0);

  // diag(1, -3, 2): values -3, 2, 1 with columns e2, e3, e1.
  std::vector<double> m = {1, 0, 0, 0, -3, 0, 0, 0, 2}, d3(3), e3(3);
  F02RSM1(m.data(), d3.data(), e3.data(), 3, 3, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(d3, (std::vector<double>{-3, 2, 1}));
  const int unit_row[3] = {2, 3, 1};
  for (int k = 1; k <= 3; ++k)
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(std::fabs(el(m, 3, i, k)), i == unit_row[k - 1] ? 1.0 : 0.0);
}

TEST(F02RSM1, OrderOutOfRangeLeavesArgumentsAndWritesTwoLines) {
  // Order 0, an order above the leading dimension 3, and a negative order are all refused before
  // anything is written: the 7s survive, and two lines appear, the first from F01TDR1.
  for (int n : {0, 4, -1}) {
    CapturedOutput captured;
    std::vector<double> a(9, 7.0), d(4, 7.0), e(4, 7.0);
    int ierr = 0;
    F02RSM1(a.data(), d.data(), e.data(), 3, n, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(a, std::vector<double>(9, 7.0));
    EXPECT_EQ(d, std::vector<double>(4, 7.0));
    EXPECT_EQ(e, std::vector<double>(4, 7.0));
    EXPECT_EQ(captured.out.str(),
              " F01TDR1 --E- Working dimension exceeds  maximum value.\n"
              " F02RSM1 --E- Eigenproblem failed to solve.\n");
  }
  CapturedOutput captured;
  std::vector<double> d(2), e(2), z(4);
  int ierr = 0;
  // F02TDM1 on its own, with order 3 above leading dimension 2, writes only its own line.
  F02TDM1(d.data(), e.data(), z.data(), 2, 3, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(captured.out.str(), " F02TDM1 --E- Working dimension exceeds  maximum value.\n");
}

TEST(F02TDM1, RotationWithBothTermsZeroSplitsInsteadOfDividingZeroByZero) {
  // Tridiagonal, zero diagonal but for a tiny first element, subdiagonal (1e-200, 1e-200, -1):
  // the sweep meets F = G = 0. Eigenvalues are +-1 and +-1e-200.
  std::vector<double> d = {1e-300, 0, 0, 0}, e = {0, 1e-200, 1e-200, -1}, z(16, 0.0);
  // z starts as the identity, so on return its columns are eigenvectors of the tridiagonal matrix
  // itself.
  for (int i = 0; i < 4; ++i) z[i * 5] = 1.0;
  const std::vector<double> d0 = d, e0 = e;
  int ierr = 9;
  F02TDM1(d.data(), e.data(), z.data(), 4, 4, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_NEAR(std::fabs(d[0]), 1.0, 1e-15);
  EXPECT_NEAR(d[0], -d[1], 1e-15);
  // The tolerances are scaled down to the size of the tiny pair.
  EXPECT_NEAR(std::fabs(d[2]), 1e-200, 1e-210);
  EXPECT_NEAR(d[2], -d[3], 1e-210);
  for (int k = 1; k <= 4; ++k) {
    for (int i = 1; i <= 4; ++i) {
      // e0[i - 1] couples rows i - 1 and i, and e0[i] couples rows i and i + 1, so e[0] plays no
      // part in the matrix.
      double tz = d0[i - 1] * el(z, 4, i, k);
      if (i > 1) tz += e0[i - 1] * el(z, 4, i - 1, k);
      if (i < 4) tz += e0[i] * el(z, 4, i + 1, k);
      // A 0/0 would leave a NaN in z; isfinite catches it before the residual test.
      ASSERT_TRUE(std::isfinite(el(z, 4, i, k)));
      EXPECT_NEAR(tz, d[k - 1] * el(z, 4, i, k), 1e-15);
    }
  }
}

TEST(F02RSM1, ConvergenceFailureReportsAndReturnsMinusTwo) {
  // Subnormal entries: the convergence test underflows and the iteration runs out.
  std::vector<double> d = {0.0, 0x0.0000000000001p-1022, 0x0.012688b70e62bp-1022},
                      e = {0.0, 0x0.012688b70e62bp-1022, 0x0.00000000007e8p-1022},
                      z = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  CapturedOutput captured;
  int ierr = 0;
  // Only the status and the single message line are checked; d, e and z are not.
  F02TDM1(d.data(), e.data(), z.data(), 3, 3, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(captured.out.str(), " F02TDM1 --E- Convergence failure in QL routine.\n");
}

TEST(F01NORM2, ScaledNorm) {
  const double huge = 0.6 * std::numeric_limits<double>::max();
  const double tiny = std::numeric_limits<double>::denorm_min();
  struct Case {
    std::vector<double> x;
    double norm;
  } cases[] = {
      {{3, 4}, 5},
      {{0, 0}, 0},
      {{}, 0},
      {{-2.5}, 2.5},
      {{huge, huge}, huge * std::sqrt(2.0)},
      {{1e-200, 1e-200, 1e-200, 1e-200}, 2e-200},
      {{3 * tiny, 4 * tiny}, 5 * tiny},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(F01NORM2(c.x.data(), static_cast<int>(c.x.size())), c.norm) << c.x.size();
}

}  // namespace

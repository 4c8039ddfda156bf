// The sliding cubic smoother, the packed matrix inverse and the heapsorts.
#include "smoothing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "console.hpp"
#include "heapsort.hpp"
#include "packedmatrix.hpp"

namespace {

// POLYVAL takes these coefficients highest power first: {-0.25, 0.5, -3, 2}.
double cubic(double x) { return 2 - 3 * x + 0.5 * x * x - 0.25 * x * x * x; }

TEST(SMOERR, ReproducesACubicExactlyForAnyHalfWidth) {
  std::mt19937 gen(7);
  // Uneven steps and weights show that exactness holds on any grid with any errors.
  std::uniform_real_distribution<double> step(0.05, 0.3), error(0.5, 2.0);
  std::vector<double> x{0.1}, y, w;
  for (int i = 1; i < 40; ++i) x.push_back(x.back() + step(gen));
  for (double v : x) y.push_back(cubic(v)), w.push_back(error(gen));
  // Half-widths run from the smallest window up to one covering almost the whole 40-point curve.
  for (const int k : {2, 3, 7, 19}) {
    std::vector<double> ys(x.size()), es(x.size());
    SMOERR(int(x.size()), k, x.data(), y.data(), w.data(), ys.data(), es.data());
    for (std::size_t i = 0; i < x.size(); ++i) {
      EXPECT_NEAR(ys[i], y[i], 1e-9 * (1 + std::fabs(y[i]))) << "K = " << k << " i = " << i;
      EXPECT_GT(es[i], 0);
    }
  }
}

TEST(SMOERR, ErrorAtAWindowCentreIsTheDeviationOfTheConstantTerm) {
  // With unit errors the fitted value at the centre of a window has the variance C44 of the fit.
  std::vector<double> x, y, w(30, 1.0);
  for (int i = 0; i < 30; ++i) x.push_back(i * 0.1), y.push_back(std::sin(x.back()));
  std::vector<double> ys(30), es(30);
  SMOERR(30, 4, x.data(), y.data(), w.data(), ys.data(), es.data());
  const int j = 15;  // window 11..19 (1-based)
  std::vector<double> t;
  // Window abscissas are shifted to the centre point and divided by the window span x(19) - x(11),
  // in 1-based terms.
  for (int i = j - 4; i <= j + 4; ++i) t.push_back((x[i - 1] - x[j - 1]) / (x[j + 3] - x[j - 5]));
  double A[4], C[4][4];
  // A[3] is the constant term of the fitted cubic, which is its value at t = 0, and C[3][3] is
  // that term's variance.
  COEFER(4, j, t.data(), y.data(), w.data(), A, C);
  EXPECT_DOUBLE_EQ(es[j - 1], std::sqrt(C[3][3]));
  EXPECT_DOUBLE_EQ(ys[j - 1], A[3]);
  EXPECT_DOUBLE_EQ(DISPERS(0, C), std::sqrt(C[3][3]));
}

TEST(SMOERR, HalfWidthAbove256IsReducedWithAMessage) {
  const int n = 600;
  std::vector<double> x(n), y(n), w(n, 1.0), ys(n), es(n);
  for (int i = 0; i < n; ++i) x[i] = i, y[i] = cubic(i / 100.0);
  Console console("");
  // The 600 points leave room for K = 300; it is cut to 256, and the fit is still exact.
  SMOERR(n, 300, x.data(), y.data(), w.data(), ys.data(), es.data());
  EXPECT_EQ(console.take(), " SMOERR -W- Number of neighbours reduced to 256\n");
  for (int i = 0; i < n; ++i) EXPECT_NEAR(ys[i], y[i], 1e-8);
}

TEST(SMOERR, WindowWiderThanTheCurveIsNarrowed) {
  // Five points with K = 4: one window of all five (K = 2); three points or fewer: nothing to fit.
  std::vector<double> x{0, 1, 2, 3, 4}, y, w(5, 1.0), ys(5), es(5);
  for (double v : x) y.push_back(cubic(v));
  SMOERR(5, 4, x.data(), y.data(), w.data(), ys.data(), es.data());
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(ys[i], y[i], 1e-10);
  // With only two points nothing is fitted; the test expects y to pass through and an error of
  // 1.0.
  SMOERR(2, 4, x.data(), y.data(), w.data(), ys.data(), es.data());
  EXPECT_EQ(ys[1], y[1]);
  EXPECT_EQ(es[1], 1.0);
}

TEST(POLYVAL, HornerOfTheCubic) {
  const double a[4] = {-0.25, 0.5, -3, 2};
  for (double t : {-1.5, 0.0, 0.3, 2.0}) EXPECT_DOUBLE_EQ(POLYVAL(t, a), cubic(t));
}

TEST(TRSINV, InverseOfAPackedPositiveDefiniteMatrix) {
  // A = B B^T + I for a random B: symmetric positive definite.
  const int n = 5;
  std::mt19937 gen(3);
  std::uniform_real_distribution<double> u(-1, 1);
  double B[n][n], full[n][n];
  for (auto& row : B)
    for (double& v : row) v = u(gen);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      full[i][j] = i == j ? 1.0 : 0.0;
      for (int k = 0; k < n; ++k) full[i][j] += B[i][k] * B[j][k];
    }
  // A packed lower triangle has n(n+1)/2 = 15 entries, indexed 1-based with i >= j.
  double packed[n * (n + 1) / 2], inverse[n * (n + 1) / 2];
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= i; ++j) packed[packed_index(i, j)] = full[i - 1][j - 1];
  TRSINV(packed, inverse, n);
  // The inverse is symmetric, so an upper element is read from its mirror in the lower triangle.
  auto inv = [&](int i, int j) { return inverse[i >= j ? packed_index(i, j) : packed_index(j, i)]; };
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      double product = 0;
      for (int k = 1; k <= n; ++k) product += full[i - 1][k - 1] * inv(k, j);
      EXPECT_NEAR(product, i == j ? 1.0 : 0.0, 1e-12);
    }
}

TEST(TRINV, NonPositiveDiagonalTakesZeroForItsReciprocal) {
  const double L[3] = {2, 1, 0};  // [[2, 0], [1, 0]]
  double LINV[3];
  // The reciprocal of the diagonal 2 is 0.5. The zero diagonal gets 0, and the off-diagonal entry,
  // which is scaled by it, comes out 0 too.
  TRINV(L, LINV, 2);
  EXPECT_EQ(LINV[0], 0.5);
  EXPECT_EQ(LINV[2], 0.0);
  EXPECT_EQ(LINV[1], 0.0);
  // A singular matrix gives a finite (meaningless) inverse, no not-a-number.
  const double singular[3] = {1, 1, 1};
  double inverse[3];
  TRSINV(singular, inverse, 2);
  for (double v : inverse) EXPECT_TRUE(std::isfinite(v));
}

TEST(SORT3, MovesTheThreeArraysTogether) {
  double s[3] = {3, 1, 2}, i[3] = {30, 10, 20}, e[3] = {0.3, 0.1, 0.2};
  // The arrays are ordered by the first one; the other two follow its moves.
  SORT3(3, s, i, e);
  EXPECT_EQ(std::vector<double>(s, s + 3), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(std::vector<double>(i, i + 3), (std::vector<double>{10, 20, 30}));
  EXPECT_EQ(std::vector<double>(e, e + 3), (std::vector<double>{0.1, 0.2, 0.3}));
}

TEST(SORT2, SortsLikeTheStandardSortOfPairs) {
  std::mt19937 gen(11);
  std::uniform_real_distribution<double> u(-5, 5);
  for (const int n : {0, 1, 2, 3, 17, 256}) {
    std::vector<double> a(n), b(n);
    std::vector<std::pair<double, double>> pairs;
    // The second values 1000+i are distinct, so std::sort of the pairs gives one definite order to
    // compare with.
    for (int i = 0; i < n; ++i) a[i] = u(gen), b[i] = 1000 + i, pairs.push_back({a[i], b[i]});
    std::sort(pairs.begin(), pairs.end());
    // Sizes include 0 and 1, where there is nothing to sort.
    SORT2(n, a.data(), b.data());
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(a[i], pairs[i].first);
      EXPECT_EQ(b[i], pairs[i].second);
    }
  }
}

}  // namespace

// Table search: the bracket of LOCATE at ties, ends and in descending tables, and HUNT against
// LOCATE from every guess.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "tablesearch.hpp"

namespace {

struct Case {
  std::vector<double> table;
  double x;
  int j;
};

}  // namespace

TEST(Locate, BracketsAtTiesEndsAndInDescendingTables) {
  const std::vector<Case> cases = {
      {{1, 2, 3, 4}, 2.0, 1},  // equal to XX(2): below it
      {{1, 2, 3, 4}, 1.0, 0},
      {{1, 2, 3, 4}, 4.0, 3},
      {{1, 2, 3, 4}, 5.0, 4},
      {{1, 2, 3, 4}, 0.5, 0},
      {{1, 2, 3, 4}, 2.5, 2},
      {{1, 2, 2, 2, 3}, 2.0, 1},  // a run of equal entries: before the run
      {{1, 2, 2, 2, 3}, 2.5, 4},
      {{4, 3, 2, 1}, 3.0, 1},  // descending: XX(J) > X >= XX(J+1)
      {{4, 3, 2, 1}, 4.0, 0},
      {{4, 3, 2, 1}, 5.0, 0},
      {{4, 3, 2, 1}, 0.0, 4},
      {{4, 3, 2, 1}, 1.0, 3},
      {{4, 3, 2, 1}, 2.5, 2},
      {{7}, 8.0, 0},  // one entry has no order either
      {{5, 5, 5}, 9.0, 0},  // no order: always 0
      {{5, 5, 5}, 1.0, 0},
  };
  for (const Case& c : cases) {
    int j = -7;
    LOCATE(c.table.data(), static_cast<int>(c.table.size()), c.x, j);
    EXPECT_EQ(j, c.j) << "x = " << c.x << ", table starting " << c.table.front();
  }
}

TEST(Hunt, AgreesWithLocateFromEveryGuess) {
  const std::vector<std::vector<double>> tables = {
      {0.1, 0.4, 0.45, 1.0, 2.5, 2.6, 3.0, 7.0, 8.0, 9.5, 11.0, 12.0, 13.0},
      {13.0, 12.0, 11.0, 9.5, 8.0, 7.0, 3.0, 2.6, 2.5, 1.0, 0.45, 0.4, 0.1},
      {1.0, 2.0},
      {-1.0, -2.0, -4.0}};
  for (const auto& t : tables) {
    const int n = static_cast<int>(t.size());
    // Values between entries and beyond both ends.
    const double low = std::min(t.front(), t.back()), high = std::max(t.front(), t.back());
    std::vector<double> xs = {low - 1.0, high + 1.0, low - 100.0, high + 100.0};
    for (int i = 0; i + 1 < n; ++i) xs.push_back(0.5 * (t[i] + t[i + 1]));
    for (double x : xs) {
      int j;
      LOCATE(t.data(), n, x, j);
      for (int guess = -2; guess <= n + 2; ++guess) {
        int jlo = guess;
        HUNT(t.data(), n, x, jlo);
        EXPECT_EQ(jlo, j) << "n " << n << " x " << x << " guess " << guess;
      }
    }
    // At an entry the two may differ by one, and HUNT still brackets X.
    for (int k = 1; k <= n; ++k) {
      int j;
      LOCATE(t.data(), n, t[k - 1], j);
      for (int guess = -1; guess <= n + 1; ++guess) {
        int jlo = guess;
        HUNT(t.data(), n, t[k - 1], jlo);
        EXPECT_LE(std::abs(jlo - j), 1) << "entry " << k << " guess " << guess;
        EXPECT_TRUE(jlo == k - 1 || jlo == k) << "entry " << k << " guess " << guess << " gives " << jlo;
      }
    }
  }
}

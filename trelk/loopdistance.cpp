// Loop distance statistics: the given rows 1..3 and mean distances, and the distance penalty.
#include "loopdistance.hpp"

#include <algorithm>
#include <cmath>

namespace {

// A row is zero except at the listed bins. Bin d is the one PROBCADIST1 picks for a distance whose
// whole part is d.
LoopDistanceRow row_of(std::initializer_list<std::pair<int, float>> entries) {
  LoopDistanceRow row{};
  for (auto [d, f] : entries) row[d] = f;
  return row;
}

// The penalty table: (1 - f/fmax)^2 row by row.
const std::array<std::array<double, loop_distance_bins>, loop_distance_rows>& penalty_table() {
  // The table is built once, on first use. Each row is scaled by its own largest frequency, so the
  // most frequent bin costs 0 and an empty bin costs 1. Example, row 1: fmax is 0.997506, so bin 3
  // gives 0 and bin 2 gives (1 - 0.00236541/0.997506)^2 ≈ 0.9953.
  static const auto table = [] {
    std::array<std::array<double, loop_distance_bins>, loop_distance_rows> t;
    for (int k = 1; k <= loop_distance_rows; ++k) {
      double fmax = 0.0;
      for (int d = 0; d < loop_distance_bins; ++d) fmax = std::max(fmax, loop_distance_frequency(k, d));
      for (int d = 0; d < loop_distance_bins; ++d) {
        const double q = 1.0 - loop_distance_frequency(k, d) / fmax;
        t[k - 1][d] = q * q;
      }
    }
    return t;
  }();
  return table;
}

}  // namespace

const std::array<LoopDistanceRow, given_loop_distance_rows> given_loop_distances = {
    row_of({{2, 0.00236541f}, {3, 0.997506f}, {4, 0.000128356f}}),
    row_of({{3, 0.000331913f}, {4, 0.00248935f}, {5, 0.547353f}, {6, 0.369152f}, {7, 0.0806734f}}),
    row_of({{3, 6.49001e-05f},
            {4, 0.0586697f},
            {5, 0.326364f},
            {6, 0.0433626f},
            {7, 0.0811715f},
            {8, 0.160127f},
            {9, 0.2124f},
            {10, 0.117822f},
            {11, 1.85429e-05f}}),
};

const std::array<float, loop_distance_rows> loop_mean_distances = {
    3.805f, 6.023f, 7.522f, 9.195f, 11.04f, 12.51f, 13.71f, 14.91f, 16.00f, 16.88f,
    17.63f, 18.31f, 18.88f, 19.33f, 19.70f, 20.01f, 20.23f, 20.40f, 20.52f, 20.61f};

// Rows 1..given_loop_distance_rows come from the given table. Later rows come from
// simulated_loop_distances, offset by that count.
double loop_distance_frequency(int k, int d) {
  return k <= given_loop_distance_rows ? given_loop_distances[k - 1][d]
                                       : simulated_loop_distances[k - 1 - given_loop_distance_rows][d];
}

void PROBCADIST1(int K, double D, double& P, double& E) {
  // D is truncated to its bin. Example: D = 5.7 with K = 2 reads bin 5, giving P = (1 -
  // 0.547353/0.547353)^2 = 0 and E = 6.023. A K or a bin outside the table gives P = 1 and E = 0.
  const double whole = std::trunc(D);
  if (K >= 1 && K <= loop_distance_rows && whole >= 0.0 && whole < loop_distance_bins) {
    P = penalty_table()[K - 1][static_cast<int>(whole)];
    E = loop_mean_distances[K - 1];
  } else {
    P = 1.0;
    E = 0.0;
  }
}

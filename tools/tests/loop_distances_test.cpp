// The loop distance reconstruction: the simulated chains keep the rules they are drawn by, and
// the committed table is what the fixed run writes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chainangles.hpp"
#include "dihedrals.hpp"
#include "loop_distances.hpp"
#include "units.hpp"

namespace {

// Each of 50 chains of 30 points, drawn from a ChainRandom seeded with 3, must keep every rule it
// is sampled under, checked against the angles and dihedrals GETANG2 and DIHEDRAL recompute from
// the coordinates.
TEST(LoopSimulation, ChainsKeepTheirRules) {
  ChainRandom random(3);
  for (int c = 0; c < 50; ++c) {
    const int n = 30;
    std::vector<double> angles, dihedrals;
    const std::vector<double> xyz = sample_chain(random, n, angles, dihedrals);
    std::vector<double> ang(n), dih(n);
    GETANG2(n, xyz.data(), ang.data());
    DIHEDRAL(n, xyz.data(), dih.data());
    // Indices are 1-based: p is point i and q is point i+1, so each bond is 3.8 long; r runs from
    // point i+2 on, so only a point's bonded neighbour is spared the 4.0 minimum distance.
    for (int i = 1; i < n; ++i) {
      const double* p = &xyz[3 * (i - 1)];
      const double* q = &xyz[3 * i];
      EXPECT_NEAR(std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]), 3.8, 1e-12);
      for (int j = i + 2; j <= n; ++j) {
        const double* r = &xyz[3 * (j - 1)];
        EXPECT_GE(std::hypot(p[0] - r[0], p[1] - r[1], p[2] - r[2]), 4.0) << i << ' ' << j;
      }
    }
    // Bond angles exist only at the inner points 2 to n-1, and angle_map_bin gives a 1-based bin;
    // each sampled angle must fall in a bin the reference histogram gives weight to.
    for (int i = 2; i <= n - 1; ++i) {
      EXPECT_NEAR(ang[i - 1], angles[i - 1], 1e-9);
      EXPECT_GT(angle_reference_histogram(1)[angle_map_bin(ang[i - 1]) - 1], 0.0f);
    }
    for (int i = 2; i <= n - 2; ++i) {
      // DIHEDRAL forms its cosine in single precision.
      EXPECT_NEAR(std::remainder(dih[i - 1] - dihedrals[i - 1], 360.0), 0.0, 0.05);
      const int a = angle_map_bin(angles[i - 1]);
      const int cost = angle_dihedral_cost(a, dihedral_map_bin(dihedrals[i - 1]));
      // Cost 0 wherever the angle's column has a 0 cell (all but 140 to 150 degrees).
      if (a <= 28) {
        EXPECT_EQ(cost, 0) << angles[i - 1] << ' ' << dihedrals[i - 1];
      } else {
        // In the 140 to 150 column the drawn dihedral must sit in a bin of the lowest cost that
        // column has.
        for (int d = 1; d <= map_bins; ++d) EXPECT_LE(cost, angle_dihedral_cost(a, d));
      }
    }
  }
}

// Rerunning the simulation with the fixed seed, chain count and length must reproduce the
// committed source text exactly, each read line compared with a newline appended; no row may have
// dropped samples.
TEST(LoopSimulation, CommittedTableIsTheFixedRun) {
  const LoopSimulation sim = simulate_loops(loop_table_seed, loop_table_chains, loop_table_length);
  const std::string expected = loop_table_source(sim);
  std::string committed, line;
  ASSERT_EQ(rt::open_unit(31, std::string(OMBRA_SOURCE_DIR) + "/trelk/loop_distance_table.cpp",
                          {rt::FileStatus::old, rt::Action::read}),
            0);
  while (rt::read_line(31, line) == 0) committed += line + "\n";
  rt::close_unit(31);
  EXPECT_EQ(committed, expected);
  for (int k = 1; k <= loop_distance_rows; ++k) EXPECT_EQ(sim.dropped[k - 1], 0);
}

}  // namespace

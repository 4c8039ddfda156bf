// The out-of-place trial update equals a copy followed by the in-place update, bit for bit.
#include <gtest/gtest.h>

#include <vector>

#include "factorial.hpp"
#include "amplitudes.hpp"

using namespace veskan;

TEST(TrialAmplitudes, EqualsCopyThenAddBitForBit) {
  factorial_tables();
  const std::vector<double> grid = {0.0, 0.03, 0.07, 0.11, 0.2};
  atom_amplitudes a, b;
  atom_amplitudes_compute(a, spherical_from_cartesian(vector_new(1.0, 2.0, -0.5)), grid, 4.2, 6);
  atom_amplitudes_compute(b, spherical_from_cartesian(vector_new(-3.0, 0.5, 2.5)), grid, 4.2, 6);
  amplitude_sums base;
  amplitudes_add(base, a);
  amplitudes_add(base, b);
  for (int sign : {+1, -1}) {
    amplitude_sums expected;
    amplitudes_assign(expected, base);
    amplitudes_add_atom(expected, b, sign);
    amplitude_sums fused;
    amplitudes_add_atom_from(fused, base, b, sign);
    EXPECT_EQ(fused.lmax, expected.lmax);
    EXPECT_EQ(fused.grid_points, expected.grid_points);
    EXPECT_EQ(fused.re, expected.re);
    EXPECT_EQ(fused.im, expected.im);
    amplitude_sums same;
    amplitudes_assign(same, base);
    amplitudes_add_atom_from(same, same, b, sign);  // out and in one record: in place
    EXPECT_EQ(same.re, expected.re);
    EXPECT_EQ(same.im, expected.im);
  }
  atom_amplitudes_delete(a);
  atom_amplitudes_delete(b);
}

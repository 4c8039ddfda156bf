// The out-of-place trial update equals a copy followed by the in-place update, and the trial
// intensity of the accepted sums plus moved atoms equals the intensity of the trial sums, bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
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

namespace {

// Atoms scattered around the origin, tables on an n-point grid up to order lmax.
std::vector<atom_amplitudes> scattered_atoms(int count, int n, int lmax) {
  std::vector<double> grid(n);
  for (int k = 0; k < n; ++k) grid[k] = 0.31 * k / (n > 1 ? n - 1 : 1);
  std::vector<atom_amplitudes> atoms(count);
  for (int i = 0; i < count; ++i)
    atom_amplitudes_compute(atoms[i],
                            spherical_from_cartesian(vector_new(3.1 * std::sin(1.7 * i + 0.3), 2.2 * std::cos(0.9 * i) - 1.0,
                                                                1.3 * i - 4.0)),
                            grid, 4.19, lmax);
  return atoms;
}

std::vector<std::uint64_t> bits(const std::vector<double>& values) {
  std::vector<std::uint64_t> out;
  for (double v : values) out.push_back(std::bit_cast<std::uint64_t>(v));
  return out;
}

}  // namespace

// The trial intensity formed in one read-only pass equals, bit for bit, the literal steps: the
// trial sums written from the accepted ones with the first atom, the other atoms added one by one,
// then the intensity of those sums; and applying the moves in place gives those sums.
TEST(TrialAmplitudes, MovedIntensityEqualsTrialSumsThenIntensityBitForBit) {
  factorial_tables();
  struct Case {
    int n, lmax, moves;
  };
  // Grids below, at and across a multiple of four, of 1 to 9 four-point groups and beyond 64 points;
  // one atom up to more atoms than the pass keeps at hand.
  for (const Case c : {Case{1, 0, 1}, Case{5, 6, 1}, Case{20, 15, 1}, Case{20, 15, 3}, Case{23, 9, 4}, Case{70, 4, 2},
                       Case{12, 5, 24}, Case{9, 3, 40}, Case{32, 8, 1}, Case{36, 4, 1}, Case{70, 3, 1}, Case{31, 5, 2},
                       Case{20, 6, 3}, Case{8, 4, 4}, Case{20, 5, 5}}) {
    SCOPED_TRACE(testing::Message() << "n " << c.n << ", L " << c.lmax << ", moves " << c.moves);
    const std::vector<atom_amplitudes> particle = scattered_atoms(9, c.n, c.lmax);
    const std::vector<atom_amplitudes> moved = scattered_atoms(c.moves + 9, c.n, c.lmax);
    amplitude_sums accepted;
    for (const atom_amplitudes& a : particle) amplitudes_add(accepted, a);
    std::vector<amplitude_move> moves;
    for (int j = 0; j < c.moves; ++j) moves.push_back({&moved[9 + j], (j * 7 + c.n) % 3 == 0 ? -1 : 1});

    amplitude_sums trial;
    amplitudes_add_atom_from(trial, accepted, *moves[0].atom, moves[0].sign);
    for (std::size_t j = 1; j < moves.size(); ++j) amplitudes_add_atom(trial, *moves[j].atom, moves[j].sign);
    std::vector<double> expected(c.n), produced(c.n, -1.0);
    amplitudes_intensity(trial, expected.data());
    amplitudes_moved_intensity(accepted, moves, produced.data());
    EXPECT_EQ(bits(produced), bits(expected));

    amplitudes_apply_moves(accepted, moves);
    EXPECT_EQ(bits(accepted.re), bits(trial.re));
    EXPECT_EQ(bits(accepted.im), bits(trial.im));
  }
}

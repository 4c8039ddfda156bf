// Reconstruction of rows 4..20 of the loop distance table: self-avoiding CA chains with 3.8
// Angstrom steps, virtual bond angles drawn from the first reference histogram and dihedrals from
// the cheapest cells of the angle-dihedral map in the angle's column (cost 0 wherever the column
// has one), no two CA atoms closer than 4 Angstrom. The CA(i)-CA(i+k) distances, k = 1..20, are
// stretched row by row so that their mean is the given mean distance, and histogrammed in
// 1 Angstrom bins.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "loopdistance.hpp"

using SimulatedRow = std::array<double, loop_distance_bins>;

struct LoopSimulation {
  std::array<SimulatedRow, loop_distance_rows> raw;        // frequencies of the simulated distances
  std::array<SimulatedRow, loop_distance_rows> stretched;  // of the distances stretched to the given mean
  std::array<double, loop_distance_rows> raw_mean;         // mean simulated distance
  std::array<long, loop_distance_rows> dropped;            // stretched distances of 68 Angstrom or more
};

// Uniform deviates in [0, 1) from a 64-bit Mersenne twister (the same sequence on every platform).
class ChainRandom {
 public:
  explicit ChainRandom(std::uint64_t seed) : engine_(seed) {}
  double uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

 private:
  std::mt19937_64 engine_;
};

// One chain of n >= 3 CA positions (x, y, z of residue i at 3(i-1)); the angles (degrees) at
// residues 2..n-1 and the dihedrals at residues 2..n-2 as drawn, residue i at element i-1.
std::vector<double> sample_chain(ChainRandom& random, int n, std::vector<double>& angles,
                                 std::vector<double>& dihedrals);

// The simulation of `chains` chains of `length` residues from the seed.
LoopSimulation simulate_loops(std::uint64_t seed, int chains, int length);

// The source file of rows 4..20 (trelk/loop_distance_table.cpp).
std::string loop_table_source(const LoopSimulation& sim);
// Rows 1..3 of the simulation beside the given rows, and the mean and stretch of every row.
std::string loop_table_report(const LoopSimulation& sim);

// The fixed run whose output is committed.
inline constexpr std::uint64_t loop_table_seed = 20261212;
inline constexpr int loop_table_chains = 20000;
inline constexpr int loop_table_length = 40;

// Speed of trelk8e's per-move chain work: the dummy-residue amplitudes of 50 residues at order 14
// with 61 s points (on the vector kernels the processor takes and on the baseline build), and the
// clash penalty of 1000 CA atoms in P1 and P3, each beside its plain step-by-step version from the
// tests.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "../trelk/tests/reference_crosspen.hpp"
#include "../trelk/tests/reference_resalm.hpp"
#include "besseltable.hpp"
#include "crosspen.hpp"
#include "factorials.hpp"
#include "formfactors.hpp"
#include "kernel_path.hpp"
#include "resalm.hpp"
#include "symmates.hpp"

namespace {

// Shared by every benchmark here: amplitudes of order 14 on 61 s points, summed over 50 residues.
constexpr int order = 14, s_points = 61, residues = 50;

// A fixed set of 50 random residues with the tables that RESALM1 reads. Each residue gets a polar
// triple (first value in 0..30, second in -1..1, an angle in 0..2π) and a type from 1 to 20.
struct ResidueSet {
  std::vector<double> s = std::vector<double>(form_factor_points);
  std::vector<double> ff = std::vector<double>(form_factor_column * form_factor_curves);
  std::vector<double> polar;
  std::vector<int> types;
  ResidueSet() {
    CFACT();
    std::vector<double> correction(form_factor_points);
    FFSTORE(s.data(), ff.data(), correction.data(), 'I');
    DAMGRD(400.0, s.data(), s_points, order);
    std::mt19937 gen(1);
    std::uniform_real_distribution<double> r(0.0, 30.0), c(-1.0, 1.0), phi(0.0, 6.283185307179586);
    std::uniform_int_distribution<int> t(1, 20);
    // The generator is seeded with 1, so every run, and each of the two static sets, holds the
    // same residues.
    for (int i = 0; i < residues; ++i) {
      polar.insert(polar.end(), {r(gen), c(gen), phi(gen)});
      types.push_back(t(gen));
    }
  }
};

void resalm1_bench(benchmark::State& state, bool baseline) {
  // Static, so it is built once per process and the setup stays out of the timed loop.
  // BM_RESALM1_plain builds its own copy from the same seed, so both versions work on equal input.
  static const ResidueSet set;
  AmplitudeArray alm(order, s_points);
  // With false, force_baseline(false) leaves the processor's choice in place. The destructor
  // clears the force when the function returns, so later benchmarks are not affected.
  const BaselineForced forced(baseline);
  for (auto _ : state) {
    RESALM1(residues, set.polar.data(), set.ff.data(), set.types.data(), order, set.s.data(), s_points, alm, "P1  ");
    benchmark::DoNotOptimize(alm.row(1));
  }
}
void BM_RESALM1(benchmark::State& state) { resalm1_bench(state, false); }
void BM_RESALM1_baseline(benchmark::State& state) { resalm1_bench(state, true); }
BENCHMARK(BM_RESALM1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RESALM1_baseline)->Unit(benchmark::kMicrosecond);

void BM_RESALM1_plain(benchmark::State& state) {
  static const ResidueSet set;
  AmplitudeArray alm(order, s_points);
  for (auto _ : state) {
    reference::resalm1(residues, set.polar.data(), set.ff.data(), set.types.data(), order, set.s.data(), s_points, alm,
                       "P1  ");
    benchmark::DoNotOptimize(alm.row(1));
  }
}
BENCHMARK(BM_RESALM1_plain)->Unit(benchmark::kMicrosecond);

// 1000 CA atoms at protein density (a ball of radius 31 Angstrom) off the axis, with their copies.
std::vector<double> packed_atoms(const std::string& sym, int copies) {
  const int nat = 1000;
  std::mt19937 gen(2);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> xyz;
  // Points of the cube [-1,1]^3 outside the unit ball are dropped. Each kept point adds three
  // values, so the loop stops at exactly 1000 atoms, scaled to radius 31 and shifted 30 along x.
  while (static_cast<int>(xyz.size()) < 3 * nat) {
    const double x = u(gen), y = u(gen), z = u(gen);
    if (x * x + y * y + z * z <= 1.0) xyz.insert(xyz.end(), {31.0 * x + 30.0, 31.0 * y, 31.0 * z});
  }
  // The first 1000 atoms stay in place, and the rest is room for the copies GENSYMATE is given as
  // nat * copies.
  xyz.resize(3 * nat * copies);
  GENSYMATE(sym, nat, nat * copies, xyz.data());
  return xyz;
}

void crosspen_bench(benchmark::State& state, bool plain) {
  const int copies = static_cast<int>(state.range(0));
  // Arg 1 runs P1 with one copy, and Arg 3 runs P3 with three.
  const std::vector<double> xyz = packed_atoms(copies == 1 ? "P1  " : "P3  ", copies);
  // Two segments, atoms 100 to 300 and 600 to 800. CROSSPEN is told their count, 2, while the
  // reference takes the vectors whole.
  const std::vector<int> start = {100, 600}, end = {300, 800};
  for (auto _ : state) {
    double pen;
    // The branch sits inside the timed loop in both variants, so its small cost does not tilt the
    // comparison.
    if (plain) {
      pen = reference::crosspen(1000, copies, xyz, start, end);
    } else {
      CROSSPEN(1000, copies, xyz.data(), 2, start.data(), end.data(), pen);
    }
    benchmark::DoNotOptimize(pen);
  }
}
void BM_CROSSPEN(benchmark::State& state) { crosspen_bench(state, false); }
void BM_CROSSPEN_plain(benchmark::State& state) { crosspen_bench(state, true); }
BENCHMARK(BM_CROSSPEN)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CROSSPEN_plain)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

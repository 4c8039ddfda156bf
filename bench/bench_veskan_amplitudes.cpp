// One annealing trial's amplitude work: adding and removing one atom's contribution, the trial
// sums written from the accepted ones, the intensity of the sums, and the trial intensity formed
// from the accepted sums in one pass, at orders 15 and 20 on a 32-point grid.
#include <benchmark/benchmark.h>

#include <vector>

#include "amplitudes.hpp"
#include "factorial.hpp"

namespace {

constexpr int grid_points = 32;

std::vector<double> fit_grid() {
  std::vector<double> s(grid_points);
  for (int k = 0; k < grid_points; ++k) s[k] = 0.01 + 0.3 * k / (grid_points - 1);
  return s;
}

// One atom's tables on the fit grid, up to order lmax.
veskan::atom_amplitudes bench_atom(int lmax) {
  veskan::atom_amplitudes atom;
  veskan::atom_amplitudes_compute(atom, veskan::spherical_from_cartesian({7.5, -3.2, 11.0}), fit_grid(), 4.19,
                                  lmax);
  return atom;
}

void BM_AddRemoveAtom(benchmark::State& state) {
  veskan::factorial_tables();
  const int lmax = static_cast<int>(state.range(0));
  const veskan::atom_amplitudes atom = bench_atom(lmax);
  veskan::amplitude_sums sums;
  veskan::amplitudes_init(sums);
  veskan::amplitudes_allocate(sums, atom);
  for (auto _ : state) {
    veskan::amplitudes_add(sums, atom);
    veskan::amplitudes_subtract(sums, atom);
    benchmark::DoNotOptimize(sums.re.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_AddRemoveAtom)->Arg(15)->Arg(20);

// The trial's update: the trial sums written from the accepted sums plus one atom.
void BM_TrialUpdate(benchmark::State& state) {
  veskan::factorial_tables();
  const int lmax = static_cast<int>(state.range(0));
  const veskan::atom_amplitudes atom = bench_atom(lmax);
  veskan::amplitude_sums accepted, trial;
  veskan::amplitudes_add(accepted, atom);
  for (auto _ : state) {
    veskan::amplitudes_add_atom_from(trial, accepted, atom, -1);
    benchmark::DoNotOptimize(trial.re.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TrialUpdate)->Arg(15)->Arg(20);

void BM_Intensity(benchmark::State& state) {
  veskan::factorial_tables();
  const int lmax = static_cast<int>(state.range(0));
  const veskan::atom_amplitudes atom = bench_atom(lmax);
  veskan::amplitude_sums sums;
  veskan::amplitudes_init(sums);
  veskan::amplitudes_add(sums, atom);
  std::vector<double> intensity(grid_points);
  for (auto _ : state) {
    veskan::amplitudes_intensity(sums, intensity.data());
    benchmark::DoNotOptimize(intensity.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Intensity)->Arg(15)->Arg(20);

// The trial's intensity in one pass that only reads the accepted sums (the annealing's road),
// against the trial sums written and then read by amplitudes_intensity (BM_TrialUpdate plus
// BM_Intensity).
void BM_MovedIntensity(benchmark::State& state) {
  veskan::factorial_tables();
  const int lmax = static_cast<int>(state.range(0));
  const veskan::atom_amplitudes atom = bench_atom(lmax);
  veskan::amplitude_sums accepted;
  veskan::amplitudes_add(accepted, atom);
  const veskan::amplitude_move moves[] = {{&atom, -1}};
  std::vector<double> intensity(grid_points);
  for (auto _ : state) {
    veskan::amplitudes_moved_intensity(accepted, moves, intensity.data());
    benchmark::DoNotOptimize(intensity.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MovedIntensity)->Arg(15)->Arg(20);

// The same at the fast mode's order and grid (15 and 20 points), one atom and an atom with three
// mates.
void BM_MovedIntensityFastMode(benchmark::State& state) {
  veskan::factorial_tables();
  const int count = static_cast<int>(state.range(0));
  std::vector<double> s(20);
  for (int k = 0; k < 20; ++k) s[k] = 0.3 * k / 19;
  std::vector<veskan::atom_amplitudes> atoms(count);
  std::vector<veskan::amplitude_move> moves;
  veskan::amplitude_sums accepted;
  for (int j = 0; j < count; ++j) {
    veskan::atom_amplitudes_compute(atoms[j], veskan::spherical_from_cartesian({7.5 - j, -3.2 + 2 * j, 11.0}), s, 4.19, 15);
    veskan::amplitudes_add(accepted, atoms[j]);
    moves.push_back({&atoms[j], -1});
  }
  std::vector<double> intensity(20);
  for (auto _ : state) {
    veskan::amplitudes_moved_intensity(accepted, moves, intensity.data());
    benchmark::DoNotOptimize(intensity.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MovedIntensityFastMode)->Arg(1)->Arg(4);

}  // namespace

// Speed of korvel6's annealing: one trial (move, amplitudes, symmetry, intensities, cross terms,
// penalties and curves) for two subunits in P1 and three in P32 at order 14 with 61 s points, also
// with the baseline build of the vector kernels forced; and the overlap and contact graph of PICO
// with two subunits of 300 reference atoms: the plain double loop, the cell-grid evaluation of all
// pairs, and the re-evaluation of the moved subunit's pairs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <sstream>

#include "../korvel/tests/complexes.hpp"
#include "../korvel/tests/crossca_oracle.hpp"
#include "annealing.hpp"
#include "crossca.hpp"
#include "kernel_path.hpp"
#include "refatoms.hpp"

namespace {

korvel::RunState trial_state(const char* symbol, int nsub) {
  korvel_testing::ComplexSpec spec;
  spec.symbol = symbol;
  spec.lm = 14;
  spec.ns = 61;
  spec.atoms = 300;
  spec.compact = true;
  const std::vector<std::array<double, 3>> positions = {{0, 0, 20}, {30, 0, 0}, {-10, 30, -20}};
  spec.positions.assign(positions.begin(), positions.begin() + nsub);
  std::ostringstream quiet;
  rt::set_standard_output(&quiet);
  korvel::RunState state = korvel_testing::synthetic_complex(spec);
  korvel::evaluate_state(state);
  rt::set_standard_output(nullptr);
  state.idum = -1;
  return state;
}

void BM_Trial(benchmark::State& bench, const char* symbol, int nsub) {
  korvel::RunState state = trial_state(symbol, nsub);
  korvel::Annealing annealing(state);
  for (auto _ : bench) benchmark::DoNotOptimize(annealing.trial(0.0));
}
BENCHMARK_CAPTURE(BM_Trial, P1_two_subunits, "P1", 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Trial, P32_three_subunits, "P32", 3)->Unit(benchmark::kMillisecond);

// The same with the baseline build of the vector kernels forced (what a processor without AVX2 runs).
void BM_TrialBaseline(benchmark::State& bench, const char* symbol, int nsub) {
  const BaselineForced forced;
  BM_Trial(bench, symbol, nsub);
}
BENCHMARK_CAPTURE(BM_TrialBaseline, P1_two_subunits, "P1", 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TrialBaseline, P32_three_subunits, "P32", 3)->Unit(benchmark::kMillisecond);

// The overlap of a trial's state by the plain double loop: what a trial with the literal overlap
// would add to the incremental one.
void BM_TrialOverlapPlainLoop(benchmark::State& bench, const char* symbol, int nsub) {
  const korvel::RunState state = trial_state(symbol, nsub);
  double overlap, disc;
  for (auto _ : bench) {
    korvel_testing::literal_cross_ca(state.nnodes, state.node_atoms.data(), state.node_xyz.data(), 3.8, overlap, disc);
    benchmark::DoNotOptimize(overlap);
  }
}
BENCHMARK_CAPTURE(BM_TrialOverlapPlainLoop, P1_two_subunits, "P1", 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TrialOverlapPlainLoop, P32_three_subunits, "P32", 3)->Unit(benchmark::kMillisecond);

// Two compact subunits of 300 reference atoms in PICO, touching their neighbours on a shell: 120 nodes.
korvel::RunState pico_nodes() {
  korvel::RunState state;
  state.symmetry.symbol = "PICO";
  state.symmetry.nfold = 5;
  state.symmetry.ndih = 2;
  state.symmetry.ntot = 60;
  const std::array<double, 3> positions[2] = {{21, 12, 97}, {47, 28, 83}};  // off every symmetry axis
  for (int k = 0; k < 2; ++k) {
    korvel::Subunit s;
    std::array<double, 3> centre;
    s.xyz = korvel_testing::coordinates(korvel_testing::centred(korvel_testing::compact_globule(300), centre));
    s.natoms = 300;
    s.atom_names.assign(300, "  CA  GLY A   1 ");
    korvel::select_reference_atoms(s);
    s.position = positions[k];
    state.subunits.push_back(s);
  }
  korvel::allocate_nodes(state);
  korvel::place_reference_atoms(state, 1);
  korvel::place_reference_atoms(state, 2);
  double overlap, disc;
  korvel::CROSS_CA(state.nnodes, state.node_atoms.data(), state.node_xyz.data(), 3.8, overlap, disc);
  std::printf("PICO shell: overlap %.4f, disconnectivity %.4f\n", overlap, disc);
  return state;
}

void BM_CrossCaPlainLoop(benchmark::State& bench) {
  const korvel::RunState state = pico_nodes();
  double overlap, disc;
  for (auto _ : bench) {
    korvel_testing::literal_cross_ca(state.nnodes, state.node_atoms.data(), state.node_xyz.data(), 3.8, overlap, disc);
    benchmark::DoNotOptimize(overlap);
  }
}
BENCHMARK(BM_CrossCaPlainLoop)->Unit(benchmark::kMillisecond);

void BM_CrossCa(benchmark::State& bench) {
  const korvel::RunState state = pico_nodes();
  double overlap, disc;
  for (auto _ : bench) {
    korvel::CROSS_CA(state.nnodes, state.node_atoms.data(), state.node_xyz.data(), 3.8, overlap, disc);
    benchmark::DoNotOptimize(overlap);
  }
}
BENCHMARK(BM_CrossCa)->Unit(benchmark::kMillisecond);

void BM_OverlapGraphTrialOfOneSubunit(benchmark::State& bench) {
  korvel::RunState state = pico_nodes();
  korvel::OverlapGraph graph(3.8);
  double overlap, disc;
  graph.evaluate(state.nnodes, state.node_atoms.data(), state.node_xyz.data(), overlap, disc);
  std::vector<int> moved;
  for (int j = 1; j <= 60; ++j) moved.push_back(korvel::node_of(state, 1, j));
  for (auto _ : bench) {
    graph.trial(moved, state.node_atoms.data(), state.node_xyz.data(), overlap, disc);
    benchmark::DoNotOptimize(overlap);
  }
}
BENCHMARK(BM_OverlapGraphTrialOfOneSubunit)->Unit(benchmark::kMillisecond);

}  // namespace

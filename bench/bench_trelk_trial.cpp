// Speed of one annealing trial of trelk8e, and of its parts: placing a moved domain's amplitudes
// (MUTALM), the dummy-residue amplitudes of the moved residues (RESALM1, twice per changed curve),
// the intensity, scale and chi of a changed curve, and the chain penalties. Two models at order 14
// with 61 s points and one full-length curve, built in memory: the shape of the bundled example
// (67 residues: a 7-residue tail, domains 8-29 and 37-59 joined by a 7-residue loop, an 8-residue
// tail), and four domains of 50 residues joined by three 20-residue loops. The trial and RESALM1
// run on the vector kernels the processor takes, and with the baseline build forced (last
// argument 1).
#include <benchmark/benchmark.h>

#include <string>

#include "../trelk/tests/model_fixture.hpp"
#include "chainangles.hpp"
#include "dihedrals.hpp"
#include "kernel_path.hpp"
#include "symmates.hpp"

namespace {

constexpr int order = 14, s_points = 61;

std::string codes(int domains, int domain_length, int loop_length) {
  std::string s(domain_length, '3');
  for (int k = 1; k < domains; ++k) s += std::string(loop_length, '0') + std::string(domain_length, '3');
  return s;
}

trelk::RunState& model(int which) {
  static trelk::RunState two = [] {
    const std::string c =
        std::string(7, '0') + std::string(22, '3') + std::string(7, '0') + std::string(23, '3') + std::string(8, '0');
    return fixture::model(c, {{1, static_cast<int>(c.size())}}, "P1", order, s_points);
  }();
  static trelk::RunState four = [] {
    const std::string c = codes(4, 50, 20);
    return fixture::model(c, {{1, static_cast<int>(c.size())}}, "P1", order, s_points);
  }();
  return which == 2 ? two : four;
}

void BM_Trial(benchmark::State& state) {
  const BaselineForced forced(state.range(2) != 0);
  trelk::RunState st = model(static_cast<int>(state.range(0)));
  trelk::keep_best(st);
  trelk::Annealing annealing(st);
  const double T = state.range(1) ? 1e9 : 0.0;  // everything accepted, or a descent
  for (auto _ : state) benchmark::DoNotOptimize(annealing.trial(T));
}
BENCHMARK(BM_Trial)
    ->ArgsProduct({{2, 4}, {0, 1}, {0}})
    ->Args({2, 0, 1})
    ->Args({4, 0, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_MUTALM(benchmark::State& state) {
  const trelk::RunState& st = model(static_cast<int>(state.range(0)));
  const trelk::Domain& d = st.domains[0];
  AmplitudeArray out(st.lm, st.ns);
  const std::array<double, 3> orientation = {0.3, 0.4, 0.5};
  for (auto _ : state) {
    trelk::place_domain(st, d, orientation, d.position, out);
    benchmark::DoNotOptimize(out.row(1));
  }
}
BENCHMARK(BM_MUTALM)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

// A loop's residues: what a pivot or crankshaft move inside it moves at most on that loop.
void BM_RESALM1(benchmark::State& state) {
  const BaselineForced forced(state.range(1) != 0);
  const trelk::RunState& st = model(static_cast<int>(state.range(0)));
  const trelk::Loop& loop = st.loops[0];
  std::vector<int> residues;
  for (int i = loop.first; i <= loop.last; ++i) residues.push_back(i);
  AmplitudeArray out(st.lm, st.ns);
  for (auto _ : state) {
    trelk::dummy_residue_amplitudes(st, residues, st.ca.xyz.data(), out);
    benchmark::DoNotOptimize(out.row(1));
  }
}
BENCHMARK(BM_RESALM1)->ArgsProduct({{2, 4}, {0, 1}})->Unit(benchmark::kMicrosecond);

void BM_Intensity(benchmark::State& state) {
  trelk::RunState st = model(static_cast<int>(state.range(0)));
  trelk::Curve& curve = st.curves[0];
  for (auto _ : state) benchmark::DoNotOptimize(trelk::fit_curve(st, curve));
}
BENCHMARK(BM_Intensity)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

// What every trial computes of the penalties over the whole model: shift, mates and clashes,
// the angle and dihedral sums, and the loop penalties of one loop.
void BM_Penalties(benchmark::State& state) {
  trelk::RunState st = model(static_cast<int>(state.range(0)));
  const int n = st.ca.n;
  std::vector<double> xyz(st.ca.xyz.begin(), st.ca.xyz.begin() + 3 * n * st.nsym);
  const trelk::Loop& loop = st.loops[0];
  for (auto _ : state) {
    trelk::Penalties p;
    trelk::Loop l = loop;
    p.shift = trelk::shift_penalty(n, xyz.data(), st.nfold, st.ndih, p.centre);
    GENSYMATE(st.symmetry, n, n * st.nsym, xyz.data());
    p.cross = trelk::cross_penalty(st, xyz.data());
    ANGPEN1(n, st.angles.data(), 1, st.ca.code.data(), p.angle);
    DIHPEN(st.angles.data(), st.dihedrals.data(), n, p.dihedral);
    trelk::loop_penalties(xyz.data(), l.first, l.last, l.target, l.rg_penalty, l.distance_penalty);
    benchmark::DoNotOptimize(trelk::total_penalty(st.weights, p, st.loops));
  }
}
BENCHMARK(BM_Penalties)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace

// Speed of the amplitude algebra that the annealing runs millions of times: rotation, moving a
// body (rotation, shift coefficients made and applied, rotation back) and the intensity and cross
// sums, at orders 14 with 61 s points and 20 with 41 s points; each also with the baseline build of
// the vector kernels forced (what a processor without AVX2 runs).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "almmove.hpp"
#include "almrot.hpp"
#include "amplitudes.hpp"
#include "factorials.hpp"
#include "kernel_path.hpp"

namespace {

// An array obeying A_l,-m = (-1)^(l+m) conj(A_lm): A_l0 real for even l, imaginary for odd l.
AmplitudeArray body(int lm, int ns, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  AmplitudeArray a(lm, ns);
  for (int l = 0; l <= lm; ++l)
    for (int m = 0; m <= l; ++m)
      for (int k = 1; k <= ns; ++k) {
        const double re = u(gen), im = u(gen);
        a(INDXLM(l, m), k) = m > 0 ? std::complex<double>(re, im)
                                   : (l % 2 == 0 ? std::complex<double>(re, 0.0) : std::complex<double>(0.0, im));
      }
  return a;
}

std::vector<double> s_grid(int ns) {
  std::vector<double> s(ns);
  for (int k = 0; k < ns; ++k) s[k] = 0.005 + 0.3 * k / (ns - 1);
  return s;
}

void BM_ROTALM(benchmark::State& state) {
  CFACT();
  const int lm = static_cast<int>(state.range(0)), ns = static_cast<int>(state.range(1));
  const AmplitudeArray a = body(lm, ns, 1);
  AmplitudeArray out(lm, ns);
  double angle = 0.1;
  for (auto _ : state) {
    angle += 0.001;  // a new angle set every call, as in the annealing
    ROTALM(a, lm, ns, angle, 1.0 + angle, 2.0 - angle, out);
    benchmark::DoNotOptimize(out.row(1));
  }
}

void BM_MUTALM3(benchmark::State& state) {
  CFACT();
  const int lm = static_cast<int>(state.range(0)), ns = static_cast<int>(state.range(1));
  const AmplitudeArray a = body(lm, ns, 2);
  const std::vector<double> s = s_grid(ns);
  const std::vector<int> sel(max_amplitude_entries, 1);
  AmplitudeArray out(lm, ns);
  double step = 0.0;
  for (auto _ : state) {
    step += 0.001;
    double t = 0.7, p = 1.3, psi = 0.05 + step;
    const double v[3] = {10.0 + step, -5.0, 12.0 - step};
    MUTALM3(a, lm, sel, s.data(), ns, 0.4, 1.1 + step, 2.9, t, p, psi, v, out);
    benchmark::DoNotOptimize(out.row(1));
  }
}

void BM_INTSUM_CROSS(benchmark::State& state) {
  const int lm = static_cast<int>(state.range(0)), ns = static_cast<int>(state.range(1));
  const AmplitudeArray a = body(lm, ns, 3), b = body(lm, ns, 4);
  std::vector<double> ai(ns), ac(ns);
  for (auto _ : state) {
    INTSUM(a, 0, lm, ns, ai.data());
    CROSS(a, b, 0, lm, ns, ac.data());
    benchmark::DoNotOptimize(ai.data());
    benchmark::DoNotOptimize(ac.data());
  }
}

// A benchmark with the baseline build of the kernels forced.
template <void (*Bench)(benchmark::State&)>
void on_baseline(benchmark::State& state) {
  const BaselineForced forced;
  Bench(state);
}

}  // namespace

BENCHMARK(on_baseline<BM_ROTALM>)->Name("BM_ROTALM_baseline")->Args({14, 61})->Args({20, 41})->Unit(benchmark::kMicrosecond);
BENCHMARK(on_baseline<BM_MUTALM3>)->Name("BM_MUTALM3_baseline")->Args({14, 61})->Args({20, 41})->Unit(benchmark::kMicrosecond);
BENCHMARK(on_baseline<BM_INTSUM_CROSS>)->Name("BM_INTSUM_CROSS_baseline")->Args({14, 61})->Args({20, 41})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ROTALM)->Args({14, 61})->Args({20, 41})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MUTALM3)->Args({14, 61})->Args({20, 41})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_INTSUM_CROSS)->Args({14, 61})->Args({20, 41})->Unit(benchmark::kMicrosecond);

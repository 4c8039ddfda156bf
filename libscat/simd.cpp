// Run-time choice between the baseline and the AVX2 builds of the vector kernels.
#include "simd.hpp"

namespace simd {

namespace {

bool baseline_forced = false;

bool processor_has_avx2() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();  // may run before the run-time library's own initialisation
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

}  // namespace

bool avx2_supported() {
  static const bool supported = processor_has_avx2();
  return supported;
}

Path path() { return !baseline_forced && avx2_supported() ? Path::avx2 : Path::baseline; }

void force_baseline(bool on) { baseline_forced = on; }

const char* path_name(Path p) { return p == Path::avx2 ? "avx2" : "baseline"; }

}  // namespace simd

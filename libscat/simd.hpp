// Run-time choice between the two builds of a vector kernel. Every x86-64 processor runs the
// baseline build (SSE2, two double lanes); a processor with AVX2 runs the wider build (four lanes).
// Both builds make the same operations on every value, without fused multiply-add, so that they
// give the same bits: the wider one only does more values at a time.
//
// A kernel source is built for AVX2 when its file name ends in _avx2.cpp (the build gives it
// -mavx2 -mno-fma and checks its objects, see cmake/check_wide_objects.sh). The usual form: the
// kernels in name.cpp, in a namespace named by a macro that defaults to the baseline's, and
// name_avx2.cpp defining that macro to another name before including name.cpp. Functions of such a
// source that other files could also define (inline functions, templates) belong in an unnamed
// namespace: the linker keeps one copy of each, which must not be a copy built for AVX2.
#pragma once

namespace simd {

enum class Path { baseline, avx2 };

// True when the processor (and the system) runs AVX2 code; decided once.
bool avx2_supported();
// The build the kernels take now: avx2 when supported, unless the baseline is forced.
Path path();
// Forces the baseline build (true), or returns to the processor's choice (false): for tests and
// benchmarks, which hold both builds against the same results.
void force_baseline(bool on);
// "baseline" or "avx2".
const char* path_name(Path p);

// The kernels of the present path among their two builds.
template <class Kernels>
const Kernels& choose(const Kernels& baseline, const Kernels& avx2) {
  return path() == Path::avx2 ? avx2 : baseline;
}

}  // namespace simd

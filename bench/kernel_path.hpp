// The build of the vector kernels a benchmark runs on: the baseline forced while a BaselineForced
// lives (what a processor without AVX2 runs), the processor's choice again after it.
#pragma once

#include "simd.hpp"

struct BaselineForced {
  explicit BaselineForced(bool on = true) { simd::force_baseline(on); }
  ~BaselineForced() { simd::force_baseline(false); }
  BaselineForced(const BaselineForced&) = delete;
  BaselineForced& operator=(const BaselineForced&) = delete;
};

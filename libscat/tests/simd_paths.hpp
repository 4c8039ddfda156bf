// Runs a test body on every build of the vector kernels that this processor can take: the
// baseline forced, then AVX2 when the processor has it.
#pragma once

#include <functional>

#include <gtest/gtest.h>

#include "simd.hpp"

inline void on_every_path(const std::function<void()>& body) {
  for (bool forced : {true, false}) {
    if (!forced && !simd::avx2_supported()) break;
    simd::force_baseline(forced);
    SCOPED_TRACE(simd::path_name(simd::path()));
    body();
  }
  simd::force_baseline(false);
}

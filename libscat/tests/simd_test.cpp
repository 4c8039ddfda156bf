// The run-time choice of the kernels' build: AVX2 exactly when the processor has it (as the
// system reports its features), the baseline whenever forced.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "simd.hpp"

TEST(Simd, AvxTwoWhenTheProcessorHasItBaselineWhenForced) {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  bool listed = false;
  while (std::getline(cpuinfo, line))
    if (line.rfind("flags", 0) == 0) {
      std::istringstream words(line);
      for (std::string word; words >> word;) listed = listed || word == "avx2";
      break;
    }
  EXPECT_EQ(simd::avx2_supported(), listed);
  EXPECT_EQ(simd::path(), listed ? simd::Path::avx2 : simd::Path::baseline);
  simd::force_baseline(true);
  EXPECT_EQ(simd::path(), simd::Path::baseline);
  simd::force_baseline(false);
  EXPECT_EQ(simd::path(), listed ? simd::Path::avx2 : simd::Path::baseline);
  EXPECT_STREQ(simd::path_name(simd::Path::avx2), "avx2");
  EXPECT_STREQ(simd::path_name(simd::Path::baseline), "baseline");
}

// Test helper: runs a call that must stop the run and returns what it wrote on standard output.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "stop.hpp"
#include "units.hpp"

template <typename Call>
std::string output_of_stop(Call call) {
  std::ostringstream out;
  rt::set_standard_output(&out);
  bool stopped = false;
  try {
    call();
  } catch (const rt::Stop& s) {
    stopped = true;
    EXPECT_EQ(s.status, 1);
  }
  rt::set_standard_output(nullptr);
  EXPECT_TRUE(stopped);
  return out.str();
}

// Test helper: runs a call that must stop the run with status 1 and returns what it wrote on
// standard error; what it wrote on standard output goes to *said, which must be empty when said is
// null.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "stop.hpp"
#include "units.hpp"

template <typename Call>
std::string error_of_stop(Call call, std::string* said = nullptr) {
  std::ostringstream out, err;
  rt::set_standard_output(&out);
  rt::set_standard_error(&err);
  bool stopped = false;
  try {
    call();
  } catch (const rt::Stop& s) {
    stopped = true;
    EXPECT_EQ(s.status, 1);
  }
  rt::set_standard_output(nullptr);
  rt::set_standard_error(nullptr);
  EXPECT_TRUE(stopped);
  if (said)
    *said = out.str();
  else
    EXPECT_EQ(out.str(), "");
  return err.str();
}

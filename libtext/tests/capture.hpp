// Captures standard output (unit 6) for the lifetime of the object.
#pragma once

#include <sstream>
#include <string>

#include "units.hpp"

class CaptureOutput {
 public:
  CaptureOutput() { rt::set_standard_output(&out_); }
  ~CaptureOutput() { rt::set_standard_output(nullptr); }
  CaptureOutput(const CaptureOutput&) = delete;
  CaptureOutput& operator=(const CaptureOutput&) = delete;
  // What was written so far; clears the capture.
  std::string take() {
    std::string s = out_.str();
    out_.str("");
    return s;
  }

 private:
  std::ostringstream out_;
};

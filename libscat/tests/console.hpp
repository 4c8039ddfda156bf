// A scripted console for dialogue tests: standard input read from a script, standard output
// captured, for the lifetime of the object.
#pragma once

#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "stop.hpp"
#include "units.hpp"

struct Console {
  std::istringstream in;
  std::ostringstream out;
  explicit Console(const std::string& script) : in(script) {
    rt::set_standard_input(&in);
    rt::set_standard_output(&out);
  }
  ~Console() {
    rt::set_standard_input(nullptr);
    rt::set_standard_output(nullptr);
  }
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  // What was written so far; clears the capture.
  std::string take() {
    std::string s = out.str();
    out.str("");
    return s;
  }
};

// Standard error captured for the lifetime of the object.
struct ErrorOutput {
  std::ostringstream err;
  ErrorOutput() { rt::set_standard_error(&err); }
  ~ErrorOutput() { rt::set_standard_error(nullptr); }
  ErrorOutput(const ErrorOutput&) = delete;
  ErrorOutput& operator=(const ErrorOutput&) = delete;
  std::string text() const { return err.str(); }
};

// The exit status of the stop that f throws, -1 when it returns.
inline int stop_status(const std::function<void()>& f) {
  try {
    f();
  } catch (const rt::Stop& s) {
    return s.status;
  }
  return -1;
}

// The text of the stop that f throws, "" when it returns.
inline std::string stop_text(const std::function<void()>& f) {
  try {
    f();
  } catch (const rt::Stop& s) {
    return s.text();
  }
  return "";
}

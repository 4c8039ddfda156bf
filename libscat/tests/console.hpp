// A scripted console for dialogue tests: standard input read from a script, standard output
// captured, for the lifetime of the object.
#pragma once

#include <filesystem>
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

// For its lifetime the working folder is a fresh folder of the running test's own, so that tests
// that write files by fixed names do not meet when ctest runs them in parallel.
class TestFolder {
 public:
  TestFolder() : previous_(std::filesystem::current_path()) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path path = previous_ / (std::string(test->test_suite_name()) + "." + test->name() + ".d");
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    std::filesystem::current_path(path);
  }
  ~TestFolder() { std::filesystem::current_path(previous_); }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

/*
 * Makes each test's temporary folder under TMPDIR, or /tmp when that is unset or empty, named
 * after the running test. It also releases the folder: removed when the test passed, kept with its
 * path printed when it failed. A file-scope path remembers the folder made last until it is
 * released, and test_folder returns it.
 */
#include "test_folder.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace testkit {

namespace {
// Cleared only when the released path equals it, so releasing an older folder leaves the latest
// one in place.
fs::path current_folder;
}  // namespace

fs::path make_folder(const std::string& tag) {
  const char* tmpdir = std::getenv("TMPDIR");
  const fs::path root = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
  std::string name = "test";
  if (const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info()) {
    name = std::string(test->test_suite_name()) + "." + test->name();
  }
  name += tag;
  for (char& c : name) {
    if (c == '/') c = '_';  // parameterised tests are named Prefix/Suite.Test/Index
  }
  std::string pattern = (root / (name + ".XXXXXX")).string();
  // mkdtemp rewrites the six X in pattern in place, so pattern then holds the created path; on
  // failure the errno is thrown.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "cannot make a test folder " + pattern);
  }
  current_folder = pattern;
  return current_folder;
}

void release_folder(const fs::path& path, bool failed) {
  if (path == current_folder) current_folder.clear();
  if (failed) {
    std::cerr << "test files kept in " << path.string() << "\n";
    return;
  }
  std::error_code ec;
  fs::remove_all(path, ec);
  if (ec) std::cerr << "cannot remove test folder " << path.string() << ": " << ec.message() << "\n";
}

const fs::path& test_folder() { return current_folder; }

}  // namespace testkit

// The folder of a korvel6 test and its files, and the error file's expected texts.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "file_contents.hpp"
#include "test_folder.hpp"

namespace korvel_testing {

// The test's own folder (the working directory the test main gives each test, where the run works
// as korvel6 in its own) and its files. Given a name, a subfolder of it by that name, for a test
// that needs more than one fresh folder: the working directory while the object lives.
class Folder {
 public:
  explicit Folder(const std::string& name = "")
      : path_(name.empty() ? testkit::test_folder() : testkit::test_folder() / name) {
    if (name.empty()) return;
    previous_ = std::filesystem::current_path();
    std::filesystem::create_directory(path_);
    std::filesystem::current_path(path_);
  }
  ~Folder() {
    std::error_code ignored;
    if (!previous_.empty()) std::filesystem::current_path(previous_, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  std::string file(const std::string& name) const { return (path() / name).string(); }
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(file(name), std::ios::binary) << text;
    return file(name);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// The error file of the fatal path with the message buffer at its significant length.
inline std::string fatal_file(const std::string& message) {
  return "  KorVel --E- Fatal error running the program\n " + message + "\n";
}

}  // namespace korvel_testing

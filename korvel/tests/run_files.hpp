// A scratch folder for a korvel6 test (the working directory while it lives), its files, and the error file's expected texts.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "file_contents.hpp"
#include "test_folder.hpp"

namespace korvel_testing {

// A fresh temporary folder of the test's own, the working directory while the object lives (the run
// works in the folder, as korvel6 in its own); removed when the test passed, kept when it failed.
// tag tells apart two folders of one test in their names.
class Folder {
 public:
  explicit Folder(const std::string& tag = "") : folder_(tag) {}
  std::string file(const std::string& name) const { return (path() / name).string(); }
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(file(name), std::ios::binary) << text;
    return file(name);
  }
  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  TestFolder folder_;
};

// The error file of the fatal path with the message buffer at its significant length.
inline std::string fatal_file(const std::string& message) {
  return "  KorVel --E- Fatal error running the program\n " + message + "\n";
}

}  // namespace korvel_testing

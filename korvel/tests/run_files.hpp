// A scratch folder for a korvel6 test (the working directory while it lives), its files, and the error file's expected texts.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace korvel_testing {

class Folder {
 public:
  // tag tells apart two folders of one test.
  explicit Folder(const std::string& tag = "") {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("korvel_test_" + std::to_string(::getpid()) + "_" + std::string(info->test_suite_name()) + "_" +
             info->name() + tag);  // the process id keeps checkouts that test at once apart
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);  // the run works in the folder, as korvel6 in its own
  }
  ~Folder() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(file(name), std::ios::binary) << text;
    return file(name);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

inline std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The error file of the fatal path with the message buffer at its significant length.
inline std::string fatal_file(const std::string& message) {
  return "  KorVel --E- Fatal error running the program\n " + message + "\n";
}

}  // namespace korvel_testing

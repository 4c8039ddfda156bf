// The test's own folder holding korvel6's bundled example, the working folder of the runs: the
// file chooser's memory (korvel.ini) kept there and the host clock replaced by the test's, both
// put back at the end; and a korvel6 run to start in a child process there.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hostinfo.hpp"
#include "run.hpp"
#include "units.hpp"
#include "winlayer.hpp"

class ExampleFolder : public ::testing::Test {
 protected:
  explicit ExampleFolder(LocalClock clock) : clock_(clock) {}
  void SetUp() override {
    folder = std::filesystem::current_path();
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(OMBRA_SOURCE_DIR) / "examples" / "korvel6"))
      std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
    const char* config = std::getenv("XDG_CONFIG_HOME");
    saved_config_ = config ? std::optional<std::string>(config) : std::nullopt;
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);  // the file chooser's memory stays here
    set_local_clock(clock_);
    win::reset_screen();
  }
  void TearDown() override {
    set_local_clock(nullptr);
    if (saved_config_) setenv("XDG_CONFIG_HOME", saved_config_->c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
  }

  std::filesystem::path folder;

 private:
  LocalClock clock_;
  std::optional<std::string> saved_config_;
};

// A run in a child process: what korvel6's main does, with the process's own standard streams,
// started in the folder given (the working folder when empty), on the command file when one is given.
inline std::function<int()> child_run(const std::string& command_file, const std::string& start = "") {
  return [command_file, start] {
    if (!start.empty()) std::filesystem::current_path(start);
    rt::set_standard_input(nullptr);
    rt::set_standard_output(nullptr);
    rt::set_standard_error(nullptr);
    std::vector<const char*> args{"korvel6"};
    if (!command_file.empty()) args.push_back(command_file.c_str());
    return korvel::korvel6_main(static_cast<int>(args.size()), args.data());
  };
}

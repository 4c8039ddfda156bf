// The test's own folder holding korvel6's bundled example, the working folder of the runs: the
// file chooser's memory (korvel.ini) kept there and the host clock replaced by the test's, both
// put back at the end.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "hostinfo.hpp"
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

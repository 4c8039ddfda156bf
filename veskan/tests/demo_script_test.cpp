// scripts/demo with a file of the user's: the name is taken from the folder the demo was called
// in, not from the source tree it builds in. A name that is no readable file there is refused at
// once, naming it in full, before anything is built.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/wait.h>

#include "test_folder.hpp"

namespace {

namespace fs = std::filesystem;

// Runs the command through the shell: its exit status, and standard output and error together.
int run_shell(const std::string& command, std::string& output) {
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char buffer[256];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(DemoScript, TakesTheFileFromTheCallersFolder) {
  const TestFolder scratch;
  const fs::path folder = scratch.path();
  fs::create_directories(folder / "folder.out");
  const std::string demo = std::string(OMBRA_SOURCE_DIR) + "/scripts/demo";
  for (const char* name : {"mine.out", "folder.out"}) {
    std::string output;
    EXPECT_EQ(run_shell("cd '" + folder.string() + "' && '" + demo + "' " + name, output), 1) << name;
    EXPECT_EQ(output, "demo: cannot read " + (folder / name).string() + "\n") << name;
  }
}

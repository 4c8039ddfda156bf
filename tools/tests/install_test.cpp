// The install rule as a user runs it: `cmake --install BUILD --prefix DIR` puts the four programs
// and the test-data tools in DIR/bin and nothing else in DIR, and they run from there in a folder
// of the user's, away from the build and the checkout: veskan and every tool answer --help, and
// trelk8e runs its bundled example to a normal end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "file_contents.hpp"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> programs = {"korvel6", "trelk8e", "pre_trelk", "veskan"};
const std::vector<std::string> tools = {"make_alms",    "make_complex",    "make_domains",
                                        "make_loop_distances", "make_prax", "make_trelk_data"};

// The names of the entries of the folder, sorted.
std::vector<std::string> entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(Install, PutsRunnableProgramsAndToolsInTheBinFolderOfThePrefix) {
  const fs::path prefix = fs::current_path() / "prefix";
  // Copying the programs of a sanitizer build takes a while on a loaded machine.
  const testkit::ProgramRun install = testkit::run_program(
      CMAKE_PROGRAM, {"--install", OMBRA_BINARY_DIR, "--prefix", prefix.string()}, ".", "/dev/null",
      3 * testkit::wait_limit);
  ASSERT_EQ(install.status, 0) << install.out << install.err;

  EXPECT_EQ(entries(prefix), std::vector<std::string>{"bin"});
  std::vector<std::string> expected = programs;
  expected.insert(expected.end(), tools.begin(), tools.end());
  std::sort(expected.begin(), expected.end());
  const fs::path bin = prefix / "bin";
  ASSERT_EQ(entries(bin), expected);
  for (const std::string& name : expected) {
    EXPECT_TRUE(fs::is_regular_file(bin / name)) << name;
    EXPECT_NE(fs::status(bin / name).permissions() & fs::perms::owner_exec, fs::perms::none) << name;
  }

  // A folder of the user's, outside the build and the checkout.
  fs::create_directories("work");
  std::vector<std::string> answering = tools;
  answering.push_back("veskan");
  for (const std::string& name : answering) {
    const testkit::ProgramRun help = testkit::run_program((bin / name).string(), {"--help"}, "work");
    EXPECT_EQ(help.status, 0) << name << "\n" << help.err;
    EXPECT_EQ(help.out.rfind(name == "veskan" ? "Usage: veskan " : "usage: " + name + " ", 0), 0u)
        << name << "\n" << help.out;
  }
  EXPECT_TRUE(fs::is_empty("work"));

  fs::copy(fs::path(OMBRA_SOURCE_DIR) / "examples" / "trelk8e", "work");
  const testkit::ProgramRun run = testkit::run_program((bin / "trelk8e").string(), {"protein.cmd"}, "work",
                                                       "work/answers.txt", 3 * testkit::wait_limit);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(contents("work/pandor.err"), "  Normal termination\n\n");
  EXPECT_EQ(contents("work/protei.pdb").rfind("REMARK Project description:", 0), 0u);
  EXPECT_EQ(contents("work/protei-1.fit").rfind(" sExp iExp Err iFit // ChiExp = ", 0), 0u);
}

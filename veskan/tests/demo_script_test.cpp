// scripts/demo with a file of the user's: the name is taken from the folder the demo was called
// in, not from the source tree it builds in, and the file is run there. A name that is no readable
// file there is refused at once, naming it in full, before anything is built; a run that veskan
// refuses before writing anything leaves no empty run folder behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "file_contents.hpp"

namespace {

namespace fs = std::filesystem;

void write_program(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
  fs::permissions(path, fs::perms::owner_all);
}

// The demo scripts copied into suite/ of the test's folder, with stand-ins for what they call:
// install-deps and cmake (first on the PATH) do nothing, and build/veskan/veskan says what it was
// given and where, then refuses a file whose first line is "refuse" (writing nothing) or "refuse
// after the log" (after writing model.log), and writes model-1.pdb for any other.
struct Suite {
  Suite() {
    for (const char* script : {"demo", "demo-veskan"})
      write_program(root / "scripts" / script, contents(std::string(OMBRA_SOURCE_DIR) + "/scripts/" + script));
    write_program(root / "scripts" / "install-deps", "#!/bin/sh\n");
    write_program(bin / "cmake", "#!/bin/sh\n");
    write_program(root / "build" / "veskan" / "veskan",
                  "#!/bin/sh\n"
                  "echo \"veskan $* in $(pwd)\"\n"
                  "for last; do :; done\n"
                  "read -r first < \"$last\"\n"
                  "case $first in\n"
                  "  'refuse') exit 1 ;;\n"
                  "  'refuse after the log') echo log > model.log; exit 1 ;;\n"
                  "esac\n"
                  "echo model > model-1.pdb\n");
  }
  // Runs scripts/demo with the arguments from the folder `from`.
  int demo(const fs::path& from, const std::string& arguments, std::string& output) const {
    using testkit::shell_word;
    return testkit::run_command("cd " + shell_word(from.string()) + " && PATH=" + shell_word(bin.string()) +
                                    ":\"$PATH\" " + shell_word((root / "scripts" / "demo").string()) + " " + arguments,
                                output);
  }
  // The run folders demo-run.* of the suite.
  std::vector<fs::path> run_folders() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(root))
      if (entry.path().filename().string().rfind("demo-run.", 0) == 0) found.push_back(entry.path());
    return found;
  }
  const fs::path root = fs::current_path() / "suite";
  const fs::path bin = fs::current_path() / "bin";
};

}  // namespace

// A name relative to the caller's folder is found there and given to veskan by its full path; the
// run goes on in a fresh folder of the suite, which the closing lines name.
TEST(DemoScript, TakesTheFileFromTheCallersFolder) {
  const Suite suite;
  const fs::path caller = fs::current_path() / "caller";
  fs::create_directories(caller / "data");
  std::ofstream(caller / "data" / "mine.out") << "a prax result file\n";
  std::string output;
  ASSERT_EQ(suite.demo(caller, "data/mine.out", output), 0) << output;
  const std::vector<fs::path> runs = suite.run_folders();
  ASSERT_EQ(runs.size(), 1u) << output;
  const std::string input = (caller / "data" / "mine.out").string(), out = runs[0].string();
  EXPECT_EQ(output.substr(0, output.find("\nDone.")),
            "veskan --mode=fast " + input + "   (in " + out + ")\n"
            "veskan --mode=fast --quiet --prefix=model " + input + " in " + out + "\n")
      << output;
  EXPECT_NE(output.find("\nDone. In " + out + ":\n"), std::string::npos) << output;
  EXPECT_EQ(contents((runs[0] / "model-1.pdb").string()), "model\n");
}

// A name that is no readable file in the caller's folder (missing, or a folder) is refused by its
// full path before anything is built or run.
TEST(DemoScript, ANameThatIsNoReadableFileIsRefused) {
  const Suite suite;
  const fs::path folder = fs::current_path();
  fs::create_directories(folder / "folder.out");
  for (const char* name : {"mine.out", "folder.out"}) {
    std::string output;
    EXPECT_EQ(suite.demo(folder, name, output), 1) << name;
    EXPECT_EQ(output, "demo: cannot read " + (folder / name).string() + "\n") << name;
  }
  EXPECT_TRUE(suite.run_folders().empty());
}

// A run that veskan refuses ends with its exit status; its run folder is removed when the run
// wrote nothing there and kept with what it wrote otherwise.
TEST(DemoScript, ARefusedRunLeavesNoEmptyFolder) {
  const Suite suite;
  const fs::path folder = fs::current_path();
  std::ofstream(folder / "bad.out") << "refuse\n";
  std::ofstream(folder / "late.out") << "refuse after the log\n";
  std::string output;
  EXPECT_EQ(suite.demo(folder, "bad.out", output), 1) << output;
  EXPECT_TRUE(suite.run_folders().empty()) << output;
  EXPECT_EQ(output.find("Done."), std::string::npos) << output;
  EXPECT_EQ(suite.demo(folder, "late.out", output), 1) << output;
  const std::vector<fs::path> runs = suite.run_folders();
  ASSERT_EQ(runs.size(), 1u) << output;
  EXPECT_EQ(contents((runs[0] / "model.log").string()), "log\n");
}

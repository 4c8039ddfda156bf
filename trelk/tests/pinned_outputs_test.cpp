// Every result file of whole trelk8e runs on the bundled example, held byte for byte against files
// recorded from the program: the command-file run as it is bundled (P1), and two short Expert runs
// typed on the console with two curves each, under a cyclic (P3) and a dihedral group (P32, with
// individual form factors). The runs go on a fixed clock (date, time, random seed and CPU time),
// so the logs and the model files' CPU fields are pinned too. A change meant to alter results
// regenerates the recorded files (TRELK_PINNED_UPDATE=1 when running this test writes them into
// the source tree) and says so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "console.hpp"
#include "file_contents.hpp"
#include "hostinfo.hpp"
#include "local_moment.hpp"
#include "run.hpp"
#include "text_difference.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path example = fs::path(OMBRA_SOURCE_DIR) / "examples" / "trelk8e";
const fs::path recorded_root = fs::path(OMBRA_SOURCE_DIR) / "trelk" / "tests" / "data" / "pinned";

// 12-Dec-2026 19:08:42 at every reading (the seed 190842); the CPU clock advances by 0.25 s at
// each reading.
std::tm fixed_moment() { return local_moment(2026, 12, 12, 19, 8, 42); }
int cpu_readings = 0;
float counting_cpu_seconds() { return 1.5f + 0.25f * static_cast<float>(cpu_readings++); }

// The console answers of an Expert run of the bundled example typed on the console, up to the
// schedule: the symmetry and the form-factor multiplier as given, two curves (the whole chain and
// the construct `second`), neither domain fixed, an angular step of 20 degrees.
std::string typed_run(const std::string& symmetry, const std::string& multiplier, const std::string& second,
                      const std::string& schedule) {
  return "Expert\nprotein.log\npinned run\ninitial.pdb\n" + multiplier + "\n" + std::string(6, '\n') + symmetry +
         "\n" + std::string(5, '\n') + "\n2\n1,67\nprotein.dat\n1\n1.0\n" + second +
         "\nprotein.dat\n1\n0.8\ndomain1.alm\nN\ndomain2.alm\nN\n20\n" + schedule;
}

struct PinnedCase {
  const char* name;                  // folder of the recorded files
  std::vector<std::string> arguments;
  std::string console;
  std::vector<std::string> outputs;  // every file the run writes
};

const std::vector<PinnedCase> cases = {
    {"p1", {"protein.cmd"}, "", {"protein.log", "protei.pdb", "protei-1.fit", "t-1.dat", "pandor.err"}},
    {"p3",
     {},
     typed_run("P3", "", "1,36", "20\n0.8\n150\n40\n1\n3\n"),
     {"protein.log", "protei.pdb", "protei-1.fit", "protei-2.fit", "t-1.dat", "t-2.dat", "pandor.err"}},
    {"p32",
     {},
     typed_run("P32", "-1.0", "30,67", "5\n0.7\n120\n30\n1\n2\n"),
     {"protein.log", "protei.pdb", "protei-1.fit", "protei-2.fit", "t-1.dat", "t-2.dat", "pandor.err"}},
};

class PinnedOutputs : public ::testing::TestWithParam<PinnedCase> {
 protected:
  void SetUp() override {
    cpu_readings = 0;
    set_local_clock(fixed_moment);
    set_cpu_clock(counting_cpu_seconds);
  }
  void TearDown() override {
    set_local_clock(nullptr);
    set_cpu_clock(nullptr);
  }
};

}  // namespace

TEST_P(PinnedOutputs, EveryResultFileIsTheRecordedOne) {
  const PinnedCase& c = GetParam();
  for (const auto& entry : fs::directory_iterator(example)) fs::copy_file(entry.path(), entry.path().filename());
  const std::string console = c.arguments.empty() ? c.console : contents("answers.txt");
  {
    Console screen(console);
    ASSERT_EQ(trelk::TRELK08(c.arguments), 0) << screen.take();
  }
  const fs::path recorded = recorded_root / c.name;
  const bool update = std::getenv("TRELK_PINNED_UPDATE") != nullptr;
  if (update) fs::create_directories(recorded);
  std::vector<std::string> written;
  for (const auto& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (!fs::exists(example / name)) written.push_back(name);
  }
  EXPECT_EQ(written.size(), c.outputs.size());
  for (const std::string& name : c.outputs) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::exists(name));
    const std::string produced = contents(name);
    if (update) fs::copy_file(name, recorded / name, fs::copy_options::overwrite_existing);
    const std::string expected = contents((recorded / name).string());
    EXPECT_TRUE(expected == produced) << first_difference(expected, produced);
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, PinnedOutputs, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<PinnedCase>& info) { return std::string(info.param.name); });

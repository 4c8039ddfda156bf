// Every output file of short veskan runs with fixed seeds (P1, P3, P22, and with an expected
// anisometry), held byte for byte against files recorded from the program: the log included, as
// the runs go on a fixed clock (date, time and CPU time), and the seed of one case is the default
// one, taken from that clock. A change meant to alter results regenerates the recorded files
// (VESKAN_PINNED_UPDATE=1 when running this test writes them into the source tree) and says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "clock_text.hpp"
#include "run_veskan.hpp"
#include "text_difference.hpp"

using namespace veskan;
namespace fs = std::filesystem;

namespace {

const fs::path source_data = fs::path(OMBRA_SOURCE_DIR) / "veskan/tests/data";

// 12-Dec-2026 17:43:21 UTC at every reading; the CPU time advances by 1234.5 s at each reading.
int cpu_readings = 0;
std::int64_t fixed_wall_milliseconds() { return 1797097401250LL; }
double fixed_cpu_seconds() { return 61.5 + 1234.5 * cpu_readings++; }
const clock_source fixed_clock{fixed_wall_milliseconds, fixed_cpu_seconds};

struct PinnedCase {
  const char* name;           // folder of the recorded files
  const char* prax;           // input under the test data
  std::vector<std::string> options;
  const char* answers;        // the annealing questions; an empty seed answer takes the clock's
};

const std::vector<PinnedCase> cases = {
    {"p1", "sphere25.out", {}, "2.5\n10\n\n\n\n\n8\n3000\n300\n1\n0.8\n\n\n\n"},
    {"p3", "sphere25.out", {"--symmetry=P3", "--omit-solvent"}, "2.5\n8\n\n\n\n4242\n6\n3000\n300\n1\n0.8\n\n\n\n"},
    {"p22", "prolate.out", {"--symmetry=P22"}, "2.5\n8\n\n\n\n977\n6\n3000\n300\n1\n0.8\n\n\n\n"},
    {"prolate", "prolate.out", {"--anisometry=prolate", "--omit-solvent"}, "2.5\n10\n\n\n\n31337\n8\n3000\n300\n1\n0.8\n\n\n\n\n"},
};

const char* const output_names[] = {"m.in", "m.fir", "m.fit", "m.log", "m-0.pdb", "m-1.pdb"};

std::string read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class PinnedOutputs : public ::testing::TestWithParam<PinnedCase> {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC0", 1);
    tzset();
    cpu_readings = 0;
    set_clock_source(&fixed_clock);
  }
  void TearDown() override {
    set_clock_source(nullptr);
  }
};

}  // namespace

TEST_P(PinnedOutputs, EveryOutputFileIsTheRecordedOne) {
  const PinnedCase& c = GetParam();
  // The input is copied so that the command line in the log does not name the source tree.
  fs::copy_file(source_data / c.prax, c.prax);
  std::vector<std::string> args = c.options;
  args.push_back("--prefix=m");
  args.push_back(c.prax);
  const Outcome o = run_veskan(args, c.answers);
  ASSERT_EQ(o.status, 0) << o.out << o.err;
  const fs::path recorded = source_data / "pinned" / c.name;
  const bool update = std::getenv("VESKAN_PINNED_UPDATE") != nullptr;
  if (update) fs::create_directories(recorded);
  for (const char* name : output_names) {
    SCOPED_TRACE(name);
    const bool omitted = std::string(name) == "m-0.pdb" && std::find(args.begin(), args.end(), "--omit-solvent") != args.end();
    ASSERT_EQ(fs::exists(name), !omitted);
    if (omitted) continue;
    const std::string produced = read_bytes(name);
    if (update) fs::copy_file(name, recorded / name, fs::copy_options::overwrite_existing);
    const std::string expected = read_bytes(recorded / name);
    EXPECT_TRUE(expected == produced) << first_difference(expected, produced);
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, PinnedOutputs, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<PinnedCase>& info) { return std::string(info.param.name); });

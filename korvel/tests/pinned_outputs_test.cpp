// Every result file of whole korvel6 runs on the bundled example, held byte for byte against
// checksums recorded from the program: the model, the fits, the plots and the log, CPU times
// included, as the runs go on a fixed clock (the seed is the time of day, the CPU clock advances
// by a fixed step at each reading). In P1 as the example stands, in P3 with the complex moved off
// the axis and subunit 3 fixed. A change meant to alter results records the new checksums, which a
// failure prints, and says so.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../../libscat/tests/console.hpp"
#include "example_folder.hpp"
#include "file_contents.hpp"
#include "hostinfo.hpp"
#include "run.hpp"

namespace {

std::tm fixed_clock() {
  std::tm t{};
  t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 12;
  t.tm_hour = 9, t.tm_min = 41, t.tm_sec = 27;
  return t;
}
int cpu_readings = 0;
float fixed_cpu_seconds() { return 3.25f + 1.5f * static_cast<float>(cpu_readings++); }

// 64-bit FNV-1a of the bytes.
std::uint64_t fnv1a(const std::string& bytes) {
  std::uint64_t h = 14695981039346656037ULL;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ULL;
  return h;
}

struct Recorded {
  const char* file;
  std::size_t size;
  std::uint64_t checksum;
};

struct PinnedCase {
  const char* name;
  const char* command_file;  // "" for the example's own complex.cmd
  const char* console;       // the console answers; the rest take their defaults at the end of input
  std::vector<Recorded> files;
};

// The example's subunits 6 to 42 Angstrom off the z axis, subunit 3 fixed: one free subunit.
const char* const off_axis_commands =
    "complex.log\n3\n2\n1 3\ncomplex.dat\n1\n1.0\n1 2\npair.dat\n1\n1.0\n"
    "a.alm\n0\n0\n0\n8.0\n0.0\n0.0\nY\n"
    "b.alm\n15\n-10\n0\n42.0\n-2.0\n2.0\nN\n4.0\n15.0\n"
    "c.alm\n0\n12\n0\n23.0\n19.0\n2.0\nY\n";

const std::vector<PinnedCase> cases = {
    {"P1", "", "",
     {{"comple.pdb", 20168, 0x754d1e22fc08c891ULL},
      {"comple-1.fit", 3279, 0x669abd83ebf2e54eULL},
      {"comple-2.fit", 3279, 0x73502d580c2728a6ULL},
      {"comple-1.svg", 48756, 0xedb12c531aefca53ULL},
      {"comple-2.svg", 45563, 0xd4a220ad12be67a9ULL},
      {"complex.log", 4330, 0x1db7f33f6e71d6d5ULL},
      {"korvel.err", 22, 0x69679a0664518f04ULL}}},
    {"P3", off_axis_commands, "P3\n",
     {{"comple.pdb", 57715, 0x941cd84b4e9d54caULL},
      {"comple-1.fit", 3279, 0x73889dfe848c3ca8ULL},
      {"comple-2.fit", 3279, 0x0250742c189b4529ULL},
      {"comple-1.svg", 48752, 0xeea2331a567f119aULL},
      {"comple-2.svg", 45557, 0x530095563c35ce5aULL},
      {"complex.log", 4226, 0x2d57c8a424befc4bULL},
      {"korvel.err", 22, 0x69679a0664518f04ULL}}},
};

class PinnedOutputs : public ExampleFolder, public ::testing::WithParamInterface<PinnedCase> {
 protected:
  PinnedOutputs() : ExampleFolder(fixed_clock) {}
  void SetUp() override {
    ExampleFolder::SetUp();
    cpu_readings = 0;
    set_cpu_clock(fixed_cpu_seconds);
  }
  void TearDown() override {
    set_cpu_clock(nullptr);
    ExampleFolder::TearDown();
  }
};

}  // namespace

TEST_P(PinnedOutputs, EveryResultFileIsTheRecordedOne) {
  const PinnedCase& c = GetParam();
  if (*c.command_file) std::ofstream("complex.cmd", std::ios::binary) << c.command_file;
  std::vector<const char*> args{"korvel6", "complex.cmd"};
  S_SETARGS(static_cast<int>(args.size()), args.data());
  int status = 0;
  std::string screen;
  {
    Console console(c.console);
    status = korvel::KORVEL06();
    screen = console.take();
  }
  ASSERT_EQ(status, 0) << contents("korvel.err") << screen;
  std::string produced;
  for (const Recorded& r : c.files) {
    const std::string bytes = contents(r.file);
    char line[120];
    std::snprintf(line, sizeof line, "      {\"%s\", %zu, 0x%016llxULL},\n", r.file, bytes.size(),
                  static_cast<unsigned long long>(fnv1a(bytes)));
    produced += line;
    EXPECT_TRUE(bytes.size() == r.size && fnv1a(bytes) == r.checksum) << r.file;
  }
  if (HasFailure()) ADD_FAILURE() << "produced:\n" << produced;
}

INSTANTIATE_TEST_SUITE_P(Runs, PinnedOutputs, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<PinnedCase>& info) { return std::string(info.param.name); });

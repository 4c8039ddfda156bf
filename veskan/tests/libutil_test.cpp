// Fatal stops, the pause prompt, free unit numbers and file predicates of veskan.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "libutil.hpp"
#include "stop.hpp"
#include "units.hpp"

using namespace veskan;

namespace {

// Captures standard output and standard error and feeds standard input for one test.
struct Console {
  std::ostringstream out, err;
  std::istringstream in;
  explicit Console(const std::string& input = "") : in(input) {
    rt::set_standard_output(&out);
    rt::set_standard_error(&err);
    rt::set_standard_input(&in);
  }
  ~Console() {
    rt::set_standard_output(nullptr);
    rt::set_standard_error(nullptr);
    rt::set_standard_input(nullptr);
  }
};

// Runs f and returns the status of the stop it throws (-1 when it returns).
template <class F>
int stop_status(F f) {
  try {
    f();
  } catch (const rt::Stop& s) {
    return s.status;
  }
  return -1;
}

// Guards: the fatal lines went to standard output, mixed with the log a run shows there.
TEST(Die, WritesOneFreeFormLineOnStandardErrorAndStopsWithStatusOne) {
  Console console;
  EXPECT_EQ(stop_status([] { die("internal error: computation failed   "); }), 1);
  EXPECT_EQ(stop_status([] { die_detail("error: unknown argument to MODE option  ", "quick  "); }), 1);
  EXPECT_EQ(console.err.str(),
            " internal error: computation failed\n"
            " error: unknown argument to MODE option: quick\n");
  EXPECT_EQ(console.out.str(), "");
}

// A numerical routine's dead end must stop the run, never wait for an answer on standard input.
TEST(Pause, StopsWithItsMessageWithoutReadingInput) {
  Console console("go\n");
  EXPECT_EQ(stop_status([] { veskan::pause("x too large in bessjy; try asymptotic expansion  "); }), 1);
  EXPECT_EQ(stop_status([] { veskan::pause(); }), 1);
  EXPECT_EQ(console.err.str(),
            " internal error: x too large in bessjy; try asymptotic expansion\n"
            " internal error\n");
  EXPECT_EQ(console.out.str(), "");
  std::string left;
  std::getline(console.in, left);
  EXPECT_EQ(left, "go");
}

TEST(Getunit, SkipsConnectedUnits) {
  const std::filesystem::path dir = std::filesystem::current_path();  // the test's own fresh folder
  int first = getunit();
  EXPECT_GE(first, 11);
  ASSERT_EQ(rt::open_unit(11, (dir / "a").string()), 0);
  ASSERT_EQ(rt::open_unit(12, (dir / "b").string()), 0);
  EXPECT_EQ(getunit(), 13);
  rt::close_unit(11, true);
  rt::close_unit(12, true);
  EXPECT_EQ(getunit(), 11);
}

TEST(FilePredicates, ReadableAndWriteableNames) {
  const std::filesystem::path dir = std::filesystem::current_path();  // the test's own fresh folder
  std::string existing = (dir / "existing.dat").string();
  std::ofstream(existing) << "1\n";
  std::string fresh = (dir / "fresh.dat").string();
  std::string nowhere = (dir / "missing" / "x.dat").string();

  EXPECT_TRUE(util_is_readable(existing));
  EXPECT_FALSE(util_is_readable(fresh));
  EXPECT_FALSE(util_is_readable(dir.string()));
  EXPECT_FALSE(util_false_predicate(existing));

  EXPECT_TRUE(util_is_writeable(""));
  EXPECT_TRUE(util_is_writeable("    "));
  EXPECT_TRUE(util_is_writeable(existing));
  EXPECT_TRUE(util_is_writeable(fresh));
  EXPECT_FALSE(std::filesystem::exists(fresh)) << "the probe file must be removed";
  EXPECT_FALSE(util_is_writeable(nowhere));
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  EXPECT_FALSE(rt::unit_is_open(123));
}

}  // namespace

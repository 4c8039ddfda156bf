// Labelled results column by column, on the screen and in a log unit; date, time and CPU-time
// stamps against a replaced clock.
#include "results.hpp"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "console.hpp"
#include "hostinfo.hpp"
#include "units.hpp"

namespace {

std::string dots(int n) { return std::string(n, '.'); }

TEST(LabelledResults, ColumnSixtyOnTheScreen) {
  Console console("");
  OUTINUM(6, "Number of curves", 3);
  // The composed line has the value in column 60; the record a blank in front of it.
  const std::string line = "Number of curves " + dots(39) + " : 3";
  // The label is padded with dots so the value falls in column 60 of the composed line; the record
  // on screen adds a leading blank.
  EXPECT_EQ(line.find('3', 20) + 1, 60u);
  EXPECT_EQ(console.take(), " " + line + "\n");
  // Unit 0 writes to the screen, like unit 6.
  OUTCSTR(0, "Log file", "run.log");
  EXPECT_EQ(console.take(), " Log file " + dots(47) + " : run.log\n");
  OUTINUM2(5, "Fitting range", 1, 5, " to");
  const std::string pair = "Fitting range " + dots(30) + " : 1 to" + std::string(8, ' ') + "5";
  // In a pair the first value lands at column 48 and the second ends at column 60, with the
  // separator text between them.
  EXPECT_EQ(pair.find('1', 20) + 1, 48u);
  EXPECT_EQ(pair.rfind('5') + 1, 60u);
  EXPECT_EQ(console.take(), " " + pair + "\n");
}

TEST(LabelledResults, RealsWithFourSignificantDigits) {
  Console console("");
  const std::string label = "Chi " + dots(52) + " : ";
  // Zero prints as 0.0. 1.23449 rounds to four significant digits, 1.235. 0.0123 switches to the
  // exponent form 1.230e-2.
  OUTDNUM(6, "Chi", 0.0);
  EXPECT_EQ(console.take(), " " + label + "0.0\n");
  OUTDNUM(6, "Chi", 1.23449);
  EXPECT_EQ(console.take(), " " + label + "1.235\n");
  OUTDNUM(6, "Chi", 0.0123);
  EXPECT_EQ(console.take(), " " + label + "1.230e-2\n");
}

TEST(LabelledResults, OtherUnitsAreWrittenAsGiven) {
  const std::string path = "results.log";  // in the test's own fresh folder
  // Unit 7 is a file, so the lines go there and nothing reaches the screen.
  ASSERT_EQ(rt::open_unit(7, path, {rt::FileStatus::replace, rt::Action::write}), 0);
  Console console("");
  OUTINUM(7, "Number of subunits", 10);
  OUTCSTR(7, "Symmetry", "P1");
  rt::close_unit(7);
  EXPECT_EQ(console.take(), "");
  std::ifstream log(path);
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_EQ(text.str(), " Number of subunits " + dots(37) + " : 10\n Symmetry " + dots(47) + " : P1\n");
}

// tm_year counts from 1900 and tm_mon from 0, so 2 is the third month.
std::tm fixed_moment() {
  std::tm t{};
  t.tm_year = 2007 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 3;
  return t;
}

// Each test of this fixture sees the fixed moment; the destructor passes nullptr so later tests
// are not left with it.
struct FixedClock : testing::Test {
  FixedClock() { set_local_clock(fixed_moment); }
  ~FixedClock() override { set_local_clock(nullptr); }
};

TEST_F(FixedClock, DateStampAndTime) {
  struct Case {
    std::size_t length;
    std::string text;
  } const stamps[] = {
      {24, "  05-Mar-2007   09:05:03"},
      {30, "  05-Mar-2007   09:05:03      "},
      {13, "  05-Mar-2007"},
      {0, ""},
  };
  for (const Case& c : stamps) {
    // Filling with '#' shows that every character is overwritten: longer strings are blank-padded,
    // shorter ones cut, and an empty string stays empty.
    std::string str(c.length, '#');
    F_DATE(str);
    EXPECT_EQ(str, c.text);
  }
  const Case times[] = {{8, "09:05:03"}, {5, "09:05"}, {10, "09:05:03  "}, {0, ""}};
  for (const Case& c : times) {
    std::string str(c.length, '#');
    WHATTI(str);
    EXPECT_EQ(str, c.text);
  }
}

// A global, so the capture-free lambda given to set_cpu_clock can read it.
float cpu_seconds = 0;

TEST(CpuTime, CountsFromTheLastStart) {
  set_cpu_clock([] { return cpu_seconds; });
  cpu_seconds = 3.5f;
  // TUSED(0) restarts the count and returns 0; any other argument returns the seconds since the
  // last restart. That gives 5.0-3.5 = 1.5, 6.25-3.5 = 2.75, then after the restart at 6.25,
  // 7.0-6.25 = 0.75. All of these are exact binary fractions, so exact equality holds.
  EXPECT_EQ(TUSED(0), 0.0);
  cpu_seconds = 5.0f;
  EXPECT_EQ(TUSED(1), 1.5);
  cpu_seconds = 6.25f;
  EXPECT_EQ(TUSED(7), 2.75);
  EXPECT_EQ(TUSED(0), 0.0);
  cpu_seconds = 7.0f;
  EXPECT_EQ(TUSED(1), 0.75);
  set_cpu_clock(nullptr);
}

}  // namespace

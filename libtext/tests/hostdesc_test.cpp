// Host description: its values from program start, the platform table's rows, and the refill.
#include "hostdesc.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "capture.hpp"
#include "messages.hpp"

namespace {

// Nine words for WIN_NT. The 80, 48, 255 and 255 are the same columns, lines and longest lengths
// that platform_row gives for WIN_NT.
const std::array<int, 9> win_nt_words = {5, 6, 80, 48, 60, 33, 34, 255, 255};

void expect_win_nt() {
  EXPECT_EQ(SYSINF1, win_nt_words);
  // Each name is blank-padded to 16 characters.
  EXPECT_EQ(SYSINF2[0], "WIN_NT          ");
  EXPECT_EQ(SYSINF2[1], "FAT32           ");
  EXPECT_EQ(SYSINF2[2], "x86             ");
  // A 13-character text blank-padded to 256 characters.
  EXPECT_EQ(SYSTEM3, ". OMBRA TOOLS" + std::string(243, ' '));
}

// Nothing here fills the records before this test unless to their own values.
TEST(HostDescription, HoldsItsValuesFromProgramStart) {
  expect_win_nt();
  EXPECT_EQ(host_output_unit(), 6);
}

TEST(HostDescription, FillRestoresEveryWord) {
  // All three records are cleared first, so the check proves fill_host_description writes every
  // word rather than leaving earlier values in place.
  SYSINF1.fill(0);
  SYSINF2 = {"", "", ""};
  SYSTEM3.clear();
  fill_host_description();
  expect_win_nt();
}

TEST(HostDescription, PlatformRows) {
  struct Case {
    std::string os, file_system;
    int columns, lines, spec, name;
  } const cases[] = {
      {"MS_DOS", "FAT32", 80, 25, 12, 8},      {"OS_2", "FAT", 80, 25, 128, 128},
      {"WIN_NT", "FAT32", 80, 48, 255, 255},   {"WIN_9X", "FAT32", 80, 48, 125, 125},
      {"UNIX            ", "UNIX", 128, 50, 255, 255}, {"VMS", "VMS", 80, 25, 127, 127},
      {"unix", "FAT32", 80, 50, 255, 255},     {"", "FAT32", 80, 50, 255, 255},
  };
  // "UNIX" padded with blanks finds the UNIX row, while "unix" and "" fall to the same default row
  // (FAT32, 80, 50, 255, 255).
  for (const Case& c : cases) {
    const PlatformRow& row = platform_row(c.os);
    EXPECT_EQ(row.file_system, c.file_system) << c.os;
    EXPECT_EQ(row.screen_columns, c.columns) << c.os;
    EXPECT_EQ(row.screen_lines, c.lines) << c.os;
    EXPECT_EQ(row.longest_specification, c.spec) << c.os;
    EXPECT_EQ(row.longest_name, c.name) << c.os;
  }
}

TEST(HostDescription, ScreenLinesFollowTheOutputUnit) {
  CaptureOutput out;
  int ios = -1;
  // The text comes out as one line with a leading blank, and the status is set to 0.
  I05WSL(5, "on the screen", ios);
  EXPECT_EQ(out.take(), " on the screen\n");
  EXPECT_EQ(ios, 0);
}

}  // namespace

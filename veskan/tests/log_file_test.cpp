// Run log: entry layout, value forms, quiet mode and the log file's contents.
#include "clock_text.hpp"
#include "file_contents.hpp"
#include "log_file.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "units.hpp"

namespace {

// Redirects the runtime's standard output into a string stream for as long as the object lives.
// The destructor passes nullptr back when the scope ends, so the redirection also ends when an
// ASSERT returns early from a test.
struct CaptureStdout {
  std::ostringstream out;
  CaptureStdout() { rt::set_standard_output(&out); }
  ~CaptureStdout() { rt::set_standard_output(nullptr); }
};

// std::getline splits on '\n', so a trailing newline adds no empty last line and an unterminated
// last line still counts.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// "dd-Mon-yyyy, hh:mm:ss": digits where digits belong, a known month, the fixed separators.
bool is_stamp(const std::string& value) {
  // '9' marks a digit and 'M'/'m' mark the month letters, which the lookup below checks. Every
  // other character must match exactly.
  const std::string shape = "99-Mmm-9999, 99:99:99";
  if (value.size() != shape.size()) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    if (shape[i] == '9' && !std::isdigit(static_cast<unsigned char>(value[i]))) return false;
    if (shape[i] != '9' && shape[i] != 'M' && shape[i] != 'm' && shape[i] != value[i]) return false;
  }
  // The three letters are searched in the joined month names, and a hit must start at a multiple
  // of 3. For example, "Mar" is found at 6 and passes, while "nFe" is found at 2 and is rejected
  // because it straddles two names.
  const auto month = std::string("JanFebMarAprMayJunJulAugSepOctNovDec").find(value.substr(3, 3));
  return month != std::string::npos && month % 3 == 0;
}

// Each key is followed by a blank and dots up to index 49, then " : " and the value from index 53.
// For "veskan" that is 6 characters, a blank and 43 dots (50 in all), then " : r3709".
TEST(LogEntryLine, DotsEndInColumn50ColonIn52ValueFrom54) {
  struct Case {
    std::string key, value;
  } cases[] = {{"veskan", "r3709"},
               {"Log opened", "05-Mar-2014, 09:41:07"},
               {"K", "v"},
               {std::string(36, 'k'), "x y"},
               {std::string(48, 'k'), "1"}};
  for (const auto& c : cases) {
    const std::string line = veskan::log_entry_line(c.key, c.value);
    SCOPED_TRACE(line);
    // ASSERT ends the test on a wrong length, so the substr calls below never start past the end
    // of a short line and throw.
    ASSERT_EQ(line.size(), 53 + c.value.size());
    EXPECT_EQ(line.substr(0, c.key.size()), c.key);
    EXPECT_EQ(line[c.key.size()], ' ');
    EXPECT_EQ(line.substr(c.key.size() + 1, 49 - c.key.size()), std::string(49 - c.key.size(), '.'));
    // For every key here, which is at most 48 characters, index 49 holds the last dot. The
    // 49-character branch is the one EdgeKeysAndValues exercises.
    EXPECT_EQ(line.substr(49 - (c.key.size() == 49), 1), c.key.size() == 49 ? " " : ".");
    EXPECT_EQ(line.substr(50, 3), " : ");
    EXPECT_EQ(line.substr(53), c.value);
  }
  EXPECT_EQ(veskan::log_entry_line("veskan", "r3709"),
            "veskan " + std::string(43, '.') + " : r3709");
}

TEST(LogEntryLine, EdgeKeysAndValues) {
  const std::string key49(49, 'k');
  // A 49-character key leaves no room for dots: the key is followed by two blanks, then ": v",
  // which still gives a length of 53 plus the value.
  EXPECT_EQ(veskan::log_entry_line(key49, "v"), key49 + "  : v");
  // Trailing blanks of the value (a padded text field) are not written; an empty value ends at the colon.
  EXPECT_EQ(veskan::log_entry_line("Prefix", "out" + std::string(1000, ' ')),
            "Prefix " + std::string(43, '.') + " : out");
  // Once its blanks are trimmed the value is empty, so the line ends at the colon with no blank
  // after it (length 52).
  EXPECT_EQ(veskan::log_entry_line("Prefix", "   "), "Prefix " + std::string(43, '.') + " :");
  // A key beyond the limit still gives a sane line (no leader), and the line stays within 500.
  EXPECT_EQ(veskan::log_entry_line(std::string(60, 'k'), "v"), std::string(60, 'k') + "  : v");
  // A 600-character value is cut so that the whole line is 500 characters.
  EXPECT_EQ(veskan::log_entry_line("k", std::string(600, 'v')).size(), 500u);
}

TEST(LogValues, NumbersAndFlagsAsTheirValueTexts) {
  CaptureStdout capture;
  veskan::log_file log;
  veskan::log_int(log, "i", 200000);
  veskan::log_int(log, "i", -7);
  veskan::log_real8(log, "r", 0.95);
  veskan::log_real8(log, "r", 0.001);
  veskan::log_real8(log, "r", 250.0);
  veskan::log_real4(log, "r", 0.95f);
  veskan::log_bool(log, "b", false);
  veskan::log_bool(log, "b", true);
  veskan::log_text(log, "Run as:   ");
  const char* expected[] = {"200000", "-7", "0.950", "0.100E-02", "250.", "0.950", "no", "yes"};
  const auto lines = lines_of(capture.out.str());
  // log_open is never called, so no header lines are written: the output is the eight entries and
  // the text line.
  ASSERT_EQ(lines.size(), 9u);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(lines[i].substr(53), expected[i]) << lines[i];
  EXPECT_EQ(lines[8], "Run as:");
}

TEST(LogFile, QuietRunWritesEveryLineToTheFileOnly) {
  const std::string path = "log_file_test_quiet.log";
  CaptureStdout capture;
  veskan::log_file log;
  veskan::log_open(log, path, true);
  // A unit of -1 means that no file is open; log_close sets it back to -1.
  ASSERT_NE(log.unit, -1);
  veskan::log_int(log, "Maximum number of steps", 200);
  veskan::log_text(log, "Configured as:");
  veskan::log_close(log);
  EXPECT_EQ(log.unit, -1);
  EXPECT_EQ(capture.out.str(), "");

  const auto lines = lines_of(contents(path));
  // The file holds the name/revision line, the "Log opened" stamp, the entry, the text line and
  // the "Log closed" stamp.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "veskan " + std::string(43, '.') + " : r3709");
  EXPECT_EQ(lines[1].substr(0, 53), "Log opened " + std::string(39, '.') + " : ");
  EXPECT_TRUE(is_stamp(lines[1].substr(53))) << lines[1];
  EXPECT_EQ(lines[2].substr(53), "200");
  EXPECT_EQ(lines[3], "Configured as:");
  EXPECT_EQ(lines[4].substr(0, 53), "Log closed " + std::string(39, '.') + " : ");
  EXPECT_TRUE(is_stamp(lines[4].substr(53))) << lines[4];
  std::remove(path.c_str());
}

// The folder does not exist, so the open fails and every line still reaches the screen: the two
// header lines, the text and the closing stamp.
TEST(LogFile, UnopenableFileLeavesScreenOnly) {
  CaptureStdout capture;
  veskan::log_file log;
  veskan::log_open(log, "no_such_directory_for_log/run.log", false);
  EXPECT_EQ(log.unit, -1);
  veskan::log_text(log, "still here");
  veskan::log_close(log);
  const auto lines = lines_of(capture.out.str());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], "still here");
  EXPECT_EQ(lines[3].substr(0, 10), "Log closed");
}

// tm_mon counts from 0, so 2 gives Mar and 11 gives Dec, and tm_year counts from 1900. Single
// digits are zero-filled: day 5 becomes "05".
TEST(ClockText, FixedWidthZeroFilledTexts) {
  std::tm when{};
  when.tm_year = 2007 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 5;
  when.tm_hour = 9;
  when.tm_min = 5;
  when.tm_sec = 3;
  EXPECT_EQ(veskan::date_text(when), "05-Mar-2007");
  EXPECT_EQ(veskan::time_text(when), "09:05:03");
  when.tm_mon = 11;
  when.tm_mday = 31;
  when.tm_hour = 23;
  EXPECT_EQ(veskan::date_text(when), "31-Dec-2007");
  EXPECT_EQ(veskan::time_text(when), "23:05:03");
}

}  // namespace

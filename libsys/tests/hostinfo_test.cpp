// Command line words from host arguments (quoting, linking, apostrophes and quotes inside
// arguments), and the date and time texts.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "hostinfo.hpp"
#include "units.hpp"

namespace {

// Redirects the runtime's standard output into out for the object's lifetime, so a test can check
// that the routines wrote no message lines, or exactly the expected ones; the destructor passes
// nullptr to go back to the host output.
struct CaptureOutput {
  std::ostringstream out;
  CaptureOutput() { rt::set_standard_output(&out); }
  ~CaptureOutput() { rt::set_standard_output(nullptr); }
};

// Element 0 is a program name because S_SETARGS keeps only argv[1..argc-1]; the pointers point
// into args, which outlives the call.
void set_args(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"program"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  S_SETARGS(static_cast<int>(argv.size()), argv.data());
}

// Drops the trailing blanks that S_GETARG adds up to the result length; for an all-blank string
// find_last_not_of gives npos, npos + 1 wraps to 0, and the result is empty.
std::string trimmed(std::string s) { return s.erase(s.find_last_not_of(' ') + 1); }

// Each case gives raw host arguments and the words the command line must yield once they are
// joined into one line and split again.
TEST(CommandLine, JoinsArgumentsAndSplitsThemIntoWords) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"no arguments", {}, {}},
      {"one argument", {"cmd.txt"}, {"cmd.txt"}},
      {"argument with a blank", {"-f", "my file.dat"}, {"-f", "my file.dat"}},
      {"argument with a comma", {"a,b"}, {"a,b"}},
      {"words linked by =", {"a", "=", "b"}, {"a=b"}},
      {"apostrophe in a file name", {"John's.cmd", "x"}, {"John's.cmd", "x"}},
      {"apostrophe and blank", {"John's file.cmd"}, {"John's file.cmd"}},
      {"double quote inside", {"say\"hi\"", "y"}, {"say\"hi\"", "y"}},
      {"both quote kinds: the raw arguments", {"a'b\"c", "d e"}, {"a'b\"c", "d e"}},
      {"a lone quote", {"'"}, {"'"}},
      {"blank and empty arguments give no word", {" ", ""}, {}},
  };
  // S_SETARGS starts the command line afresh, so no case sees the words of the one before; the
  // capture checks that no case writes a message line.
  for (const Case& c : cases) {
    set_args(c.args);
    CaptureOutput capture;
    EXPECT_EQ(S_IARGC(), static_cast<int>(c.words.size())) << c.what;
    // Word numbers are 1-based; RL 40 is longer than every expected word, so trimming gives the
    // word back whole.
    for (std::size_t i = 0; i < c.words.size(); ++i)
      EXPECT_EQ(trimmed(S_GETARG(static_cast<int>(i) + 1, 40)), c.words[i]) << c.what;
    // One past the last word is a word that does not exist, so it comes back as RL blanks.
    EXPECT_EQ(S_GETARG(static_cast<int>(c.words.size()) + 1, 5), "     ") << c.what;
    if (!c.words.empty()) {
      // N = 0 selects the last word.
      EXPECT_EQ(trimmed(S_GETARG(0, 40)), c.words.back()) << c.what;
    }
    EXPECT_EQ(capture.out.str(), "") << c.what;
  }
}

// "=x" opens with a link sign that has no word before it; the command line then keeps the two raw
// arguments as its words, in order.
TEST(CommandLine, LexerFailureFallsBackToTheRawArguments) {
  set_args({"=x", "y"});
  CaptureOutput capture;
  EXPECT_EQ(S_IARGC(), 2);
  EXPECT_EQ(trimmed(S_GETARG(1, 10)), "=x");
  EXPECT_EQ(trimmed(S_GETARG(2, 10)), "y");
  // RL 0 gives an empty text and RL 1 keeps only the first character of the word.
  EXPECT_EQ(S_GETARG(1, 0), "");
  EXPECT_EQ(S_GETARG(1, 1), "=");
}

// "abcdef" has 6 characters: RL 3 cuts it to "abc", and RL 8 adds 2 blanks.
TEST(CommandLine, WordsAreCutOrBlankFilledToTheResultLength) {
  set_args({"abcdef"});
  EXPECT_EQ(S_GETARG(1, 3), "abc");
  EXPECT_EQ(S_GETARG(1, 8), "abcdef  ");
}

TEST(DateAndTime, TextsHaveTheirFixedLayouts) {
  EXPECT_EQ(calendar_date_text(2007, 3, 5), "05-Mar-2007");
  EXPECT_EQ(calendar_date_text(1999, 12, 31), "31-Dec-1999");
  EXPECT_EQ(clock_time_text(9, 5, 3), "09:05:03");
  EXPECT_EQ(clock_time_text(23, 59, 59), "23:59:59");

  CaptureOutput capture;
  // RL 10 gives the eight-character time and 2 blanks; RL 11 is exactly the date's length; neither
  // length is short enough to write a message.
  EXPECT_TRUE(std::regex_match(S_TIMECH(10), std::regex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]  ")));
  EXPECT_TRUE(std::regex_match(S_DATECH(11), std::regex("[0-3][0-9]-[A-Z][a-z][a-z]-[0-9]{4}")));
  EXPECT_EQ(capture.out.str(), "");
  // An RL below the minimum still returns the cut text and writes one error line for each routine,
  // in call order.
  EXPECT_TRUE(std::regex_match(S_TIMECH(6), std::regex("[0-2][0-9]:[0-5][0-9]:")));
  EXPECT_TRUE(std::regex_match(S_DATECH(6), std::regex("[0-3][0-9]-[A-Z][a-z][a-z]")));
  EXPECT_EQ(capture.out.str(),
            " S_TIMECH -E- Unsufficient length of S_TIMECH, must be at least 8.\n"
            " S_DATECH -E- Unsufficient length of S_DATECH, must be at least 11.\n");
  // The volatile sink keeps the loop from being removed, so some CPU time passes; CPU time must
  // not go backwards.
  float t0 = S_CPUTIM();
  volatile double sink = 0;
  for (int i = 0; i < 2000000; ++i) sink = sink + i * 1e-9;
  EXPECT_GE(S_CPUTIM(), t0);
}

// tm_year counts from 1900 and tm_mon from 0, so the fixed clock reads 5 March 2007 at 09:05:03;
// RL 12 gives the 11-character date and one blank.
TEST(DateAndTime, ClocksCanBeReplaced) {
  set_local_clock([] {
    std::tm t{};
    t.tm_year = 2007 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 3;
    return t;
  });
  set_cpu_clock([] { return 2.5f; });
  EXPECT_EQ(S_DATECH(12), "05-Mar-2007 ");
  EXPECT_EQ(S_TIMECH(8), "09:05:03");
  EXPECT_EQ(S_CPUTIM(), 2.5f);
  // nullptr brings back the host clocks; the real CPU time is expected to differ from 2.5.
  set_local_clock(nullptr);
  set_cpu_clock(nullptr);
  EXPECT_NE(S_CPUTIM(), 2.5f);
}

}  // namespace

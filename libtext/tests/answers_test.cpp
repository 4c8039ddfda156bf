// Answer lines and prompt lines: comment cutting, the kept default, end of input, and the
// column layout of the prompt line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "answers.hpp"
#include "capture.hpp"
#include "stop.hpp"
#include "units.hpp"

namespace {

struct Input {
  std::istringstream in;
  // Standard input reads this text for one case; the destructor clears the setting so no later
  // test reads a finished stream.
  explicit Input(const std::string& text) : in(text) { rt::set_standard_input(&in); }
  ~Input() { rt::set_standard_input(nullptr); }
};

// Status 0 means an answer, or a comment after leading blanks. Status 2 means a comment starting
// in column 1. Status 1 means end of input. A kept default is itself cut at its comment: "a!b"
// leaves "a", and "!b" leaves nothing with status 2.
TEST(I05RSL, CutsTheAnswerComment) {
  struct Case {
    const char* input;
    bool keep_default;
    std::string str_in;  // the default for I05RSLD
    std::string str_out;
    int L, status;
  };
  const Case cases[] = {
      {"   ! a note\n", false, "", "", 0, 0},
      {"! a note\n", false, "", "", 0, 2},
      {"12 ! a note\n", false, "", "12", 2, 0},
      {"12 # a note\n", false, "", "12", 2, 0},  // every character of COMCH opens a comment
      {"Zbc\n", false, "", "", 0, 2},            // letters of COMCH match either case
      {"  x y  \n", false, "", "  x y", 5, 0},
      {"a long answer that is cut\n", false, "", "a long ans", 10, 0},
      {"", false, "", "", 0, 1},
      {"   ! a note\n", true, "def", "def", 3, 0},
      {"! a note\n", true, "def", "def", 3, 2},
      {"", true, "def", "def", 3, 1},
      {"new\n", true, "def", "new", 3, 0},
      {"\n", true, "a!b", "a", 1, 0},
      {"\n", true, "!b", "", 0, 2},
      {"", true, "!b", "", 0, 1},
      {"\n", true, "", "", 0, 0},
  };
  for (const Case& c : cases) {
    Input input(c.input);
    std::string str = c.str_in;
    // Each text is 10 columns, so a longer answer is cut at column 10 and L counts only its
    // significant characters.
    str.resize(10, ' ');
    // The -9 sentinels show up any routine that leaves L or status unset.
    int L = -9, status = -9;
    if (c.keep_default)
      I05RSLD(5, str, L, c.keep_default ? "!" : "!#z", status);
    else
      I05RSL(5, str, L, "!#z", status);
    std::string want = c.str_out;
    want.resize(10, ' ');
    EXPECT_EQ(str, want) << c.input << "|" << c.str_in;
    EXPECT_EQ(L, c.L) << c.input << "|" << c.str_in;
    EXPECT_EQ(status, c.status) << c.input << "|" << c.str_in;
  }
}

TEST(I05RSL, DefaultLongerThanTheCopyIsRestoredWhole) {
  // A 300-column default, kept on an empty line, comes back unchanged with L = 300.
  Input input("\n");
  std::string str(300, 'd');
  int L = 0, status = 0;
  I05RSLD(5, str, L, "!", status);
  EXPECT_EQ(str, std::string(300, 'd'));
  EXPECT_EQ(L, 300);
}

TEST(I05RSL, ZeroLengthTextAndBadUnit) {
  CaptureOutput capture;
  std::string empty;
  int L = -9, status = -9;
  // A zero-length text is refused with -2 before the unit is used.
  I05RSL(5, empty, L, "!", status);
  EXPECT_EQ(status, -2);
  std::string str(4, ' ');
  // Unit 0 sets status -1, writes its message line and then stops by throwing rt::Stop.
  EXPECT_THROW(I05RSL(0, str, L, "!", status), rt::Stop);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(capture.take(), " I05RSL ---E- Zero or negative input channel number!\n");
  I05RSL(17, str, L, "!", status);  // a unit that is not open
  EXPECT_EQ(status, -1);
  EXPECT_EQ(L, 0);
  // rfind at position 0 is a starts-with test: only the beginning of the line is checked.
  EXPECT_EQ(capture.take().rfind(" I05RSL ---E- Error code: {", 0), 0u);
}

TEST(R02MPLF, LaysOutQuestionLeaderAndDefault) {
  struct Case {
    std::string question, def;
    int N, W, DW;
    std::string line;
  };
  const std::string q60 = std::string(59, 'q') + "Q";
  // The question, a space and dots fill up to column W - DW - 1, then a space, and the DW-column
  // box ends at column W. A question too long for that is cut to N - DW - 1 columns and the box
  // ends at column N. With no default the dots reach column W, or are left out when the question
  // reaches column W - 1.
  const Case cases[] = {
      {"Number of subunits", "2", 75, 57, 16,
       "Number of subunits ..................... <            2 >" + std::string(18, ' ')},
      {q60, "abc", 75, 57, 16, q60.substr(0, 58) + " <          abc >"},
      {std::string(20, 'q'), "", 75, 57, 16, std::string(20, 'q') + " " + std::string(36, '.') + std::string(18, ' ')},
      {std::string(56, 'q'), "", 75, 57, 16, std::string(56, 'q') + std::string(19, ' ')},
      {"", "7", 30, 20, 6, std::string(13, '.') + " <  7 >" + std::string(10, ' ')},
      {"Name", "a-very-long-default", 20, 10, 6, "< a-very-long-defa >"},
  };
  for (const Case& c : cases) {
    // Filled with '#' so that any column the layout leaves unwritten shows in the comparison.
    std::string line(c.N, '#');
    R02MPLF(c.question, c.def, line, c.W, c.DW);
    EXPECT_EQ(line, c.line.substr(0, c.N)) << c.question << "|" << c.def;
  }
}

}  // namespace

// Message lines: exact record layouts on standard output and on a chosen unit.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>

#include "capture.hpp"
#include "messages.hpp"
#include "status.hpp"

using namespace std::string_literals;

// Empty or all-blank text gives an empty record. Otherwise the record is one blank, then the text
// cut to 255 characters, then trailing blanks trimmed. The cut comes first: 254 "y" plus "  z" cut
// to 255 leaves 254 "y" and one blank, and the blank is then trimmed.
TEST(Messages, MessageLine) {
  struct Case { std::string msg, record; };
  const Case cases[] = {
      {"", "\n"},
      {"   \t", "\n"},
      {"LOALMS ---W-: text  ", " LOALMS ---W-: text\n"},
      {std::string(300, 'x'), " " + std::string(255, 'x') + "\n"},
      {std::string(254, 'y') + "  z", " " + std::string(254, 'y') + "\n"}};  // cut, then trimmed
  CaptureOutput out;
  for (const auto& c : cases) {
    I05MES(c.msg);
    EXPECT_EQ(out.take(), c.record) << c.msg.size();
  }
}

// Same layout as I05MES, but the text is cut to 79 characters.
TEST(Messages, ShortMessageLine) {
  CaptureOutput out;
  I05MES2(std::string(100, 'q'));
  EXPECT_EQ(out.take(), " " + std::string(79, 'q') + "\n");
  I05MES2("ok ");
  EXPECT_EQ(out.take(), " ok\n");
}

// Trailing blanks of the name are dropped. The name, one blank and dashes fill 10 columns before
// "E-": "X" gives 1 + 1 + 8 = 10, and "I05RSL" gives 6 + 1 + 3 = 10. Names of 8 characters or more
// keep a single dash, and the whole record after its leading blank is cut to 79 characters.
TEST(Messages, ErrorCodeLine) {
  struct Case { std::string name; int ios; std::string record; };
  const Case cases[] = {
      {"I05RSL", 29, " I05RSL ---E- Error code: {29}."},
      {"X", 5, " X " + std::string(7, '-') + "-E- Error code: {5}."},
      {"ABCDEFGH", 5, " ABCDEFGH -E- Error code: {5}."},
      {"ABCDEFGHI", 5, " ABCDEFGHI -E- Error code: {5}."},
      {"ABCDEFGHIJ", 5, " ABCDEFGHIJ -E- Error code: {5}."},
      {"R  ", -1, " R " + std::string(7, '-') + "-E- Error code: {-1}."},
      {"", 3, "  " + std::string(8, '-') + "-E- Error code: {3}."},
      {std::string(90, 'n'), 1, " " + std::string(79, 'n')},
      {std::string(70, 'n'), INT_MIN, " " + std::string(70, 'n') + " -E- Erro"}};
  CaptureOutput out;
  for (const auto& c : cases) {
    Z01ERR1(c.name, c.ios);
    EXPECT_EQ(out.take(), c.record + "\n") << c.name;
  }
}

// The text is padded with blanks to its declared length, or cut to it, and l is the used length
// capped at that length. So 123 in 5 columns gives "Error" with l = 5, and INT_MIN fills all 25
// columns.
TEST(Messages, ErrorText) {
  struct Case { int ios; std::size_t declared; std::string text; int len; };
  const Case cases[] = {{29, 20, "Error code: {29}    ", 16},
                        {-7, 17, "Error code: {-7}" " ", 16},
                        {INT_MIN, 25, "Error code: {-2147483648}", 25},
                        {123, 5, "Error", 5},
                        {0, 0, "", 0}};
  for (const auto& c : cases) {
    std::string text(c.declared, '#');
    int l = -1;
    S_ERROR(c.ios, text, l);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(l, c.len);
  }
}

// Units 0, -3, 5 and 6 all write to standard output here. The text keeps its leading blanks behind
// the added record blank and loses its trailing blanks and tab. Records are cut to 127 characters.
TEST(Messages, SingleLineWriterOnStandardOutput) {
  EXPECT_EQ(host_output_unit(), 6);
  CaptureOutput out;
  for (int unit : {0, -3, 5, 6}) {
    int ios = -1;
    I05WSL(unit, "  labelled line \t", ios);
    EXPECT_EQ(ios, 0);
    EXPECT_EQ(out.take(), "   labelled line\n") << unit;
  }
  int ios = -1;
  I05WSL(6, " \t ", ios);
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(out.take(), "");  // a blank text writes no record at all
  I05WSL(6, std::string(200, 'w'), ios);
  EXPECT_EQ(out.take(), " " + std::string(127, 'w') + "\n");
}

// A record written to a unit connected to a file goes to that file, and nothing appears on
// standard output.
TEST(Messages, SingleLineWriterOnAFileUnit) {
  const std::string path = "unit7.txt";  // in the test's own fresh folder
  rt::OpenOptions options;
  options.status = rt::FileStatus::replace;
  options.action = rt::Action::write;
  ASSERT_EQ(rt::open_unit(7, path, options), 0);
  CaptureOutput out;
  int ios = -1;
  I05WSL(7, "on unit seven", ios);
  EXPECT_EQ(ios, 0);
  ASSERT_EQ(rt::close_unit(7, false), 0);
  EXPECT_EQ(out.take(), "");
  std::ifstream in(path);
  std::stringstream file;
  file << in.rdbuf();
  EXPECT_EQ(file.str(), " on unit seven\n");

  I05WSL(7, "nowhere", ios);  // the unit is closed now: the status tells, no message
  EXPECT_EQ(ios, rt::not_connected);
  EXPECT_EQ(out.take(), "");
}

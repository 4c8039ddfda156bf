// Labelled output lines column by column: the column-60 layout with its fills, the label against
// the colon, lines without label, parts cut to the line, and the writers' records.
#include "labelled.hpp"

#include <gtest/gtest.h>

#include <string>

#include "capture.hpp"

namespace {

std::string compose(const std::string& label, const std::string& value, const std::string& trail, int icol,
                    int itcol, const std::string& fill, std::size_t width, int& L) {
  std::string line(width, '#');
  R02ACL3(label, value, trail, icol, itcol, fill, line, L);
  return line;
}

std::string spaces(std::size_t n) { return std::string(n, ' '); }

TEST(R02ACL3, LayoutsColumnByColumn) {
  const std::string label = "Number of points";  // 16 characters
  const std::string seventy(70, 'x');
  struct Case {
    std::string label, value, trail;
    int icol, itcol;
    std::string fill, line;  // the composed line up to L
  } const cases[] = {
      // Label 1-16, 17 blank, dots 18-56, 57 blank, colon 58, 59 blank, value 60-62.
      {label, "123", "", 60, 0, ".", label + " " + std::string(39, '.') + " : 123"},
      {label, "123", "", 60, 0, ":", label + " " + std::string(40, ':') + ": 123"},
      {label, "123", "", 60, 0, " ", label + spaces(41) + ": 123"},
      {label, "123", "", 60, 0, "", label + spaces(41) + ": 123"},
      {label, "123", "", 3, 0, ".", label + ": 123"},
      {seventy, "1", "", 60, 0, ".", seventy + ": 1"},
      {label, "123", "", -60, 0, ".", spaces(41) + label + ": 123"},
      {"", "123", "", 60, 0, ".", spaces(59) + "123"},
      {"", "", "", 60, 0, ".", ""},
      {"  ", " ", "", 60, 0, ".", ""},
      {label, "", "", 60, 0, ".", label},
      {label, "", "", -60, 0, ".", spaces(41) + label},
      {label, "3 of 10", "7", 48, 60, ".", label + " " + std::string(27, '.') + " : 3 of 10" + spaces(5) + "7"},
      // A trailing column inside the value moves behind it.
      {"a", "12345", "x", 10, 12, ".", "a .... : 12345 x"},
  };
  for (const Case& c : cases) {
    int L = -1;
    const std::string line = compose(c.label, c.value, c.trail, c.icol, c.itcol, c.fill, 128, L);
    EXPECT_EQ(L, static_cast<int>(c.line.size())) << c.line;
    EXPECT_EQ(line, c.line + spaces(128 - c.line.size())) << c.line;
  }
}

TEST(R02ACL3, PartsAreCutToTheLine) {
  struct Case {
    std::string label, value, trail;
    std::size_t width;
    std::string line;
  } const cases[] = {
      // The label loses what does not fit; the colon follows it.
      {"abcdefgh", "12345", "", 10, "abc: 12345"},
      // Too short a label disappears; the rest comes from the trailing text.
      {"ab", "12345", "tail", 10, "  12345 ta"},
      // Then from the value.
      {"ab", "1234567890", "tail", 8, "  12345"},
      {"", "1234567890", "", 6, "12345"},
  };
  for (const Case& c : cases) {
    int L = -1;
    const std::string line = compose(c.label, c.value, c.trail, 60, 70, ".", c.width, L);
    EXPECT_EQ(line, c.line + spaces(c.width - c.line.size())) << c.line;
    EXPECT_EQ(L, static_cast<int>(c.line.size())) << c.line;
  }
}

TEST(LabelledWriters, RecordsOnTheScreen) {
  CaptureOutput out;
  int ierr = -1;
  I05WSC(6, "Number of points", "123", 60, ".", ierr);
  EXPECT_EQ(out.take(), " Number of points " + std::string(39, '.') + " : 123\n");
  EXPECT_EQ(ierr, 0);
  I05WIC(0, "Number of curves", -3, 60, ".", ierr);
  EXPECT_EQ(out.take(), " Number of curves " + std::string(39, '.') + " : -3\n");
  // The value column holds 3 and the middle text at once; 7 stands in column 80 of the line.
  I05WTIC(5, "Range", 3, " of 10", 7, 60, 80, ".", ierr);
  EXPECT_EQ(out.take(), " Range " + std::string(50, '.') + " : 3 of 10" + spaces(13) + "7\n");
  I05WSC(6, " ", "  ", 60, ".", ierr);
  EXPECT_EQ(out.take(), "");
  EXPECT_EQ(ierr, 0);
}

TEST(LabelledWriters, RecordIsCutAt127Columns) {
  CaptureOutput out;
  int ierr = -1;
  const std::string value(100, 'v');
  I05WSC(6, "Label", value, 60, ".", ierr);
  // The colon moves left so that the value fits the 128 columns; the record keeps 127 of them.
  const std::string line = "Label " + std::string(19, '.') + " : " + value;
  EXPECT_EQ(out.take(), " " + line.substr(0, 127) + "\n");
}

TEST(LabelledWriters, RealValues) {
  struct Case {
    double x;
    int ni, nf, ifmt;
    std::string value;
  } const cases[] = {
      {0.0, 3, 5, 2, "0.0"},       {123.456, 1, 3, 1, "123.5"},  {-2.5, 1, 3, 1, "-2.500"},
      {12345.6, 1, 3, 1, "1.235e+4"}, {0.5, 0, 0, 1, "0.5000"}, {2.5, 1, 3, -1, "2.5"},
      {1234.5, 3, 3, 2, "********"},
  };
  CaptureOutput out;
  for (const Case& c : cases) {
    int ierr = -1;
    I05WRC(6, "Radius of gyration", c.x, c.ni, c.nf, c.ifmt, 60, ".", ierr);
    EXPECT_EQ(out.take(), " Radius of gyration " + std::string(37, '.') + " : " + c.value + "\n") << c.x;
    EXPECT_EQ(ierr, 0);
  }
}

}  // namespace

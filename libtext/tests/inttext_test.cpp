// Integer to text: digits, sign, too short results and the messages of the two conversions.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "capture.hpp"
#include "inttext.hpp"

TEST(IntText, ConvertsIntoTheDeclaredText) {
  struct Case { int value; std::size_t declared; std::string text; int len, ierr; };
  const Case cases[] = {
      {0, 3, "0  ", 1, 0},
      {-5, 4, "-5  ", 2, 0},
      {7, 1, "7", 1, 0},
      {2147483647, 10, "2147483647", 10, 0},
      {INT_MIN, 12, "-2147483648 ", 11, 0},  // magnitude beyond 32 bits
      {INT_MIN, 11, "-2147483648", 11, 0},
      {INT_MIN, 10, "*         ", 10, -4},
      {12345, 4, "*   ", 4, -4},
      {-1, 1, "*", 1, -4},
      {1000000, 8, "1000000 ", 7, 0}};
  CaptureOutput out;
  for (const auto& c : cases) {
    // Pre-filled with '#' so the checks show that every position is rewritten: digits are
    // left-justified and blank-filled to the declared length.
    std::string s(c.declared, '#');
    int l = -9, ierr = -9;
    // A text too short for all the digits becomes '*' and blanks, with l set to the declared
    // length and status -4. For example, INT_MIN needs 11 characters and fails at 10.
    R02I2C1(c.value, s, l, ierr);
    EXPECT_EQ(s, c.text) << c.value;
    EXPECT_EQ(l, c.len) << c.value;
    EXPECT_EQ(ierr, c.ierr) << c.value;
  }
  EXPECT_EQ(out.take(), "");  // a too short text is reported by status only
}

TEST(IntText, ZeroLengthTextIsReported) {
  CaptureOutput out;
  std::string s;
  int l = -9, ierr = 0;
  // An empty text is the only case here that writes a message: status -2 and l = 0.
  R02I2C1(42, s, l, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(l, 0);
  EXPECT_EQ(out.take(), " R02I2C1 --E- Zero string length dimensioned.\n");
}

TEST(IntText, WrapperReturnsTheDeclaredLength) {
  struct Case { int value, declared; std::string result; int len, ierr; std::string message; };
  const Case cases[] = {
      {-42, 5, "-42  ", 3, 0, ""},
      {INT_MIN, 11, "-2147483648", 11, 0, ""},
      {123456, 4, "*   ", 6, -4, " R02I2C2 --E- Unsufficient length of R02I2C2: 4, required: 6\n"},
      {-10, 2, "* ", 3, -4, " R02I2C2 --E- Unsufficient length of R02I2C2: 2, required: 3\n"}};
  CaptureOutput out;
  for (const auto& c : cases) {
    int l = -9, ierr = -9;
    // On failure l is the required length (6 for 123456, 3 for -10), not the declared length that
    // R02I2C1 reports. The returned text still has the declared length.
    EXPECT_EQ(R02I2C2(c.value, l, ierr, c.declared), c.result) << c.value;
    EXPECT_EQ(l, c.len) << c.value;
    EXPECT_EQ(ierr, c.ierr) << c.value;
    EXPECT_EQ(out.take(), c.message) << c.value;
  }
}

TEST(IntText, DigitCharacter) {
  struct Case { int value; char ch; };
  const Case cases[] = {{0, '0'}, {5, '5'}, {9, '9'}, {10, '*'}, {-1, '*'}, {INT_MIN, '*'}};
  for (const auto& c : cases) {
    char ch = '?';
    // Only 0 to 9 map to a digit. Every other value, INT_MIN included, gives '*'.
    R02D2C1(ch, c.value);
    EXPECT_EQ(ch, c.ch) << c.value;
  }
}

// String primitives: significant length, comparisons, search and the in-place compactions.
#include <gtest/gtest.h>

#include <string>

#include "strings.hpp"

using namespace std::string_literals;

// R02ISSP counts NUL and the controls from tab to carriage return as space, but not backspace,
// shift-out, unit separator or DEL. R02LEN is the position of the last non-space character, so in
// "\0x" the leading NUL still counts and the length is 2, while a trailing tab and NUL do not.
TEST(Strings, SpaceCharactersAndSignificantLength) {
  for (char c : {' ', '\0', '\t', '\n', '\v', '\f', '\r'}) EXPECT_TRUE(R02ISSP(c)) << int(c);
  for (char c : {'\x08', '\x0e', '\x1f', '!', 'a', '\x7f'}) EXPECT_FALSE(R02ISSP(c)) << int(c);
  struct Case { std::string text; int len; };
  // The s suffix keeps each embedded NUL in the std::string; a plain literal would end at it.
  const Case cases[] = {
      {"", 0}, {"   ", 0}, {"ab\t\0"s, 2}, {" a b \r\n", 4}, {"\0x"s, 2}, {"abc", 3}};
  for (const auto& c : cases) EXPECT_EQ(R02LEN(c.text), c.len) << c.text;
}

// Mode 1 raises and -1 lowers letters, 2 swaps their case, 0 and 7 change nothing; punctuation
// such as '{', '@' and '[', the byte \xe9 and trailing blanks or tabs come through unchanged.
TEST(Strings, CaseModesTouchOnlyTheSignificantPart) {
  struct Case { int mode; std::string in, out; };
  const Case cases[] = {
      {1, "aB1z{ \t", "AB1Z{ \t"},  {-1, "aB1Z@[ ", "ab1z@[ "}, {2, "aBcD", "AbCd"},
      {0, "aBc", "aBc"},           {7, "aBc", "aBc"},          {1, "", ""},
      {1, "\xe9x", "\xe9X"}};
  for (const auto& c : cases) {
    std::string s = c.in;
    R02CASE(s, c.mode);
    EXPECT_EQ(s, c.out) << c.mode << " " << c.in;
  }
}

// A nonzero mode compares without case: "read" and "READ" match under mode 1 and differ under mode
// 0. Trailing blanks of the first string do not prevent a match.
TEST(Strings, Comparisons) {
  struct Case { const char* s1; const char* s2; int mode; bool cts1, cts2, cco2; };
  const Case cases[] = {
      {"READ", "RE", 0, false, true, true},      {"READ", "READS", 0, false, false, true},
      {"   ", "  ", 0, true, true, false},       {"READ", "  ", 0, false, false, false},
      {"read  ", "READ", 1, true, true, true},    {"read", "READ", 0, false, false, false},
      {"Ab", "aB ", -1, true, true, true},       {"xyz", "q z", 0, false, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(R02CTS1(c.s1, c.s2, c.mode), c.cts1) << c.s1 << "|" << c.s2;
    EXPECT_EQ(R02CTS2(c.s1, c.s2, c.mode), c.cts2) << c.s1 << "|" << c.s2;
    EXPECT_EQ(R02CCO2(c.s1, c.s2, c.mode), c.cco2) << c.s1 << "|" << c.s2;
  }
  EXPECT_TRUE(R02CCO1(" ", "a b", 0));   // a blank inside the significant part matches
  EXPECT_FALSE(R02CCO1(" ", "ab  ", 0)); // trailing blanks are not part of it
  EXPECT_FALSE(R02CCO1("", "ab", 0));
  EXPECT_TRUE(R02CCO1("Bx", "abc", 1));  // only CH(1:1) counts
  EXPECT_FALSE(R02CCO1("B", "abc", 0));
}

// Positions are 1-based and 0 means no match. With I2 = 1 the nearest match at or before I1 is
// found: from 3 that is 2, from 9 it is 4, from 1 there is none. Mode 1 ignores case, so "B" finds
// the 'b' at 4.
TEST(Strings, SearchFromEitherEnd) {
  struct Case { const char* set; const char* str; int i1, i2, mode, pos; };
  const Case cases[] = {
      {"!", "a!b!", -1, -1, 0, 4}, {"!", "a!b!", 3, 0, 0, 4},  {"!", "a!b!", 0, 0, 0, 2},
      {"!", "a!b!", 3, 1, 0, 2},   {"!", "a!b!", 9, 1, 0, 4},  {"!", "a!b!", 1, 1, 0, 0},
      {"B", "abcb ", 0, 0, 0, 0},  {"B", "abcb ", -1, 0, 1, 4}, {" ", "ab", 0, 0, 0, 0},
      {"x", "   ", 0, 0, 0, 0},    {"xyz", "abcz", -1, -5, 0, 4}, {"xyz", "abcz", 0, -5, 0, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(R02LPC(c.set, c.str, c.i1, c.i2, c.mode), c.pos)
        << c.set << " in " << c.str << " " << c.i1 << "," << c.i2;
}

// Spaces, tabs and NULs are dropped and the rest moved left; the string keeps its length, padded
// with blanks, and N counts the characters kept.
TEST(Strings, RemoveSpaces) {
  struct Case { std::string in, out; int n; };
  const Case cases[] = {{" a\tb c \0"s, "abc     ", 3}, {"", "", 0}, {"\t\t", "  ", 0}, {"xy", "xy", 2}};
  for (const auto& c : cases) {
    std::string s = c.in;
    int n = -1;
    R02RMSP(s, n);
    EXPECT_EQ(s, c.out);
    EXPECT_EQ(n, c.n);
  }
}

// The string keeps its length with blanks after the kept text, and L is its significant length. In
// "a,b,c", modes 0 and 1 drop only the first comma, -6 only the last, and -1, -9 and 5 drop every
// one.
TEST(Strings, RemoveCharactersOfASet) {
  struct Case { std::string in; const char* set; int mode; std::string out; int len; };
  const Case cases[] = {
      {"'abc'  ", "'", -2, "abc    ", 3},   {"7,;", ",;", -4, "7  ", 1},
      {"a,b,c", ",", 1, "ab,c ", 4},         {"a,b,c", ",", -1, "abc  ", 3},
      {"a,b,c", ",", -6, "a,bc ", 4},        {"a,b,c", ",", -9, "abc  ", 3},
      {"a,b,c", ",", 0, "ab,c ", 4},         {"a,b,c", ",", 5, "abc  ", 3},
      {"AXBX", "x", -5, "ABX ", 3},          {",,a,", ",", -3, "a,  ", 2},
      {",,,\t", ",", -1, "    ", 0},         {"   ", ",", -1, "   ", 0},
      {"\"x\"", "\"", -2, "x  ", 1},         {"'", "'", -2, " ", 0}};
  for (const auto& c : cases) {
    std::string s = c.in;
    int l = -1;
    R02RMCH(s, c.set, c.mode, l);
    EXPECT_EQ(s, c.out) << c.in << " mode " << c.mode;
    EXPECT_EQ(l, c.len) << c.in << " mode " << c.mode;
  }
}

// The range I1..I2 is moved to the front and the rest blanked: "abcdef" with 3,4 gives "cd" and L
// = 2. ISQ 1 squeezes blank runs to one blank and 2 removes them. A range ending before it starts,
// or starting past the text, leaves the string and sets L to -6.
TEST(Strings, RangeCompaction) {
  struct Case { std::string in; int i1, i2, isq, mode; std::string out; int len; };
  const Case cases[] = {
      {"  a   b  ", 0, 0, 1, 0, "a b      ", 3},
      {"  a   b  ", 0, 0, 2, 0, "ab       ", 2},
      {"  a   b  ", 0, 0, 0, 0, "  a   b  ", 9},   // nothing to do
      {"  a   b  ", -1, -1, 0, 1, "A   B    ", 5},
      {" a\tb ", 2, 4, 0, 0, "a b  ", 3},          // a moved space is a blank
      {"abcdef", 3, 4, 0, 0, "cd    ", 2},
      {"abcdef", 3, 99, 2, -1, "cdef  ", 4},
      {"abcdef", 5, 3, 0, 0, "abcdef", -6},        // I2 before I1
      {"abcdef", 7, 9, 0, 0, "abcdef", -6},        // I1 beyond the text
      {"    ", -1, -1, 0, 0, "    ", 0},
      {" ", -1, 0, 0, 0, " ", 0},
      {" ", 1, 1, 0, 0, " ", 1},
      {"x", -1, -1, 1, 1, "x", 1},
      {"", 0, 0, 0, 0, "", 0}};
  for (const auto& c : cases) {
    std::string s = c.in;
    // L starts at -99 so a routine that never sets it cannot match any expected length.
    int l = -99;
    R02XSS(s, c.i1, c.i2, c.isq, c.mode, l);
    EXPECT_EQ(s, c.out) << "[" << c.in << "] " << c.i1 << "," << c.i2 << " isq " << c.isq;
    EXPECT_EQ(l, c.len) << "[" << c.in << "] " << c.i1 << "," << c.i2 << " isq " << c.isq;
  }
}

// R02TRIM moves the text past leading space characters and blanks the trailing ones, including the
// newline, keeping the length; R02CLEAR then blanks every character.
TEST(Strings, TrimAndClear) {
  struct Case { std::string in, out; int len; };
  const Case cases[] = {{"     ", "     ", 0}, {"\t ab c \n", "ab c    ", 4}, {"ab", "ab", 2}};
  for (const auto& c : cases) {
    std::string s = c.in;
    int l = -1;
    R02TRIM(s, l);
    EXPECT_EQ(s, c.out);
    EXPECT_EQ(l, c.len);
    R02CLEAR(s);
    EXPECT_EQ(s, std::string(c.in.size(), ' '));
  }
}

// Side "L" or an empty side searches from the left, "R" or "r" from the right; mode 1 returns the
// character upper-cased. A string of only space characters gives a blank and position 0.
TEST(Strings, FirstOrLastNonSpaceCharacter) {
  struct Case { const char* str; const char* side; int mode; char ch; int pos; };
  const Case cases[] = {{"  xy ", "L", 0, 'x', 3}, {"  xy ", "R", 0, 'y', 4}, {"  xy ", "r", 1, 'Y', 4},
                        {"  xy ", "", 1, 'X', 3},  {" \t ", "R", 0, ' ', 0}};
  for (const auto& c : cases) {
    int ipos = -1;
    EXPECT_EQ(R02BCHA1(c.str, c.side, ipos, c.mode), c.ch) << c.str << " " << c.side;
    EXPECT_EQ(ipos, c.pos) << c.str << " " << c.side;
  }
}

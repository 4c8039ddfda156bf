// Text to number: the accepted spellings, every refusal with its status and message, the range
// limits of the double, the integer's real syntax, the integral part, round trips from the
// real-to-text conversion, and random hostile texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "capture.hpp"
#include "realtext.hpp"
#include "textnumber.hpp"

namespace {

// The value built as the reader builds it: digits by x10, the exponent by repeated x10 or x0.1.
double by_repeated_products(double digits, int exponent) {
  for (int i = 0; i < std::abs(exponent); ++i) digits *= exponent < 0 ? 0.1 : 10.0;
  return digits;
}

}  // namespace

TEST(TextToReal, ReadsValues) {
  struct Case { std::string text; double value; int ierr; };
  const double x153 = 15 * 0.1 * 0.1 * 0.1 * 0.1;  // 1.5E-3 as the reader builds it
  const Case cases[] = {
      {"1.5E-3", x153, 0}, {"1.5D-3", x153, 0}, {"1.5e-3", x153, 0}, {"1.5-3", x153, 0},
      {"1.5d-3", x153, 0}, {" 1 000 ", 1000, 0}, {"\t-2.5\r", -2.5, 0}, {"+7", 7, 0},
      {".", 0, 0}, {"0", 0, 0}, {"-0.0", 0, 0}, {"007.25", 7.25, 0}, {".5", 0.5, 0},
      {"1.5+3", 1500, 0}, {"1E+3", 1000, 0}, {"-1.25e2", -125, 0}, {"0.00123", 1e-3 + 2e-4 + 3e-5, 0},
      {"", 0, 2}, {"   \t ", 0, 2}, {"-", 0, -2}, {"+", 0, -2},
      {"1E308", by_repeated_products(1, 308), 0}, {"3E-308", by_repeated_products(3, -308), 0},
      {"1E309", 0, -1}, {"2E308", 0, -1}, {"1E-308", 0, -1}, {"1E5.3", 0, -1}, {"1E5-3", 0, -1},
      {"--1", 0, -1}, {"-+1", 0, -1}, {"E5", 0, -1}, {"1.2.3", 0, -1}, {"1E3E4", 0, -1},
      {"12a", 0, -1}, {"1,5", 0, -1}, {"0x10", 0, -1}, {"inf", 0, -1}, {"nan", 0, -1},
  };
  CaptureOutput out;
  for (const auto& c : cases) {
    int ierr = 0;
    const double v = R02C2R1(c.text, ierr);
    EXPECT_EQ(ierr, c.ierr) << '"' << c.text << '"';
    EXPECT_EQ(v, c.value) << '"' << c.text << '"';
  }
  EXPECT_EQ(out.take(), "");
}

TEST(TextToReal, OnlyTheFirst256CharactersCount) {
  int ierr = 0;
  EXPECT_EQ(R02C2R1(std::string(255, ' ') + "7", ierr), 7);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(R02C2R1(std::string(256, ' ') + "7", ierr), 0);
  EXPECT_EQ(ierr, 2);
}

TEST(TextToReal, AValueThatOverflowsOnTheWayIsRefused) {
  // The mantissa passes the range check (its limit RMAX 10^-309 is a subnormal product), but the
  // repeated products round up to infinity: refused, not returned as infinity with status 0.
  int ierr = 0;
  EXPECT_EQ(R02C2R1("179769313486.23177E297", ierr), 0);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(R02C2R1("179769313486.23157E297", ierr), by_repeated_products(179769313486.23157, 297));
  EXPECT_EQ(ierr, 0);
  // A long fraction whose digits underflow is zero; a long string of digits is cut at 256.
  EXPECT_EQ(R02C2R1("0." + std::string(400, '0') + "1", ierr), 0);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(R02C2R1("1" + std::string(399, '0') + "E-100", ierr), by_repeated_products(1, 255));
  EXPECT_EQ(ierr, 0);
}

TEST(TextToReal, MessagesOnAVerboseRequest) {
  struct Case { std::string text; std::string reason; int ierr; };
  const Case cases[] = {
      {"1E5.3", " --E- Period dot is not unique:", -1},
      {"1E3E4", " --E- Exponent character is not unique:", -1},
      {"E5", " --E- No digits in the string:", -1},
      {"--1", " --E- No digits in the string:", -1},
      {"-+1", " --E- Not a numeric format:", -1},
      {"1E5-3", " --E- Exponent sign in not unique:", -1},
      {"1 2a", " --E- String is not a number:", -1},
      {"1E309", " --E- Exponent overflow in", -1},
      {"1E400", " --E- Exponent overflow in", -1},
      {"1000E307", " --E- Float-point (exponent) overflow in", -1},
      {"2E308", " --E- Float-point (mantissa) overflow in", -1},
      {"1E-308", " --E- Float-point (mantissa) underflow in", -1},
      {"-", "", -2},
  };
  CaptureOutput out;
  for (const auto& c : cases) {
    int ierr = -9;
    R02C2R1(c.text, ierr);
    EXPECT_EQ(ierr, c.ierr) << c.text;
    EXPECT_EQ(out.take(), "") << c.text;
    ierr = -10;
    R02C2R1(c.text, ierr);
    EXPECT_EQ(ierr, c.ierr) << c.text;
    std::string spaceless;
    for (char ch : c.text)
      if (ch != ' ') spaceless += ch;
    EXPECT_EQ(out.take(), " R02C2R1" + c.reason + " \"" + spaceless + "\".\n              No conversion is possible.\n")
        << c.text;
  }
  int ierr = -10;
  R02C2R1("  ", ierr);
  EXPECT_EQ(ierr, 2);
  EXPECT_EQ(out.take(), "");
  // The first line is cut to 80 characters after its leading blank.
  ierr = -10;
  R02C2R1(std::string(100, '7') + "x", ierr);
  EXPECT_EQ(out.take(), " R02C2R1 --E- String is not a number: \"" + std::string(42, '7') +
                            "\n              No conversion is possible.\n");
}

TEST(TextToInteger, ReadsValues) {
  struct Case { std::string text; int value, ierr; };
  const Case cases[] = {
      {"", 0, 2}, {"     ", 0, 2}, {"+007", 7, 0}, {"-0", 0, 0}, {"000", 0, 0}, {"42", 42, 0},
      {" - 1 2 ", -12, 0}, {"2147483647", 2147483647, 0}, {"-2147483647", -2147483647, 0},
      {"0002147483647", 2147483647, 0},
      {"1-2", 0, -1}, {"12a", 0, -1}, {"+-1", 0, -1}, {"-", 0, -3}, {"+", 0, -3},
      {"12345678901", 0, -2}, {"2147483648", 0, -2}, {"-2147483648", 0, -2}, {"9999999999", 0, -2},
      // Real syntax: the integer part after rounding to ten significant digits.
      {"2.7", 2, 1}, {"2.99999999999", 3, 1}, {"-2.7", -2, 1}, {"1E3", 1000, 1}, {"1.5-1", 0, -4},
      {"0.0", 0, -4}, {"-.5", 0, -4}, {".", 0, -3}, {"E", 0, -3}, {"e5", 0, -1}, {"1.2.3", 0, -1},
      {"3E9", 0, -2}, {"2147483647.0", 2147483647, 1}, {"2147483646.7", 2147483647, 1},
      {"-2147483646.7", -2147483647, 1}, {"-2147483647.3", 0, -2}, {"1D2", 100, 1}, {"12.", 12, 1},
  };
  CaptureOutput out;
  for (const auto& c : cases) {
    int ierr = 0;
    EXPECT_EQ(R02C2I1(c.text, ierr), c.value) << '"' << c.text << '"';
    EXPECT_EQ(ierr, c.ierr) << '"' << c.text << '"';
  }
  EXPECT_EQ(out.take(), "");
  int ierr = 0;
  EXPECT_EQ(R02C2I1(std::string(32, ' ') + "5", ierr), 0);  // beyond column 32: empty
  EXPECT_EQ(ierr, 2);
}

// A whole number reads as R02C2I1 reads it, but a number with a fraction is refused, not truncated.
TEST(WholeNumber, RefusesAFraction) {
  struct Case { std::string text; int value, ierr; };
  const Case cases[] = {
      {"3", 3, 0},     {"+3", 3, 0},     {"03", 3, 0},    {"3.", 3, 1},      {"3.0", 3, 1},   {"3e0", 3, 1},
      {"-3.0", -3, 1}, {"1E3", 1000, 1}, {"", 0, 2},      {"2.5", 0, -5},    {"1.9", 0, -5},  {"-2.7", 0, -5},
      {"25e-1", 0, -5}, {"0.5", 0, -4},  {"x", 0, -1},    {"3E9", 0, -2},    {"2.5E9", 0, -2},
  };
  CaptureOutput out;
  for (const auto& c : cases) {
    int ierr = -10;  // no message, even on a verbose request
    EXPECT_EQ(whole_number(c.text, ierr), c.value) << '"' << c.text << '"';
    EXPECT_EQ(ierr, c.ierr) << '"' << c.text << '"';
  }
  EXPECT_EQ(out.take(), "");
}

// An answer's number, the one rule of console questions and command files: commas and semicolons
// after it dropped, a comma or semicolon inside it (a decimal comma) making it no number, blanks
// inside dropped; a whole number as whole_number reads it, at most 32 characters; a real at most
// 256. A refused answer leaves the value.
TEST(NumberAnswers, OneRuleForEveryAnswer) {
  using R = NumberRefusal;
  struct Case {
    std::string text;
    R whole;
    int whole_value;
    R real;
    double real_value;
  };
  const std::string digits_32 = std::string(31, '0') + "7", digits_256 = std::string(255, '0') + "7";
  const Case cases[] = {
      {"2", R::none, 2, R::none, 2.0},             {"2,", R::none, 2, R::none, 2.0},
      {"2;", R::none, 2, R::none, 2.0},            {"2,;,", R::none, 2, R::none, 2.0},
      {"2.", R::none, 2, R::none, 2.0},            {"2.0", R::none, 2, R::none, 2.0},
      {"3e0", R::none, 3, R::none, 3.0},           {"+3", R::none, 3, R::none, 3.0},
      {"2 7", R::none, 27, R::none, 27.0},         {",", R::none, 0, R::none, 0.0},
      {"2,5", R::not_a_number, -1, R::not_a_number, -1.0},
      {"-17,5", R::not_a_number, -1, R::not_a_number, -1.0},
      {"0,5", R::not_a_number, -1, R::not_a_number, -1.0},
      {"2;5", R::not_a_number, -1, R::not_a_number, -1.0},
      {"2.5", R::fraction, -1, R::none, 2.5},      {"0.5", R::fraction, -1, R::none, 0.5},
      {"25e-1", R::fraction, -1, R::none, 2.5},    {"-17.5", R::fraction, -1, R::none, -17.5},
      {"x", R::not_a_number, -1, R::not_a_number, -1.0},
      {"/", R::not_a_number, -1, R::not_a_number, -1.0},
      {"3E9", R::too_large, -1, R::none, 3e9},     {"1e999", R::not_a_number, -1, R::not_a_number, -1.0},
      {digits_32, R::none, 7, R::none, 7.0},       {"0" + digits_32, R::too_long, -1, R::none, 7.0},
      {digits_256, R::too_long, -1, R::none, 7.0}, {"0" + digits_256, R::too_long, -1, R::too_long, -1.0},
  };
  for (const Case& c : cases) {
    int i = -1;
    double x = -1.0;
    EXPECT_EQ(whole_number_answer(c.text, i), c.whole) << c.text;
    EXPECT_EQ(i, c.whole_value) << c.text;
    EXPECT_EQ(real_number_answer(c.text, x), c.real) << c.text;
    EXPECT_EQ(x, c.real_value) << c.text;
  }
  EXPECT_EQ(whole_number_reason(R::fraction), " Not a whole number");
  EXPECT_EQ(whole_number_reason(R::not_a_number), " Not a whole number");
  EXPECT_EQ(whole_number_reason(R::too_large), " Too large for a whole number");
  EXPECT_EQ(whole_number_reason(R::too_long), " Longer than the 32 characters a number is read from");
  EXPECT_EQ(real_number_reason(R::not_a_number), " Not a number, or too large for one");
  EXPECT_EQ(real_number_reason(R::too_long), " Longer than the 256 characters a number is read from");
  EXPECT_EQ(whole_number_reason(R::none), "");
}

// A comma between two digits is a decimal comma, which the refusal tells to write as a point;
// a comma after the number, before it or between other characters is not.
TEST(NumberAnswers, ADecimalCommaIsToldToBeAPoint) {
  const std::string remedy = "; write a decimal point, not a comma";
  const std::pair<const char*, bool> cases[] = {
      {"1,5", true},  {"-0,25", true}, {"4,0e3", true}, {"1,000,000", true}, {"12,", false},
      {",5", false},  {"x,5", false},  {"1, 5", false}, {"1;5", false},      {"", false},
  };
  for (const auto& [text, comma] : cases) EXPECT_EQ(decimal_comma_remedy(text), comma ? remedy : "") << text;
}

// The first and the last of a range: words at blanks, tabs, commas and semicolons; an empty word
// gives no value; a third word that is a number refuses the range (a decimal comma parts a number
// in two), one that is no number is ignored; the first word refused stops the reading and leaves
// both values.
TEST(NumberAnswers, ARangeIsTwoWholeNumbers) {
  using R = NumberRefusal;
  struct Case {
    const char* text;
    R refusal;
    const char* refused;
    int first, last;
    bool first_given, last_given;
    bool third_number = false;
  } const cases[] = {
      {"1 3", R::none, "", 1, 3, true, true},          {"1,3", R::none, "", 1, 3, true, true},
      {"1;3", R::none, "", 1, 3, true, true},          {"1\t3", R::none, "", 1, 3, true, true},
      {"1 , 3", R::none, "", 1, 3, true, true},        {"1 3 x", R::none, "", 1, 3, true, true},
      {"1 3,", R::none, "", 1, 3, true, true},         {"2.0 3e0", R::none, "", 2, 3, true, true},
      {"1,5 67", R::none, "67", 8, 9, false, false, true},
      {"1,2 3", R::none, "3", 8, 9, false, false, true},
      {"1 3,0", R::none, "0", 8, 9, false, false, true},
      {"1,2,3", R::none, "3", 8, 9, false, false, true},
      {"1 2 3.5", R::none, "3.5", 8, 9, false, false, true},
      {"7", R::none, "", 7, 9, true, false},           {",4", R::none, "", 8, 4, false, true},
      {"1-3", R::not_a_number, "1-3", 8, 9, false, false},
      {"1 - 3", R::not_a_number, "-", 8, 9, false, false},
      {"1..3", R::not_a_number, "1..3", 8, 9, false, false},
      {"1 to 3", R::not_a_number, "to", 8, 9, false, false},
      {"1 2.5", R::fraction, "2.5", 8, 9, false, false},
      {"1 3E9", R::too_large, "3E9", 8, 9, false, false},
  };
  for (const Case& c : cases) {
    int first = 8, last = 9;
    const PairAnswer pair = whole_pair_answer(c.text, first, last);
    EXPECT_EQ(pair.refusal, c.refusal) << c.text;
    EXPECT_EQ(pair.refused, c.refused) << c.text;
    EXPECT_EQ(first, c.first) << c.text;
    EXPECT_EQ(last, c.last) << c.text;
    EXPECT_EQ(pair.first_given, c.first_given) << c.text;
    EXPECT_EQ(pair.last_given, c.last_given) << c.text;
    EXPECT_EQ(pair.third_number, c.third_number) << c.text;
    EXPECT_EQ(pair.taken(), c.refusal == R::none && !c.third_number) << c.text;
  }
}

TEST(TextToInteger, MessagesOnAVerboseRequest) {
  struct Case { std::string text; std::string line; };
  const Case cases[] = {
      {"12a", " R02C2I1 --E- Not a number: \"12a\".\n"},
      {" 1 2a  ", " R02C2I1 --E- Not a number: \" 1 2a\".\n"},
      {"", " R02C2I1 --E- Empty input string assumes zero, \"\".\n"},
      {"-", " R02C2I1 --E- Not a number: \"-\".\n"},
      {"12345678901", " R02C2I1 --E- Too many significant digits in \"12345678901\".\n"},
      {"2147483648", " R02C2I1 --E- Integer overflow at \"2147483648\".\n"},
      {"2.7", " R02C2I1 --W- Not an integer number: \"2.7\".\n"},
      {"0.5", " R02C2I1 --E- Not an integer number: \"0.5\".\n"},
      {"1E3", ""},      // exact: no warning
      {"1E5.3", ""},    // the real reader's failure has no message of this routine
      {"7", ""},
  };
  CaptureOutput out;
  for (const auto& c : cases) {
    int ierr = 0;
    R02C2I1(c.text, ierr);
    EXPECT_EQ(out.take(), "") << c.text;
    ierr = -10;
    R02C2I1(c.text, ierr);
    EXPECT_EQ(out.take(), c.line) << c.text;
  }
  int ierr = -10;
  R02C2I1("1a" + std::string(100, 'x'), ierr);
  EXPECT_EQ(out.take(), " R02C2I1 --E- Not a number: \"1a" + std::string(49, 'x') + "\n");
}

TEST(IntegralPart, TruncatesTowardZeroWithANudge) {
  struct Case { double x, value; int ierr; };
  const Case cases[] = {
      {2.9999999999999996, 3, 0}, {-7.5, -7, 0}, {7.5, 7, 0}, {0.0, 0, 0}, {-0.25, -0.0, 0},
      {1e20, 1e20, -1}, {-1e20, -1e20, -1}, {123456789.99, 123456789, 0}, {1e15 + 0.5, 1e15, 0},
      {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), -1},
  };
  for (const auto& c : cases) {
    int ierr = 9;
    EXPECT_EQ(A01DINT(c.x, ierr), c.value) << c.x;
    EXPECT_EQ(ierr, c.ierr) << c.x;
  }
  int ierr = 0;
  EXPECT_TRUE(std::isnan(A01DINT(std::nan(""), ierr)));
  EXPECT_EQ(ierr, -1);
}

TEST(DigitValue, OfEveryCharacter) {
  for (int c = -128; c < 128; ++c) {
    const char ch = static_cast<char>(c);
    EXPECT_EQ(R02C2D1(ch), (ch >= '0' && ch <= '9') ? c - '0' : -1) << c;
  }
}

TEST(TextToReal, RoundTripsTheRealToTextLayouts) {
  // Sixteen significant digits in either layout read back within a few units in the last place.
  std::mt19937_64 gen(2026);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<int> exponent(-300, 300);
  const int formats[] = {0, 1, -1};
  for (int i = 0; i < 20000; ++i) {
    const double x = (i % 2 ? -1 : 1) * mantissa(gen) * std::pow(10.0, exponent(gen));
    std::string text(32, ' ');
    int l = 0, ierr = 0;
    R02R2C1(x, text, 1, 15, l, 2, formats[i % 3], ierr);
    ASSERT_EQ(ierr, 0) << x;
    const double back = R02C2R1(text, ierr);
    ASSERT_EQ(ierr, 0) << text;
    EXPECT_LE(std::fabs(back - x), 1e-13 * std::fabs(x)) << x << " " << text;
  }
  // Integers of up to ten digits written in the fixed layout read back exactly, also as integers.
  std::uniform_int_distribution<int> whole(-2147483647, 2147483647);
  for (int i = 0; i < 5000; ++i) {
    const int v = whole(gen);
    std::string text(32, ' ');
    int l = 0, ierr = 0;
    R02R2C1(v, text, 10, 0, l, 2, 1, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(R02C2R1(text, ierr), v) << text;
    EXPECT_EQ(R02C2I1(text, ierr), v) << text;
    EXPECT_EQ(ierr, v == 0 ? 0 : 1) << text;
  }
}

TEST(TextToNumber, HostileTextsNeverFault) {
  // Random bytes and random runs of the characters the readers treat specially.
  std::mt19937 gen(7);
  const std::string alphabet = "0123456789+-.eEdD \t\r\n\v\f\0x9";
  std::uniform_int_distribution<int> length(0, 420), byte(0, 255), pick(0, static_cast<int>(alphabet.size()) - 1);
  CaptureOutput out;
  for (int i = 0; i < 10000; ++i) {
    std::string text(static_cast<std::size_t>(length(gen)), ' ');
    for (char& c : text) c = static_cast<char>(i % 2 ? byte(gen) : alphabet[static_cast<std::size_t>(pick(gen))]);
    int ierr = -10;
    const double x = R02C2R1(text, ierr);
    EXPECT_TRUE(ierr == 0 || ierr == 2 || ierr == -1 || ierr == -2) << ierr;
    EXPECT_TRUE(std::isfinite(x));
    if (ierr != 0) {
      EXPECT_EQ(x, 0);
    }
    ierr = -10;
    const int v = R02C2I1(text, ierr);
    EXPECT_TRUE(ierr >= -4 && ierr <= 2) << ierr;
    if (ierr < 0 || ierr == 2) {
      EXPECT_EQ(v, 0);
    }
    out.take();
  }
}

// Guards: a number field of another layout (a blank inside, a digit too many or too few, a
// lower-case exponent, a sign of its own) taken for a written one, or a form a reader takes on
// purpose (not a number, asterisks, no digit before the point) refused or taken without it.
TEST(NumberFields, TakeWhatTheWriterFillsAndTheFormsAsked) {
  enum Kind { fixed, exponent, unsigned_integer };
  const NumberFieldForms none{}, leading{.digit_before_point = true};
  const NumberFieldForms not_finite{.not_finite = true}, minus_nan{.not_finite = true, .minus_nan = true};
  const NumberFieldForms stars{.stars_after_blanks = true};
  const struct {
    const char* field;
    Kind kind;
    int digits;
    NumberFieldForms forms;
    bool taken;
  } cases[] = {
      {"   1.250", fixed, 3, none, true},       {"  -1.250", fixed, 3, none, true},
      {"-123.250", fixed, 3, none, true},       {"    .250", fixed, 3, none, true},
      {"    .250", fixed, 3, leading, false},   {"   -.250", fixed, 3, leading, false},
      {"    1.25", fixed, 3, none, false},      {"  1.2500", fixed, 3, none, false},
      {"   1.25 ", fixed, 3, none, false},      {" 1 2.250", fixed, 3, none, false},
      {"  +1.250", fixed, 3, none, false},      {"  --.250", fixed, 3, none, false},
      {"        ", fixed, 3, none, false},      {"********", fixed, 3, none, true},
      {"   *****", fixed, 3, none, false},      {"   *****", fixed, 3, stars, true},
      {"     NaN", fixed, 3, none, false},      {"     NaN", fixed, 3, not_finite, true},
      {"    -Inf", fixed, 3, not_finite, true}, {"Infinity", fixed, 3, not_finite, true},
      {"    -NaN", fixed, 3, not_finite, false}, {"    -NaN", fixed, 3, minus_nan, true},
      {"     nan", fixed, 3, minus_nan, false}, {" 77.25", fixed, 2, none, true},
      {"    0.1235E+05", exponent, 4, leading, true},  {"   -0.1235E-05", exponent, 4, leading, true},
      {"    0.1235+105", exponent, 4, leading, true},  {"     .1235E+05", exponent, 4, leading, false},
      {"     .1235E+05", exponent, 4, none, true},     {"   -.123456E+05", exponent, 6, none, true},
      {"    0.1235e+05", exponent, 4, leading, false}, {"    0.1235E+5 ", exponent, 4, leading, false},
      {"   0.1235E+005", exponent, 4, leading, false}, {"    1.1235E+05", exponent, 4, leading, false},
      {"    0.123E+05 ", exponent, 4, leading, false}, {"   0.12345E+05", exponent, 4, leading, false},
      {"    0.1235E 05", exponent, 4, leading, false}, {"************* ", exponent, 4, leading, false},
      {"   Infinity", exponent, 4, not_finite, true},  {"    17", unsigned_integer, 0, none, true},
      {"   -17", unsigned_integer, 0, none, false},    {"  1 7", unsigned_integer, 0, none, false},
      {"   -Inf", unsigned_integer, 0, not_finite, true}, {"******", unsigned_integer, 0, none, true},
  };
  for (const auto& c : cases) {
    const bool taken = c.kind == fixed      ? is_fixed_field(c.field, c.digits, c.forms)
                       : c.kind == exponent ? is_exponent_field(c.field, c.digits, c.forms)
                                            : is_unsigned_field(c.field, c.forms);
    EXPECT_EQ(taken, c.taken) << '"' << c.field << '"';
  }
}

// Guards: a field with no digit at all (".", "-.", ".E+05") was taken for a number when no digit
// after the point was asked for. Whatever the count asked, a number has a digit, and one with its
// digit is still taken.
TEST(NumberFields, AFieldWithoutADigitIsNoNumberForAnyDigitCount) {
  const NumberFieldForms none{}, leading{.digit_before_point = true};
  for (int digits = 0; digits <= 7; ++digits) {
    SCOPED_TRACE(digits);
    const std::string decimals(static_cast<std::size_t>(digits), '5');
    for (const char* sign : {"", "-"}) {
      const std::string point = std::string("   ") + sign + ".";
      EXPECT_EQ(is_fixed_field(point + decimals, digits, none), digits > 0);
      EXPECT_TRUE(is_fixed_field(point.substr(0, point.size() - 1) + "7." + decimals, digits, leading));
      for (const char* exponent : {"E+05", "-105"}) {
        EXPECT_EQ(is_exponent_field(point + decimals + exponent, digits, none), digits > 0);
        EXPECT_TRUE(is_exponent_field(point.substr(0, point.size() - 1) + "0." + decimals + exponent, digits, leading));
      }
    }
  }
  EXPECT_FALSE(is_fixed_field(".", 0));
  EXPECT_FALSE(is_exponent_field(".E+05", 0));
}

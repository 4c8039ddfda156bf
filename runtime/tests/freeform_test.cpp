// Free-form records: the written layout, round trips of reals, and reading with separators,
// null values, repeat counts, "/" and across records of a unit.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <fstream>
#include <sstream>
#include <string>

#include "freeform.hpp"
#include "status.hpp"
#include "units.hpp"

namespace {

TEST(ListRecord, LayoutOfIntegersRealsAndTexts) {
  // Each item follows one blank. Reals keep up to eight significant digits and drop trailing
  // zeros, fixed from 0.001 up to 9999999.0 and in E form outside that, as with 1e-5 giving
  // 0.1E-04.
  EXPECT_EQ(rt::list_record({1, -23, "a b", 2.5, 100.0, 0.0, -0.001, 1e-5, 6.02214076e23, 1e7, 9999999.0}),
            " 1 -23 a b 2.5 100.0 0.0 -0.001 0.1E-04 0.60221408E+24 0.1E+08 9999999.0");
  // Here three-digit exponents keep the E (0.1E+301), unlike the E field. 0.1+0.2 rounds to 0.3 at
  // eight digits.
  EXPECT_EQ(rt::list_record({std::numbers::pi, 1.0 / 3, 0.1 + 0.2, 1e300, 1.5e-310}),
            " 3.1415927 0.33333333 0.3 0.1E+301 0.15E-309");
  EXPECT_EQ(rt::list_record({}), " ");
  // Texts in a row join as they stand: a message with its detail keeps its own punctuation.
  EXPECT_EQ(rt::list_record({"internal error", ": ", "case 3"}), " internal error: case 3");
  // A blank goes in front of each number and of a text that follows a number, so "from " plus " 5"
  // leaves two blanks.
  EXPECT_EQ(rt::list_record({"from ", 5, " to", 10, "used"}), " from  5  to 10 used");
}

// Every real read back from its free-form text is the same single-precision value.
TEST(ListRecord, RealsReadBackToTheSameSinglePrecisionValue) {
  double v = 1.234567890123e-6;
  // Multiplying by -1.37 two hundred times alternates the sign and sweeps the magnitude from about
  // 1e-6 to about 1e21, through both the fixed and the E forms.
  for (int k = 0; k < 200; ++k, v *= -1.37) {
    std::string rec = rt::list_record({v});
    double back = 0;
    ASSERT_EQ(rt::read_list_text(rec, {&back}), rt::ok) << rec;
    // The comparison is made in float, because eight digits are enough to bring back a
    // single-precision value but not a double.
    EXPECT_EQ(static_cast<float>(back), static_cast<float>(v)) << rec;
    EXPECT_LE(rec.size(), 17u) << rec;  // at most nine digits
  }
}

TEST(ReadList, SeparatorsNullsRepeatsAndSlash) {
  struct Case {
    const char* text;
    int status;
    int a, b, c;  // targets start as 7 7 7
  };
  const Case cases[] = {
      {"1 2,3", rt::ok, 1, 2, 3},         {" 1 , 2 ,3 9", rt::ok, 1, 2, 3},  {"1,,3", rt::ok, 1, 7, 3},
      {",2,,", rt::ok, 7, 2, 7},           {"2*5 6", rt::ok, 5, 5, 6},         {"2* 4", rt::ok, 7, 7, 4},
      {"3*-1", rt::ok, -1, -1, -1},       {"1 / 5", rt::ok, 1, 7, 7},         {"/", rt::ok, 7, 7, 7},
      {"1 2", rt::end_of_file, 1, 2, 7},  {"1 1.5 3", rt::bad_value, 1, 7, 7}, {"1 x 3", rt::bad_value, 1, 7, 7},
      {"1 '2' 3", rt::bad_value, 1, 7, 7}, {"0*1", rt::bad_value, 7, 7, 7},   {"1 99999999999 2", rt::bad_value, 1, 7, 7},
  };
  for (const Case& c : cases) {
    int a = 7, b = 7, k = 7;
    EXPECT_EQ(rt::read_list_text(c.text, {&a, &b, &k}), c.status) << c.text;
    EXPECT_EQ(a, c.a) << c.text;
    EXPECT_EQ(b, c.b) << c.text;
    EXPECT_EQ(k, c.c) << c.text;
  }
}

TEST(ReadList, RealsAndTexts) {
  double x = 0, y = 0;
  float f = 0;
  std::string s1(6, '?'), s2(3, '?'), s3(12, '?');
  // Quoted texts take a doubled quote as one quote and keep commas inside "..."; an unquoted
  // data/file.dat is read whole, slash included.
  ASSERT_EQ(rt::read_list_text("12 1.5D2 0.1 'it''s' \"a,b\" data/file.dat", {&x, &y, &f, &s1, &s2, &s3}), rt::ok);
  EXPECT_EQ(x, 12.0);
  EXPECT_EQ(y, 150.0);
  EXPECT_EQ(f, 0.1f);
  EXPECT_EQ(s1, "it's  ");
  EXPECT_EQ(s2, "a,b");
  EXPECT_EQ(s3, "data/file.da");  // fixed length: cut
  EXPECT_EQ(rt::read_list_text("1.0+5 -.5e-1", {&x, &y}), rt::ok);
  EXPECT_EQ(x, 1e5);
  EXPECT_EQ(y, -0.05);
  const char* bad[] = {"abc", "1e999", "1.5.2", "'1'", "--1", "1.5x"};
  for (const char* b : bad) EXPECT_EQ(rt::read_list_text(b, {&x}), rt::bad_value) << b;
  EXPECT_EQ(rt::read_list_text("'abc'def", {&s1}), rt::bad_value);
  // An unclosed quote runs on to look for another record, and there is none, so the result is
  // end_of_file.
  EXPECT_EQ(rt::read_list_text("'unclosed", {&s1}), rt::end_of_file);
}

TEST(ReadList, ReadsFurtherRecordsOfAUnitAndDropsTheRestOfTheLast) {
  const std::string path = "records.txt";
  // The third record opens a quoted text that closes in the fourth, and the pieces join without a
  // newline into "twolines".
  std::ofstream(path) << "1 2\n\n  3, 'two\nlines' 9\n4\n";
  ASSERT_EQ(rt::open_unit(42, path, {rt::FileStatus::old, rt::Action::read}), rt::ok);
  int a = 0, b = 0, c = 0;
  std::string s(8, ' ');
  EXPECT_EQ(rt::read_list(42, {&a, &b, &c, &s}), rt::ok);
  EXPECT_EQ(a * 100 + b * 10 + c, 123);
  EXPECT_EQ(s, "twolines");
  EXPECT_EQ(rt::read_list(42, {&a}), rt::ok);  // the 9 went with its record
  EXPECT_EQ(a, 4);
  EXPECT_EQ(rt::read_list(42, {&a}), rt::end_of_file);
  rt::close_unit(42);

  // The first read takes 5 and 6 from two records and drops the 7, so the second read finds no
  // record left.
  std::istringstream keyboard("5\n6 7\n");
  rt::set_standard_input(&keyboard);
  int st1 = rt::read_list(rt::input_unit, {&a, &b});
  int st2 = rt::read_list(rt::input_unit, {&c});
  rt::set_standard_input(nullptr);
  EXPECT_EQ(st1, rt::ok);
  EXPECT_EQ(st2, rt::end_of_file);
  EXPECT_EQ(a * 10 + b, 56);
}

TEST(WriteList, WritesOneRecordOnTheUnit) {
  std::ostringstream screen;
  rt::set_standard_output(&screen);
  // write_list writes the list_record layout followed by a newline.
  int st = rt::write_list(rt::output_unit, {"Rg =", 12.5, "nm", 3});
  rt::set_standard_output(nullptr);
  EXPECT_EQ(st, rt::ok);
  EXPECT_EQ(screen.str(), " Rg = 12.5 nm 3\n");
}

}  // namespace

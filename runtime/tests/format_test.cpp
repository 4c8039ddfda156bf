// Formatted records: single fields against a table of layouts written and read by a standard
// Fortran run time, layouts worked by hand, the format machinery (groups, reversion, "/"),
// input fields, bad formats and the unit calls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "format.hpp"
#include "status.hpp"
#include "stop.hpp"
#include "units.hpp"

namespace {

// Splits at every separator and keeps empty pieces, so n separators always give n+1 parts; for
// example "a||b" gives {"a", "", "b"} and an empty line gives one empty part.
std::vector<std::string> split(const std::string& line, char sep) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at; (at = line.find(sep, from)) != std::string::npos; from = at + 1) parts.push_back(line.substr(from, at - from));
  // The piece after the last separator is always added, even when empty, so "x|" gives {"x", ""}.
  parts.push_back(line.substr(from));
  return parts;
}

// Each line of the table is a format, a value and the expected text, divided by '|'. A format
// ending in " in" marks an input case whose second and third parts are the field read and the
// expected value; any other line is an output case and must have exactly four parts.
TEST(FormatTable, ReproducesEveryLayoutOfTheReferenceRunTime) {
  // OMBRA_SOURCE_DIR must expand to a string literal, because it is pasted in front of the path at
  // compile time.
  std::ifstream in(OMBRA_SOURCE_DIR "/runtime/tests/data/fortran-fields.txt");
  ASSERT_TRUE(in) << "reference table missing";
  int outputs = 0, inputs = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> p = split(line, '|');
    ASSERT_GE(p.size(), 3u) << line;
    std::string fmt = p[0];
    // The " in" suffix is cut off, so from here on fmt holds only the format itself.
    if (fmt.size() > 3 && fmt.substr(fmt.size() - 3) == " in") {
      fmt.resize(fmt.size() - 3);
      const std::string& field = p[1];
      const std::string& expect = p[2];
      int st = 0;
      // fmt[1] is the first descriptor letter after the opening parenthesis, so "(I5)" reads into
      // an int; every other letter reads into a double.
      if (fmt[1] == 'I') {
        int v = -99;
        st = rt::read_fields(field, fmt, {&v});
        // An expected value of "error" checks only the status; the value is not compared.
        if (expect == "error") EXPECT_EQ(st, rt::bad_value) << line;
        else EXPECT_EQ(v, std::atoi(expect.c_str())) << line;
      } else {
        double v = -99;
        st = rt::read_fields(field, fmt, {&v});
        if (expect == "error") EXPECT_EQ(st, rt::bad_value) << line;
        else EXPECT_EQ(v, std::strtod(expect.c_str(), nullptr)) << line;
      }
      // Every case that is not an error must also report ok, not just leave the right value
      // behind.
      if (expect != "error") {
        EXPECT_EQ(st, rt::ok) << line;
      }
      ++inputs;
    } else {
      ASSERT_EQ(p.size(), 4u) << line;
      // Integer values are parsed with atoll and reals with strtod, and the result must equal the
      // third part exactly, leading blanks included.
      std::string got = fmt[1] == 'I' ? rt::format(fmt, {std::atoll(p[1].c_str())})
                                      : rt::format(fmt, {std::strtod(p[1].c_str(), nullptr)});
      EXPECT_EQ(got, p[2]) << line;
      ++outputs;
    }
  }
  // These lower bounds fail the test if the table is cut short or its lines stop splitting, which
  // would otherwise pass quietly with few checks.
  EXPECT_GT(outputs, 500);
  EXPECT_GT(inputs, 15);
}

TEST(Fields, HandCheckedLayouts) {
  struct Case {
    std::string got, want;
  };
  // Worked layouts: 12.3456 as E14.6 is 0.123456 times 10^2, padded on the left to 14 columns.
  // 1e-300 has a three-digit exponent, so the E is dropped to keep the width. -0.5 as F4.3 needs
  // five columns and gives asterisks. Zero as I3.0 is all blanks. A width of 0 gives the width the
  // value needs. -Infinity fits as "-Infinity" in 9 columns and shrinks to "-Inf" in 6.
  const Case cases[] = {
      {rt::field_e(12.3456, 14, 6), "  0.123456E+02"},
      {rt::field_e(-1e-5, 10, 2), " -0.10E-04"},
      {rt::field_e(-1e10, 9, 3), "-.100E+11"},  // leading zero dropped to fit
      {rt::field_e(-1e10, 8, 3), "********"},
      {rt::field_e(1e-300, 11, 3), "  0.100-299"},
      {rt::field_f(0.5, 4, 3), ".500"},
      {rt::field_f(-0.5, 5, 3), "-.500"},
      {rt::field_f(-0.5, 4, 3), "****"},
      {rt::field_f(2.7, 3, 0), " 3."},
      {rt::field_f(-0.0, 6, 2), " -0.00"},
      {rt::field_f(1234.5, 0, 1), "1234.5"},
      {rt::field_i(-5, 6, 3), "  -005"},
      {rt::field_i(0, 3, 0), "   "},
      {rt::field_i(12, 1), "*"},
      {rt::field_i(-9223372036854775807LL - 1, 0), "-9223372036854775808"},
      {rt::field_a("abcdef", 3), "abc"},
      {rt::field_a("ab", 4), "  ab"},
      {rt::field_a("ab"), "ab"},
      {rt::field_f(std::nan(""), 5, 1), "  NaN"},
      {rt::field_f(-INFINITY, 9, 1), "-Infinity"},
      {rt::field_f(-INFINITY, 6, 1), "  -Inf"},
      {rt::field_e(INFINITY, 2, 1), "**"},
  };
  // Each got string is built when the array is constructed, so a throwing call fails the whole
  // test before any comparison runs.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// Values in fields of their own whole and apart: a field that begins with a blank as Fw.d writes
// it, any other value after one blank in the width it needs; never asterisks. Whole alone: the
// field when the value fits, else the width it needs.
TEST(Fields, WholeAndApartKeepEveryFieldThatFitsWithRoomToSpare) {
  struct Case {
    double value;
    int w, d;
    std::string apart, whole;
  } const cases[] = {
      {0.5, 8, 5, " 0.50000", " 0.50000"},
      {9.876543, 8, 5, " 9.87654", " 9.87654"},
      {9.999996, 8, 5, " 10.00000", "10.00000"},  // rounded up to a field without a blank
      {10.70031, 8, 5, " 10.70031", "10.70031"},
      {105.5, 8, 5, " 105.50000", "105.50000"},
      {1133.0, 8, 5, " 1133.00000", "1133.00000"},
      {-1.5, 8, 5, " -1.50000", "-1.50000"},
      {0.5, 6, 2, "  0.50", "  0.50"},
      {99.994, 6, 2, " 99.99", " 99.99"},
      {105.5, 6, 2, " 105.50", "105.50"},
      {1133.0, 6, 2, " 1133.00", "1133.00"},
      {941.1, 7, 4, " 941.1000", "941.1000"},
      {std::nan(""), 8, 5, "     NaN", "     NaN"},
      {INFINITY, 8, 5, " Infinity", "Infinity"},
  };
  // Worked case 105.5 as F8.5: "105.50000" needs 9 columns. whole widens to those 9, and apart
  // writes the same text after one blank, 10 columns in all.
  for (const Case& c : cases) {
    EXPECT_EQ(rt::field_f_apart(c.value, c.w, c.d), c.apart) << c.value << " F" << c.w << "." << c.d;
    EXPECT_EQ(rt::field_f_whole(c.value, c.w, c.d), c.whole) << c.value << " F" << c.w << "." << c.d;
  }
}

// Gw.d takes the fixed form exactly when the value rounded to d digits lies in [0.1, 10^d).
TEST(Fields, GSwitchesBetweenFixedAndExponentForms) {
  struct Case {
    double v;
    const char* want;
  };
  // 999.4 rounds to 999 at three digits, which is below 10^3, so it is fixed: the number takes the
  // first five columns and four blanks follow. 999.5 rounds to 1000, so it switches to E. 0.0999
  // stays below 0.1 and takes E, while 0.09996 rounds up to 0.100 and stays fixed.
  const Case cases[] = {
      {0.0999, "0.999E-01"}, {0.09996, "0.100    "}, {0.1, "0.100    "},  {999.4, " 999.    "},
      {999.5, "0.100E+04"},  {-5.5, "-5.50    "},   {0.0, " 0.00    "},   {1e3, "0.100E+04"},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::field_g(c.v, 9, 3), c.want) << c.v;
  EXPECT_EQ(rt::field_g(123.0, 4, 3), "****");  // no room for F0 plus four blanks
}

TEST(Format, GroupsRepeatsReversionAndRecords) {
  struct Case {
    const char* fmt;
    // Values mix int, double, string literals and std::string, all passed through rt::Arg.
    std::vector<rt::Arg> values;
    const char* want;
  };
  const std::string name = "name";
  const Case cases[] = {
      {"('ATOM  ',I5,3F8.3)", {1, 1.0, 2.0, -3.0}, "ATOM      1   1.000   2.000  -3.000"},
      {"(2I3)", {1, 2, 3, 4, 5}, "  1  2\n  3  4\n  5"},
      {"(I2,2(1X,F4.1))", {1, 1.0, 2.0, 3.0, 4.0}, " 1  1.0  2.0\n  3.0  4.0"},
      {"(I2,'|')", {1, 2}, " 1|\n 2|"},
      {"('x=',I2,' y=',I2)", {1}, "x= 1 y="},
      {"(I3,' units')", {5}, "  5 units"},
      {"(I3/I3)", {1, 2}, "  1\n  2"},
      {"(I3/)", {1}, "  1\n"},
      {"(/)", {}, "\n"},
      {"(I5)", {}, ""},
      {"(2(I1,2A1))", {1, "a", "b", 2, "c", "d"}, "1ab2cd"},
      {"(A,A5,A2)", {name, "cd", "xyz"}, "name   cdxy"},
      {"(3X,A,2X)", {"a"}, "   a"},
      {"('It''s',1X,\"say \"\"hi\"\"\")", {}, "It's say \"hi\""},
      {"(I5.3,I0,F0.2)", {7, -42, 3.14159}, "  007-423.14"},
      {" ( i3 , f6.2 e10.3 ) ", {1, 2.5, 0.5}, "  1  2.50 0.500E+00"},
      {"(A,X,2(I1))", {"k", 1, 2, 3}, "k 12\n3"},
  };
  // format joins its records with "\n" and adds no newline after the last one. "(2I3)" with five
  // values reverts to the start of the format for each new record. "(I2,2(1X,F4.1))" reverts to
  // its last group only, so its second record has no I2. Literals after the last value are written
  // up to the next data descriptor, as " y=" shows.
  for (const Case& c : cases) EXPECT_EQ(rt::format(c.fmt, c.values), c.want) << c.fmt;
}

TEST(Format, BadFormatsAndMismatchedValuesAreRefused) {
  struct Case {
    const char* fmt;
    std::vector<rt::Arg> values;
  };
  // The refusals cover missing or extra parentheses, F or E without d, E with d of zero, an
  // unknown letter, a zero repeat, A0, an unclosed quote, a repeat on a literal, values given to a
  // literal-only format, a value whose kind does not match its descriptor, and a width too large.
  const Case cases[] = {
      {"I5", {1}},        {"(I5", {1}},       {"(I5))", {1}},    {"(F8)", {1.0}},    {"(E10)", {1.0}},
      {"(E10.0)", {1.0}}, {"(Q5)", {1}},      {"(0I5)", {1}},    {"(A0)", {"a"}},    {"('abc)", {}},
      {"(3'ab')", {}},    {"('x')", {1}},     {"(F8.3)", {1}},   {"(I5)", {1.0}},    {"(A)", {1}},
      {"(I5)", {"1"}},    {"(G10.3)", {2}},   {"(I99999999)", {1}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> records;
    // format_records reports a bad format through its status and fills the records vector only for
    // its caller to inspect.
    EXPECT_EQ(rt::format_records(c.fmt, c.values, records), rt::bad_format) << c.fmt;
  }
  // format has no status to return, so a bad format throws rt::Stop.
  EXPECT_THROW(rt::format("(I5", {1}), rt::Stop);
}

TEST(Format, HugeOrDeepFormatsAreRefusedBeforeTheyRun) {
  // deep nests 30000 levels; nested64 reaches exactly 64 levels counting the outer pair, and
  // nested65 one more.
  std::string deep = std::string(30000, '(') + "I1" + std::string(30000, ')');
  std::string nested64 = "(" + std::string(63, '(') + "I1" + std::string(63, ')') + ")";
  std::string nested65 = "(" + std::string(64, '(') + "I1" + std::string(64, ')') + ")";
  // The columns add up past a million in one pass: "(2(500001X),I1)" comes to 1000003,
  // "(1000000I2)" to two million, and "(1000(1000(/)),I1)" makes a million records.
  const std::string refused[] = {
      "(1000000(1000000X),I1)", "(1000000(1000000(1000000X)),I1)", "(1000(1000(/)),I1)",
      "(1000000I2)",            "(2(500001X),I1)",                 deep, nested65,
  };
  std::vector<std::string> records;
  for (const std::string& f : refused) {
    // Only the first 40 characters are printed, which keeps the 60000-character format out of the
    // failure message.
    EXPECT_EQ(rt::format_records(f, {1}, records), rt::bad_format) << f.substr(0, 40);
    int i = 0;
    // read_fields applies the same bounds to the format before it reads any field.
    EXPECT_EQ(rt::read_fields("1", f, {&i}), rt::bad_format) << f.substr(0, 40);
  }
  // Just inside the bounds: a million columns in one pass, 64 levels of parentheses.
  ASSERT_EQ(rt::format_records("(999999X,I1)", {7}, records), rt::ok);
  EXPECT_EQ(records.at(0).size(), 1000000U);
  EXPECT_EQ(rt::format(nested64, {3}), "3");
}

TEST(ReadFields, FieldsOfOneRecord) {
  double x = -1, y = -1;
  int i = -1, j = -1;
  // There is no decimal point in the field, so the last three digits become the fraction: 12345
  // gives 12.345.
  EXPECT_EQ(rt::read_fields("   12345", "(F8.3)", {&x}), rt::ok);
  EXPECT_EQ(x, 12.345);
  // "1.0+5" has an exponent without a letter and "1.5d-1" uses D; an explicit point overrides d in
  // both fields.
  EXPECT_EQ(rt::read_fields("  1.0+5 1.5d-1", "(F8.2,F6.1)", {&x, &y}), rt::ok);
  EXPECT_EQ(x, 1.0e5);
  EXPECT_EQ(y, 0.15);
  EXPECT_EQ(rt::read_fields(" 1 2", "(I3,I3)", {&i, &j}), rt::ok);  // short record: blank-padded
  EXPECT_EQ(i, 1);
  EXPECT_EQ(j, 2);
  // The second I3 lies wholly beyond the record, so it reads as blanks and gives 0.
  EXPECT_EQ(rt::read_fields(" 12", "(I3,I3)", {&i, &j}), rt::ok);
  EXPECT_EQ(i, 12);
  EXPECT_EQ(j, 0);
  // 2X skips "99", I2 takes "12" and F3.0 takes "  7".
  EXPECT_EQ(rt::read_fields("9912  7", "(2X,I2,F3.0)", {&i, &x}), rt::ok);
  EXPECT_EQ(i, 12);
  EXPECT_EQ(x, 7.0);
  float f = 0;
  long long big = 0;
  // Targets can also be float and long long; I12 reads " 99999999999", which fits in long long.
  EXPECT_EQ(rt::read_fields("0.1 99999999999", "(F3.1,I12)", {&f, &big}), rt::ok);
  EXPECT_EQ(f, 0.1f);
  EXPECT_EQ(big, 99999999999LL);

  // The sizes of the strings fix the lengths of the targets. A with no width takes the target's
  // length, 2 here, so the fields are "abc", "de" and "fwxy".
  std::string a(5, '?'), b(2, '?'), c(2, '?');
  EXPECT_EQ(rt::read_fields("abcdefwxyz", "(A3,A,A4)", {&a, &b, &c}), rt::ok);
  EXPECT_EQ(a, "abc  ");
  EXPECT_EQ(b, "de");
  EXPECT_EQ(c, "xy");  // Aw wider than the text keeps its last columns
}

TEST(ReadFields, RefusesBadValuesFormatsAndMissingRecords) {
  struct Case {
    const char* record;
    const char* fmt;
    int want;
  };
  const Case cases[] = {
      {"  1.5", "(I5)", rt::bad_value},     {"abc", "(F8.3)", rt::bad_value},      {"1.5E", "(F8.3)", rt::bad_value},
      {"1.5e+", "(F8.3)", rt::bad_value},   {"- 5", "(I3,I3)", rt::ok},               {"-", "(I3)", rt::bad_value},
      {"1.2.3", "(F8.3)", rt::bad_value},   {"1E999", "(F8.3)", rt::bad_value},    {"99999999999", "(I12)", rt::bad_value},
      {"12", "(I0)", rt::bad_format},       {"12", "('a',I2)", rt::bad_format},    {"1 2", "(I1/I1)", rt::end_of_file},
      {"1 2", "(I1)", rt::end_of_file},
  };
  for (const Case& c : cases) {
    int i = 0, k = 0;
    double x = 0, y = 0;
    // A format whose first letter is F reads into the two doubles; every other format reads into
    // the two ints.
    int st = c.fmt[1] == 'F' ? rt::read_fields(c.record, c.fmt, {&x, &y}) : rt::read_fields(c.record, c.fmt, {&i, &k});
    EXPECT_EQ(st, c.want) << c.record << " " << c.fmt;
  }
  int i = 7;
  double x = 7;
  std::string s(3, ' ');
  // A descriptor whose kind does not match its target is refused as a bad format, and the target
  // is left as it was.
  EXPECT_EQ(rt::read_fields("1.5", "(F3.1)", {&i}), rt::bad_format);
  EXPECT_EQ(rt::read_fields("15", "(I2)", {&x}), rt::bad_format);
  EXPECT_EQ(rt::read_fields("15", "(I2)", {&s}), rt::bad_format);
  EXPECT_EQ(rt::read_fields("15", "(A2)", {&x}), rt::bad_format);
  EXPECT_EQ(i, 7);
  EXPECT_EQ(x, 7);
}

TEST(FormattedUnits, WritesAndReadsRecordsOfAUnit) {
  const std::string path = "records.txt";
  // Opening with replace and readwrite lets the same unit be written, rewound and read back.
  ASSERT_EQ(rt::open_unit(41, path, {rt::FileStatus::replace, rt::Action::readwrite}), rt::ok);
  EXPECT_EQ(rt::write_formatted(41, "(I3/F5.1)", {7, 2.5}), rt::ok);
  EXPECT_EQ(rt::write_formatted(41, "(2I3)", {1, 2, 3}), rt::ok);
  // write_formatted reports a bad format as a status instead of throwing, unlike format.
  EXPECT_EQ(rt::write_formatted(41, "(I3", {1}), rt::bad_format);
  ASSERT_EQ(rt::rewind_unit(41), rt::ok);
  int i = 0, j = 0, k = 0;
  double x = 0;
  // The file now holds the records "  7", "  2.5", "  1  2" and "  3"; the "/" moves the read to
  // the second record.
  EXPECT_EQ(rt::read_formatted(41, "(I3/F5.1)", {&i, &x}), rt::ok);
  EXPECT_EQ(i, 7);
  EXPECT_EQ(x, 2.5);
  EXPECT_EQ(rt::read_formatted(41, "(2I3)", {&i, &j, &k}), rt::ok);  // reversion reads the next record
  EXPECT_EQ(i * 100 + j * 10 + k, 123);
  EXPECT_EQ(rt::read_formatted(41, "(I3)", {&i}), rt::end_of_file);
  rt::close_unit(41, true);

  std::ostringstream screen;
  // The output unit writes to the given stream until nullptr is set again.
  rt::set_standard_output(&screen);
  int st = rt::write_formatted(rt::output_unit, "(' x =',F6.2)", {1.0 / 3});
  rt::set_standard_output(nullptr);
  EXPECT_EQ(st, rt::ok);
  // 1/3 as F6.2 is "  0.33", and write_formatted ends its record with a newline.
  EXPECT_EQ(screen.str(), " x =  0.33\n");
}

}  // namespace

// read_number accepts a number only when it is the whole text, with blanks allowed around it; on a
// refusal the target keeps its old value, which is why -1 and -42 are expected after the failures.
TEST(ReadNumber, WholeTokensOnly) {
  struct Case {
    const char* text;
    int status;
    double value;
  } cases[] = {
      {" 0.000012345 ", rt::ok, 0.000012345}, {"1.0D2", rt::ok, 100.0}, {"7", rt::ok, 7.0},
      {"", rt::bad_value, -1},                {"  ", rt::bad_value, -1}, {"1 2", rt::bad_value, -1},
      {"1.5x", rt::bad_value, -1},            {"nan", rt::bad_value, -1}, {"1e999", rt::bad_value, -1},
  };
  for (const Case& c : cases) {
    double value = -1;
    EXPECT_EQ(rt::read_number(c.text, value), c.status) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  long long n = -1;
  EXPECT_EQ(rt::read_number(" -42 ", n), rt::ok);
  EXPECT_EQ(n, -42);
  EXPECT_EQ(rt::read_number("4.2", n), rt::bad_value);
  EXPECT_EQ(rt::read_number("", n), rt::bad_value);
  EXPECT_EQ(n, -42);
}

// Reading and writing prax result documents: the example layout, round trips, and refusal of
// bad files with the document left untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "curvedoc.h"

namespace {

namespace fs = std::filesystem;

// Writes a file into the test's own fresh folder and gives its full name.
std::string write_file(const std::string& name, const std::string& content) {
  // Binary mode writes the content byte for byte, so "\r\n" endings and NUL bytes in the cases
  // reach the file unchanged.
  const fs::path path = fs::current_path() / name;
  std::ofstream(path, std::ios::binary) << content;
  return path.string();
}

struct Values {
  std::vector<double> x, y, e;
};

Values curve_values(int32_t doc, int32_t type) {
  Values v;
  int32_t curve = cdoc_document_curve_find(doc, type);
  int32_t n = 0;
  // The count check after the walk catches a point list whose length differs from the count the
  // curve reports.
  for (int32_t p = cdoc_curve_data(curve); p; p = cdoc_data_next(p), ++n) {
    v.x.push_back(cdoc_data_x(p));
    v.y.push_back(cdoc_data_y(p));
    v.e.push_back(cdoc_data_y_err(p));
  }
  EXPECT_EQ(n, cdoc_curve_data_count(curve));
  return v;
}

std::vector<std::pair<std::string, std::string>> properties(int32_t doc) {
  std::vector<std::pair<std::string, std::string>> out;
  for (int32_t p = cdoc_document_property_first(doc); p; p = cdoc_property_next(p))
    out.emplace_back(cdoc_property_name(p), cdoc_property_value(p));
  // Properties come back in document order, and their number must match
  // cdoc_document_property_count.
  EXPECT_EQ(static_cast<int32_t>(out.size()), cdoc_document_property_count(doc));
  return out;
}

// The example mixes CRLF endings, a key in odd case, a D exponent, a repeated title and a title
// after the data; rows have 2 numbers (S, I REG) before the measured range and 5 within it, and
// p(r) rows have 3 or 2.
const char* const example =
    "   prax   ---   indirect transform of a scattering curve\r\n"
    "  Run title:   sphere of radius 25 A, simulated  \r\n"
    "  Input file(s) : sphere25.dat\r\n"
    "  Maximum characteristic size:      50.0000\r\n"
    "  real SPACE rg =                    0.1936E+02 +- 0.1000E-01\r\n"
    "  Real space I(0):                     0.2618D+07 +- 0.2000E+03\r\n"
    "  Run title: later title wins\r\n"
    "\r\n"
    "      S          J EXP       ERROR       J REG       I REG\r\n"
    "  0.0000E+00                                     0.2618E+07\r\n"
    "  0.5000E-02                                     0.2615E+07\r\n"
    "  0.1000E-01  0.2607E+07  0.2607E+05  0.2605E+07  0.2605E+07\r\n"
    "  0.1500E-01  0.2593E+07  0.2593E+05  0.2588E+07  0.2589E+07\r\n"
    "  Run title: after the data: ignored\r\n"
    "       R          P(R)      ERROR\r\n"
    "  0.0000E+00  0.0000E+00  0.0000E+00\r\n"
    "  0.5000E+00  0.1234E+02\r\n";

TEST(PraxFile, ReadsTheExampleLayout) {
  int32_t doc = cdoc_document_create();
  ASSERT_NE(doc, 0);
  std::string path = write_file("example", example);
  ASSERT_EQ(cdoc_document_read(doc, path.c_str(), ""), CDOC_OK);

  // Only the five-number rows make measured points, taking J EXP and ERROR.
  Values exp = curve_values(doc, CDOC_EXPERIMENTAL);
  EXPECT_EQ(exp.x, (std::vector<double>{0.01, 0.015}));
  EXPECT_EQ(exp.y, (std::vector<double>{2.607e6, 2.593e6}));
  EXPECT_EQ(exp.e, (std::vector<double>{2.607e4, 2.593e4}));
  // The regularised curve takes the last column of every row, short or full, with error 0.
  Values reg = curve_values(doc, CDOC_REGULARISED);
  EXPECT_EQ(reg.x, (std::vector<double>{0.0, 0.005, 0.01, 0.015}));
  EXPECT_EQ(reg.y, (std::vector<double>{2.618e6, 2.615e6, 2.605e6, 2.589e6}));
  EXPECT_EQ(reg.e, (std::vector<double>(4, 0.0)));
  // The data-scale curve is the J REG column of the five-number rows only.
  EXPECT_EQ(curve_values(doc, CDOC_REGULARISED_DATA_SCALE).y, (std::vector<double>{2.605e6, 2.588e6}));
  Values pr = curve_values(doc, CDOC_DISTANCE_DISTRIBUTION);
  EXPECT_EQ(pr.x, (std::vector<double>{0.0, 0.5}));
  // A p(r) row without its error column reads that error as 0.
  EXPECT_EQ(pr.e, (std::vector<double>{0.0, 0.0}));

  // The curves follow each other in type order.
  std::vector<int32_t> types;
  for (int32_t c = cdoc_document_curve(doc); c; c = cdoc_curve_next(c)) types.push_back(cdoc_curve_type(c));
  EXPECT_EQ(types, (std::vector<int32_t>{1, 2, 3, 4}));

  using P = std::pair<std::string, std::string>;
  // Properties keep the order of first appearance, so title stays first though its later value
  // wins; values are the first word after the colon or equals sign, with "+- error" dropped and
  // the D exponent kept as text.
  EXPECT_EQ(properties(doc), (std::vector<P>{{"title", "later title wins"},
                                             {"parent", "sphere25.dat"},
                                             {"real-space-range", "50.0000"},
                                             {"real-space-rg", "0.1936E+02"},
                                             {"real-space-i0", "0.2618D+07"}}));
  const char* name = nullptr;
  EXPECT_EQ(cdoc_document_filename(doc, &name), CDOC_OK);
  EXPECT_STREQ(name, path.c_str());
  // After freeing, the handle reads as no document, and handle 0 has no points.
  cdoc_document_free(doc);
  EXPECT_EQ(cdoc_document_curve(doc), 0);
  EXPECT_EQ(cdoc_curve_data_count(0), 0);
}

// The regularised curve spans all five s values and the measured and data-scale curves its last
// three, the tail layout the reader expects; the values need full precision, since the read-back
// comparisons are exact.
TEST(PraxFile, WrittenDocumentReadsBackTheSame) {
  int32_t doc = cdoc_document_create();
  const double s[] = {0.0, 0.01, 0.02, 0.03, 0.04};
  int32_t exp = cdoc_document_add_curve(doc, "", CDOC_EXPERIMENTAL);
  int32_t reg = cdoc_document_add_curve(doc, "", CDOC_REGULARISED);
  int32_t scaled = cdoc_document_add_curve(doc, "", CDOC_REGULARISED_DATA_SCALE);
  int32_t pr = cdoc_document_add_curve(doc, "", CDOC_DISTANCE_DISTRIBUTION);
  for (int i = 0; i < 5; ++i) cdoc_curve_add_data(reg, s[i], 0.0, 1.0 / (1.0 + 3.0 * i), 0.0);
  for (int i = 2; i < 5; ++i) {
    cdoc_curve_add_data(exp, s[i], 0.0, 0.1 * i + 1e-17, std::ldexp(1.0, -60) * i);
    cdoc_curve_add_data(scaled, s[i], 0.0, -0.0, 0.0);
  }
  // 1e-300 errors sit near the bottom of the normal double range and must survive writing and
  // reading.
  for (int i = 0; i < 3; ++i) cdoc_curve_add_data(pr, i * 0.7, 0.0, std::sqrt(i + 2.0), 1e-300);
  cdoc_document_add_property(doc, "title", "sphere: R = 25, with  two blanks");
  cdoc_document_add_property(doc, "real-space-range", "50.0");
  cdoc_document_add_property(doc, "parent", "");

  std::string path = (fs::current_path() / "roundtrip").string();
  ASSERT_EQ(cdoc_document_write(doc, path.c_str(), "ombra-out"), CDOC_OK);
  int32_t back = cdoc_document_create();
  ASSERT_EQ(cdoc_document_read(back, path.c_str(), "ombra-out"), CDOC_OK);
  for (int32_t type = 1; type <= 4; ++type) {
    Values a = curve_values(doc, type), b = curve_values(back, type);
    EXPECT_EQ(a.x, b.x) << type;
    EXPECT_EQ(a.y, b.y) << type;
    EXPECT_EQ(a.e, b.e) << type;
  }
  // -0.0 compares equal to 0.0, so the sign bit is checked separately.
  EXPECT_TRUE(std::signbit(curve_values(back, CDOC_REGULARISED_DATA_SCALE).y[0]));
  EXPECT_EQ(properties(doc), properties(back));
  cdoc_document_free(doc);
  cdoc_document_free(back);
}

TEST(PraxFile, WriterRefusesWhatWouldNotReadBack) {
  struct Case {
    const char* what;
    // The types list gives the curves in the order they are added, which is the order tested by
    // the out-of-order case.
    std::vector<int32_t> types;  // curves added, each with points s = 0.1, 0.2 unless empty
    const char* property;
    const char* value;
  };
  const Case cases[] = {
      {"no regularised curve", {4}, nullptr, nullptr},
      {"experimental without data-scale curve", {1, 2}, nullptr, nullptr},
      {"curves out of order", {2, 1, 3}, nullptr, nullptr},
      {"unknown curve type", {2, 7}, nullptr, nullptr},
      {"unknown property", {2}, "colour", "blue"},
      {"text value with outer blanks", {2}, "title", " padded "},
      {"numeric value with a tail", {2}, "real-space-rg", "19.4 +- 0.1"},
      {"value with a line break", {2}, "parent", "a\nb"},
  };
  std::string path = (fs::current_path() / "refused").string();
  for (const Case& c : cases) {
    int32_t doc = cdoc_document_create();
    for (int32_t type : c.types) {
      int32_t curve = cdoc_document_add_curve(doc, "", type);
      cdoc_curve_add_data(curve, 0.1, 0.0, 1.0, 0.0);
      cdoc_curve_add_data(curve, 0.2, 0.0, 1.0, 0.0);
    }
    if (c.property) cdoc_document_add_property(doc, c.property, c.value);
    // The file is removed first, so the exists check shows that this case wrote nothing; a refused
    // layout must fail before the file is created.
    fs::remove(path);
    EXPECT_EQ(cdoc_document_write(doc, path.c_str(), "ombra-out"), CDOC_CANNOT_LAY_OUT) << c.what;
    EXPECT_FALSE(fs::exists(path)) << c.what;
    cdoc_document_free(doc);
  }
  int32_t doc = cdoc_document_create();
  cdoc_curve_add_data(cdoc_document_add_curve(doc, "", 2), 0.1, 0.0, 1.0, 0.0);
  // Unlike reading, writing refuses an empty format name.
  EXPECT_EQ(cdoc_document_write(doc, path.c_str(), ""), CDOC_UNKNOWN_FORMAT);
  EXPECT_EQ(cdoc_document_write(doc, "/nonexistent-dir/x", "ombra-out"), CDOC_CANNOT_OPEN);
  cdoc_document_free(doc);
}

const std::string header = "  Run title: t\n      S   J EXP  ERROR  J REG  I REG\n";

// Each document starts with one curve of one point and a title; every refusal must leave that
// curve handle, its count and the single property as they were, and record no filename.
TEST(PraxFile, RefusesBadFilesAndLeavesTheDocumentAlone) {
  struct Case {
    const char* what;
    std::string content;
    int32_t status;
  };
  const Case cases[] = {
      {"empty file", "", CDOC_NO_CURVE},
      {"no curve block", "  Run title: t\n 0.1 1.0\n", CDOC_NO_CURVE},
      {"curve block without row", header + "\n R P(R) ERROR\n 0 0 0\n", CDOC_NO_CURVE},
      {"binary file", std::string("\x7f" "ELF\0\0\x01", 7) + header + " 0.1 1\n", CDOC_BINARY},
      {"three numbers", header + " 0.1 1\n 0.2 1 1\n 0.3 1\n", CDOC_BAD_ROW},
      {"four numbers", header + " 0.1 1 1 1\n", CDOC_BAD_ROW},
      {"six numbers", header + " 0.1 1 1 1 1 1\n", CDOC_BAD_ROW},
      {"number then word", header + " 0.1 1\n 0.2 abc\n 0.3 1\n", CDOC_BAD_ROW},
      {"not a number value", header + " 0.1 nan\n", CDOC_BAD_ROW},
      {"infinite value", header + " 0.1 1\n Inf 1\n", CDOC_BAD_ROW},
      {"overflowing value", header + " 0.1 1.0D+999\n", CDOC_BAD_ROW},
      {"s repeated", header + " 0.1 1\n 0.1 1\n", CDOC_NOT_INCREASING},
      {"s falling", header + " 0.2 1 1 1 1\n 0.1 1 1 1 1\n", CDOC_NOT_INCREASING},
      {"r falling", header + " 0.1 1\n\n R P(R) ERROR\n 1 1 0\n 0.5 1 0\n", CDOC_NOT_INCREASING},
      {"p(r) row of four", header + " 0.1 1\n R P(R) ERROR\n 1 1 0 0\n", CDOC_BAD_ROW},
      {"short row after full row", header + " 0.1 1 1 1 1\n 0.2 1\n", CDOC_ORDER},
      {"two curve blocks", header + " 0.1 1\n\n" + header + " 0.2 1\n", CDOC_ORDER},
  };
  for (const Case& c : cases) {
    int32_t doc = cdoc_document_create();
    int32_t curve = cdoc_document_add_curve(doc, "", 2);
    cdoc_curve_add_data(curve, 1.0, 0.0, 2.0, 0.0);
    cdoc_document_add_property(doc, "title", "kept");
    std::string path = write_file("bad", c.content);
    EXPECT_EQ(cdoc_document_read(doc, path.c_str(), "ombra-out"), c.status) << c.what;
    EXPECT_EQ(cdoc_curve_data_count(cdoc_document_curve(doc)), 1) << c.what;
    EXPECT_EQ(cdoc_document_curve(doc), curve) << c.what;
    EXPECT_EQ(properties(doc).size(), 1u) << c.what;
    const char* name = nullptr;
    EXPECT_EQ(cdoc_document_filename(doc, &name), CDOC_NO_FILENAME) << c.what;
    cdoc_document_free(doc);
  }
  int32_t doc = cdoc_document_create();
  std::string good = write_file("good", header + " 0.1 1\n");
  // A missing file and a directory both fail to open.
  EXPECT_EQ(cdoc_document_read(doc, "/nonexistent-dir/missing.out", ""), CDOC_CANNOT_OPEN);
  EXPECT_EQ(cdoc_document_read(doc, fs::current_path().c_str(), ""), CDOC_CANNOT_OPEN);
  // An endless device of NUL bytes is refused at its first block, not read until memory runs out.
  if (fs::exists("/dev/zero")) {
    EXPECT_EQ(cdoc_document_read(doc, "/dev/zero", ""), CDOC_BINARY);
  }
  // "prax" is not a format name the reader knows, while both "" and nullptr select the default.
  EXPECT_EQ(cdoc_document_read(doc, good.c_str(), "prax"), CDOC_UNKNOWN_FORMAT);
  EXPECT_EQ(cdoc_document_read(0, good.c_str(), ""), CDOC_BAD_HANDLE);
  EXPECT_EQ(cdoc_document_read(doc, good.c_str(), nullptr), CDOC_OK);
  cdoc_document_free(doc);
}

TEST(PraxFile, ARefusalAtALineNamesThatLine) {
  struct Case {
    const char* what;
    std::string content;
    int32_t status;
    int32_t line;
  };
  // The header is lines 1 and 2; the curve rows start at line 3.
  const Case cases[] = {
      {"stray text inside the curve rows", header + " 0.1 1\n 0.2 1\n not a row\n 0.3 1\n 0.4 1\n", CDOC_BROKEN_BLOCK, 5},
      {"blank line inside the curve rows", header + " 0.1 1\n\n 0.2 1\n", CDOC_BROKEN_BLOCK, 4},
      {"stray text inside the p(r) rows", header + " 0.1 1\n\n R P(R) ERROR\n 0 0 0\n ?\n 1 1 0\n", CDOC_BROKEN_BLOCK, 7},
      {"number then word", header + " 0.1 1\n 0.2 abc\n 0.3 1\n", CDOC_BAD_ROW, 4},
      {"s falling", header + " 0.2 1 1 1 1\n 0.1 1 1 1 1\n", CDOC_NOT_INCREASING, 4},
      {"two curve blocks", header + " 0.1 1\n\n" + header + " 0.2 1\n", CDOC_ORDER, 6},
      {"no curve block", "  Run title: t\n 0.1 1\n", CDOC_NO_CURVE, 0},
      {"binary file", std::string("\0", 1) + header, CDOC_BINARY, 0},
  };
  // One document is reused, so each read must set its own error line, not keep the previous one.
  int32_t doc = cdoc_document_create();
  for (const Case& c : cases) {
    std::string path = write_file("line", c.content);
    EXPECT_EQ(cdoc_document_read(doc, path.c_str(), ""), c.status) << c.what;
    EXPECT_EQ(cdoc_document_error_line(doc), c.line) << c.what;
  }
  // Text and blank lines after the last row of a block end it without refusal; a good read
  // clears the line.
  std::string good =
      write_file("line_good", header + " 0.1 1\n 0.2 1\n end of rows\n\n R P(R) ERROR\n 0 0 0\n\n footer\n");
  EXPECT_EQ(cdoc_document_read(doc, good.c_str(), ""), CDOC_OK);
  EXPECT_EQ(cdoc_document_error_line(doc), 0);
  EXPECT_EQ(curve_values(doc, CDOC_REGULARISED).x, (std::vector<double>{0.1, 0.2}));
  // Handle 0 has no error line.
  EXPECT_EQ(cdoc_document_error_line(0), 0);
  cdoc_document_free(doc);
}

// The lines of 200000 to 300000 characters and a row with 100000 blanks between its numbers must
// read as ordinary text and rows; with only two columns and no p(r) block the file yields just the
// regularised curve.
TEST(PraxFile, LinesOfAnyLengthAndFilesWithoutDistances) {
  std::string long_title(200000, 'x');
  std::string long_blank_row = " 0.2" + std::string(100000, ' ') + "2.5\n";
  std::string content = "  Run title: " + long_title + "\n" + std::string(300000, '-') + "\n S J EXP ERROR J REG I REG\n" +
                        " 0.1 1\n" + long_blank_row + std::string(300000, '#') + "\n";
  int32_t doc = cdoc_document_create();
  std::string path = write_file("long", content);
  ASSERT_EQ(cdoc_document_read(doc, path.c_str(), ""), CDOC_OK);
  EXPECT_EQ(curve_values(doc, CDOC_REGULARISED).y, (std::vector<double>{1.0, 2.5}));
  // Missing curve types are found as handle 0, whose count is 0.
  EXPECT_EQ(cdoc_document_curve_find(doc, CDOC_EXPERIMENTAL), 0);
  EXPECT_EQ(cdoc_document_curve_find(doc, CDOC_DISTANCE_DISTRIBUTION), 0);
  EXPECT_EQ(cdoc_curve_data_count(cdoc_document_curve_find(doc, CDOC_DISTANCE_DISTRIBUTION)), 0);
  EXPECT_TRUE(properties(doc).at(0).second == long_title);
  cdoc_document_free(doc);
}

TEST(CurveDocument, HandlesOfOtherKindsOrFreedDocumentsReadAsNone) {
  int32_t doc = cdoc_document_create();
  int32_t curve = cdoc_document_add_curve(doc, "c", 2);
  int32_t point = cdoc_curve_add_data(curve, 1.0, 0.0, 2.0, 3.0);
  int32_t prop = cdoc_document_add_property(doc, "title", "a");
  // Adding an existing property name gives back the same handle and replaces its value.
  EXPECT_EQ(cdoc_document_add_property(doc, "title", "b"), prop);
  EXPECT_STREQ(cdoc_property_value(prop), "b");
  // A handle of the wrong kind reads as none: count 0, value 0.0, name nullptr, curve 0, while the
  // point's own accessors still work.
  EXPECT_EQ(cdoc_curve_data_count(point), 0);
  EXPECT_EQ(cdoc_data_y(curve), 0.0);
  EXPECT_EQ(cdoc_property_name(point), nullptr);
  EXPECT_EQ(cdoc_document_curve(curve), 0);
  EXPECT_EQ(cdoc_data_y_err(point), 3.0);
  cdoc_document_free(doc);
  // Once the document is freed, its point and property handles read as none too, and so does a
  // negative handle.
  EXPECT_EQ(cdoc_data_y(point), 0.0);
  EXPECT_EQ(cdoc_property_value(prop), nullptr);
  EXPECT_EQ(cdoc_curve_data(-5), 0);
}

}  // namespace

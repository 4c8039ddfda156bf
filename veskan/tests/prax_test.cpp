// Reading prax result files into prax_data: the layout of the rows, the unit guess and scaling,
// absent curves and properties, and the refusals that end the run.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "curvedoc.h"
#include "fcurvedoc.hpp"
#include "prax.hpp"
#include "stop.hpp"
#include "units.hpp"

namespace {

using namespace veskan;
namespace fs = std::filesystem;

// Input files come from the curve library's test data in the source tree.
std::string fixture(const std::string& name) {
  return std::string(OMBRA_SOURCE_DIR) + "/libcurvedoc/tests/data/" + name;
}

// A small prax file: n_reg curve rows at s = s_step * i, the last n_exp with measured points.
std::string small_file(const std::string& name, const std::string& properties, int n_reg, int n_exp,
                       double s_step, bool with_pr = true) {
  // The file is the property text, then a header of five column names, then one row per s value.
  std::ostringstream text;
  text << properties << "\n   S  J EXP  ERROR  J REG  I REG\n";
  for (int i = 0; i < n_reg; ++i) {
    double s = s_step * i, value = 100.0 / (1 + i);
    // The first n_reg - n_exp rows carry only s and I REG. The rest carry S, J EXP (1.01 x), ERROR
    // (0.01 x), J REG (0.99 x) and I REG, with value 100 / (1 + i).
    if (i < n_reg - n_exp)
      text << s << " " << value << "\n";
    else
      text << s << " " << value * 1.01 << " " << value * 0.01 << " " << value * 0.99 << " " << value << "\n";
  }
  // A p(r) block of three rows ending at r = 25, which gives the distances and the last r checked
  // below.
  if (with_pr) text << "\n R P(R) ERROR\n 0 0 0\n 10 5 0.1\n 25 0 0\n";
  const fs::path path = fs::current_path() / name;  // in the test's own fresh folder
  std::ofstream(path) << text.str();
  return path.string();
}

// The file with a line inserted after its line `after`; gives its name.
std::string with_line_inserted(const std::string& file, int after, const std::string& line) {
  std::ifstream in(file);
  std::string text;
  int n = 0;
  for (std::string l; std::getline(in, l);) {
    text += l + "\n";
    if (++n == after) text += line + "\n";
  }
  // The reader is closed before the same file is overwritten.
  in.close();
  std::ofstream(file) << text;
  return file;
}

// Only standard output is redirected. The destructor hands it back by passing nullptr.
struct CaptureOutput {
  std::ostringstream out;
  CaptureOutput() { rt::set_standard_output(&out); }
  ~CaptureOutput() { rt::set_standard_output(nullptr); }
};

// Both streams: a refusal goes to standard error, standard output holds none of it.
struct CaptureStreams {
  std::ostringstream out, err;
  CaptureStreams() {
    rt::set_standard_output(&out);
    rt::set_standard_error(&err);
  }
  ~CaptureStreams() {
    rt::set_standard_output(nullptr);
    rt::set_standard_error(nullptr);
  }
};

// sphere25.out has 100 curve rows. The first 20 have no measured point, so their experimental,
// error and regularised_at_data values are zero and only regularised is set.
TEST(PraxRead, MeasuredPointsFillTheLastRows) {
  prax_data prax;
  prax_read(prax, fixture("sphere25.out"), angular_unit_unknown);
  ASSERT_EQ(prax.curve.size(), 100u);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(prax.curve[i].experimental, 0.0) << i;
    EXPECT_EQ(prax.curve[i].error, 0.0) << i;
    EXPECT_EQ(prax.curve[i].regularised_at_data, 0.0) << i;
    EXPECT_GT(prax.curve[i].regularised, 0.0) << i;
  }
  for (int i = 20; i < 100; ++i) {
    EXPECT_NEAR(prax.curve[i].experimental, prax.curve[i].regularised, 0.06 * prax.curve[i].regularised) << i;
    EXPECT_GT(prax.curve[i].error, 0.0) << i;
    // On measured rows, regularised_at_data equals the regularised curve.
    EXPECT_EQ(prax.curve[i].regularised_at_data, prax.curve[i].regularised) << i;
  }
  EXPECT_EQ(prax.unit, angular_unit_angstrom);
  EXPECT_EQ(prax.maximum_diameter, 50.0);
  // This is the radius of gyration of a uniform sphere: sqrt(3/5) times its radius 25.
  EXPECT_NEAR(prax.radius_of_gyration, 25 * std::sqrt(0.6), 1e-4);
  EXPECT_EQ(prax.distances.size(), 101u);
  // Text properties are padded with blanks to 78 characters: 21 characters of title plus 57
  // blanks, and "make_prax" plus 69.
  EXPECT_EQ(prax.title, std::string("sphere of radius 25 A").append(57, ' '));
  EXPECT_EQ(prax.parent, std::string("make_prax").append(69, ' '));
  // prax_delete empties the curve and the distances but keeps the scalar properties.
  prax_delete(prax);
  EXPECT_TRUE(prax.curve.empty());
  EXPECT_TRUE(prax.distances.empty());
  EXPECT_EQ(prax.maximum_diameter, 50.0);
}

TEST(PraxRead, GuessesOrTakesTheUnitAndScales) {
  struct Case {
    const char* what;
    std::string file;
    angular_unit requested, unit;
    double dmax, largest_s, last_r;
  };
  const std::string small_s = small_file("small_s", "Maximum characteristic size: 25", 11, 5, 0.05);
  // Going from nanometres to Angstrom multiplies lengths by 10 and divides s by 10. For example,
  // small_s read as nanometres gives Dmax 25 -> 250, largest s 0.5 -> 0.05 and last r 25 -> 250. A
  // requested unit is used as given, without guessing.
  const Case cases[] = {
      {"nanometres guessed", fixture("sphere125_nm.out"), angular_unit_unknown, angular_unit_nanometer, 250.0, 0.3,
       250.0},
      {"unit given: no guess", fixture("sphere125_nm.out"), angular_unit_angstrom, angular_unit_angstrom, 25.0, 3.0,
       25.0},
      {"small s: Angstrom", small_s, angular_unit_unknown, angular_unit_angstrom, 25.0, 0.5, 25.0},
      {"nanometres given", small_s, angular_unit_nanometer, angular_unit_nanometer, 250.0, 0.05, 250.0},
  };
  for (const Case& c : cases) {
    prax_data prax;
    prax_read(prax, c.file, c.requested);
    EXPECT_EQ(prax.unit, c.unit) << c.what;
    EXPECT_NEAR(prax.maximum_diameter, c.dmax, 1e-9 * c.dmax) << c.what;
    EXPECT_NEAR(prax_largest_s(prax), c.largest_s, 1e-12) << c.what;
    EXPECT_NEAR(prax.distances.back().r, c.last_r, 1e-9 * c.last_r) << c.what;
  }
}

TEST(PraxRead, AbsentPropertiesLeaveTheirDefaults) {
  prax_data prax;
  prax.maximum_diameter = 42.0;
  prax.radius_of_gyration = 7.0;
  // Maximum diameter is absent, so the preset 42.0 stays. Rg is read as 12.5, without its +- part.
  prax_read(prax, small_file("bare", "  Real space Rg: 12.5 +- 0.1", 4, 4, 0.1), angular_unit_unknown);
  EXPECT_EQ(prax.distances.size(), 3u);
  EXPECT_EQ(prax.title, std::string(78, ' '));
  EXPECT_EQ(prax.parent, std::string(78, ' '));
  EXPECT_EQ(prax.maximum_diameter, 42.0);
  EXPECT_EQ(prax.radius_of_gyration, 12.5);
  EXPECT_EQ(prax.curve.size(), 4u);
  // Row 0 of the small file has value 100, so J EXP is 100 * 1.01 = 101.
  EXPECT_EQ(prax.curve[0].experimental, 101.0);
  // With all four rows measured, the smallest s is row 0's, 0.
  EXPECT_EQ(prax_smallest_s(prax), 0.0);
}

TEST(PraxRead, LongPropertyValuesAreReadWhole) {
  // 77 characters: the number's digits run past the 64 columns of a default table cell.
  const std::string dmax = "000000000000000000000000000000000000000000000000000000000000000000000052.5000";
  prax_data prax;
  prax_read(prax,
            small_file("long", "  Maximum characteristic size: " + dmax + "\n  Real space Rg: 12.5 +- 0.1", 4, 4, 0.1),
            angular_unit_unknown);
  EXPECT_EQ(prax.maximum_diameter, 52.5);
  EXPECT_EQ(prax.radius_of_gyration, 12.5);
}

TEST(PraxRead, LargestAndSmallestSkipValuesThatAreNotANumber) {
  const double nan = std::nan("");
  prax_data prax;
  // On an empty curve the smallest s is the largest finite double and the largest s is its
  // negative.
  EXPECT_EQ(prax_smallest_s(prax), 1.7976931348623157e308);
  EXPECT_EQ(prax_largest_s(prax), -1.7976931348623157e308);
  // Each row is built from its s value alone.
  prax.curve = {{nan}, {0.2}, {nan}, {0.1}};
  EXPECT_EQ(prax_smallest_s(prax), 0.1);
  EXPECT_EQ(prax_largest_s(prax), 0.2);
  prax.curve = {{nan}, {nan}};
  // A curve of only NaN values gives NaN, not the empty-curve bounds.
  EXPECT_TRUE(std::isnan(prax_largest_s(prax)));
  EXPECT_TRUE(std::isnan(prax_smallest_s(prax)));
}

// Guards: a refused prax file (a property value that is not a number) ended the run with the
// status kept for the end of standard input.
TEST(PraxRead, RefusedFilesEndTheRunWithTheirMessage) {
  struct Case {
    const char* what;
    std::string file;
    std::string output;
  };
  // A path that is never created.
  const std::string missing = (fs::current_path() / "missing.out").string();
  const std::string no_data = small_file("no_data", "", 5, 0, 0.1);
  const std::string bad_dmax = small_file("bad_dmax", "Maximum characteristic size: huge", 5, 3, 0.1);
  // A stray text line after the 30th of 100 curve rows (lines 3 to 102), and a row of one number.
  const std::string stray = with_line_inserted(small_file("stray", "", 100, 80, 0.01), 32, " see above");
  const std::string short_row = with_line_inserted(small_file("short_row", "", 10, 5, 0.1), 5, " 0.025");
  // A header and no rows of a block: the message names the missing rows, not a reading error.
  const std::string header_only = (fs::current_path() / "header_only.out").string();
  std::ofstream(header_only) << "  Real space Rg: 1.9E+01\n\n   S  J EXP  ERROR  J REG  I REG\n";
  const std::string only_pr = (fs::current_path() / "only_pr.out").string();
  std::ofstream(only_pr) << "  Real space Rg: 1.9E+01\n\n R P(R) ERROR\n 0 0 0\n 10 5 0.1\n";
  const std::string no_pr = small_file("no_pr", "", 5, 3, 0.1, false);
  const std::string no_pr_rows = with_line_inserted(small_file("no_pr_rows", "", 5, 3, 0.1, false), 7, "\n R P(R) ERROR");
  const std::string curve_rows = " (a block of rows S J EXP ERROR J REG I REG)\n";
  const Case cases[] = {
      {"missing file", missing + "   ", " " + missing + ": error reading file\n"},
      {"header without rows", header_only, " " + header_only + ": no curve rows" + curve_rows},
      {"p(r) rows only", only_pr, " " + only_pr + ": no curve rows" + curve_rows},
      {"no measured points", no_data,
       " " + no_data + ": no measured curve rows (rows of five values S J EXP ERROR J REG I REG)\n"},
      {"no p(r) block", no_pr, " " + no_pr + ": no p(r) rows (a block of rows R P(R) ERROR)\n"},
      {"p(r) header without rows", no_pr_rows, " " + no_pr_rows + ": no p(r) rows (a block of rows R P(R) ERROR)\n"},
      {"stray line in the curve", stray, " " + stray + ": malformed input file at line 33\n"},
      {"row of one number", short_row, " " + short_row + ": malformed input file at line 6\n"},
      {"Dmax not a number", bad_dmax, " bad real number in prax property value \"huge\"\n"},
  };
  // Each case gets fresh captures. A read that returns is a failure, a Stop must carry status 1,
  // the message must match exactly, and standard output must stay empty.
  for (const Case& c : cases) {
    CaptureStreams capture;
    prax_data prax;
    try {
      prax_read(prax, c.file, angular_unit_unknown);
      ADD_FAILURE() << c.what << ": no stop";
    } catch (const rt::Stop& stop) {
      EXPECT_EQ(stop.status, 1) << c.what;
    }
    EXPECT_EQ(capture.err.str(), c.output) << c.what;
    EXPECT_EQ(capture.out.str(), "") << c.what;
  }
}

TEST(PraxRead, MoreMeasuredPointsThanCurveRowsAreRefused) {
  // No file of ours can hold this; a document built by hand can.
  std::int32_t doc = 0;
  fcurvedoc_create(doc);
  fcurvedoc_add_curve(doc, {0.1, 0.2, 0.3}, {1, 1, 1}, {0.1, 0.1, 0.1}, "", 1);
  fcurvedoc_add_curve(doc, {0.2, 0.3}, {1, 1}, {0, 0}, "", 2);
  CaptureStreams capture;
  prax_data prax;
  // The message names no line, since the rows come from a document and not from a file's lines.
  EXPECT_THROW(prax_read_document(prax, doc, "odd.out", angular_unit_unknown), rt::Stop);
  EXPECT_EQ(capture.err.str(), " odd.out: malformed input file\n");
  EXPECT_EQ(capture.out.str(), "");
  // After the refusal the curve is left empty.
  EXPECT_TRUE(prax.curve.empty());
  fcurvedoc_free(doc);
}

TEST(PraxLog, WritesThePraxBlockEntries) {
  prax_data prax;
  prax_read(prax, fixture("sphere125_nm.out"), angular_unit_unknown);
  CaptureOutput capture;
  log_file log;
  // prax_log writes seven lines to standard output: the file line, the title, the units and four
  // numeric entries.
  prax_log(prax, log);
  std::istringstream lines(capture.out.str());
  std::vector<std::string> got;
  for (std::string line; std::getline(lines, line);) got.push_back(line);
  ASSERT_EQ(got.size(), 7u);
  EXPECT_NE(got[0].find("PRAX file:"), std::string::npos);
  EXPECT_EQ(got[1], log_entry_line("Title", "sphere of radius 125 A, in nm"));
  EXPECT_EQ(got[2], log_entry_line("Angular units", "nanometer"));
  const char* keys[] = {"Maximum particle diameter [Angstrom]", "Radius of gyration [Angstrom]",
                        "Minimum s [1/Angstrom]", "Maximum s [1/Angstrom]"};
  // rfind at 0 checks that each line starts with its key as log_entry_line lays it out.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(got[3 + i].rfind(log_entry_line(keys[i], ""), 0), 0u) << keys[i];
  // Dmax of the nanometre file is logged in Angstrom, 250.
  EXPECT_NE(got[3].find("250."), std::string::npos);
}

TEST(Fcurvedoc, BindingRoundTripsThroughTheLibrary) {
  std::int32_t doc = 0;
  fcurvedoc_create(doc);
  fcurvedoc_add_curve(doc, {0.0, 0.1}, {5, 4}, {0, 0}, "", 2);
  fcurvedoc_add_property_int(doc, "parent", 200000);
  fcurvedoc_add_property_real(doc, "real-space-range", 0.95);
  fcurvedoc_add_property(doc, "title", "padded title   ");
  const std::string path = (fs::current_path() / "binding.out").string();
  std::int32_t status = -1;
  // The blanks trailing the file name and the format are passed along with them, and the file is
  // still written at path.
  fcurvedoc_write(doc, path + "  ", "ombra-out  ", &status);
  EXPECT_EQ(status, 0);
  std::string name(path.size() + 3, '#');
  // The buffer is filled to its own length: path plus 3 blanks.
  fcurvedoc_filename(doc, name);
  EXPECT_EQ(name, path + "   ");
  fcurvedoc_free(doc);

  fcurvedoc_create(doc);
  fcurvedoc_read(doc, path, "", &status);
  EXPECT_EQ(status, 0);
  std::vector<property_row> table;
  // A width of 8 cuts or blank-pads every key and value to 8 characters.
  fcurvedoc_properties(doc, table, 8);
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0][0], "parent  ");
  EXPECT_EQ(table[0][1], "200000  ");
  EXPECT_EQ(table[1][0], "real-spa");
  EXPECT_EQ(table[1][1], ".9500   ");  // F0.4
  EXPECT_EQ(table[2][1], "padded t");
  // x holds a value beforehand, so the reads must replace the vectors, not append to them.
  std::vector<double> x{9}, y, e;
  fcurvedoc_read_curve(doc, x, y, e, 2);
  EXPECT_EQ(x, (std::vector<double>{0.0, 0.1}));
  fcurvedoc_read_curve(doc, x, y, e, 4);
  // A curve that is absent gives empty vectors.
  EXPECT_TRUE(x.empty());
  fcurvedoc_read_curve(doc, x, y, e, std::nullopt, 5);
  EXPECT_TRUE(x.empty());
  fcurvedoc_free(doc);

  std::string text(4, '#');
  std::int32_t c_status = 7;
  // A null C string gives status -1 and a buffer of blanks.
  fcurvedoc_c_string(nullptr, text, &c_status);
  EXPECT_EQ(c_status, -1);
  EXPECT_EQ(text, "    ");
  // A longer string is cut to the buffer's 4 characters.
  fcurvedoc_c_string("abcdef", text, &c_status);
  EXPECT_EQ(c_status, 0);
  EXPECT_EQ(text, "abcd");
}

}  // namespace

// Experimental data files: headers passed over, two- and three-column lines, dropped points, the
// end of the data, CRLF lines, sorting, the relative error level, curves too large to be finite
// refused, and files written back.
#include "datafile.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "console.hpp"
#include "freeform.hpp"
#include "text.hpp"
#include "units.hpp"

namespace {

// The unit LOAINT opens for each file; the tests check that it is closed again after reading,
// after refusals and after a stop.
constexpr int unit = 4;

// Binary mode writes "\r\n" unchanged, so the CRLF cases reach LOAINT as written. Truncation
// matters because several cases reuse one path.
void write_text(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
}

// Every output starts at a sentinel (title "old", n -1, ierr 99, relerr 12345), so a test can tell
// which outputs LOAINT left untouched. For example, relerr stays 12345 when no point is read.
struct Curve {
  std::string title = rt::fixed_text(20, "old");
  std::vector<double> s, i, e;
  int n = -1, ierr = 99;
  double relerr = 12345;
  std::string shown;
};

// The arrays get at least one element, so data() points at storage even for nmax 0. The vectors
// are cut to n only when 0 <= n <= nmax, so after a failure (n still -1) they keep their full
// size.
Curve load(const std::string& path, int nmax = 2048, const char* action = "READ") {
  Curve c;
  c.s.assign(std::max(nmax, 1), 0);
  c.i = c.s;
  c.e = c.s;
  Console console("");
  LOAINT(action, unit, path, c.title, c.s.data(), c.i.data(), c.e.data(), nmax, c.n, c.relerr, c.ierr);
  c.shown = console.take();
  if (c.n >= 0 && c.n <= nmax) c.s.resize(c.n), c.i.resize(c.n), c.e.resize(c.n);
  return c;
}

// The title is the first line. Lines that do not read as numbers are passed over, a comma also
// separates values, columns past the third are ignored, the negative error is kept as 4, and the
// points come out sorted by s.
TEST(LOAINT, ThreeColumnFileWithCommentLinesLoadsSorted) {
  write_text("three.dat",
             "Lysozyme 5 mg/ml\n"
             "s I err\n"
             "# measured at 20 C\n"
             "0.03 80.0 -4.0\n"
             "0.01, 100.0, 2.0\n"
             "0.02 90.0 3.0 99 extra\n");
  const Curve c = load("three.dat");
  EXPECT_EQ(c.ierr, 0);
  EXPECT_EQ(c.title, rt::fixed_text(20, "Lysozyme 5 mg/ml"));
  EXPECT_EQ(c.s, (std::vector<double>{0.01, 0.02, 0.03}));
  EXPECT_EQ(c.i, (std::vector<double>{100, 90, 80}));
  EXPECT_EQ(c.e, (std::vector<double>{2, 3, 4}));
  // relerr is sqrt(sum e^2 / sum I^2): sqrt((4 + 9 + 16) / (10000 + 8100 + 6400)) = sqrt(29 /
  // 24500).
  EXPECT_DOUBLE_EQ(c.relerr, std::sqrt((4 + 9 + 16) / (10000.0 + 8100 + 6400)));
  EXPECT_EQ(c.shown, "");
  EXPECT_FALSE(rt::unit_is_open(unit));
}

TEST(LOAINT, DroppedPointsAndTheEndOfTheData) {
  struct Case {
    const char* what;
    const char* text;
    std::vector<double> s;
  } const cases[] = {
      {"zero intensity and zero error dropped, negative intensity kept",
       "t\n0.01 5 1\n0.02 0 1\n0.03 4 0\n0.04 -3 1\n0.05 2 1\n", {0.01, 0.04, 0.05}},
      {"a blank line ends the data", "t\n0.01 5 1\n0.02 4 1\n\n0.03 3 1\n", {0.01, 0.02}},
      {"a line of one word ends the data", "t\n0.01 5 1\n0.02 4 1\n7\n0.03 3 1\n", {0.01, 0.02}},
      {"a line that does not read ends the data", "t\n0.01 5 1\n0.02 4 x\n0.03 3 1\n", {0.01}},
      {"a header line with s < 0 is passed over, a data line with s < 0 is kept",
       "t\n-0.01 5 1\n0.01 5 1\n-0.02 4 1\n", {-0.02, 0.01}},
      {"a header line with I <= 0 is passed over", "t\n0.01 0 1\n0.01 -2 1\n0.02 5 1\n", {0.02}},
      {"CRLF lines", "t\r\n0.01 5 1\r\n0.02 4 1\r\n", {0.01, 0.02}},
  };
  // Each case rewrites the same file. The level must be positive because every kept point has an
  // error of 1.
  for (const auto& k : cases) {
    write_text("cases.dat", k.text);
    const Curve c = load("cases.dat");
    EXPECT_EQ(c.ierr, 0) << k.what;
    EXPECT_EQ(c.s, k.s) << k.what;
    EXPECT_GT(c.relerr, 0) << k.what;
  }
  // A negative error on a CRLF line is still stored as its magnitude.
  write_text("cases.dat", "t\r\n0.01 5 -2\r\n");
  EXPECT_EQ(load("cases.dat").e, (std::vector<double>{2}));
}

// Three points with room for two give n 2 and print nothing. With nmax 0, n is 0 and relerr keeps
// its sentinel, as it does for a file whose lines after the title hold no numbers.
TEST(LOAINT, CapacityAndFilesWithoutData) {
  write_text("many.dat", "t\n0.01 5 1\n0.02 4 1\n0.03 3 1\n");
  Curve c = load("many.dat", 2);
  EXPECT_EQ(c.n, 2);
  EXPECT_EQ(c.shown, "");
  c = load("many.dat", 0);
  EXPECT_EQ(c.n, 0);
  EXPECT_EQ(c.relerr, 12345);
  write_text("nodata.dat", "title only\nno numbers here\n");
  c = load("nodata.dat");
  EXPECT_EQ(c.ierr, 0);
  EXPECT_EQ(c.n, 0);
  EXPECT_EQ(c.relerr, 12345);
  EXPECT_EQ(c.title, rt::fixed_text(20, "title only"));
  EXPECT_FALSE(rt::unit_is_open(unit));
  // A file without even its title line stops the run.
  write_text("empty.dat", "");
  // This Curve's arrays are empty; nmax 0 is passed with them.
  Curve e;
  Console console("");
  // stop_status gives -1 if LOAINT returned, so 2 shows that a stop was thrown with that status.
  EXPECT_EQ(stop_status([&] {
              LOAINT("READ", unit, "empty.dat", e.title, e.s.data(), e.i.data(), e.e.data(), 0, e.n, e.relerr, e.ierr);
            }),
            2);
  EXPECT_FALSE(rt::unit_is_open(unit));
}

TEST(LOAINT, TwoColumnLinesMakeEveryErrorEstimated) {
  // One point without an error: all errors are estimated; a smooth curve gets 3 %.
  std::string text = "smooth\n";
  for (int k = 1; k <= 40; ++k) {
    const double s = 0.005 * k, i = 100 / (1 + std::pow(s / 0.05, 4));
    char line[80];
    // Point 7 is written without its error column, and that one line makes every error estimated.
    std::snprintf(line, sizeof line, k == 7 ? "%.6f %.9g\n" : "%.6f %.9g 0.5\n", s, i);
    text += line;
  }
  write_text("smooth.dat", text);
  const Curve c = load("smooth.dat");
  ASSERT_EQ(c.n, 40);
  // A negative level marks estimated errors. Here it is -0.03, and each error is 0.03 I + 1e-20.
  EXPECT_NEAR(c.relerr, -0.03, 1e-15);
  for (int k = 0; k < 40; ++k) EXPECT_DOUBLE_EQ(c.e[k], 0.03 * c.i[k] + 1e-20);
}

TEST(LOAINT, WrittenFileHasThreeColumnsOnlyWithPositiveErrorLevel) {
  std::string title = rt::fixed_text(12, "curve");
  std::vector<double> s{0.01, 0.02}, i{100, 90.5}, e{2, 3};
  int ierr = 99;
  for (const double relerr : {0.05, -0.03, 0.0}) {
    Console console("");
    int n = 2;
    // relerr is the const loop variable; const_cast lets it bind to the reference that LOAINT
    // takes.
    LOAINT("WRITE", unit, "out.dat", title, s.data(), i.data(), e.data(), 2048, n, const_cast<double&>(relerr), ierr);
    EXPECT_EQ(ierr, 0);
    std::ifstream f("out.dat");
    std::string line;
    std::getline(f, line);
    // The title is written at its full fixed width of 12, trailing blanks included.
    EXPECT_EQ(line, "curve       ");
    std::getline(f, line);
    // The error column is written only for a positive level; both 0 and -0.03 give two-column
    // lines.
    EXPECT_EQ(line, relerr > 0 ? "  0.100000E-01  0.100000E+03  0.200000E+01" : "  0.100000E-01  0.100000E+03");
  }
  // Written with errors and read back: the same curve.
  double level = 0.05;
  int n = 2;
  Console console("");
  // "Write it" is accepted as a write, just as "read" is accepted as a read below.
  LOAINT("Write it", unit, "back.dat", title, s.data(), i.data(), e.data(), 2048, n, level, ierr);
  const Curve c = load("back.dat");
  EXPECT_EQ(c.s, s);
  EXPECT_EQ(c.i, i);
  EXPECT_EQ(c.e, e);
}

// Numbers near the largest double read as finite values but overflow in the sums of squares or
// the error estimate: such a curve is refused (status -2, a line naming the file); values a
// little smaller load.
TEST(LOAINT, CurvesThatAreNotFiniteAreRefused) {
  // Two-column lines of a smooth curve of the given height with 1 % noise: errors by smoothing.
  const auto noisy_lines = [](double height) {
    // A linear congruential generator with a fixed seed makes each percent in [-100, 99] and the
    // same every run, so the noise is at most 1 % of the height.
    std::string lines;
    unsigned noise = 12345;
    for (int k = 1; k <= 60; ++k) {
      noise = noise * 1103515245u + 12345u;
      const int percent = static_cast<int>((noise >> 16) % 200) - 100;
      const double s = 0.005 * k, i = height * std::exp(-100 * s * s) * (1 + 0.0001 * percent);
      lines += rt::list_record({s, i}) + "\n";
    }
    return lines;
  };
  struct Case {
    std::string lines;
    bool refused;
  };
  const Case cases[] = {
      {"0.01 1e300 1e298\n0.02 2e300 1e298\n", true},                          // sums of squares overflow
      {"0.01 1e200 1e198\n0.02 1e200 1e198\n0.03 1e200 2e198\n", true},        // the same, three points
      {noisy_lines(1e300), true},                                               // smoothed errors
      {"0.01 1e300\n0.02 2e300\n0.03 3e300\n0.04 2e300\n0.05 1e300\n", false},  // 3 % errors
      {noisy_lines(1e100), false},
      {"0.01 1e150 1e148\n0.02 2e150 1e148\n", false},
      {"0.01 5 1\n0.02 4 1\n1e300 3 1\n", false},                             // s is not squared
  };
  for (const Case& c : cases) {
    write_text("big.dat", std::string("title\n") + c.lines);
    const Curve r = load("big.dat");
    EXPECT_FALSE(rt::unit_is_open(unit)) << c.lines;
    const std::string refusal = "  LOAINT ---E- Values out of range in data file \"big.dat\".\n";
    // True only when the captured text ends with the refusal line. The size test comes first so
    // that an output shorter than the line cannot match by wrap-around.
    const bool refusal_shown = r.shown.size() >= refusal.size() && r.shown.rfind(refusal) == r.shown.size() - refusal.size();
    EXPECT_EQ(r.ierr, c.refused ? -2 : 0) << c.lines;
    EXPECT_EQ(refusal_shown, c.refused) << r.shown << c.lines;
    // An accepted curve must also give a finite error level.
    EXPECT_TRUE(c.refused || std::isfinite(r.relerr)) << c.lines;
  }
}

// The lines of a file that does not open: loaders_test.cpp.
TEST(LOAINT, OpenFailuresAndWrongActions) {
  // A file that does not open gives ierr -1, and its message comes first in the output. n keeps
  // its sentinel.
  Curve c = load("missing.dat");
  EXPECT_EQ(c.ierr, -1);
  EXPECT_EQ(c.shown.rfind("  LOAINT ---E- Error opening data file \"missing.dat\".\n", 0), 0u) << c.shown;
  EXPECT_EQ(c.n, -1);
  // An empty name is shown as a single blank between the quotes.
  c = load("");
  EXPECT_EQ(c.ierr, -1);
  EXPECT_EQ(c.shown.rfind("  LOAINT ---E- Error opening data file \" \".\n", 0), 0u) << c.shown;
  write_text("kept.dat", "t\n0.01 5 1\n");
  // An unknown action gives ierr -3 and only the one message; the file is not read.
  c = load("kept.dat", 2048, "DELETE");
  EXPECT_EQ(c.ierr, -3);
  EXPECT_EQ(c.shown, "  LOAINT ---E- Called with wrong action.\n");
  EXPECT_EQ(c.n, -1);
  EXPECT_EQ(load("kept.dat", 2048, "read").n, 1);
}

}  // namespace

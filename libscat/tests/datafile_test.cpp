// The experimental data file reader: header lines passed over, unusable points dropped, points
// sorted by s, the relative error level of given and estimated errors, and the written file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "console.hpp"
#include "datafile.hpp"

namespace {

struct Loaded {
  std::string title = std::string(80, ' ');
  std::vector<double> s = std::vector<double>(2048), ai = std::vector<double>(2048), err = std::vector<double>(2048);
  int n = 0, ierr = 0;
  double relerr = 7.0;
};

Loaded load(const std::string& text, const char* action = "READ") {
  std::ofstream("curve.dat") << text;
  Loaded c;
  LOAINT(action, 4, "curve.dat", c.title, c.s.data(), c.ai.data(), c.err.data(), 2048, c.n, c.relerr, c.ierr);
  return c;
}

}  // namespace

TEST(LOAINT, HeaderSkippedPointsSortedAndGivenErrorsKept) {
  TestFolder folder;
  Console console("");
  const Loaded c = load("my curve\nsome text\n-1 5\n0.3 2.0 0.2\n0.1, 4.0, -0.4\n0.2 0 1\n0.25 1 0\n0.4 1.0 0.1\n\n9 9 9\n");
  EXPECT_EQ(c.ierr, 0);
  EXPECT_EQ(c.title.substr(0, 8), "my curve");
  ASSERT_EQ(c.n, 3);
  EXPECT_EQ(c.s[0], 0.1);
  EXPECT_EQ(c.err[0], 0.4);  // a negative error is taken as its size
  EXPECT_EQ(c.s[2], 0.4);
  EXPECT_DOUBLE_EQ(c.relerr, std::sqrt((0.16 + 0.04 + 0.01) / (16.0 + 4.0 + 1.0)));
}

TEST(LOAINT, ACurveWithoutErrorsGetsEstimatedOnes) {
  TestFolder folder;
  Console console("");
  std::string text = "guinier\n";
  for (int i = 0; i < 60; ++i) {
    const double s = 0.01 * (i + 1);
    text += std::to_string(s) + " " + std::to_string(1.0e6 * std::exp(-s * s * 30.0)) + "\n";
  }
  const Loaded c = load(text);
  ASSERT_EQ(c.n, 60);
  for (int i = 0; i < c.n; ++i) EXPECT_GT(c.err[i], 0.0);
  EXPECT_NE(c.relerr, 7.0);
  EXPECT_LE(std::abs(c.relerr), 1.0);
}

TEST(LOAINT, MissingFilesAndFilesWithoutDataAndWrongActions) {
  TestFolder folder;
  Console console("");
  Loaded c;
  LOAINT("READ", 4, "none.dat", c.title, c.s.data(), c.ai.data(), c.err.data(), 2048, c.n, c.relerr, c.ierr);
  EXPECT_EQ(c.ierr, -1);
  EXPECT_NE(console.take().find(" LOAINT ---E- Error opening data file \"none.dat\"."), std::string::npos);
  c = load("title\nno numbers here\n");
  EXPECT_EQ(c.n, 0);
  EXPECT_EQ(c.relerr, 7.0);
  c = load("title\n0.1 1 0.1\n", "DELETE");
  EXPECT_EQ(c.n, 0);
  EXPECT_NE(console.take().find(" LOAINT ---E- Called with wrong action."), std::string::npos);
  EXPECT_EQ(stop_status([] { load(""); }), 2);
}

TEST(LOAINT, WrittenCurvesReadBack) {
  TestFolder folder;
  Console console("");
  for (const double relerr : {0.1, -0.03}) {
    std::string title = "written";
    double s[2] = {0.1, 0.2}, ai[2] = {5.0, 3.0}, err[2] = {0.5, 0.25};
    int n = 2, ierr = 0;
    double r = relerr;
    LOAINT("WRITE", 4, "w.dat", title, s, ai, err, 2, n, r, ierr);
    Loaded c;
    LOAINT("READ", 4, "w.dat", c.title, c.s.data(), c.ai.data(), c.err.data(), 2048, c.n, c.relerr, c.ierr);
    ASSERT_EQ(c.n, 2);
    EXPECT_NEAR(c.ai[1], 3.0, 1e-6);
    if (relerr > 0) {
      EXPECT_NEAR(c.err[0], 0.5, 1e-6);
    }
  }
}

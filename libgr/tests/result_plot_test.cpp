// A full result plot as korvel6 draws it after a temperature step (the measured curve of a sphere
// with noise and its fit, the names, the chi value and the inset with two subunit traces), written
// as an SVG file, parsed as XML and rendered by a real SVG renderer to a PNG that is not blank.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "axes.hpp"
#include "child_process.hpp"
#include "curve.hpp"
#include "format.hpp"
#include "grstate.hpp"
#include "gr_fixture.hpp"
#include "grwindows.hpp"
#include "hostinfo.hpp"
#include "region.hpp"
#include "status.hpp"
#include "text.hpp"

namespace {

namespace fs = std::filesystem;

// The form factor of a homogeneous sphere of radius r at s.
double sphere(double s, double r) {
  const double x = s * r;
  return x < 1e-6 ? 1.0 : std::pow(3 * (std::sin(x) - x * std::cos(x)) / (x * x * x), 2);
}

// Draws curve i's result window as korvel6 does and gives the unit it is on.
int draw_result_plot(int curve, double floor) {
  const int n = 120;
  const double radius = 30, rg = std::sqrt(0.6) * radius;
  std::vector<double> s(n), lg_i(n), lg_f(n);
  unsigned seed = 12345;
  for (int j = 0; j < n; ++j) {
    s[j] = 0.005 + j * 0.0025;
    seed = seed * 1103515245u + 12345u;
    const double noise = 1 + 0.05 * ((seed >> 16) % 2001 / 1000.0 - 1);
    const double fit = 1e3 * sphere(s[j], radius);
    lg_i[j] = std::log10(std::max(std::fabs(fit * noise), floor));
    lg_f[j] = std::log10(std::max(std::fabs(fit), floor));
  }
  const double ymin = *std::min_element(lg_i.begin(), lg_i.end());
  const double ymax = *std::max_element(lg_i.begin(), lg_i.end());
  const int unit = 14 + curve;
  std::string pos(10, ' ');
  OPENGR1("QUART", pos, unit);
  REGLIM(0.05, 0.1, 0.8, 0.8, 0, 0.0, s[n - 1], ymin, ymax);
  AXES("s, 1/A", 0, ymin, -1, "lg I", 0, 0, -1);
  ATTRIB(1, 1);
  CURVE(n, s.data(), lg_i.data(), "c", -1);
  ATTRIB(1, 12);
  CURVE(n, s.data(), lg_f.data(), " ", 0);
  int black = 0;
  COLOR(black);
  GTITLE("Log file : " + std::string("sphere.log"), -1);
  GTITLE("A sphere of 30 A with 5 % noise <&>", 0);
  GTITLE("Data file :  " + rt::fixed_text(30, "sphere.dat"), 1);
  GTITLE(" Best Chi value: " + rt::field_f_apart(1.0372, 6, 2), 2);
  region_holding_box(0.5, 0.1, 0.29, 0.39, -2 * rg, 2 * rg, -2 * rg, 2 * rg);
  for (int k = 1; k <= 2; ++k) {
    ATTRIB(1, 8 + k);
    for (int a = 0; a < 12; ++a) {
      const double angle = 0.5 * a, r = 6 + a;
      const double x = (k == 1 ? -8 : 8) + r * std::cos(angle), y = r * std::sin(angle);
      MOVE_W(0, x, y, a == 0 ? 0 : 1);
    }
  }
  STAMP();
  return unit;
}

// Runs the command with the shell: its exit status (what it writes is left aside).
int run(const std::string& command) {
  std::string output;
  return testkit::run_command(command, output);
}

TEST_F(Plotting, ResultPlotRendersAsSvg) {
  const fs::path dir = fs::current_path();  // the test's own fresh folder
  set_local_clock(test_clock);
  const int unit = draw_result_plot(1, 1e-18);
  set_local_clock(nullptr);
  ASSERT_EQ(unit, 15);
  const std::string svg = (dir / "sphere-1.svg").string();
  ASSERT_EQ(win::write_svg(unit, svg), rt::ok);

  // The fit's polyline in light red, the data's circles in blue, the traces in colours 9 and 10.
  const auto lines = of_shape(win::Shape::line);
  EXPECT_EQ(of_shape(win::Shape::ellipse).size(), 120u);
  int red = 0, trace9 = 0, trace10 = 0;
  for (const win::Item& l : lines) red += l.color == 12, trace9 += l.color == 9, trace10 += l.color == 10;
  EXPECT_EQ(red, 119);
  EXPECT_EQ(trace9, 11);
  EXPECT_EQ(trace10, 11);
  EXPECT_EQ(items().back().text, "  12-Dec-2026   18:00:00");

  ASSERT_EQ(run("command -v rsvg-convert"), 0) << "rsvg-convert is missing: run scripts/install-deps";
  ASSERT_EQ(run("command -v xmllint"), 0) << "xmllint is missing: run scripts/install-deps";
  EXPECT_EQ(run("xmllint --noout " + testkit::shell_word(svg)), 0);
  const std::string png = (dir / "sphere-1.png").string();
  ASSERT_EQ(run("rsvg-convert -o " + testkit::shell_word(png) + " " + testkit::shell_word(svg)), 0);
  // A blank window of the same size compresses to a small fraction of the drawn one.
  win::open_graphics(30, {640, 512}, "blank");
  win::set_background(15);
  const std::string blank_svg = (dir / "blank.svg").string(), blank_png = (dir / "blank.png").string();
  ASSERT_EQ(win::write_svg(30, blank_svg), rt::ok);
  ASSERT_EQ(run("rsvg-convert -o " + testkit::shell_word(blank_png) + " " + testkit::shell_word(blank_svg)), 0);
  ASSERT_TRUE(fs::exists(png));
  EXPECT_GT(fs::file_size(png), 5 * fs::file_size(blank_png));
}

TEST_F(Plotting, FlatDataAndAZeroInsetStillRender) {
  const fs::path dir = fs::current_path();  // the test's own fresh folder
  // Every intensity below the floor: lg I is the same everywhere; the inset has Rg = 0.
  std::string pos(10, ' ');
  OPENGR1("QUART", pos, 16);
  std::vector<double> s = {0.01, 0.02, 0.03}, lg = {-17, -17, -17};
  REGLIM(0.05, 0.1, 0.8, 0.8, 0, 0.0, s.back(), lg[0], lg[0]);
  AXES("s, 1/A", 0, lg[0], -1, "lg I", 0, 0, -1);
  CURVE(3, s.data(), lg.data(), "c", -1);
  region_holding_box(0.5, 0.1, 0.29, 0.39, 0.0, 0.0, 0.0, 0.0);
  MOVE_W(0, 0, 0, 0);
  MOVE_W(0, 0, 0, 1);
  STAMP();
  const std::string svg = (dir / "flat-2.svg").string();
  ASSERT_EQ(win::write_svg(16, svg), rt::ok);
  for (const win::Item& it : items()) {
    EXPECT_LT(std::abs(it.x1), 10000);
    EXPECT_LT(std::abs(it.y1), 10000);
  }
  EXPECT_EQ(run("xmllint --noout " + testkit::shell_word(svg)), 0);
  EXPECT_EQ(run("rsvg-convert -o " + testkit::shell_word((dir / "flat-2.png").string()) + " " + testkit::shell_word(svg)), 0);
}

}  // namespace

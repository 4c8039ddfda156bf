// Axis ticks, label formats and the axes drawn from them, on the worked ranges as tables.
#include "ticks.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "axes.hpp"
#include "grstate.hpp"
#include "gr_fixture.hpp"
#include "grwindows.hpp"
#include "region.hpp"

namespace {

// Checks the tick choice of J06RTIC, the label formats of TICS and the axes that AXES draws from
// them, each against tables of worked ranges. J06RTIC returns a step, the first and last tick
// inside the range, the tick count, the digits, a power-of-ten exponent and an error code through
// its reference arguments. TICS fills the tick values and a Fortran edit descriptor with its width
// and decimals, and scales the range it is given. The axis tests open a quarter window, set a
// region with REGLIM and read back the display list that AXES appends to, through the fixture's
// items and of_shape helpers.
TEST(J06RTIC, WorkedRanges) {
  struct Case {
    double xmin, xmax;
    double step, first, last;
    int ntick, ndig, iexp, ierr;
  } const cases[] = {
      {0, 1, 0.2, 0, 1, 6, 2, 0, 0},       {0, 4, 1, 0, 4, 5, 2, 0, 0},
      {0, 50, 10, 0, 50, 6, 2, 0, 0},      {0, 0.5, 0.1, 0, 0.5, 6, 2, 0, 0},
      {-1.5, 2.3, 1, -1, 2, 4, 2, 0, 0},   {0, 5000, 1000, 0, 5000, 6, 2, 3, 0},
      {0.05, 0.95, 0.2, 0.2, 0.8, 4, 2, 0, 0}, {-7, -2, 1, -7, -2, 6, 2, 0, 0},
      {0, 0.0002, 5e-5, 0, 0.0002, 5, 2, -4, 0},
      {1, 1, 0, 1, 1, 1, 2, 0, -2},        {2, 1, 0, 2, 2, 1, 2, 0, -2},
  };
  for (const Case& c : cases) {
    // These starting values are impossible results, so each output is seen to be written.
    double step = -1, first = -1, last = -1;
    int iexp = -9, ntick = -9, ndig = -9, ierr = -9;
    // The range 0..5000 gives step 1000 with exponent 3, and 0..0.0002 gives step 5e-5 with
    // exponent -4. Ticks are whole multiples of the step inside the range, so 0.05..0.95 gives
    // 0.2, 0.4, 0.6 and 0.8. An empty or reversed range gives error -2 with one tick at xmin and
    // step 0.
    J06RTIC(c.xmin, c.xmax, step, first, last, iexp, ntick, ndig, ierr);
    EXPECT_DOUBLE_EQ(step, c.step) << c.xmin << ".." << c.xmax;
    // Tick ends are compared within a relative 1e-12, because a sum of steps is not exact.
    EXPECT_NEAR(first, c.first, 1e-12 * (1 + std::fabs(c.first))) << c.xmin << ".." << c.xmax;
    EXPECT_NEAR(last, c.last, 1e-12 * (1 + std::fabs(c.last))) << c.xmin << ".." << c.xmax;
    EXPECT_EQ(ntick, c.ntick) << c.xmin << ".." << c.xmax;
    EXPECT_EQ(ndig, c.ndig) << c.xmin << ".." << c.xmax;
    EXPECT_EQ(iexp, c.iexp) << c.xmin << ".." << c.xmax;
    EXPECT_EQ(ierr, c.ierr) << c.xmin << ".." << c.xmax;
  }
  double step = 0, first = 0, last = 0;
  int iexp = 0, ntick = 0, ndig = 0, ierr = 0;
  // A NaN upper limit is reported like an empty range, with error -2 and one tick; the other
  // outputs are not checked.
  J06RTIC(0, std::nan(""), step, first, last, iexp, ntick, ndig, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(ntick, 1);
}

TEST(J06RTIC, TicksCoverTheRangeInAboutFiveSteps) {
  // Five starts and nine widths give 45 ranges from 1e-6 to 1e5 wide, with negative, zero and tiny
  // starts.
  for (double lo : {-3.7, -0.02, 0.0, 1e-7, 12.5}) {
    for (double width : {1e-6, 0.003, 0.7, 1.0, 2.9, 3.1, 7.0, 65.0, 1e5}) {
      double step = 0, first = 0, last = 0;
      int iexp = 0, ntick = 0, ndig = 0, ierr = 0;
      J06RTIC(lo, lo + width, step, first, last, iexp, ntick, ndig, ierr);
      EXPECT_GE(ntick, 3) << lo << " " << width;
      EXPECT_LE(ntick, 11) << lo << " " << width;
      // The first and last ticks each lie less than one step inside their end of the range; the
      // 1e-12 term allows for rounding at large limits.
      EXPECT_LT(first - lo, 0.99 * step + 1e-12 * std::fabs(lo));
      EXPECT_LT(lo + width - last, 0.99 * step + 1e-12 * std::fabs(lo + width));
      // The ticks are evenly spaced: first plus (ntick - 1) steps lands on last.
      EXPECT_NEAR(first + (ntick - 1) * step, last, 1e-9 * (step + std::fabs(last)));
    }
  }
}

TEST(TICS, LabelFormats) {
  struct Case {
    double tmin, tmax;
    int ie;
    double back_min, back_max;
    int nt;
    double first, step;
    const char* fmt;
    int w, d;
  } const cases[] = {
      {0, 0.5, 0, 0, 0.5, 6, 0, 0.1, "(F6.2)", 6, 2},
      {-1.5, 2.3, 0, -1.5, 2.3, 4, -1, 1, "(F4.1)", 4, 1},
      {0, 5, 1, 0, 50, 6, 0, 1, "(F5.1)", 4, 1},
      {0, 0.5, -3, 0, 0.0005, 6, 0, 0.1, "(F6.2)", 6, 2},
      {0, 1, 0, 0, 1, 6, 0, 0.2, "(F6.2)", 6, 2},
      {0, 0, 0, 0, 0, 1, 0, 0, "(F4.1)", 4, 1},  // an empty range: one tick, a format for 0
  };
  for (const Case& c : cases) {
    // tmin and tmax are both input and output. The ticks come from the given range, and the limits
    // come back multiplied by 10 to the power ie, so 0..5 with ie 1 gives ticks 0..5 and limits
    // 0..50.
    double tmin = c.tmin, tmax = c.tmax, step0 = 0;
    std::vector<double> tv;
    int nt = 0, w = 0, d = 0;
    // The string is filled with x so that the check sees all 20 characters rewritten as the format
    // followed by blanks.
    std::string fmt(20, 'x');
    TICS(tmin, tmax, tv, nt, c.ie, step0, w, fmt, d);
    EXPECT_NEAR(tmin, c.back_min, 1e-15) << c.fmt;
    EXPECT_NEAR(tmax, c.back_max, 1e-15) << c.fmt;
    ASSERT_EQ(nt, c.nt) << c.tmin << ".." << c.tmax;
    ASSERT_EQ(tv.size(), static_cast<std::size_t>(nt));
    for (int i = 0; i < nt; ++i) EXPECT_NEAR(tv[i], c.first + i * c.step, 1e-12) << i;
    EXPECT_EQ(fmt, std::string(c.fmt) + std::string(20 - std::string(c.fmt).size(), ' '));
    EXPECT_EQ(w, c.w) << c.fmt;
    EXPECT_EQ(d, c.d) << c.fmt;
  }
}

// The texts drawn, in drawing order.
std::vector<std::string> texts(const std::vector<win::Item>& items) {
  std::vector<std::string> out;
  for (const win::Item& it : items)
    if (it.shape == win::Shape::text) out.push_back(it.text);
  return out;
}

// Each case's list is the x title, the x labels, the y title and the y labels. A nonzero exponent
// is added to the x title as *E3 or *E-3, and the labels are scaled by it. The empty y range
// -2..-2 is first widened by REGLIM to -2.2..-1.8.
TEST_F(Plotting, AxesLabelsAndTitles) {
  struct Case {
    double xmin, xmax, ymin, ymax;
    std::vector<std::string> want;  // x title, x labels, y title, y labels
  } const cases[] = {
      {0, 0.5, -1.5, 2.3,
       {"s, 1/A", "0.00", "0.10", "0.20", "0.30", "0.40", "0.50", "lg I", "-1.0", "0.0", "1.0", "2.0"}},
      {0, 0.0005, 0, 1, {"s, 1/A*E-3", "0.00", "0.10", "0.20", "0.30", "0.40", "0.50", "lg I", "0.00", "0.20", "0.40", "0.60", "0.80", "1.00"}},
      {0, 50, 0, 4, {"s, 1/A", "0.0", "10.0", "20.0", "30.0", "40.0", "50.0", "lg I", "0.0", "1.0", "2.0", "3.0", "4.0"}},
      {0, 5000, -2, -2, {"s, 1/A*E3", "0.0", "1.0", "2.0", "3.0", "4.0", "5.0", "lg I", "-2.20", "-2.10", "-2.00", "-1.90", "-1.80"}},
  };
  for (const Case& c : cases) {
    // Reopening the window for each case leaves only that case's items, which the exact comparison
    // of the list needs.
    OPENGR("QUART", " ");
    REGLIM(0.05, 0.1, 0.8, 0.8, 0, c.xmin, c.xmax, c.ymin, c.ymax);
    // The x axis crosses at GRLIMT[2], the lower y limit after REGLIM has widened it.
    AXES("s, 1/A", 0, GRLIMT[2], -1, "lg I", 0, 0, -1);
    EXPECT_EQ(texts(items()), c.want) << c.xmax;
  }
}

TEST_F(Plotting, AxesGeometry) {
  OPENGR("QUART", " ");
  REGLIM(0.05, 0.1, 0.8, 0.8, 0, 0, 0.5, -1.5, 2.3);
  AXES("s, 1/A", 0, -1.5, -1, "lg I", 0, 0, -1);
  const std::vector<win::Item>& all = items();
  // view_coord_w gives pixels inside the region, so GRWIN[0] and GRWIN[1] are added to reach the
  // window pixels that the items hold.
  const win::Point origin = win::view_coord_w({0, -1.5}), right = win::view_coord_w({0.5, -1.5});
  const int x0 = GRWIN[0], y0 = GRWIN[1];
  // The x axis, then its title 15 characters left of its right end and 21 pixels below it.
  ASSERT_GE(all.size(), 3u);
  EXPECT_EQ(all[0].shape, win::Shape::line);
  EXPECT_EQ(all[0].x1, x0 + origin.x);
  EXPECT_EQ(all[0].y1, y0 + origin.y);
  EXPECT_EQ(all[0].x2, x0 + right.x);
  EXPECT_EQ(all[1].text, "s, 1/A");
  // 120 pixels is 15 characters of 8 pixels.
  EXPECT_EQ(all[1].x1, x0 + right.x - 120);
  EXPECT_EQ(all[1].y1, y0 + right.y + 21);
  // The first tick: a mark of 6 pixels up, its label (W - D - 2) = 2 characters left, 6 pixels down.
  EXPECT_EQ(all[2].shape, win::Shape::line);
  EXPECT_EQ(all[2].x1, x0 + origin.x);
  EXPECT_EQ(all[2].y2, y0 + origin.y - 6);
  EXPECT_EQ(all[3].text, "0.00");
  EXPECT_EQ(all[3].x1, x0 + origin.x - 16);
  EXPECT_EQ(all[3].y1, y0 + origin.y + 6);
  // The y axis: its title one character right of its top and 18 pixels above; marks point right,
  // labels start W = 4 characters left of the tick.
  const win::Point top = win::view_coord_w({0, 2.3}), tick = win::view_coord_w({0, -1.0});
  std::size_t title = 0;
  while (title < all.size() && all[title].text != "lg I") ++title;
  ASSERT_LT(title + 2, all.size());
  EXPECT_EQ(all[title - 1].x2, x0 + top.x);
  EXPECT_EQ(all[title - 1].y2, y0 + top.y);
  EXPECT_EQ(all[title].x1, x0 + top.x + 8);
  EXPECT_EQ(all[title].y1, y0 + top.y - 18);
  EXPECT_EQ(all[title + 1].x1, x0 + tick.x);
  EXPECT_EQ(all[title + 1].x2, x0 + tick.x + 6);
  EXPECT_EQ(all[title + 1].y2, y0 + tick.y);
  EXPECT_EQ(all[title + 2].text, "-1.0");
  EXPECT_EQ(all[title + 2].x1, x0 + tick.x - 32);
  EXPECT_EQ(all[title + 2].y1, y0 + tick.y);
}

TEST_F(Plotting, AxesGridAndFarSide) {
  OPENGR("QUART", " ");
  REGLIM(0.05, 0.1, 0.8, 0.8, 0, 0, 1, 0, 1);
  // A third argument of 1 asks for grid lines; the range 0..1 gives 6 ticks on each axis.
  AXES("x", 0, 0, 1, "y", 0, 0, 1);
  const auto grid_lines = of_shape(win::Shape::line);
  // Two axes, and per tick two grid segments on each axis (6 ticks each).
  EXPECT_EQ(grid_lines.size(), 2u + 2 * 6 + 2 * 6);
  // The list is cleared so that the second count covers only the far-side call, made with -2.
  win::clear();
  AXES("x", 0, 0, -2, "y", 0, 0, -2);
  // Two axes, two far-side lines, and per tick a mark on each side.
  EXPECT_EQ(of_shape(win::Shape::line).size(), 4u + 2 * 6 + 2 * 6);
}

}  // namespace

// Graphics windows of the plotting library: sizes and places, centred titles, the plot region and
// its world window, line attributes, pen moves and the markers and lines of CURVE.
#include <gtest/gtest.h>

#include <cmath>

#include "curve.hpp"
#include "grstate.hpp"
#include "hostinfo.hpp"
#include "gr_fixture.hpp"
#include "grwindows.hpp"
#include "region.hpp"

namespace {

// Checks how the plotting library opens and lays out graphics windows, using the fixture's fresh
// frame and its helpers on the active window's display list. OPENGR and OPENGR1 open a window by
// size name and place name and set GRSIZE and INIGRSIZE. REGLIM and region_holding_box then set
// the plot region GRWIN, the limits GRLIMT and the world window used by MOVE_W and CURVE. GTITLE
// and STAMP draw with a clip wider than the region and then set the viewport back to the region.
// ATTRIB, STYLE and COLOR set the pen, and STYLE and COLOR write corrected values back.
TEST_F(Plotting, OpengrSizesAndPlaces) {
  // The size name is matched with trailing blanks ignored but with case kept, so "quart" falls to
  // the 800 x 768 of an unknown name. A blank place gives column 0, row 0.
  struct Case {
    const char* size;
    const char* pos;
    int width, height, column, row;
  } const cases[] = {
      {"FULL", "UPRIGHT", 1280, 1024, 70, 0}, {"HALF", "DNLEFT", 640, 1024, 0, 20},
      {"QUART", "DNRIGHT", 640, 512, 70, 20}, {"OTHER", "CENTER", 800, 768, 35, 10},
      {"QUART  ", "UPCENTER", 640, 512, 35, 0}, {"quart", "DNCENTER", 800, 768, 35, 20},
      {"QUART", " ", 640, 512, 0, 0},
  };
  for (const Case& c : cases) {
    OPENGR(c.size, c.pos);
    // OPENGR opens unit 15 in every case here.
    const win::GraphicsWindow* g = win::graphics_window(15);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->size.width, c.width) << c.size;
    EXPECT_EQ(g->size.height, c.height) << c.size;
    EXPECT_EQ(g->place.x, c.column) << c.pos;
    EXPECT_EQ(g->place.y, c.row) << c.pos;
    EXPECT_EQ(g->title, "Graphics Window");
    EXPECT_EQ(g->background, 15);
    EXPECT_EQ(g->color, 0);
    EXPECT_EQ(INIGRSIZE[0], c.width);
    EXPECT_EQ(GRSIZE[1], c.height);
    // GRSIZE[2] and GRSIZE[3] are the columns and rows for cells of 8 x 16 pixels, so 640 x 512
    // gives 80 x 32.
    EXPECT_EQ(GRSIZE[2], c.width / 8);
    EXPECT_EQ(GRSIZE[3], c.height / 16);
    EXPECT_EQ(GRSIZE[4], 12);
    EXPECT_EQ(GRSIZE[5], 8);
  }
}

TEST_F(Plotting, Opengr1PlacesByUnit) {
  struct Case {
    int unit;
    const char* pos;
    int column, row;
  } const cases[] = {
      {15, "", 0, 0},          {16, "DNLEFT", 0, 20},  {17, "UPRIGHT", 70, 0},   {18, "DNRIGHT", 70, 20},
      {19, "UPCENTER", 35, 0}, {20, "CENTER", 35, 10}, {21, "DNCENTER", 35, 20}, {22, "", 0, 0},
      {23, "DNLEFT", 0, 20},   {8, "", 0, 0},          {14, "DNCENTER", 35, 20},
  };
  for (const Case& c : cases) {
    // The string is filled with x so that the check sees the place name written back, padded to 10
    // characters with blanks.
    std::string pos(10, 'x');
    // The place follows the unit in a cycle of seven starting at 15, as (unit - 15) mod 7. So 23
    // gives 1, DNLEFT; 8 gives 0, the blank place; and 14 gives 6, DNCENTER.
    OPENGR1("QUART", pos, c.unit);
    EXPECT_EQ(pos, std::string(c.pos) + std::string(10 - std::string(c.pos).size(), ' ')) << c.unit;
    const win::GraphicsWindow* g = win::graphics_window(c.unit);
    ASSERT_NE(g, nullptr);
    // The newly opened window becomes the active one that later calls draw into.
    EXPECT_EQ(win::active_graphics(), g);
    EXPECT_EQ(g->place.x, c.column) << c.unit;
    EXPECT_EQ(g->place.y, c.row) << c.unit;
  }
}

TEST_F(Plotting, GtitleRowsAndCentring) {
  OPENGR("QUART", " ");  // 80 columns and 32 rows of 8 x 16 pixels
  REGLIM(0.05, 0.1, 0.8, 0.8, 0, 0.0, 1.0, 0.0, 1.0);
  struct Case {
    const char* text;
    int line;
    int x, y;
    const char* written;
  };
  static const std::string wide(100, 'a');
  // A positive line is counted down from the top, and zero or less is counted back from row 30, so
  // -1 is row 29. The text sits 6 pixels below the top of its 16-pixel row, and its column centres
  // the trimmed text in 80 columns.
  const Case cases[] = {
      {"  Best  ", 2, 38 * 8, 2 * 16 + 6, "Best"},  // F..G = 3..6: column (80 - 3) / 2 = 38
      {"x", 0, 40 * 8, 30 * 16 + 6, "x"},           // second row from the bottom
      {"x", -1, 40 * 8, 29 * 16 + 6, "x"},          // third row from the bottom
      {"x", 99, 40 * 8, 32 * 16 + 6, "x"},          // at most the last row
      {wide.c_str(), 1, 8, 22, nullptr},  // wider than the window: column 1
  };
  for (const Case& c : cases) {
    GTITLE(c.text, c.line);
    const win::Item& t = items().back();
    EXPECT_EQ(t.shape, win::Shape::text);
    EXPECT_EQ(t.x1, c.x) << c.line;
    EXPECT_EQ(t.y1, c.y) << c.line;
    if (c.written) {
      EXPECT_EQ(t.text, c.written);
    }
    EXPECT_EQ(t.clip.x1, 0);  // written over the whole window
    EXPECT_EQ(t.clip.x2, 639);
    EXPECT_EQ(t.color, 0);
    EXPECT_EQ(t.mask, 0xFFFFu);
    // The viewport is the region again afterwards.
    EXPECT_EQ(win::active_graphics()->viewport.x1, GRWIN[0]);
    EXPECT_EQ(win::active_graphics()->viewport.y2, GRWIN[3]);
  }
  // An all-blank title draws nothing.
  const std::size_t before = items().size();
  GTITLE("    ", 3);
  EXPECT_EQ(items().size(), before);
}

TEST_F(Plotting, ReglimRegionMarginsAndBorder) {
  OPENGR("QUART", " ");
  REGLIM(0.05, 0.1, 0.8, 0.8, 1, 0.0, 0.5, -2.0, 3.0);
  EXPECT_EQ(GRWIN[0], 32);  // 0.05 x 640
  EXPECT_EQ(GRWIN[1], 51);  // 0.1 x 512 = 51.2
  EXPECT_EQ(GRWIN[2], 544);
  EXPECT_EQ(GRWIN[3], 461);  // 0.9 x 512 = 460.8
  EXPECT_EQ(GRLIMT[0], 0.0);
  EXPECT_EQ(GRLIMT[3], 3.0);
  const win::GraphicsWindow* g = win::active_graphics();
  EXPECT_EQ(g->viewport.x1, 32);
  EXPECT_EQ(g->viewport.y2, 461);
  // The world window adds margins in world units. A character is 8 pixels of the 512 - 64 pixels
  // that remain of the region's width for the span of 0.5, and a row is 12 pixels of 410 - 72 for
  // the span of 5. The margins are 6 characters on the left, 4 on the right and 3 rows above and
  // below.
  const double cw = 8 * 0.5 / (512 - 64), ch = 12 * 5.0 / (410 - 72);
  EXPECT_DOUBLE_EQ(g->wx1, -6 * cw);
  EXPECT_DOUBLE_EQ(g->wx2, 0.5 + 4 * cw);
  EXPECT_DOUBLE_EQ(g->wy1, -2.0 - 3 * ch);
  EXPECT_DOUBLE_EQ(g->wy2, 3.0 + 3 * ch);
  // Mode 1 draws the region's border as one rectangle.
  const auto border = of_shape(win::Shape::rectangle);
  ASSERT_EQ(border.size(), 1u);
  EXPECT_EQ(border[0].x1, 32);
  EXPECT_EQ(border[0].y1, 51);
  EXPECT_EQ(border[0].x2, 544);
  EXPECT_EQ(border[0].y2, 461);
  // The inset: exactly the limits, no border.
  REGLIM(0.5, 0.1, 0.29, 0.39, -2, -4.0, 4.0, -4.0, 4.0);
  EXPECT_EQ(g->wx1, -4.0);
  EXPECT_EQ(g->wy2, 4.0);
  // The inset's mode -2 adds no rectangle, so the count stays at one.
  EXPECT_EQ(of_shape(win::Shape::rectangle).size(), 1u);
}

TEST_F(Plotting, ReglimWidensAnEmptyRange) {
  OPENGR("QUART", " ");
  struct Case {
    double low, high, want_low, want_high;
  } const cases[] = {{-2.0, -2.0, -2.2, -1.8}, {0.0, 0.0, -1.0, 1.0}, {5.0, 5.0, 4.5, 5.5}, {1.0, 2.0, 1.0, 2.0}};
  for (const Case& c : cases) {
    REGLIM(0.05, 0.1, 0.8, 0.8, 0, 0.0, 0.3, c.low, c.high);
    EXPECT_DOUBLE_EQ(GRLIMT[2], c.want_low);
    EXPECT_DOUBLE_EQ(GRLIMT[3], c.want_high);
    const win::GraphicsWindow* g = win::active_graphics();
    EXPECT_TRUE(g->has_world);
    // With mode 0, the margins put the world window outside the widened limits.
    EXPECT_LT(g->wy1, c.want_low);
    EXPECT_GT(g->wy2, c.want_high);
    // With mode -2, the world window is exactly the widened limits.
    REGLIM(0.5, 0.1, 0.29, 0.39, -2, -c.low, c.high, c.low, c.high);  // an inset of Rg = 0 when 0
    EXPECT_DOUBLE_EQ(g->wy1, c.want_low);
    EXPECT_DOUBLE_EQ(g->wy2, c.want_high);
  }
}

// The inset of one scale on both axes (186 x 200 pixels): the box centred, spanning the width or
// the height and with room to spare the other way; an empty box widened as REGLIM widens it.
TEST_F(Plotting, ARegionHoldingABoxHasOneScaleOnBothAxes) {
  OPENGR("QUART", " ");
  const win::GraphicsWindow* g = win::active_graphics();
  struct Case {
    double xmin, xmax, ymin, ymax;
    double wx1, wx2, wy1, wy2;
  } const cases[] = {
      {-93.0, 93.0, -10.0, 10.0, -93.0, 93.0, -100.0, 100.0},  // as wide as the region: one unit a pixel
      {0.0, 10.0, 20.0, 120.0, 5.0 - 46.5, 5.0 + 46.5, 20.0, 120.0},  // as high: half a unit a pixel
      {-24.0, 24.0, -24.0, 24.0, -24.0, 24.0, -24.0 * 200 / 186, 24.0 * 200 / 186},
      {3.0, 3.0, 0.0, 0.0, 3.0 - 0.93, 3.0 + 0.93, -1.0, 1.0},  // widened to 2.7..3.3 and -1..1
  };
  for (const Case& c : cases) {
    // Worked case: the empty box 3..3 by 0..0 is widened to 2.7..3.3 and -1..1. A height of 2 over
    // 200 pixels is 0.01 per pixel, so the 186-pixel width spans 1.86, centred on 3.
    region_holding_box(0.5, 0.1, 0.29, 0.39, c.xmin, c.xmax, c.ymin, c.ymax);
    // 0.29 x 640 = 185.6 rounds to 186, and 0.39 x 512 = 199.68 rounds to 200.
    EXPECT_EQ(g->viewport.x2 - g->viewport.x1, 186);
    EXPECT_EQ(g->viewport.y2 - g->viewport.y1, 200);
    EXPECT_DOUBLE_EQ(g->wx1, c.wx1) << c.xmin;
    EXPECT_DOUBLE_EQ(g->wx2, c.wx2) << c.xmin;
    EXPECT_DOUBLE_EQ(g->wy1, c.wy1) << c.xmin;
    EXPECT_DOUBLE_EQ(g->wy2, c.wy2) << c.xmin;
    EXPECT_DOUBLE_EQ((g->wx2 - g->wx1) / 186, (g->wy2 - g->wy1) / 200);
    // GRLIMT takes the world window, not the box that was given.
    EXPECT_EQ(GRLIMT[0], g->wx1);
    EXPECT_EQ(GRLIMT[3], g->wy2);
  }
  EXPECT_EQ(of_shape(win::Shape::rectangle).size(), 0u);
}

TEST_F(Plotting, AttributesAreCorrectedWhereTheyMustBe) {
  OPENGR("QUART", " ");
  const win::GraphicsWindow* g = win::active_graphics();
  // An out-of-range style and colour leave a solid mask and colour 0.
  ATTRIB(7, 20);
  EXPECT_EQ(g->mask, 0xFFFFu);
  EXPECT_EQ(g->color, 0);
  struct Case {
    int style;
    unsigned mask;
    int corrected;
  } const styles[] = {{1, 0xFFFF, 1}, {2, 0xEEEE, 2}, {3, 0xECEC, 3}, {4, 0xAAAA, 4}, {0, 0xFFFF, 1}, {5, 0xFFFF, 1}};
  for (const Case& c : styles) {
    int s = c.style;
    // STYLE writes a style outside 1..4 back as 1; each style has its own 16-bit dash mask.
    STYLE(s);
    EXPECT_EQ(s, c.corrected);
    EXPECT_EQ(g->mask, c.mask);
    int keep = c.style;
    // ATTRIB applies the style but leaves its argument as given.
    ATTRIB(keep, 3);
    EXPECT_EQ(keep, c.style);
  }
  for (int c : {-1, 0, 9, 15, 16}) {
    int color = c;
    // COLOR writes any colour outside 0..15 back as 0.
    COLOR(color);
    EXPECT_EQ(color, c >= 0 && c <= 15 ? c : 0);
    EXPECT_EQ(g->color, color);
  }
}

TEST_F(Plotting, MovesInPixelsAndWorldCoordinates) {
  OPENGR("QUART", " ");
  REGLIM(0.0, 0.0, 0.5, 0.5, -2, 0.0, 320.0, 0.0, 256.0);  // one world unit per pixel, y upwards
  // MOVE treats a first argument of 1 as a relative move and a last argument of 1 as drawing, so
  // the first line runs from 10,20 to 15,25.
  MOVE(0, 10, 20, 0);
  MOVE(1, 5, 5, 1);
  // World y is counted up from the bottom of the 256-pixel region, so 100 becomes pixel 256 - 100
  // = 156.
  MOVE_W(0, 100.0, 100.0, 0);
  MOVE_W(1, 10.0, -10.0, 1);
  // A last argument of 7 moves the pen without drawing a line.
  MOVE_W(1, 10.0, 0.0, 7);
  // This absolute move draws from 120,166 to world 0,0, which is pixel y 256.
  MOVE_W(0, 0.0, 0.0, 1);
  const auto lines = of_shape(win::Shape::line);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].x1, 10);
  EXPECT_EQ(lines[0].y1, 20);
  EXPECT_EQ(lines[0].x2, 15);
  EXPECT_EQ(lines[0].y2, 25);
  EXPECT_EQ(lines[1].x1, 100);
  EXPECT_EQ(lines[1].y1, 156);
  EXPECT_EQ(lines[1].x2, 110);
  EXPECT_EQ(lines[1].y2, 166);
  EXPECT_EQ(lines[2].x1, 120);  // moved on 10 without drawing
  EXPECT_EQ(lines[2].y2, 256);
}

TEST_F(Plotting, CurveMarkersAndSteps) {
  OPENGR("QUART", " ");
  REGLIM(0.0, 0.0, 0.5, 0.5, -2, 0.0, 320.0, 0.0, 256.0);
  const double x[] = {10, 20, 30, 40, 50, 60, 70};
  const double y[] = {100, 100, 100, 100, 100, 100, 100};
  // The step chooses which points get markers and whether the points are joined. Step -1 marks
  // every point without lines, 0 joins the points without markers, 2 marks every second point, and
  // 3 marks points 1, 2 and 5. A negative step marks as its positive does but draws no lines.
  struct Case {
    const char* symbol;
    int istep;
    std::vector<int> marked;  // points with a marker
    int lines;
  } const cases[] = {
      {"c", -1, {1, 2, 3, 4, 5, 6, 7}, 0}, {"c", 0, {}, 6},        {"d", 2, {1, 3, 5, 7}, 6},
      {"s", 3, {1, 2, 5}, 6},              {"C", -3, {1, 2, 5}, 0}, {"+", 1, {1, 2, 3, 4, 5, 6, 7}, 6},
  };
  for (const Case& c : cases) {
    win::clear();
    CURVE(7, x, y, c.symbol, c.istep);
    EXPECT_EQ(of_shape(win::Shape::line).size(), static_cast<std::size_t>(c.lines)) << c.symbol << c.istep;
    std::vector<int> marked;
    for (const win::Item& it : items()) {
      if (it.shape == win::Shape::line) continue;
      // A text marker's x is 2 pixels left of its point, and a shape's centre is its point.
      // Dividing by 10 therefore gives the point number, since the points lie at 10, 20 and so on
      // up to 70 pixels.
      const int centre = it.shape == win::Shape::text ? it.x1 + 2 : (it.x1 + it.x2) / 2;
      marked.push_back(centre / 10);
    }
    EXPECT_EQ(marked, c.marked) << c.symbol << c.istep;
    // After a text marker is drawn in the small font, the window font, 12 pixels high, is back.
    EXPECT_EQ(win::font_info().height, 12);  // the window font again
  }
  // Each marker's shape and size around the point's pixel (10, 156).
  struct Marker {
    char symbol;
    win::Shape shape;
    int radius;
  } const markers[] = {
      {'.', win::Shape::filled_ellipse, 1}, {'c', win::Shape::ellipse, 2},
      {'d', win::Shape::filled_ellipse, 2}, {'C', win::Shape::ellipse, 3},
      {'D', win::Shape::filled_ellipse, 3}, {'r', win::Shape::rectangle, 2},
      {'s', win::Shape::filled_rectangle, 2}, {'R', win::Shape::rectangle, 3},
      {'S', win::Shape::filled_rectangle, 3},
  };
  // Lower case gives radius 2, upper case radius 3 and the dot radius 1. c and C are circles,
  // while d, D and the dot are filled; r and R are squares, while s and S are filled.
  for (const Marker& m : markers) {
    win::clear();
    CURVE(1, x, y, std::string(1, m.symbol), -1);
    ASSERT_EQ(items().size(), 1u);
    const win::Item& it = items()[0];
    EXPECT_EQ(it.shape, m.shape) << m.symbol;
    EXPECT_EQ(it.x1, 10 - m.radius) << m.symbol;
    EXPECT_EQ(it.y1, 156 - m.radius) << m.symbol;
    EXPECT_EQ(it.x2, 10 + m.radius) << m.symbol;
    EXPECT_EQ(it.y2, 156 + m.radius) << m.symbol;
  }
  // A text symbol is centred with the small font: half of 5 and of 10 pixels.
  win::clear();
  CURVE(1, x, y, "x", 1);
  ASSERT_EQ(items().size(), 1u);
  EXPECT_EQ(items()[0].text, "x");
  EXPECT_EQ(items()[0].x1, 8);
  // 10 - 2 = 8, and 156 - 5 = 151.
  EXPECT_EQ(items()[0].y1, 151);
  EXPECT_EQ(items()[0].font.width, 5);
  EXPECT_FALSE(items()[0].font.fixed);
  win::clear();
  // Zero points draw nothing.
  CURVE(0, x, y, "c", -1);
  EXPECT_TRUE(items().empty());
}

}  // namespace

namespace {

// STAMP writes in colour 0 whatever colour was set before, 3 pixels from the left and 15 above the
// bottom of the window, with its clip reaching the bottom row. It then restores the region as the
// viewport. The clock is fixed with test_clock for the stamp and set back to nullptr afterwards.
TEST_F(Plotting, StampWritesTheDateAtTheFootOfTheWindow) {
  set_local_clock(test_clock);
  OPENGR("QUART", " ");
  REGLIM(0.05, 0.1, 0.8, 0.8, 0, 0.0, 1.0, 0.0, 1.0);
  win::set_color(12);
  STAMP();
  set_local_clock(nullptr);
  const win::Item& t = items().back();
  EXPECT_EQ(t.text, "  12-Dec-2026   18:00:00");
  EXPECT_EQ(t.x1, 3);
  EXPECT_EQ(t.y1, 512 - 15);
  EXPECT_EQ(t.color, 0);
  EXPECT_EQ(t.clip.y2, 511);
  EXPECT_EQ(win::active_graphics()->viewport.x1, GRWIN[0]);
}

}  // namespace

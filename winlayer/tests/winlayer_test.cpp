// The terminal window layer: frame sizes, the key wait at end of input, HELP boxes on standard
// error, the drawing state of graphics windows and their SVG documents and files.
#include "winlayer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <cmath>

#include "directories.hpp"
#include "status.hpp"
#include "units.hpp"

namespace {

// Every test starts and ends with reset_screen, so the frame size, the font and the open graphics
// windows of one test never reach the next.
class WindowLayer : public ::testing::Test {
 protected:
  void SetUp() override { win::reset_screen(); }
  void TearDown() override { win::reset_screen(); }
};

TEST_F(WindowLayer, FrameIsTheTerminalScreenAndStaysWithinIt) {
  EXPECT_EQ(win::frame_max_size().width, 1280);
  EXPECT_EQ(win::frame_max_size().height, 1024);
  // Each side is bounded separately: width 2000 is cut to the screen's 1280, and height 0 is
  // raised to the 1-pixel minimum.
  win::set_frame_size({2000, 0});
  EXPECT_EQ(win::frame_size().width, 1280);
  EXPECT_EQ(win::frame_size().height, 1);
  // Resetting with a different screen also makes that screen the frame size, so the width reads
  // 800.
  win::reset_screen({800, 600});
  EXPECT_EQ(win::frame_size().width, 800);
}

TEST_F(WindowLayer, KeyWaitReadsOneLineAndEndOfInputCountsAsTheKey) {
  std::istringstream in("first\nsecond\n");
  rt::set_standard_input(&in);
  // The first wait consumes only the line "first", which leaves "second" for read_line.
  win::wait_for_key();
  std::string rest;
  rt::read_line(rt::input_unit, rest);
  EXPECT_EQ(rest, "second");
  // The stream is now exhausted, so this wait must return at once; a wait that blocked would hang
  // the test.
  win::wait_for_key();  // at end of input: returns
  rt::set_standard_input(nullptr);
}

TEST_F(WindowLayer, HelpBoxLinesGoToStandardErrorOnly) {
  std::ostringstream out, err;
  rt::set_standard_output(&out);
  rt::set_standard_error(&err);
  win::show_help_box({"* HELP: *", "*       *"});
  rt::set_standard_output(nullptr);
  rt::set_standard_error(nullptr);
  // Standard output must stay empty so that it remains the exact transcript of the dialogue; each
  // box line becomes its own newline-ended record on standard error.
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "* HELP: *\n*       *\n");
}

TEST_F(WindowLayer, FontSpecs) {
  win::open_graphics(15, {640, 512}, "Graphics Window");
  struct Case {
    const char* spec;
    bool ok;
    int height, width;
    bool fixed;
  } const cases[] = {
      {"h12w8f", true, 12, 8, true}, {"h10w5p", true, 10, 5, false}, {"W5H10P", true, 10, 5, false},
      {"h12w8", false, 0, 0, false}, {"h0w8f", false, 0, 0, false},  {"h300w8f", false, 0, 0, false},
      {"t'Arial'h12w8f", false, 0, 0, false}, {"", false, 0, 0, false},
  };
  for (const Case& c : cases) {
    // These two calls leave a known font (height 7, width 3, proportional) before each case, so a
    // refused spec shows up as height 7 left in place.
    win::set_font("h12w8f");
    win::set_font("h7w3p");
    // The letters may be in either case and order ("W5H10P"), but the pitch letter is required; 0
    // and 300 fall outside 1..255, and a leading 't' part or an empty spec is refused.
    EXPECT_EQ(win::set_font(c.spec), c.ok) << c.spec;
    const win::Font f = win::font_info();
    if (c.ok) {
      EXPECT_EQ(f.height, c.height) << c.spec;
      EXPECT_EQ(f.width, c.width) << c.spec;
      EXPECT_EQ(f.fixed, c.fixed) << c.spec;
    } else {
      EXPECT_EQ(f.height, 7) << c.spec;  // unchanged
    }
  }
}

TEST_F(WindowLayer, WorldWindowHasYUpwardsOverTheViewport) {
  win::open_graphics(15, {640, 512}, "Graphics Window");
  // The viewport has corners included, so it spans 201 x 201 pixels, and the world range maps onto
  // 200 pixel steps.
  win::set_viewport({100, 50, 300, 250});
  ASSERT_TRUE(win::set_world(0.0, -1.0, 2.0, 1.0));
  EXPECT_EQ(win::view_coord_w({0.0, 1.0}).x, 0);
  EXPECT_EQ(win::view_coord_w({0.0, 1.0}).y, 0);
  // Here x = (2 - 0) / 2 * 200 = 200 and y = (1 - (-1)) / 2 * 200 = 200, because y grows downwards
  // in pixels while world y grows upwards.
  EXPECT_EQ(win::view_coord_w({2.0, -1.0}).x, 200);
  EXPECT_EQ(win::view_coord_w({2.0, -1.0}).y, 200);
  EXPECT_EQ(win::view_coord_w({1.0, 0.5}).y, 50);
  win::move_to_w({1.0, 0.0});
  // The world point (1, 0) maps to viewport (100, 100), and the world position reads back exactly
  // as 1.0 and 0.0.
  EXPECT_EQ(win::current_position().x, 100);
  EXPECT_DOUBLE_EQ(win::current_position_w().x, 1.0);
  EXPECT_DOUBLE_EQ(win::current_position_w().y, 0.0);
  win::line_to_w({2.0, 1.0});
  const win::Item& line = win::active_graphics()->items.back();
  // The line runs from viewport (100, 100) to (200, 0); adding the corner (100, 50) gives window
  // (200, 150) to (300, 50).
  EXPECT_EQ(line.x1, 200);  // window pixels: the viewport's corner added
  EXPECT_EQ(line.y1, 150);
  EXPECT_EQ(line.x2, 300);
  EXPECT_EQ(line.y2, 50);
  EXPECT_EQ(line.clip.x1, 100);
  // Empty or non-finite ranges are refused and the mapping stays.
  EXPECT_FALSE(win::set_world(1.0, 0.0, 1.0, 2.0));
  EXPECT_FALSE(win::set_world(0.0, 0.0, 1.0, std::nan("")));
  EXPECT_EQ(win::view_coord_w({2.0, -1.0}).x, 200);
  // Far and undefined points are held at a bound instead of overflowing.
  EXPECT_EQ(win::view_coord_w({1e300, 0.0}).x, 1000000);
  // NaN is held at the lower bound and 1e300 at the upper bound, so neither can overflow an int.
  EXPECT_EQ(win::view_coord_w({std::nan(""), 0.0}).x, -1000000);
}

TEST_F(WindowLayer, TextAdvancesByItsCellsAndClearEmptiesTheList) {
  win::open_graphics(15, {640, 512}, "Graphics Window");
  win::set_font("h12w8f");
  win::move_to({10, 20});
  win::out_text("abc");
  // Each cell of the 8-pixel-wide font is one character, so 10 + 3 * 8 = 34.
  EXPECT_EQ(win::current_position().x, 34);
  ASSERT_EQ(win::active_graphics()->items.size(), 1u);
  win::clear();
  EXPECT_TRUE(win::active_graphics()->items.empty());
}

TEST_F(WindowLayer, DrawingGoesToTheActiveWindowOnly) {
  win::open_graphics(15, {640, 512}, "a");
  win::open_graphics(16, {640, 512}, "b");
  win::move_to({0, 0});
  win::line_to({5, 5});
  EXPECT_TRUE(win::graphics_window(15)->items.empty());
  EXPECT_EQ(win::graphics_window(16)->items.size(), 1u);
  // Closing the active window leaves no window active, and window 15 is not chosen in its place,
  // as the next line shows.
  win::close_graphics(16);
  win::line_to({6, 6});  // no active window: nothing happens
  EXPECT_TRUE(win::graphics_window(15)->items.empty());
  EXPECT_TRUE(win::select_graphics(15));
  EXPECT_FALSE(win::select_graphics(16));
  // The requested 5000 x 5000 is clipped to the 1280-pixel screen.
  EXPECT_EQ(win::open_graphics(17, {5000, 5000}, "c").size.width, 1280);
}

TEST_F(WindowLayer, SvgHasTheLineStylesColoursAndClipOfTheItems) {
  win::open_graphics(15, {640, 512}, "Graphics Window");
  win::set_background(15);
  win::clear();
  const unsigned masks[] = {0xFFFF, 0xEEEE, 0xECEC, 0xAAAA};
  for (int i = 0; i < 4; ++i) {
    win::set_line_mask(masks[i]);
    win::set_color(i == 0 ? 12 : 1);
    win::move_to({10, 10 + 10 * i});
    win::line_to({100, 10 + 10 * i});
  }
  win::set_viewport({20, 30, 119, 79});
  win::set_color(0);
  win::ellipse(true, {9, 9}, {11, 11});
  win::rectangle(false, {0, 0}, {4, 4});
  const std::string svg = win::svg_document(*win::active_graphics());
  EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\" width=\"640\" height=\"512\" fill=\"#ffffff\"/>"), std::string::npos);
  // Pixel coordinates gain 0.5 so that a 1-wide stroke lies on the pixel centres; colour 12
  // renders as #ff0000.
  EXPECT_NE(svg.find("<line x1=\"10.5\" y1=\"10.5\" x2=\"100.5\" y2=\"10.5\" stroke=\"#ff0000\" stroke-width=\"1\" "
                     "stroke-linecap=\"square\"/>"),
            std::string::npos);
  // Masks are read in 4-bit groups: 0xEEEE is 1110 repeated, which gives 3 on and 1 off; 0xECEC is
  // 1110 1100, which gives "3 1 2 2"; 0xAAAA gives "1 1".
  EXPECT_NE(svg.find("stroke-dasharray=\"3 1\""), std::string::npos);
  EXPECT_NE(svg.find("stroke-dasharray=\"3 1 2 2\""), std::string::npos);
  EXPECT_NE(svg.find("stroke-dasharray=\"1 1\""), std::string::npos);
  // The viewport corners are included, so 20..119 and 30..79 give a width of 100 and a height of
  // 50.
  EXPECT_NE(svg.find("<clipPath id=\"v0\"><rect x=\"20\" y=\"30\" width=\"100\" height=\"50\"/></clipPath>"),
            std::string::npos);
  // The ellipse box (9, 9)-(11, 11) becomes window (29, 39)-(31, 41), giving a centre of 30 + 0.5
  // and a radius of (31 - 29 + 1) / 2 = 1.5. The rectangle's width is x2 - x1 = 4.
  EXPECT_NE(svg.find("<g clip-path=\"url(#v0)\">\n<ellipse cx=\"30.5\" cy=\"40.5\" rx=\"1.5\" ry=\"1.5\" "
                     "fill=\"#000000\"/>\n<rect x=\"20.5\" y=\"30.5\" width=\"4\" height=\"4\" fill=\"none\""),
            std::string::npos);
}

TEST_F(WindowLayer, SvgTextsAreFixedPitchAndAlwaysWellFormed) {
  win::open_graphics(15, {640, 512}, "Graphics Window");
  win::set_font("h12w8f");
  win::move_to({3, 497});
  win::out_text("a<b>&\"'\x01\xe9z");
  const std::string svg = win::svg_document(*win::active_graphics());
  // The ten characters at 8 pixels each give textLength 80, and the baseline sits 10 below the top
  // (497 → 507). The markup characters are escaped, the bytes \x01 and \xe9 each become '?', and
  // the fill is the default colour 15.
  EXPECT_NE(svg.find("<text x=\"3\" y=\"507\" font-family=\"DejaVu Sans Mono, Liberation Mono, Courier New, "
                     "monospace\" font-size=\"12\" textLength=\"80\" lengthAdjust=\"spacingAndGlyphs\" "
                     "xml:space=\"preserve\" fill=\"#ffffff\">a&lt;b&gt;&amp;&quot;&apos;??z</text>"),
            std::string::npos);
}

// Reads the whole file into a string so it can be compared with svg_document.
std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(WindowLayer, SvgFileIsWrittenWholeOrNotAtAll) {
  const auto dir = std::filesystem::current_path();  // the test's own fresh folder
  const std::string path = (dir / "proj-1.svg").string();
  // No window is open on unit 15 yet, so nothing can be written.
  EXPECT_EQ(win::write_svg(15, path), rt::not_connected);
  win::open_graphics(15, {640, 512}, "Graphics Window");
  win::move_to({0, 0});
  win::line_to({10, 10});
  ASSERT_EQ(win::write_svg(15, path), rt::ok);
  EXPECT_EQ(slurp(path), win::svg_document(*win::graphics_window(15)));
  // Rewritten in place: the newer state replaces the older.
  win::line_to({20, 10});
  ASSERT_EQ(win::write_svg(15, path), rt::ok);
  EXPECT_EQ(slurp(path), win::svg_document(*win::graphics_window(15)));
  // A successful write leaves no ".part" file behind.
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
  // A target that cannot be replaced (a folder): the old folder stays, no part file is left.
  std::filesystem::create_directories(dir / "taken.svg" / "x");
  EXPECT_NE(win::write_svg(15, (dir / "taken.svg").string()), rt::ok);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.svg"));
  EXPECT_FALSE(std::filesystem::exists(dir / "taken.svg.part"));
  // A path whose parent folder does not exist must fail as well.
  EXPECT_NE(win::write_svg(15, (dir / "missing" / "p.svg").string()), rt::ok);
}

}  // namespace

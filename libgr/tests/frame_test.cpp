// The frame: SIZEFRAME and the text window's place on wide and narrow screens, the graphics type,
// the end of a run with its key wait, and the HELP boxes.
#include "frame.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "grstate.hpp"
#include "gr_fixture.hpp"
#include "helpbox.hpp"
#include "stop.hpp"
#include "units.hpp"

namespace {

// Checks the terminal frame, the end of a run and the help output, using the Plotting fixture,
// which resets the screen and runs STAPRO before each test. STAPRO reads the screen size and sets
// the frame, the SIZEFRAME array and the text window. GRATYP reports the graphics type, and ENDPRO
// prompts, reads one line and ends by throwing rt::Stop. help_box_lines builds the framed help
// text that show_help_box writes to standard error and draws in graphics unit 15. Standard streams
// are redirected to string streams and set back to nullptr before those streams go out of scope.
TEST_F(Plotting, StaproOnScreensOfSeveralSizes) {
  // By the table, from 900 pixels wide up the frame is 95 % of the screen, truncated, so 1024 x
  // 0.95 = 972.8 gives 972; below that it is the whole screen. Columns are width / 8 - 1 and rows
  // height / 16 - 2, so 700 high gives 43 - 2 = 41.
  struct Case {
    win::PixelSize screen;
    int frame_width, frame_height, columns, rows, text_column;
  } const cases[] = {
      {{1280, 1024}, 1216, 972, 159, 62, 77},  // the terminal's frame
      {{900, 700}, 855, 665, 111, 41, 29},     // just wide enough to shrink
      {{899, 700}, 899, 700, 111, 41, 29},     // kept at full size
      {{640, 480}, 640, 480, 79, 28, 0},       // 82 columns or fewer: the text window at column 0
  };
  for (const Case& c : cases) {
    // The screen is reset first so that STAPRO measures this case's size rather than the
    // fixture's.
    win::reset_screen(c.screen);
    STAPRO();
    EXPECT_EQ(win::frame_size().width, c.frame_width) << c.screen.width;
    EXPECT_EQ(win::frame_size().height, c.frame_height) << c.screen.width;
    // SIZEFRAME holds the screen size, not the frame size, followed by the column and row counts.
    EXPECT_EQ(SIZEFRAME[0], c.screen.width);
    EXPECT_EQ(SIZEFRAME[1], c.screen.height);
    EXPECT_EQ(SIZEFRAME[2], c.columns);
    EXPECT_EQ(SIZEFRAME[3], c.rows);
    const win::TextWindow& t = win::text_window();
    // The window starts at columns - 82 so that its 82 columns end at the right edge: 159 - 82 =
    // 77. With 79 columns that would be negative, so it starts at 0.
    EXPECT_EQ(t.left_column, c.text_column) << c.screen.width;
    EXPECT_EQ(t.top_row, 0);
    EXPECT_EQ(t.columns, 82);
    EXPECT_EQ(t.rows, c.rows);
    EXPECT_EQ(t.title, "Command Window");
  }
}

TEST_F(Plotting, GraphicsTypeIsQW) {
  std::string type(2, ' ');
  GRATYP(type);
  EXPECT_EQ(type, "QW");
  // The type fills the first two characters, and the rest of a longer string is blanked.
  std::string longer(5, 'x');
  GRATYP(longer);
  EXPECT_EQ(longer, "QW   ");
}

TEST_F(Plotting, EndproWaitsForOneLineOrTheEndOfInputAndEndsWithStatus0) {
  // One script has a blank line before a line that must stay unread; the other is empty input,
  // which must still end the wait.
  for (const char* script : {"\nnot read\n", ""}) {
    std::istringstream in(script);
    std::ostringstream out;
    rt::set_standard_input(&in);
    rt::set_standard_output(&out);
    // These sentinels are overwritten only by a thrown rt::Stop, so a plain return from ENDPRO
    // fails the checks.
    int status = -1;
    std::string text = "x";
    try {
      ENDPRO();
    } catch (const rt::Stop& s) {
      status = s.status;
      text = s.text();
    }
    std::string rest;
    // Reading after ENDPRO shows that it consumed exactly one line; on empty input this read
    // reports a nonzero status for the end of input.
    const int after = rt::read_line(rt::input_unit, rest);
    // The streams are reset before the checks so that none is left pointing at in or out once they
    // are destroyed at the end of the iteration.
    rt::set_standard_input(nullptr);
    rt::set_standard_output(nullptr);
    EXPECT_EQ(out.str(), "  Press CR to terminate the program\n");  // a free-form record of the text
    EXPECT_EQ(status, 0);
    EXPECT_EQ(text, "");
    if (*script) EXPECT_EQ(rest, "not read");
    else EXPECT_NE(after, 0);
  }
}

TEST_F(Plotting, HelpBoxLinesAreFramedExactly) {
  const std::vector<std::string> mode = help_box_lines(HelpBox::computation_mode);
  const std::vector<std::string> want = {
      "* HELP:                                         *",
      "*                                               *",
      "* Type U (for User) or E (for Expert) mode      *",
      "* The Expert mode permits to modify the         *",
      "* parameters controlling the minimization       *",
      "* process. In the User mode corresponding       *",
      "* questions are suppressed                      *",
  };
  EXPECT_EQ(mode, want);
  const std::vector<std::string> constructs = help_box_lines(HelpBox::constructs);
  ASSERT_EQ(constructs.size(), 14u);
  EXPECT_EQ(constructs[9], "* then one should type \"1,2\" for the 1st       *");
  // Each box is checked by its line count, one width shared by all its lines, and the start of its
  // third line, the first after the heading and the blank line. The constructs box is one
  // character narrower than the others.
  struct Case {
    HelpBox box;
    std::size_t lines, width;
    const char* third;
  } const cases[] = {
      {HelpBox::project_identificator, 6, 49, "Type project identificator <NAME>"},
      {HelpBox::project_description, 4, 49, "Type project description that"},
      {HelpBox::number_of_subunits, 4, 49, "Number of independent subunits"},
      {HelpBox::symmetry, 4, 49, "Symmetry group common for all constructs"},
      {HelpBox::number_of_curves, 4, 49, "Number of experimental data sets"},
      {HelpBox::constructs, 14, 48, "Information on constructs and"},
      {HelpBox::amplitudes, 7, 49, "File names with partial amplitudes"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines = help_box_lines(c.box);
    ASSERT_EQ(lines.size(), c.lines) << c.third;
    for (const std::string& line : lines) {
      EXPECT_EQ(line.size(), c.width) << line;
      EXPECT_EQ(line.front(), '*');
      EXPECT_EQ(line.back(), '*');
    }
    // The text starts at index 2, after the star and one blank.
    EXPECT_EQ(lines[2].substr(2, std::string(c.third).size()), c.third);
  }
  EXPECT_EQ(help_box_lines(HelpBox::project_identificator)[3], "* On the output you wil have <NAME>.pdb         *");
}

TEST_F(Plotting, HelpBoxReplacesUnit15AndWritesOnlyToStandardError) {
  std::ostringstream out, err;
  rt::set_standard_output(&out);
  rt::set_standard_error(&err);
  // Two boxes in a row show that the second replaces the first in the window while both reach
  // standard error.
  show_help_box(HelpBox::symmetry);
  show_help_box(HelpBox::number_of_curves);
  rt::set_standard_output(nullptr);
  rt::set_standard_error(nullptr);
  EXPECT_EQ(out.str(), "");
  std::string both;
  for (HelpBox b : {HelpBox::symmetry, HelpBox::number_of_curves})
    for (const std::string& line : help_box_lines(b)) both += line + "\n";
  EXPECT_EQ(err.str(), both);
  const win::GraphicsWindow* g = win::graphics_window(15);
  ASSERT_NE(g, nullptr);
  // The window for unit 15 is 640 x 512 at column 0, row 0.
  EXPECT_EQ(g->size.width, 640);
  EXPECT_EQ(g->size.height, 512);
  EXPECT_EQ(g->place.x, 0);
  EXPECT_EQ(g->place.y, 0);
  // Only the second box: its four lines on rows 1 to 4, each at column (80 - 48) / 2 = 16.
  ASSERT_EQ(g->items.size(), 4u);
  for (int n = 0; n < 4; ++n) {
    EXPECT_EQ(g->items[n].text, help_box_lines(HelpBox::number_of_curves)[n]);
    EXPECT_EQ(g->items[n].x1, 16 * 8);
    // Rows are 16 pixels high and the text sits 6 pixels below the top of its row, so the first
    // line, on row 1, is at y 22.
    EXPECT_EQ(g->items[n].y1, (n + 1) * 16 + 6);
    EXPECT_EQ(g->items[n].color, 0);
  }
}

}  // namespace

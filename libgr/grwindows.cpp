// Opening graphics windows and writing centred text lines on them.
#include "grwindows.hpp"

#include <algorithm>

#include "askans.hpp"
#include "grstate.hpp"
#include "region.hpp"
#include "results.hpp"
#include "text.hpp"
#include "winlayer.hpp"

int INIGRSIZE[2] = {0, 0};
// The character height 12 and width 8 serve until a window's font gives them.
int GRSIZE[8] = {0, 0, 0, 0, 12, 8, 0, 0};
int GRWIN[4] = {0, 0, 0, 0};
double GRLIMT[4] = {0, 0, 0, 0};

namespace {

// OPENGR opens its window on this unit, and OPENGR1 picks places counted from it.
constexpr int help_unit = 15;
constexpr int frame_cell_width = 8;    // pixels of one text column of the frame
constexpr int frame_cell_height = 16;  // pixels of one text row of the frame

// Only trailing blanks are ignored, so "FULL  " matches but " FULL" does not.
bool is(std::string_view word, std::string_view name) { return rt::trim_right(word) == name; }

win::PixelSize window_size(std::string_view SIZE) {
  const int w = SIZEFRAME[0], h = SIZEFRAME[1];
  if (is(SIZE, "FULL")) return {w, h};
  if (is(SIZE, "HALF")) return {w / 2, h};
  if (is(SIZE, "QUART")) return {w / 2, h / 2};
  // For example, a 1000 x 800 frame gives 625 x 600.
  return {static_cast<int>(0.625 * w), static_cast<int>(0.75 * h)};
}

win::Point window_place(std::string_view POS) {
  if (is(POS, "UPRIGHT")) return {70, 0};
  if (is(POS, "DNLEFT")) return {0, 20};
  if (is(POS, "DNRIGHT")) return {70, 20};
  if (is(POS, "CENTER")) return {35, 10};
  if (is(POS, "UPCENTER")) return {35, 0};
  if (is(POS, "DNCENTER")) return {35, 20};
  return {0, 0};
}

void open_window(int unit, std::string_view SIZE, std::string_view POS) {
  const win::GraphicsWindow& g = win::open_graphics(unit, window_size(SIZE), "Graphics Window");
  // The window is recorded as granted, which may differ from the size asked for. Its text grid
  // uses the frame's 8 x 16 pixel cells.
  INIGRSIZE[0] = GRSIZE[0] = g.size.width;
  INIGRSIZE[1] = GRSIZE[1] = g.size.height;
  GRSIZE[2] = g.size.width / frame_cell_width;
  GRSIZE[3] = g.size.height / frame_cell_height;
  win::place_window(window_place(POS));
  if (win::set_font("h12w8f")) {
    GRSIZE[4] = win::font_info().height;
    GRSIZE[5] = win::font_info().width;
  } else {
    // These are the same defaults GRSIZE starts with.
    GRSIZE[4] = 12;
    GRSIZE[5] = 8;
  }
  win::set_background(15);
  win::set_color(0);
  win::clear();
}

}  // namespace

void OPENGR(std::string_view SIZE, std::string_view POS) { open_window(help_unit, SIZE, POS); }

void OPENGR1(std::string_view SIZE, std::string& POS, int IUNIT) {
  static constexpr std::string_view places[7] = {"", "DNLEFT", "UPRIGHT", "DNRIGHT", "UPCENTER", "CENTER", "DNCENTER"};
  // Adding 7 before the second modulo keeps p in 0..6 for units below 15. Unit 14 gives -1 + 7 =
  // 6, "DNCENTER", and unit 16 gives 1, "DNLEFT".
  const int p = ((IUNIT - help_unit) % 7 + 7) % 7;
  rt::assign(POS, places[p]);
  open_window(IUNIT, SIZE, places[p]);
}

void GTITLE(std::string_view TEXT, int LINE) {
  ATTRIB(1, 0);
  int F = 0, G = 0;
  SIGCHA(TEXT, F, G);
  // The minimum of 1 keeps the divisions below from dividing by zero before any window has set
  // GRSIZE.
  const int columns = std::max(GRSIZE[2], 1), rows = std::max(GRSIZE[3], 1);
  // With 30 rows, LINE = 0 gives row 28 and LINE = -1 gives row 27; a LINE past the last row is
  // drawn on it.
  const int row = LINE > 0 ? std::min(LINE, rows) : LINE + rows - 2;
  // With F = 1 and G = 10 on 80 columns, the text starts at column (80 - 9) / 2 = 35; a text too
  // wide starts at column 1.
  const int column = std::max((columns - (G - F)) / 2, 1);
  // The text may lie outside the plot region, so the whole window is the viewport while writing.
  // The region's viewport is then restored for the plots that follow.
  win::set_viewport({0, 0, GRSIZE[0] - 1, GRSIZE[1] - 1});
  win::move_to({column * GRSIZE[0] / columns, row * GRSIZE[1] / rows + GRSIZE[4] / 2});
  // F = 0 means there is nothing significant to write. F and G are taken as 1-based positions of
  // the first and last characters.
  if (F > 0) win::out_text(TEXT.substr(F - 1, G - F + 1));
  win::set_viewport({GRWIN[0], GRWIN[1], GRWIN[2], GRWIN[3]});
}

void STAMP() {
  std::string date(24, ' ');
  F_DATE(date);
  win::set_color(0);
  win::set_viewport({0, 0, GRSIZE[0] - 1, GRSIZE[1] - 1});
  // Writes 15 pixels above the window's bottom edge, outside the plot region, so the whole window
  // is the viewport here too.
  win::move_to({3, GRSIZE[1] - 15});
  win::out_text(date);
  win::set_viewport({GRWIN[0], GRWIN[1], GRWIN[2], GRWIN[3]});
}

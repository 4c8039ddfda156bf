// The window layer of korvel6 on a terminal. The frame is a fixed virtual screen of 1280 x 1024
// pixels; the text window is the terminal itself (units 5 and 6 of the run-time layer), so the
// text-window calls of the plotting library have nothing to do here; HELP boxes go to standard
// error as they open, so that standard output stays the exact transcript of the dialogue.
// Graphics windows keep a display list of what is drawn on them, in the window's pixels, and
// are rendered as SVG files on request.
//
// Coordinates: a window's pixels run from (0, 0) at its upper left. The viewport is a rectangle
// of the window (corners inclusive) that clips drawing and is the origin of pixel positions
// ("viewport coordinates"); the world window maps world coordinates onto the viewport with y
// increasing upwards. Drawing calls act on the active graphics window: the one opened last, or
// chosen with select_graphics; with none they do nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "new_files.hpp"

namespace win {

struct PixelSize {
  int width = 0;
  int height = 0;
};

// The frame: its largest size (the screen) and the size it has now.
inline constexpr PixelSize terminal_screen{1280, 1024};
PixelSize frame_max_size();
PixelSize frame_size();
// Resizes the frame (clipped to the screen, at least 1 x 1).
void set_frame_size(PixelSize size);
// Starts afresh on a screen of the given size (the terminal's is terminal_screen); for tests of
// the geometry rules on other screens. Closes every graphics window.
void reset_screen(PixelSize screen = terminal_screen);

// The text window's place and configuration, in text cells of the frame; kept, shown nowhere.
struct TextWindow {
  int left_column = 0;
  int top_row = 0;
  int columns = 0;
  int rows = 0;
  std::string title;
  std::string font;
};
void configure_text_window(const TextWindow& window);
const TextWindow& text_window();

// Waits for one key: one line of standard input (end of input counts as the key).
void wait_for_key();

// Shows a HELP box: its lines, one record each, on standard error.
void show_help_box(const std::vector<std::string>& lines);

// The 16 colours of the framework, by index 0..15 (0 black, 15 bright white), as "#rrggbb".
std::string_view color_rgb(int index);

// A font: cell height and width in pixels, fixed or proportional pitch.
struct Font {
  int height = 12;
  int width = 8;
  bool fixed = true;
};

struct Point {
  int x = 0;
  int y = 0;
};
struct WorldPoint {
  double x = 0;
  double y = 0;
};
// A rectangle of pixels, corners included.
struct Rect {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
};

enum class Shape { line, rectangle, filled_rectangle, ellipse, filled_ellipse, text };

// One drawn item in window pixels: a line from (x1, y1) to (x2, y2); a rectangle or an ellipse
// in the box (x1, y1)-(x2, y2); a text with its upper left corner at (x1, y1). Lines and outlines
// carry the line mask; every item carries its colour and the viewport that clips it.
struct Item {
  Shape shape = Shape::line;
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  int color = 0;
  unsigned mask = 0xFFFF;
  Rect clip;
  std::string text;
  Font font;
};

struct GraphicsWindow {
  int unit = 0;
  std::string title;
  PixelSize size;
  Point place;  // text column and row of the frame at its upper left
  int background = 0;
  std::vector<Item> items;  // the display list, in drawing order
  // Drawing state.
  Rect viewport;
  bool has_world = false;
  double wx1 = 0, wy1 = 0, wx2 = 0, wy2 = 0;  // world window: lower left and upper right
  unsigned mask = 0xFFFF;
  int color = 15;
  Font font;
  Point position;  // current position in window pixels
};

// Opens a graphics window on the unit (replacing one open there) and makes it active; the size
// granted is the one asked, clipped to the screen
// (a child window may be as large as the frame can grow). Returns the window.
const GraphicsWindow& open_graphics(int unit, PixelSize size, std::string_view title);
// Closes the window of the unit (nothing when none is open there).
void close_graphics(int unit);
// Makes the unit's window active; false when none is open there.
bool select_graphics(int unit);
// The unit's window, or nullptr.
const GraphicsWindow* graphics_window(int unit);
// The active window, or nullptr.
const GraphicsWindow* active_graphics();

// Drawing state and primitives of the active window.
void place_window(Point text_cell);
// Selects a font from a font name such as "h12w8f" (h height, w width, f fixed or p proportional
// pitch); false and no change when the name is not of that form or out of 1..255.
bool set_font(std::string_view name);
Font font_info();
void set_background(int color);
void set_color(int color);
void set_line_mask(unsigned mask);
// Clears the window: the display list is emptied.
void clear();
// Sets the viewport (window pixels, clipped to the window).
void set_viewport(Rect viewport);
// Sets the world window of the viewport, y upwards; false (and no change) for an empty or
// non-finite range.
bool set_world(double x1, double y1, double x2, double y2);
// Viewport pixels of a world point (positions far outside are held at +-1e6).
Point view_coord_w(WorldPoint p);
WorldPoint world_coord(Point viewport_pixel);
void move_to(Point viewport_pixel);
void line_to(Point viewport_pixel);
void move_to_w(WorldPoint p);
void line_to_w(WorldPoint p);
Point current_position();
WorldPoint current_position_w();
// Rectangle and ellipse in the box of two viewport pixels.
void rectangle(bool filled, Point a, Point b);
void ellipse(bool filled, Point a, Point b);
// Writes the text in the current font with its upper left corner at the current position, which
// moves on by the text's width.
void out_text(std::string_view text);

// The SVG document of a window: the window's pixels as its user units, texts in a fixed-pitch
// font family stretched to their character width so the layout is the same in every viewer.
std::string svg_document(const GraphicsWindow& window);
// The unit of the run-time layer that write_svg writes on.
inline constexpr int svg_unit = 97;
// Writes the unit's window as an SVG file at path, whole (the run-time layer gives the new file
// the name only when every write succeeded, and only while the name holds nothing or a file that
// may_replace lets go: rt::OpenOptions), so a viewer never sees half a file. Returns 0, or a
// run-time status (not_connected when no window is open on the unit; open_failed or write_failed,
// with rt::last_failure_reason, when the file cannot be written or its name holds another's file;
// folder_not_flushed when the file took its name but its folder was not flushed to disk).
int write_svg(int unit, const std::string& path, const rt::ReplaceCheck& may_replace = nullptr);

}  // namespace win

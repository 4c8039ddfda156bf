// Graphics windows of the terminal window layer: the open windows by unit, their drawing state,
// and the primitives that add items to their display lists.
#include <algorithm>
#include <cmath>
#include <map>

#include "winlayer.hpp"

namespace win {
namespace {

constexpr double far_pixel = 1e6;  // positions beyond it are held there (and never overflow an int)
constexpr int largest_font_cell = 255;

// Open windows are keyed by unit; active counts only while has_active is set, and closing the
// active window clears it.
struct Windows {
  std::map<int, GraphicsWindow> open;
  int active = 0;
  bool has_active = false;
};

Windows& windows() {
  static Windows w;
  return w;
}

// Null when no window is active or the active unit is no longer open; every drawing call below
// then does nothing.
GraphicsWindow* active() {
  Windows& w = windows();
  if (!w.has_active) return nullptr;
  auto it = w.open.find(w.active);
  return it == w.open.end() ? nullptr : &it->second;
}

// NaN goes to the far negative edge; other values are clamped to ±far_pixel and rounded half away
// from zero, e.g. 2.5 gives 3 and -1e9 gives -1000000.
int to_pixel(double v) {
  if (std::isnan(v)) return static_cast<int>(-far_pixel);
  return static_cast<int>(std::lround(std::clamp(v, -far_pixel, far_pixel)));
}

// Window pixels of a viewport pixel and back.
Point absolute(const GraphicsWindow& g, Point p) { return {g.viewport.x1 + p.x, g.viewport.y1 + p.y}; }
Point relative(const GraphicsWindow& g, Point p) { return {p.x - g.viewport.x1, p.y - g.viewport.y1}; }

// Without a world the values are pixels; otherwise y is flipped so wy2 is the top: for a viewport
// spanning 0..100 by 0..50 and a world of 0..10 on both axes, (2.5, 8) gives (25, (10-8)*50/10 =
// 10).
Point world_to_view(const GraphicsWindow& g, WorldPoint p) {
  if (!g.has_world) return {to_pixel(p.x), to_pixel(p.y)};
  const double w = g.viewport.x2 - g.viewport.x1;
  const double h = g.viewport.y2 - g.viewport.y1;
  return {to_pixel((p.x - g.wx1) * w / (g.wx2 - g.wx1)), to_pixel((g.wy2 - p.y) * h / (g.wy2 - g.wy1))};
}

// A viewport of zero width or height maps every pixel to wx1 or wy2 rather than dividing by zero.
WorldPoint view_to_world(const GraphicsWindow& g, Point p) {
  if (!g.has_world) return {double(p.x), double(p.y)};
  const double w = g.viewport.x2 - g.viewport.x1;
  const double h = g.viewport.y2 - g.viewport.y1;
  return {w > 0 ? g.wx1 + p.x * (g.wx2 - g.wx1) / w : g.wx1, h > 0 ? g.wy2 - p.y * (g.wy2 - g.wy1) / h : g.wy2};
}

// Copies the window's current color, mask, font and viewport, so later changes to them leave
// recorded items as they were.
Item item(const GraphicsWindow& g, Shape shape, Point a, Point b) {
  Item it;
  it.shape = shape;
  it.x1 = a.x;
  it.y1 = a.y;
  it.x2 = b.x;
  it.y2 = b.y;
  it.color = g.color;
  it.mask = g.mask;
  it.clip = g.viewport;
  it.font = g.font;
  return it;
}

// Indexes outside 0..15 become 0, which keeps palette lookups in range.
int clamp_color(int color) { return color >= 0 && color <= 15 ? color : 0; }

}  // namespace

void close_all_graphics() { windows() = Windows{}; }

std::string_view color_rgb(int index) {
  static constexpr std::string_view palette[16] = {
      "#000000", "#000080", "#008000", "#008080", "#800000", "#800080", "#808000", "#c0c0c0",
      "#808080", "#0000ff", "#00ff00", "#00ffff", "#ff0000", "#ff00ff", "#ffff00", "#ffffff"};
  return palette[clamp_color(index)];
}

// The size is clamped to 1..frame maximum on each axis and the viewport covers it all; a window
// already open on the unit is replaced, and the new one becomes active.
const GraphicsWindow& open_graphics(int unit, PixelSize size, std::string_view title) {
  const PixelSize frame = frame_max_size();
  GraphicsWindow g;
  g.unit = unit;
  g.title = title;
  g.size = {std::clamp(size.width, 1, frame.width), std::clamp(size.height, 1, frame.height)};
  g.viewport = {0, 0, g.size.width - 1, g.size.height - 1};
  Windows& w = windows();
  w.open[unit] = std::move(g);
  w.active = unit;
  w.has_active = true;
  return w.open[unit];
}

// Closing a unit that is not open does nothing; closing the active one leaves no window active
// until a select or open.
void close_graphics(int unit) {
  Windows& w = windows();
  w.open.erase(unit);
  if (w.has_active && w.active == unit) w.has_active = false;
}

// For a unit that is not open it fails and the active window stays as it was.
bool select_graphics(int unit) {
  Windows& w = windows();
  if (!w.open.count(unit)) return false;
  w.active = unit;
  w.has_active = true;
  return true;
}

const GraphicsWindow* graphics_window(int unit) {
  auto it = windows().open.find(unit);
  return it == windows().open.end() ? nullptr : &it->second;
}

const GraphicsWindow* active_graphics() { return active(); }

void place_window(Point text_cell) {
  if (GraphicsWindow* g = active()) g->place = text_cell;
}

bool set_font(std::string_view spec) {
  // h<height>w<width> and a pitch letter, in any order, letters in either case.
  Font font;
  bool height = false, width = false, pitch = false;
  std::size_t i = 0;
  while (i < spec.size()) {
    // OR with 0x20 lowercases ASCII letters, so 'H' and 'h' are treated alike.
    const char c = static_cast<char>(spec[i] | 0x20);
    ++i;
    if (c == 'f' || c == 'p') {
      font.fixed = c == 'f';
      pitch = true;
    } else if (c == 'h' || c == 'w') {
      int v = 0;
      std::size_t digits = 0;
      while (i < spec.size() && spec[i] >= '0' && spec[i] <= '9' && digits < 4) v = 10 * v + (spec[i++] - '0'), ++digits;
      // A missing number, 0, or more than 255 fails: "h12w8f" gives height 12, width 8 and fixed
      // pitch, while "h300w8f" fails.
      if (digits == 0 || v < 1 || v > largest_font_cell) return false;
      (c == 'h' ? font.height : font.width) = v;
      (c == 'h' ? height : width) = true;
    } else {
      return false;
    }
  }
  // All three parts are required, and a repeated part keeps its last value; a valid spec returns
  // true even when no window is active.
  if (!height || !width || !pitch) return false;
  if (GraphicsWindow* g = active()) g->font = font;
  return true;
}

Font font_info() {
  const GraphicsWindow* g = active();
  return g ? g->font : Font{};
}

void set_background(int color) {
  if (GraphicsWindow* g = active()) g->background = clamp_color(color);
}

void set_color(int color) {
  if (GraphicsWindow* g = active()) g->color = clamp_color(color);
}

void set_line_mask(unsigned mask) {
  // Only the low 16 bits are kept as the dash pattern.
  if (GraphicsWindow* g = active()) g->mask = mask & 0xFFFFu;
}

// Drops the display list only; pen, color and viewport stay.
void clear() {
  if (GraphicsWindow* g = active()) g->items.clear();
}

// Corners may come in either order; they are sorted and clamped into the window, e.g.
// (120,-5,10,40) on a 100x50 window becomes (10,0,99,40).
void set_viewport(Rect v) {
  GraphicsWindow* g = active();
  if (!g) return;
  const int w = g->size.width - 1, h = g->size.height - 1;
  Rect r{std::clamp(std::min(v.x1, v.x2), 0, w), std::clamp(std::min(v.y1, v.y2), 0, h),
         std::clamp(std::max(v.x1, v.x2), 0, w), std::clamp(std::max(v.y1, v.y2), 0, h)};
  g->viewport = r;
}

// Non-finite corners, a span that overflows, or a zero span on either axis are refused and leave
// the world unchanged; reversed corners are accepted and mirror the mapping.
bool set_world(double x1, double y1, double x2, double y2) {
  GraphicsWindow* g = active();
  if (!g) return false;
  if (!(std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2))) return false;
  if (!std::isfinite(x2 - x1) || !std::isfinite(y2 - y1) || x1 == x2 || y1 == y2) return false;
  g->has_world = true;
  g->wx1 = x1;
  g->wy1 = y1;
  g->wx2 = x2;
  g->wy2 = y2;
  return true;
}

Point view_coord_w(WorldPoint p) {
  const GraphicsWindow* g = active();
  return g ? world_to_view(*g, p) : Point{};
}

WorldPoint world_coord(Point p) {
  const GraphicsWindow* g = active();
  return g ? view_to_world(*g, p) : WorldPoint{};
}

// The pen is stored in window pixels, so a later viewport change does not move it.
void move_to(Point p) {
  if (GraphicsWindow* g = active()) g->position = absolute(*g, p);
}

void line_to(Point p) {
  GraphicsWindow* g = active();
  if (!g) return;
  const Point to = absolute(*g, p);
  g->items.push_back(item(*g, Shape::line, g->position, to));
  g->position = to;
}

void move_to_w(WorldPoint p) {
  if (GraphicsWindow* g = active()) move_to(world_to_view(*g, p));
}

void line_to_w(WorldPoint p) {
  if (GraphicsWindow* g = active()) line_to(world_to_view(*g, p));
}

Point current_position() {
  const GraphicsWindow* g = active();
  return g ? relative(*g, g->position) : Point{};
}

WorldPoint current_position_w() {
  const GraphicsWindow* g = active();
  return g ? view_to_world(*g, relative(*g, g->position)) : WorldPoint{};
}

// Corners are kept as given, only shifted into window pixels; left and right are sorted when the
// item is rendered.
void rectangle(bool filled, Point a, Point b) {
  GraphicsWindow* g = active();
  if (!g) return;
  g->items.push_back(item(*g, filled ? Shape::filled_rectangle : Shape::rectangle, absolute(*g, a), absolute(*g, b)));
}

void ellipse(bool filled, Point a, Point b) {
  GraphicsWindow* g = active();
  if (!g) return;
  g->items.push_back(item(*g, filled ? Shape::filled_ellipse : Shape::ellipse, absolute(*g, a), absolute(*g, b)));
}

// Empty text records nothing and leaves the pen in place; otherwise the pen advances by the
// character count times the font width, e.g. 5 characters at width 8 move it 40 pixels right.
void out_text(std::string_view text) {
  GraphicsWindow* g = active();
  if (!g || text.empty()) return;
  Item it = item(*g, Shape::text, g->position, g->position);
  it.text = text;
  g->items.push_back(std::move(it));
  const long long advance = static_cast<long long>(text.size()) * g->font.width;
  g->position.x = to_pixel(static_cast<double>(g->position.x) + static_cast<double>(advance));
}

}  // namespace win

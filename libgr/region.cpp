// The plot region and its world window, line style and colour, and pen moves.
#include "region.hpp"

#include <algorithm>
#include <cmath>

#include "grstate.hpp"
#include "winlayer.hpp"

namespace {

// Widens an empty range around its value.
void widen(double& low, double& high) {
  // Returns at once unless the range is empty; 5..5 becomes 4.5..5.5 and 0..0 becomes -1..1.
  if (low != high) return;
  const double d = low != 0 ? 0.1 * std::fabs(low) : 1.0;
  low -= d;
  high += d;
}

// The clamp keeps the int cast in range for huge or infinite products.
int rounded(double v) { return static_cast<int>(std::clamp(v + 0.5, -1e6, 1e6)); }

// MOVE adds in long long and narrows here, so a sum past the int range ends at ±1000000 instead of
// overflowing.
int far_clamped(long long v) { return static_cast<int>(std::clamp(v, -1000000LL, 1000000LL)); }

}  // namespace

void REGLIM(double FX, double FY, double FW, double FH, int IFRAME, double XMIN, double XMAX, double YMIN,
            double YMAX) {
  widen(XMIN, XMAX);
  widen(YMIN, YMAX);
  GRLIMT[0] = XMIN;
  GRLIMT[1] = XMAX;
  GRLIMT[2] = YMIN;
  GRLIMT[3] = YMAX;
  const double width = GRSIZE[0], height = GRSIZE[1];
  // The pixel corners of the region: with a width of 800, FX = 0.1 and FW = 0.8 give 80 and 720.
  GRWIN[0] = rounded(FX * width);
  GRWIN[1] = rounded(FY * height);
  GRWIN[2] = rounded((FX + FW) * width);
  GRWIN[3] = rounded((FY + FH) * height);
  win::set_viewport({GRWIN[0], GRWIN[1], GRWIN[2], GRWIN[3]});
  // The border is drawn in viewport pixels from the region's own origin, before any world window
  // is set.
  if (IFRAME == 1) win::rectangle(false, {0, 0}, {GRWIN[2] - GRWIN[0], GRWIN[3] - GRWIN[1]});
  if (IFRAME == -2) {
    win::set_world(XMIN, YMIN, XMAX, YMAX);
    return;
  }
  // The margins need a region wider than 8 and higher than 6 characters; a smaller one gets none.
  const double chw = GRSIZE[5], chh = GRSIZE[4];
  const double room_x = GRWIN[2] - GRWIN[0] - 8 * chw;
  const double room_y = GRWIN[3] - GRWIN[1] - 6 * chh;
  // World units per character: a 400-pixel region with chw = 10 and a range of 0..100 gives room_x
  // = 320 and cw = 3.125, so the left margin is 18.75 units.
  const double cw = room_x > 0 ? chw * (XMAX - XMIN) / room_x : 0.0;
  const double ch = room_y > 0 ? chh * (YMAX - YMIN) / room_y : 0.0;
  win::set_world(XMIN - 6 * cw, YMIN - 3 * ch, XMAX + 4 * cw, YMAX + 3 * ch);
}

void region_holding_box(double FX, double FY, double FW, double FH, double XMIN, double XMAX, double YMIN,
                        double YMAX) {
  REGLIM(FX, FY, FW, FH, -2, XMIN, XMAX, YMIN, YMAX);
  const double width = GRWIN[2] - GRWIN[0], height = GRWIN[3] - GRWIN[1];
  if (width <= 0 || height <= 0) return;
  // World units per pixel: the larger need of the two axes (REGLIM has widened an empty range).
  const double scale = std::max((GRLIMT[1] - GRLIMT[0]) / width, (GRLIMT[3] - GRLIMT[2]) / height);
  const double cx = 0.5 * (GRLIMT[0] + GRLIMT[1]), cy = 0.5 * (GRLIMT[2] + GRLIMT[3]);
  GRLIMT[0] = cx - 0.5 * scale * width;
  GRLIMT[1] = cx + 0.5 * scale * width;
  GRLIMT[2] = cy - 0.5 * scale * height;
  GRLIMT[3] = cy + 0.5 * scale * height;
  win::set_world(GRLIMT[0], GRLIMT[2], GRLIMT[1], GRLIMT[3]);
}

void STYLE(int& ISTYLE) {
  static constexpr unsigned masks[4] = {0xFFFF, 0xEEEE, 0xECEC, 0xAAAA};
  if (ISTYLE < 1 || ISTYLE > 4) ISTYLE = 1;
  win::set_line_mask(masks[ISTYLE - 1]);
}

void COLOR(int& ICOLOR) {
  if (ICOLOR < 0 || ICOLOR > 15) ICOLOR = 0;
  win::set_color(ICOLOR);
}

void ATTRIB(int ISTYLE, int ICOLOR) {
  // ATTRIB passes its own copies, so its caller's values are never corrected.
  STYLE(ISTYLE);
  COLOR(ICOLOR);
}

void MOVE_W(int IREL, double X, double Y, int IDRAW) {
  win::WorldPoint p{X, Y};
  if (IREL != 0) {
    const win::WorldPoint at = win::current_position_w();
    p = {at.x + X, at.y + Y};
  }
  if (IDRAW == 1)
    win::line_to_w(p);
  else
    win::move_to_w(p);
}

void MOVE(int IREL, int IX, int IY, int IDRAW) {
  win::Point p{IX, IY};
  if (IREL != 0) {
    const win::Point at = win::current_position();
    // The sum is taken in long long before clamping, so a large offset cannot overflow int.
    p = {far_clamped(static_cast<long long>(at.x) + IX), far_clamped(static_cast<long long>(at.y) + IY)};
  }
  if (IDRAW == 1)
    win::line_to(p);
  else
    win::move_to(p);
}

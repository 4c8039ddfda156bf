// Polylines and marker symbols.
#include "curve.hpp"

#include "grstate.hpp"
#include "winlayer.hpp"

namespace {

// Draws one marker centred on pixel p; half_width and half_height are half a character's size,
// used only to centre a written character.
void marker(char symbol, win::Point p, int half_width, int half_height) {
  // Draws a circle or square in the box 2r wide around p; for r = 2 the corners are (x-2, y-2) and
  // (x+2, y+2).
  auto box = [&](int r, bool round, bool filled) {
    const win::Point a{p.x - r, p.y - r}, b{p.x + r, p.y + r};
    if (round)
      win::ellipse(filled, a, b);
    else
      win::rectangle(filled, a, b);
  };
  switch (symbol) {
    case '.': box(1, true, true); break;
    case 'c': box(2, true, false); break;
    case 'd': box(2, true, true); break;
    case 'C': box(3, true, false); break;
    case 'D': box(3, true, true); break;
    case 'r': box(2, false, false); break;
    case 's': box(2, false, true); break;
    case 'R': box(3, false, false); break;
    case 'S': box(3, false, true); break;
    default:
      // The move is by half a character up and left, so that the character is centred on p.
      win::move_to({p.x - half_width, p.y - half_height});
      win::out_text(std::string_view(&symbol, 1));
  }
}

}  // namespace

void CURVE(int N, const double* X, const double* Y, std::string_view SYMBOL, int ISTEP) {
  // GRSIZE[5] and GRSIZE[4] hold the character width and height; the metrics of the small marker
  // font replace them when it can be set.
  int half_width = GRSIZE[5] / 2, half_height = GRSIZE[4] / 2;
  if (win::set_font("h10w5p")) {
    half_width = win::font_info().width / 2;
    half_height = win::font_info().height / 2;
  }
  // An empty SYMBOL gives a blank, which the default case writes as a space.
  const char symbol = SYMBOL.empty() ? ' ' : SYMBOL[0];
  if (N >= 1) {
    win::move_to_w({X[0], Y[0]});
    for (int i = 1; i <= N; ++i) {
      const win::WorldPoint point{X[i - 1], Y[i - 1]};
      // With ISTEP = 3, markers go at i = 1, 2, 5, 8, .... Moving back to the point afterwards
      // makes the next line start there, not where the marker left the pen.
      if (ISTEP != 0 && (i == 1 || (i + 1) % ISTEP == 0)) {
        marker(symbol, win::view_coord_w(point), half_width, half_height);
        win::move_to_w(point);
      }
      if (i < N) {
        // A negative ISTEP only moves the pen, so only markers are drawn.
        if (ISTEP >= 0)
          win::line_to_w({X[i], Y[i]});
        else
          win::move_to_w({X[i], Y[i]});
      }
    }
  }
  // Restores the window font that open_window sets.
  win::set_font("h12w8f");
}

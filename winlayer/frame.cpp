// The frame, the text window, the key wait and the HELP boxes of the terminal window layer.
#include <algorithm>

#include "units.hpp"
#include "winlayer.hpp"

namespace win {
namespace {

// screen is the largest size allowed; size is the current frame, kept between 1 and screen in each
// dimension.
struct Frame {
  PixelSize screen = terminal_screen;
  PixelSize size = terminal_screen;
  TextWindow text;
};

// One frame per process, built on first use and shared by every function here.
Frame& frame() {
  static Frame f;
  return f;
}

}  // namespace

void close_all_graphics();

PixelSize frame_max_size() { return frame().screen; }
PixelSize frame_size() { return frame().size; }

void set_frame_size(PixelSize size) {
  const PixelSize screen = frame().screen;
  frame().size = {std::clamp(size.width, 1, screen.width), std::clamp(size.height, 1, screen.height)};
}

// Closes every graphics window and drops the text window first; a screen dimension below 1 becomes
// 1, and the frame then fills the screen.
void reset_screen(PixelSize screen) {
  close_all_graphics();
  frame() = Frame{};
  frame().screen = {std::max(screen.width, 1), std::max(screen.height, 1)};
  frame().size = frame().screen;
}

void configure_text_window(const TextWindow& window) { frame().text = window; }
const TextWindow& text_window() { return frame().text; }

// The line read is thrown away.
void wait_for_key() {
  std::string line;
  rt::read_line(rt::input_unit, line);
}

// Each line goes to the error output as its own record.
void show_help_box(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) rt::write_error_line(line);
}

}  // namespace win

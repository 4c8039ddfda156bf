// The frame and the text window (the terminal), the graphics type and the end of a run.
#include "frame.hpp"

#include <algorithm>

#include "freeform.hpp"
#include "grstate.hpp"
#include "stop.hpp"
#include "text.hpp"
#include "units.hpp"
#include "winlayer.hpp"

int SIZEFRAME[4] = {0, 0, 0, 0};

namespace {
constexpr int text_window_columns = 82;
constexpr int wide_screen = 900;  // pixels; a frame on a screen this wide or wider takes 95 % of it
}  // namespace

void STAPRO() {
  const win::PixelSize now = win::frame_size();
  const double factor = now.width >= wide_screen ? 0.95 : 1.0;
  win::set_frame_size({static_cast<int>(now.width * factor), static_cast<int>(now.height * factor)});
  const win::PixelSize max = win::frame_max_size();
  SIZEFRAME[0] = max.width;
  SIZEFRAME[1] = max.height;
  SIZEFRAME[2] = max.width / 8 - 1;
  SIZEFRAME[3] = max.height / 16 - 2;
  win::TextWindow text;
  text.left_column = std::max(SIZEFRAME[2] - text_window_columns, 0);
  text.top_row = 0;
  text.columns = text_window_columns;
  text.rows = SIZEFRAME[3];
  text.title = "Command Window";
  text.font = "Palatino";
  win::configure_text_window(text);
}

void GRATYP(std::string& TYPE) { rt::assign(TYPE, "QW"); }

void ENDPRO() {
  rt::write_list(rt::output_unit, {" Press CR to terminate the program"});
  rt::flush_unit(rt::output_unit);
  win::wait_for_key();
  rt::stop("", 0);
}

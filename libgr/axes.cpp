// Axes with ticks, labels and titles.
#include "axes.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "askans.hpp"
#include "format.hpp"
#include "grstate.hpp"
#include "region.hpp"
#include "text.hpp"
#include "ticks.hpp"
#include "winlayer.hpp"

namespace {

constexpr std::size_t title_length = 50;

// The exponent e of an axis: the integer part of log10 of its larger limit in magnitude.
int axis_exponent(double low, double high) {
  // Adding 1e-30 keeps log10 finite at a zero limit; e.g. limits 0 and 2500 give 3.398, so e = 3,
  // while 0 and 0.004 give -2.398, so e = -2.
  const double lg = std::log10(std::max(std::fabs(low) + 1e-30, std::fabs(high) + 1e-30));
  // Truncation goes towards zero; non-finite limits give e = 0.
  return std::isfinite(lg) ? static_cast<int>(std::trunc(std::clamp(lg, -400.0, 400.0))) : 0;
}

// The title's significant part, with "*E" and e appended for |e| >= 3, in a text of 50.
std::string axis_title(std::string_view title, int e) {
  int F = 0, G = 0;
  // SIGCHA gives the 1-based first and last significant characters in F and G, with F = 0 when
  // there are none, so the title becomes empty.
  SIGCHA(title, F, G);
  std::string text = F > 0 ? std::string(title.substr(F - 1, G - F + 1)) : "";
  if (std::abs(e) >= 3) text += "*E" + rt::field_i(e, 0);
  // The result is fitted to a text of title_length characters with trailing blanks dropped.
  return std::string(rt::trim_right(rt::fixed_text(title_length, text)));
}

// A label: the value written with the format, its significant part ("*" when the format fails).
std::string label(double value, const std::string& FMT) {
  std::vector<std::string> records;
  // The format is used without its trailing blanks; a failing format or no record gives the label
  // "*".
  if (rt::format_records(rt::trim_right(FMT), {value}, records) != 0 || records.empty()) return "*";
  int F = 0, G = 0;
  SIGCHA(records[0], F, G);
  return F > 0 ? records[0].substr(F - 1, G - F + 1) : "";
}

struct AxisTicks {
  std::vector<double> at;  // tick positions in world coordinates
  std::vector<std::string> labels;
  // W and D are filled by TICS and set how far each label is shifted from its tick.
  int W = 0;
  int D = 0;
};

AxisTicks axis_ticks(double low, double high, int e, double step) {
  // Limits are divided by 10^e before TICS chooses ticks, and each tick is multiplied back; e.g. e
  // = 3 and limits 0..2500 make TICS see 0..2.5.
  const double scale = std::pow(10.0, e);
  double tmin = low / scale, tmax = high / scale;
  std::vector<double> TV;
  int NT = 0;
  // FMT starts as 20 blanks for TICS to fill with the label format.
  std::string FMT(20, ' ');
  AxisTicks t;
  TICS(tmin, tmax, TV, NT, e, step, t.W, FMT, t.D);
  for (int i = 0; i < NT; ++i) {
    const double tick = TV[i] * scale;
    t.at.push_back(tick);
    // For |e| >= 3 the label shows the scaled value, since the title carries *E and e; e.g. the
    // tick at 2000 is labelled from 2.0, while for e = 2 the tick at 200 is labelled 200.
    t.labels.push_back(label(std::abs(e) >= 3 ? tick / scale : tick, FMT));
  }
  return t;
}

}  // namespace

void AXES(std::string_view XTITLE, double XSTEP, double YAX, int XFLAG, std::string_view YTITLE, double YSTEP,
          double XAX, int YFLAG) {
  const double XMIN = GRLIMT[0], XMAX = GRLIMT[1], YMIN = GRLIMT[2], YMAX = GRLIMT[3];
  // Character width and height come from GRSIZE[5] and GRSIZE[4]; tick marks are half a character
  // high.
  const int cw = GRSIZE[5], ch = GRSIZE[4];
  const int mark = ch / 2;

  // The x axis.
  const int ex = axis_exponent(XMIN, XMAX);
  MOVE_W(0, XMIN, YAX, 0);
  MOVE_W(0, XMAX, YAX, 1);
  // The x title is placed 15 character widths left and 1.75 character heights off from the axis
  // end.
  MOVE(1, -15 * cw, static_cast<int>(1.75 * ch), 0);
  win::out_text(axis_title(XTITLE, ex));
  // XFLAG -2 adds a second line along the top limit, where upper tick marks are later drawn.
  if (XFLAG == -2) {
    MOVE_W(0, XMIN, YMAX, 0);
    MOVE_W(0, XMAX, YMAX, 1);
  }
  const AxisTicks xt = axis_ticks(XMIN, XMAX, ex, XSTEP);
  for (std::size_t i = 0; i < xt.at.size(); ++i) {
    const double tick = xt.at[i];
    MOVE_W(0, tick, YAX, 0);
    // XFLAG 1 draws a line across the whole y range at each tick; other flags draw a short mark.
    if (XFLAG == 1) {
      MOVE_W(0, tick, YMAX, 1);
      MOVE_W(0, tick, YMIN, 0);
      MOVE_W(0, tick, YAX, 1);
    } else {
      MOVE(1, 0, -mark, 1);
      MOVE(1, 0, mark, 0);
    }
    // Labels are shifted left by W − D − 2 character widths.
    MOVE(1, -(xt.W - xt.D - 2) * cw, mark, 0);
    win::out_text(xt.labels[i]);
    if (XFLAG == -2) {
      MOVE_W(0, tick, YMAX, 0);
      MOVE(1, 0, mark, 1);
    }
  }

  // The y axis.
  const int ey = axis_exponent(YMIN, YMAX);
  MOVE_W(0, XAX, YMIN, 0);
  MOVE_W(0, XAX, YMAX, 1);
  // The y title sits one character width right and 1.5 heights down from the axis top.
  MOVE(1, cw, -static_cast<int>(1.5 * ch), 0);
  win::out_text(axis_title(YTITLE, ey));
  if (YFLAG == -2) {
    MOVE_W(0, XMAX, YMIN, 0);
    MOVE_W(0, XMAX, YMAX, 1);
  }
  const AxisTicks yt = axis_ticks(YMIN, YMAX, ey, YSTEP);
  for (std::size_t i = 0; i < yt.at.size(); ++i) {
    const double tick = yt.at[i];
    MOVE_W(0, XAX, tick, 0);
    // YFLAG 1 draws a line across the whole x range at each tick.
    if (YFLAG == 1) {
      MOVE_W(0, XMIN, tick, 1);
      MOVE_W(0, XMAX, tick, 0);
      MOVE_W(0, XAX, tick, 1);
    } else {
      MOVE(1, mark, 0, 1);
      MOVE(1, -mark, 0, 0);
    }
    // y labels are shifted left by W character widths.
    MOVE(1, -yt.W * cw, 0, 0);
    win::out_text(yt.labels[i]);
    if (YFLAG == -2) {
      // With YFLAG -2 a mark is also drawn inwards from the right edge.
      MOVE_W(0, XMAX, tick, 0);
      MOVE(1, -mark, 0, 1);
    }
  }
}

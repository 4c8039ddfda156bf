// Result plots: one window and SVG file per curve, the data at log10(w0) where the intensity is not
// positive, traces only of the subunits of the curve's construct, the whole model centred in the
// inset's frame, and the chi value shown whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "child_process.hpp"
#include "complexes.hpp"
#include "file_contents.hpp"
#include "frame.hpp"
#include "plots.hpp"
#include "winlayer.hpp"

using namespace korvel_testing;

namespace {

TEST(Plots, LogsFloorAtW0) {
  const std::vector<double> logs = korvel::plotted_logs({100.0, -1000.0, 0.0}, 3, 1e-18);
  EXPECT_DOUBLE_EQ(logs[0], 2.0);
  EXPECT_DOUBLE_EQ(logs[1], 3.0);
  EXPECT_DOUBLE_EQ(logs[2], -18.0);
}

// Lines drawn in a colour in the window of a unit.
int lines_of_colour(int unit, int colour) {
  int count = 0;
  for (const win::Item& item : win::graphics_window(unit)->items)
    count += item.shape == win::Shape::line && item.color == colour ? 1 : 0;
  return count;
}

// Result plots drawn on fresh windows with the screen captured.
struct ResultPlots : ::testing::Test {
  void SetUp() override {
    rt::set_standard_output(&screen);
    win::reset_screen();
    STAPRO();
  }
  void TearDown() override { rt::set_standard_output(nullptr); }
  // An evaluated complex of subunits at positions, one curve per construct, each curve's Rg 12.
  static korvel::RunState plotted_state(const std::vector<std::array<double, 3>>& positions,
                                        const std::vector<std::array<int, 2>>& constructs, const char* identificator) {
    ComplexSpec spec;
    spec.positions = positions;
    spec.constructs = constructs;
    korvel::RunState state = synthetic_complex(spec);
    korvel::evaluate_state(state);
    state.identificator = identificator;
    for (korvel::Curve& c : state.curves) c.rg = 12.0;
    return state;
  }
  std::ostringstream screen;
};

TEST_F(ResultPlots, OneWindowPerCurveWithTheTracesOfItsConstruct) {
  const korvel::RunState state = plotted_state({{0, 0, 0}, {15, 0, 0}}, {{1, 1}, {1, 2}}, "plot_test");
  korvel::draw_result_plots(state, korvel::best_of(state));
  for (int i = 1; i <= 2; ++i) {
    ASSERT_NE(win::graphics_window(korvel::plot_unit(i)), nullptr);
    EXPECT_TRUE(std::filesystem::exists(korvel::plot_file_name(state, i)));
    std::filesystem::remove(korvel::plot_file_name(state, i));
  }
  EXPECT_EQ(korvel::plot_file_name(state, 2), "plot_test-2.svg");
  // Subunit k traces in colour 8 + k: curve 1 (subunit 1 alone) has no trace of subunit 2.
  EXPECT_GT(lines_of_colour(15, 9), 0);
  EXPECT_EQ(lines_of_colour(15, 10), 0);
  EXPECT_GT(lines_of_colour(16, 9), 0);
  EXPECT_GT(lines_of_colour(16, 10), 0);
}

// The pixel box of the lines drawn in the SVG group clipped to the inset (clip path v1), and that
// clip rectangle, both as x from, x to, y from, y to.
struct InsetPixels {
  std::array<double, 4> drawn{1e9, -1e9, 1e9, -1e9};
  std::array<double, 4> frame{};
  int lines = 0;
};
InsetPixels inset_pixels(const std::string& svg) {
  InsetPixels p;
  const std::regex clip(R"re(<clipPath id="v1"><rect x="([\d.]+)" y="([\d.]+)" width="([\d.]+)" height="([\d.]+)"/>)re");
  std::smatch m;
  if (std::regex_search(svg, m, clip))
    p.frame = {std::stod(m[1]), std::stod(m[1]) + std::stod(m[3]), std::stod(m[2]), std::stod(m[2]) + std::stod(m[4])};
  const std::size_t from = svg.find("<g clip-path=\"url(#v1)\">");
  if (from == std::string::npos) return p;
  const std::string group = svg.substr(from, svg.find("</g>", from) - from);
  const std::regex line(R"re(<line x1="([-\d.]+)" y1="([-\d.]+)" x2="([-\d.]+)" y2="([-\d.]+)")re");
  for (auto it = std::sregex_iterator(group.begin(), group.end(), line); it != std::sregex_iterator(); ++it) {
    ++p.lines;
    for (int end : {1, 3}) {
      const double x = std::stod((*it)[end]), y = std::stod((*it)[end + 1]);
      p.drawn = {std::min(p.drawn[0], x), std::max(p.drawn[1], x), std::min(p.drawn[2], y), std::max(p.drawn[3], y)};
    }
  }
  return p;
}

// Guards: the inset drew the model about the mean of the subunits' positions, 4 Rg across and up
// whatever the model's size, so that subunits placed apart fell outside its frame (from y 34.5 with
// the frame from y 51) though the whole model would have fitted. The model is centred on its extent,
// at 4 Rg across the inset's narrower side as before or, when it is larger, at the scale that
// holds it whole; one scale on both axes. The SVG's coordinates: every line in the frame, the
// drawing's middle the frame's middle, a larger model spanning the frame one way; the file renders.
TEST_F(ResultPlots, TheInsetHoldsTheWholeModelCentredInItsFrame) {
  struct Case {
    const char* what;
    std::vector<std::array<double, 3>> positions;
    double rg;
    bool larger;  // than 4 Rg
  } const cases[] = {
      // 64 Angstrom high within 4 Rg = 66, its middle 5 Angstrom above the subunits' mean.
      {"apart, off the mean", {{0, 0, 0}, {0, 4, 0}, {0, 30, 0}}, 16.5, false},
      {"larger than the frame", {{0, 0, 0}, {70, 0, 0}, {0, 90, 0}}, 12.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    korvel::RunState state = plotted_state(c.positions, {{1, 3}}, "inset");
    state.curves[0].rg = c.rg;
    korvel::draw_result_plots(state, korvel::best_of(state));
    const std::string svg_file = korvel::plot_file_name(state, 1);
    const InsetPixels p = inset_pixels(contents(svg_file));
    ASSERT_GT(p.lines, 0);
    EXPECT_GE(p.drawn[0], p.frame[0]);
    EXPECT_LE(p.drawn[1], p.frame[1]);
    EXPECT_GE(p.drawn[2], p.frame[2]);
    EXPECT_LE(p.drawn[3], p.frame[3]);
    EXPECT_NEAR(p.drawn[0] + p.drawn[1], p.frame[0] + p.frame[1], 2.0);
    EXPECT_NEAR(p.drawn[2] + p.drawn[3], p.frame[2] + p.frame[3], 2.0);
    // One scale on both axes; 4 Rg across the narrower width, or the whole model one way.
    const win::GraphicsWindow* g = win::graphics_window(korvel::plot_unit(1));
    const double across = g->viewport.x2 - g->viewport.x1, up = g->viewport.y2 - g->viewport.y1;
    EXPECT_NEAR((g->wx2 - g->wx1) / across, (g->wy2 - g->wy1) / up, 1e-12);
    if (c.larger) {
      EXPECT_TRUE(p.drawn[1] - p.drawn[0] >= across - 1 || p.drawn[3] - p.drawn[2] >= up - 1)
          << p.drawn[1] - p.drawn[0] << " x " << p.drawn[3] - p.drawn[2];
    } else {
      EXPECT_DOUBLE_EQ(g->wx2 - g->wx1, 4 * c.rg);
    }
    // Well-formed XML that a real SVG renderer draws.
    std::string said;
    ASSERT_EQ(testkit::run_command("command -v rsvg-convert && command -v xmllint", said), 0)
        << "rsvg-convert or xmllint is missing: run scripts/install-deps";
    EXPECT_EQ(testkit::run_command("xmllint --noout " + testkit::shell_word(svg_file), said), 0) << said;
    EXPECT_EQ(testkit::run_command("rsvg-convert -o inset.png " + testkit::shell_word(svg_file), said), 0) << said;
    EXPECT_GT(std::filesystem::file_size("inset.png"), 0u);
    std::filesystem::remove(svg_file);
  }
}

// Guards: the plot's " Best Chi value: " (F6.2) showed a chi of 1000 or more as asterisks and one
// of 100 or more run into the label. Every value is shown whole after a blank: in its field as
// before when that begins with a blank, else in the width it needs; the SVG file holds the text
// (the title without the blank that starts it).
TEST_F(ResultPlots, TheBestChiValueIsShownWholeAndApart) {
  const korvel::RunState state = plotted_state({{0, 0, 0}, {15, 0, 0}}, {{1, 2}}, "chi");
  const std::pair<double, std::string> cases[] = {{0.5, "Best Chi value:   0.50"},
                                                  {10.7, "Best Chi value:  10.70"},
                                                  {105.5, "Best Chi value:  105.50"},
                                                  {1133.0, "Best Chi value:  1133.00"}};
  for (const auto& [chi, title] : cases) {
    korvel::BestState best = korvel::best_of(state);
    best.chi2[0] = chi * chi;
    korvel::draw_result_plots(state, best);
    std::vector<std::string> texts;
    for (const win::Item& item : win::graphics_window(korvel::plot_unit(1))->items)
      if (item.shape == win::Shape::text && item.text.find("Chi value") != std::string::npos) texts.push_back(item.text);
    EXPECT_EQ(texts, std::vector<std::string>{title}) << chi;
    const std::string svg = contents(korvel::plot_file_name(state, 1));
    EXPECT_NE(svg.find(">" + title + "</text>"), std::string::npos) << svg;
    std::filesystem::remove(korvel::plot_file_name(state, 1));
  }
}

}  // namespace

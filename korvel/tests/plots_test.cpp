// Result plots: one window and SVG file per curve, the data at log10(w0) where the intensity is not
// positive, and traces only of the subunits of the curve's construct.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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

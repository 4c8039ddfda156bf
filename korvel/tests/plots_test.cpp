// Result plots: one window and SVG file per curve, the data at log10(w0) where the intensity is not
// positive, and traces only of the subunits of the curve's construct.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "complexes.hpp"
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

TEST(Plots, OneWindowPerCurveWithTheTracesOfItsConstruct) {
  std::ostringstream screen;
  rt::set_standard_output(&screen);
  win::reset_screen();
  STAPRO();
  ComplexSpec spec;
  spec.positions = {{0, 0, 0}, {15, 0, 0}};
  spec.constructs = {{1, 1}, {1, 2}};
  korvel::RunState state = synthetic_complex(spec);
  korvel::evaluate_state(state);
  state.identificator = "plot_test";
  for (korvel::Curve& c : state.curves) c.rg = 12.0;
  const korvel::BestState best = korvel::best_of(state);
  korvel::draw_result_plots(state, best);
  rt::set_standard_output(nullptr);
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

}  // namespace

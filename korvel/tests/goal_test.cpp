// Goal function: the model curve of a construct equals the Debye sum of its atoms, the scale and
// chi^2 of exact and empty models, the cross terms of a subunit of lower order than subunit 1, the
// matching of a curve to the grid (cut above, dropped below), the shift penalty's axes, and the
// chi records ten to a line.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <utility>

#include "answers.hpp"
#include "bodies.hpp"
#include "factorials.hpp"
#include "euler.hpp"
#include "goal.hpp"
#include "placement.hpp"
#include "symmates.hpp"
#include "text.hpp"
#include "units.hpp"

using namespace korvel_testing;
using namespace testing_points;

namespace {

constexpr int lm = 14;

// Subunits of random points placed at the given positions; their amplitudes placed and symmetrised.
korvel::RunState complex_of(const std::vector<std::array<double, 3>>& positions, const char* symbol,
                            std::vector<Point>& all_atoms) {
  CFACT();
  korvel::RunState state;
  state.w0 = 1e-18;
  state.ns = 24;
  state.grid = s_grid(state.ns, 0.01, 0.25);
  state.selection.assign(max_amplitude_entries, 1);
  state.symmetry = korvel::symmetry_of_answer(symbol);
  for (std::size_t k = 0; k < positions.size(); ++k) {
    korvel::Subunit s;
    std::vector<Point> body = random_points(12, 4.0, 17 + k);
    for (Point& p : body) p.f = 1.0;  // the atoms' copies below carry factor 1
    s.lm = lm;
    s.reference = point_amplitudes(body, lm, state.grid);
    s.position = positions[k];
    s.orientation = {0.4 * k, 0.7, 1.1};
    korvel::place_subunit(state, s);
    double r[9];
    EULROT(s.orientation[0], s.orientation[1], s.orientation[2], r);
    std::vector<double> xyz = coordinates(moved(body, r, s.position.data()));
    int nat = static_cast<int>(body.size());
    const int nmax = nat * state.symmetry.ntot;
    xyz.resize(3 * nmax);
    std::string sym = rt::fixed_text(4, state.symmetry.symbol);
    GENSYMATE(sym, nat, nmax, xyz.data());
    for (const Point& p : points_of(xyz)) all_atoms.push_back(p);
    state.subunits.push_back(s);
  }
  korvel::compute_cross_terms(state);
  return state;
}

TEST(Goal, ModelCurveOfAConstructIsTheDebyeSumOfItsAtoms) {
  for (const char* symbol : {"P1", "P2"}) {
    std::vector<Point> atoms;
    korvel::RunState state = complex_of({{5.0, 1.0, -1.0}, {-4.0, 0.0, 2.0}}, symbol, atoms);
    korvel::Curve curve;
    curve.first_subunit = 1;
    curve.last_subunit = 2;
    std::vector<double> icalc;
    korvel::model_curve(state, curve, icalc);
    const std::vector<double> debye = debye_sum(atoms, state.grid);
    // The amplitude convention gives the intensity as pi/2 times the Debye sum.
    for (int j = 0; j < state.ns; ++j) EXPECT_NEAR(icalc[j], M_PI / 2 * debye[j], 2e-3 * debye[j]) << symbol << " " << j;
    curve.last_subunit = 1;  // one subunit: its intensity alone
    korvel::model_curve(state, curve, icalc);
    EXPECT_EQ(icalc, state.subunits[0].intensity);
  }
}

// A subunit of order 8 beside subunits of order 14: its cross terms, with it as the first or the
// second array, are those of its amplitudes padded with zeros to order 14. Its array held order
// 14 before, so a sum that ran past its order 8 would meet those old values.
TEST(Goal, CrossTermsOfALowerOrderSubunitAreThoseOfItsZeroPaddedAmplitudes) {
  std::vector<Point> atoms;
  korvel::RunState state = complex_of({{5.0, 1.0, -1.0}, {-4.0, 0.0, 2.0}, {1.0, 6.0, 3.0}}, "P1", atoms);
  korvel::Subunit& low = state.subunits[1];
  low.lm = 8;
  korvel::place_subunit(state, low);
  ASSERT_EQ(low.amplitudes.lm(), 8);
  korvel::compute_cross_terms(state);

  korvel::RunState padded = state;
  AmplitudeArray zero_padded(lm, state.ns);
  COPALM(low.amplitudes, 8, state.ns, zero_padded);
  padded.subunits[1].amplitudes = zero_padded;
  korvel::compute_cross_terms(padded);
  for (auto [k1, k2] : {std::pair{1, 2}, std::pair{2, 3}, std::pair{1, 3}}) {
    const std::vector<double>& ct = korvel::stored_cross_term(state, k1, k2);
    EXPECT_EQ(ct, korvel::stored_cross_term(padded, k1, k2)) << k1 << " " << k2;
    EXPECT_NE(ct[0], 0.0);
  }
}

korvel::Curve curve_on(const std::vector<double>& s) {
  korvel::Curve c;
  c.s = s;
  c.n = static_cast<int>(s.size());
  for (double x : s) {
    c.intensity.push_back(std::exp(-100 * x * x));
    c.sigma.push_back(0.01);
    c.weight.push_back(1e4);
  }
  return c;
}

TEST(Goal, ScaleAndChiSquare) {
  korvel::RunState state;
  state.w0 = 1e-18;
  state.ns = 11;
  state.grid = s_grid(11, 0.0, 0.1);
  korvel::Curve curve = curve_on(s_grid(21, 0.0, 0.1));
  curve.jfirst = 1, curve.jlast = 11, curve.ntheo = 11;
  std::vector<double> icalc(11), ifit;
  double scale = 0.0;
  const double chi2 = korvel::fit_curve(state, curve, icalc, ifit, scale);  // a model of zeros
  double sum = 0.0;
  for (int j = 0; j < curve.n; ++j) sum += curve.weight[j] * curve.intensity[j] * curve.intensity[j];
  EXPECT_EQ(scale, 0.0);
  EXPECT_DOUBLE_EQ(chi2, sum / (curve.n - 1));
  // Data that are 3 times a linear model: scale 3, chi^2 0.
  for (int j = 0; j < 11; ++j) icalc[j] = 2.0 - 5.0 * state.grid[j];
  for (int j = 0; j < curve.n; ++j) curve.intensity[j] = 3.0 * (2.0 - 5.0 * curve.s[j]);
  EXPECT_NEAR(korvel::fit_curve(state, curve, icalc, ifit, scale), 0.0, 1e-20);
  EXPECT_NEAR(scale, 3.0, 1e-12);
  EXPECT_NEAR(ifit[7], curve.intensity[7], 1e-12);
}

TEST(Goal, MatchingCutsAboveAndDropsBelowTheGrid) {
  std::ostringstream screen;
  rt::set_standard_output(&screen);
  korvel::RunState state;
  state.ts = std::pow(1e-18, 0.3);
  state.ns = 11;
  state.grid = s_grid(11, 0.05, 0.15);  // 0.05, 0.06, ..., 0.15
  state.curves.push_back(curve_on(s_grid(31, 0.0, 0.3)));  // 0.00, 0.01, ..., 0.30
  // What the loading counts before the match is what the match keeps.
  EXPECT_EQ(korvel::points_on_grid(state, state.curves[0]), 10);
  korvel::match_curve(state, 1, "1-st");
  const korvel::Curve& c = state.curves[0];
  // Above: the points below 0.15 - ts stay (0.00..0.14); below: the points below 0.05 - 0.001 go.
  EXPECT_EQ(c.n, 10);
  EXPECT_DOUBLE_EQ(c.s[0], 0.05);
  EXPECT_EQ(c.s.size(), 26u);
  EXPECT_EQ(c.jfirst, 1);
  EXPECT_EQ(c.jlast, 11);
  EXPECT_EQ(c.ntheo, 11);
  rt::set_standard_output(nullptr);
  const std::string text = screen.str();
  EXPECT_EQ(text.rfind(" 1-st curve:\n", 0), 0u);
  EXPECT_NE(text.find("NEXP reduced to "), std::string::npos);
  EXPECT_NE(text.find("Points below the amplitude grid dropped"), std::string::npos);
  EXPECT_NE(text.find(" Theoretical  points from  1  to  11  used\n"), std::string::npos);
  std::vector<double> ifit;
  double scale;
  std::vector<double> icalc(11, 1.0);
  std::ostringstream quiet;
  rt::set_standard_output(&quiet);
  korvel::fit_curve(state, state.curves[0], icalc, ifit, scale);
  rt::set_standard_output(nullptr);
  EXPECT_EQ(quiet.str(), "");  // no point left outside the grid
  // A curve inside the grid keeps every point and matches the bracketing grid points.
  state.curves.push_back(curve_on(s_grid(5, 0.072, 0.112)));
  rt::set_standard_output(&quiet);
  EXPECT_EQ(korvel::points_on_grid(state, state.curves[1]), 5);
  korvel::match_curve(state, 2, "2-nd");
  rt::set_standard_output(nullptr);
  EXPECT_EQ(state.curves[1].n, 5);
  EXPECT_EQ(state.curves[1].jfirst, 3);
  EXPECT_EQ(state.curves[1].jlast, 8);
}

TEST(Goal, ShiftPenaltyAxes) {
  korvel::RunState state;
  state.rgmax = 2.0;
  for (int k = 0; k < 2; ++k) {
    korvel::Subunit s;
    s.natoms = 10 * (k + 1);
    state.subunits.push_back(s);
  }
  state.nattot = 30;
  state.subunits[0].position = {3.0, 4.0, 0.0};
  state.subunits[1].position = {0.0, 0.0, 3.0};
  std::array<double, 3> c;
  EXPECT_DOUBLE_EQ(korvel::shift_penalty(state, c), std::sqrt(1.0 + 16.0 / 9.0 + 4.0) / 2.0);
  state.symmetry = korvel::symmetry_of_answer("P3");
  EXPECT_DOUBLE_EQ(korvel::shift_penalty(state, c), 1.0);  // z only: (20 x 3)/30 / 2
  EXPECT_EQ(c[0], 0.0);
  const std::array<double, 3> trial{9.0, 9.0, -3.0};
  EXPECT_DOUBLE_EQ(korvel::shift_penalty(state, c, 2, &trial), 1.0);
  EXPECT_DOUBLE_EQ(c[2], -2.0);
  state.symmetry = korvel::symmetry_of_answer("P32");
  EXPECT_EQ(korvel::shift_penalty(state, c), 0.0);
}

TEST(Goal, ChiRecordsTenToALine) {
  std::vector<double> chi2(12, 0.25);
  chi2[11] = 4.0;
  const auto records = korvel::chi_records(" The best chi values:", chi2);
  ASSERT_EQ(records.size(), 2u);
  std::string first = " The best chi values:";
  for (int i = 0; i < 10; ++i) first += " 0.50000";
  EXPECT_EQ(records[0], first);
  EXPECT_EQ(records[1], " The best chi values: 0.50000 2.00000");
}

}  // namespace

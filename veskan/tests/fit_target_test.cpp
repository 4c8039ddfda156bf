// Fit target, constant subtraction, weights and R-factor: the sphere's target against the
// analytic sphere intensity, the outcomes of the automatic constant on constructed tails, the
// weighting functions on small hand-checked grids, and the R-factor against its literal form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "fit_target.hpp"
#include "log_file.hpp"
#include "prax.hpp"
#include "stop.hpp"
#include "stop_capture.hpp"
#include "units.hpp"

namespace {

using namespace veskan;

constexpr double automatic = std::numeric_limits<double>::max();
constexpr double pi = 3.14159265358979323846;

// Redirects the runtime's standard output into `out` while the object lives, and sets it back to
// null when it is destroyed, so only the log lines written during its lifetime are captured.
struct CaptureOutput {
  std::ostringstream out;
  CaptureOutput() { rt::set_standard_output(&out); }
  ~CaptureOutput() { rt::set_standard_output(nullptr); }
};

// `OMBRA_SOURCE_DIR` is not defined in this file and must come from the build, so the fixtures are
// found by absolute path whatever the working directory.
std::string fixture(const std::string& name) {
  return std::string(OMBRA_SOURCE_DIR) + "/libcurvedoc/tests/data/" + name;
}

std::vector<double> grid(int n, double s_max) {
  std::vector<double> s(n);
  for (int k = 0; k < n; ++k) s[k] = s_max * (k + 1) / n;
  return s;
}

TEST(CurvePrepareTarget, SphereTargetIsTheAnalyticSphereIntensity) {
  prax_data prax;
  prax_read(prax, fixture("sphere25.out"), angular_unit_unknown);
  const double R = 25.0, i0 = 4 * pi * R * R * R / 3;  // 4 pi times the integral of p
  const std::vector<double> s = grid(60, 0.3);
  intensity_curve target;
  curve_prepare_target(target, s, prax, prax.unit, 0.0);
  ASSERT_EQ(target.intensity.size(), s.size());
  for (std::size_t k = 0; k < s.size(); ++k) {
    const double x = s[k] * R;
    // As x goes to 0, sin x − x cos x behaves like x^3/3, so the factor 9 makes this tend to i0 at
    // small s.
    const double exact = i0 * 9 * std::pow(std::sin(x) - x * std::cos(x), 2) / std::pow(x, 6);
    // Trapezoid rule on steps of 0.5 A: the error stays below 1e-4 of I(0) up to s = 0.3.
    EXPECT_NEAR(target.intensity[k], exact, 1e-4 * i0) << "s = " << s[k];
  }
  // A constant of 0.0 still counts as user defined, so no automatic subtraction is attempted.
  EXPECT_EQ(target.status, constant_subtraction_user);
  EXPECT_EQ(target.constant, 0.0);
}

TEST(CurvePrepareTarget, NanometreFileKeepsItsIntensityScale) {
  // The file's own regularised curve was made with the same integral in nanometres.
  prax_data prax;
  prax_read(prax, fixture("sphere125_nm.out"), angular_unit_unknown);
  ASSERT_EQ(prax.unit, angular_unit_nanometer);
  std::vector<double> s;
  // The target is built on the file's own s values so that each point can be compared with the
  // regularised column of the same row. The tolerance is relative to the first row.
  for (const prax_curve_point& row : prax.curve) s.push_back(row.s);
  intensity_curve target;
  curve_prepare_target(target, s, prax, prax.unit, 0.0);
  for (std::size_t k = 0; k < s.size(); ++k)
    EXPECT_NEAR(target.intensity[k], prax.curve[k].regularised, 1e-9 * prax.curve[0].regularised) << k;
}

// A prax curve of rows (s, I): a first row high enough to hold the Kratky maximum, then the
// Porod tail I = K s^-4 + C.
prax_data porod_curve(const std::vector<double>& s, double K, double C) {
  prax_data prax;
  for (double v : s) {
    prax_curve_point row;
    row.s = v;
    row.regularised = prax.curve.empty() ? 1e6 : K / (v * v * v * v) + C;
    prax.curve.push_back(row);
  }
  return prax;
}

TEST(ConstantSubtraction, OutcomesOnConstructedTails) {
  const std::vector<double> s10 = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};
  // Every s here is at least 0.95, so no row lies below 0.9 of the last, which is 0.9.
  const std::vector<double> near_end = {0.95, 0.96, 0.97, 0.98, 0.99, 1.0};
  struct Case {
    const char* what;
    prax_data prax;
    double s_last;
    std::vector<double> target;
    constant_subtraction_status status;
    double constant;
    const char* log_value;
  };
  prax_data kratky_late;  // s^2 I rises to the last rows: its maximum is beyond half of them
  for (int i = 1; i <= 10; ++i) kratky_late.curve.push_back({0.1 * i, 0, 0, 0, 1.0 / (0.1 * i)});
  const std::vector<Case> cases = {
      {"tail levelling off above zero", porod_curve(s10, 1e-3, 2.0), 1.0, {5.0, 4.0, 3.0}, 1, 2.0, nullptr},
      {"constant above the smallest target", porod_curve(s10, 1e-3, 2.0), 1.0, {5.0, 1.5, 3.0}, -3, 0.0,
       "skipped (unable to determine constant)"},
      {"tail falling below zero", porod_curve(s10, 1e-3, -0.5), 1.0, {5.0}, -1, 0.0, "skipped (negative value)"},
      {"Kratky maximum beyond half", kratky_late, 1.0, {5.0}, -2, 0.0, "skipped (curve to short)"},
      {"no row at or below the last grid point", porod_curve(s10, 1e-3, 2.0), 0.05, {5.0}, -2, 0.0,
       "skipped (curve to short)"},
      {"no s below 0.9 of the last", porod_curve(near_end, 1e-3, 2.0), 1.0, {5.0}, -2, 0.0,
       "skipped (curve to short)"},
      {"rows beyond the grid are left out", porod_curve(s10, 1e-3, 2.0), 0.75, {5.0, 4.0}, 1, 2.0, nullptr},
  };
  for (const Case& c : cases) {
    intensity_curve target;
    target.intensity = c.target;
    constant_subtraction_auto(target, c.prax, c.s_last);
    EXPECT_EQ(target.status, c.status) << c.what;
    EXPECT_NEAR(target.constant, c.constant, 1e-9) << c.what;
    for (std::size_t k = 0; k < c.target.size(); ++k) {
      // Status 1 is the outcome that subtracts. Each value loses the constant and gains
      // 1.1754943508222875e-38, the same value as 0x1p-126. For example, a target of {5, 4, 3}
      // with C = 2 becomes {3, 2, 1}, each plus that offset. Every other status leaves the target
      // untouched.
      const double expected = c.status == 1 ? (c.target[k] - target.constant) + 1.1754943508222875e-38 : c.target[k];
      EXPECT_EQ(target.intensity[k], expected) << c.what << " k=" << k;
    }
    // Constructed inside the loop, after the subtraction, so each case captures only its own log
    // entry.
    CaptureOutput capture;
    log_file log;
    constant_subtraction_log(target, log);
    if (c.log_value) {
      EXPECT_EQ(capture.out.str(), log_entry_line("Constant subtraction", c.log_value) + "\n") << c.what;
    } else {
      // A successful subtraction logs a value after the label that this test does not fix, so only
      // the line's start is compared: rfind at position 0 is a starts-with test.
      EXPECT_EQ(capture.out.str().rfind(log_entry_line("Constant subtraction", ""), 0), 0u) << c.what;
    }
  }
}

TEST(ConstantSubtraction, TailBelowTheFittedConstantLowersIt) {
  // The fit gives nearly 2, but the last row dips to 1.9: the constant becomes the smallest
  // value of the tail from the largest s below 0.9 of the last on.
  prax_data prax = porod_curve({0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}, 1e-3, 2.0);
  prax.curve[9].regularised = 1.9;
  intensity_curve target;
  target.intensity = {3.0, 2.0};
  constant_subtraction_auto(target, prax, 1.0);
  EXPECT_EQ(target.status, constant_subtraction_automatic);
  EXPECT_EQ(target.constant, 1.9);
  EXPECT_EQ(target.intensity, (std::vector<double>{(3.0 - 1.9) + 0x1p-126, (2.0 - 1.9) + 0x1p-126}));
}

TEST(ConstantSubtraction, UserConstantAndLogEntries) {
  prax_data prax;
  // Only distances are set, so the intensity is computed from this list.
  prax.distances = {{0, 0, 0}, {10, 1, 0}, {20, 0, 0}};
  const std::vector<double> s = {0.01, 0.02};
  intensity_curve plain, user;
  curve_prepare_target(plain, s, prax, angular_unit_angstrom, 0.0);
  curve_prepare_target(user, s, prax, angular_unit_angstrom, 0.5);
  EXPECT_EQ(user.status, constant_subtraction_user);
  EXPECT_EQ(user.constant, 0.5);
  // A user constant is subtracted exactly, without the tiny offset that the automatic path adds.
  for (std::size_t k = 0; k < s.size(); ++k) EXPECT_EQ(user.intensity[k], plain.intensity[k] - 0.5);
  intensity_curve nm;
  curve_prepare_target(nm, s, prax, angular_unit_nanometer, 0.0);
  // A nanometre grid gives exactly one tenth of the ångström intensities.
  for (std::size_t k = 0; k < s.size(); ++k) EXPECT_EQ(nm.intensity[k], plain.intensity[k] * 0.1);

  CaptureOutput capture;
  log_file log;
  constant_subtraction_log(plain, log);
  // `plain` has status user with constant 0, so it logs under the "(user defined)" label.
  EXPECT_EQ(capture.out.str().rfind(log_entry_line("Constant subtraction (user defined)", ""), 0), 0u);
  intensity_curve none;
  // Empties the captured stream between checks.
  capture.out.str("");
  // A default-constructed curve logs nothing at all.
  constant_subtraction_log(none, log);
  EXPECT_EQ(capture.out.str(), "");
  none.status = 5;
  // An unknown status stops with an internal error and, as the next check shows, writes nothing to
  // standard output.
  EXPECT_EQ(error_of_stop([&] { constant_subtraction_log(none, log); }),
            " internal error: unknown constant subtraction status\n");
  EXPECT_EQ(capture.out.str(), "");
}

TEST(Weights, HandCheckedGrids) {
  // The log weight that the cases below expect for targets of 0, NaN and 1e-160.
  const double big = 6.703903964971299e153;
  struct Case {
    weighting_function code;
    std::vector<double> s, target, weights;
  };
  const Case cases[] = {
      {weighting_none, {0.1, 0.2, 0.3}, {4, 2, 0}, {1, 1, 1}},
      {weighting_log, {0.1, 0.2, 0.3}, {4, 2, 0}, {0.25, 0.5, big}},
      {weighting_log, {0.1, 0.2}, {std::nan(""), 1e-160}, {big, big}},
      {weighting_porod, {0.1, 0.2, 0.3}, {4, 2, 0}, {0.1 * 0.1, 0.2 * 0.2, 0.3 * 0.3}},
      // s^2 T = 0.04, 0.08, 0: the maximum u = 0.08 at the second point.
      {weighting_emphasised_porod, {0.1, 0.2, 0.3}, {4, 2, 0},
       {(0.1 * 0.1 + 0.2 * 0.2 * 2 / 4) / 2, (0.2 * 0.2 + 0.2 * 0.2 * 2 / 2) / 2, 0.3 * 0.3}},
      // The maximum at the last point: every weight mixed.
      {weighting_emphasised_porod, {0.1, 0.2, 0.3}, {1, 1, 1},
       {(0.1 * 0.1 + 0.3 * 0.3) / 2, (0.2 * 0.2 + 0.3 * 0.3) / 2, (0.3 * 0.3 + 0.3 * 0.3) / 2}},
  };
  for (const Case& c : cases) {
    intensity_curve target;
    target.intensity = c.target;
    curve_weights w;
    weights_init(w, c.code, c.s, target);
    EXPECT_EQ(w.code, c.code);
    ASSERT_EQ(w.weight.size(), c.weights.size());
    for (std::size_t k = 0; k < c.weights.size(); ++k)
      EXPECT_DOUBLE_EQ(w.weight[k], c.weights[k]) << "code " << c.code << " k=" << k;
  }
  curve_weights w;
  intensity_curve target;
  target.intensity = {1.0};
  // Code 4 is not a known weighting function, so `weights_init` stops with this message.
  EXPECT_EQ(error_of_stop([&] { weights_init(w, 4, {0.1}, target); }), " weights_init: unknown weighting function\n");
  weights_init(w, weighting_porod, {0.1}, target);
  // Clearing empties the weights and resets the code to none.
  weights_clear(w);
  EXPECT_TRUE(w.weight.empty());
  EXPECT_EQ(w.code, weighting_none);
}

// The R-factor as written: the scaled copy first, then the sums.
double literal_rfactor(const intensity_curve& target, const intensity_curve& model, const curve_weights& w) {
  intensity_curve F;
  curve_fit_scale(F, target, model, w);
  double num = 0, den = 0;
  for (std::size_t k = 0; k < F.intensity.size(); ++k) {
    // Under log weighting the stored weights are not used; the sums are over squared logarithms.
    if (w.code == weighting_log) {
      num += std::pow(std::log(F.intensity[k]) - std::log(target.intensity[k]), 2);
      den += std::pow(std::log(target.intensity[k]), 2);
    } else {
      num += w.weight[k] * std::pow(F.intensity[k] - target.intensity[k], 2);
      den += w.weight[k] * std::pow(target.intensity[k], 2);
    }
  }
  return num / den;
}

TEST(RFactor, HandCheckedValuesAndTheLiteralForm) {
  intensity_curve target, model;
  target.intensity = {1.0, 2.0};
  model.intensity = {1.0, 1.0};
  const std::vector<double> s = {0.1, 0.2};
  curve_weights none, log_weights;
  weights_init(none, weighting_none, s, target);
  weights_init(log_weights, weighting_log, s, target);

  intensity_curve scaled;
  // The scale is Σ w T M / Σ w M^2 = (1 + 2)/(1 + 1) = 1.5. The R-factor is then (0.5² + 0.5²)/(1²
  // + 2²) = 0.5/5.
  curve_fit_scale(scaled, target, model, none);  // c = 3 / 2
  EXPECT_EQ(scaled.intensity, (std::vector<double>{1.5, 1.5}));
  EXPECT_DOUBLE_EQ(curve_rfactor(target, model, none), 0.5 / 5.0);
  // With log weights {1, 0.5}, the same formula gives (1 + 0.5 × 2)/(1 + 0.5) = 2/1.5, not the
  // scale that would minimise the log residual.
  const double c = 2.0 / 1.5, ln2 = std::log(2.0);
  EXPECT_DOUBLE_EQ(curve_rfactor(target, model, log_weights),
                   (std::pow(std::log(c), 2) + std::pow(std::log(c) - ln2, 2)) / (ln2 * ln2));

  intensity_curve twice = target;
  curve_scale(twice, 2.0);
  // The model is exactly twice the target, so scaling recovers the target exactly and the R-factor
  // is exactly 0.
  EXPECT_EQ(curve_rfactor(target, twice, none), 0.0);

  std::mt19937_64 rng(3);
  // Draws from 0.1 to 10 keep every logarithm finite.
  std::uniform_real_distribution<double> u(0.1, 10.0);
  for (int trial = 0; trial < 50; ++trial) {
    intensity_curve t, m;
    std::vector<double> grid_s;
    for (int k = 0; k < 17; ++k) {
      t.intensity.push_back(u(rng));
      m.intensity.push_back(u(rng));
      grid_s.push_back(0.01 * (k + 1));
    }
    for (weighting_function code : {weighting_none, weighting_log, weighting_porod, weighting_emphasised_porod}) {
      curve_weights w;
      weights_init(w, code, grid_s, t);
      // Exact equality requires the library to compute in the same order as the literal form.
      EXPECT_EQ(curve_rfactor(t, m, w), literal_rfactor(t, m, w)) << code;
    }
  }
}

}  // namespace

// Guinier estimates of curves with known radii: globular, rod and flat particles, the range found
// or corrected, points with non-positive intensity, and the refusals.
#include "guinier.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "console.hpp"

namespace {

struct Curve {
  std::vector<double> s, i, e;
};

// n points from ds in steps of ds, errors a fraction of the intensity.
Curve sampled(int n, double ds, double relative_error, const std::function<double(double)>& intensity) {
  Curve c;
  for (int k = 1; k <= n; ++k) {
    c.s.push_back(k * ds);
    c.i.push_back(intensity(k * ds));
    c.e.push_back(relative_error * std::fabs(c.i.back()));
  }
  return c;
}

struct Estimate {
  int nrg;
  double rg, errrg, i0, erri0, prob;
  std::string shown;
};

Estimate estimate(const Curve& c, int nrg, int type) {
  Console console("");
  Estimate r{nrg, 9, 9, 9, 9, 9, ""};
  ESTRG(int(c.s.size()), c.s.data(), c.i.data(), c.e.data(), r.nrg, type, r.rg, r.errrg, r.i0, r.erri0, r.prob);
  r.shown = console.take();
  return r;
}

TEST(ESTRG, GlobularCurveGivesItsRadiusAndForwardScattering) {
  const double rg = 30, i0 = 1000, ds = 0.001;
  const Curve c = sampled(200, ds, 0.01, [&](double s) { return i0 * std::exp(-rg * rg * s * s / 3); });
  const Estimate r = estimate(c, 0, 0);
  EXPECT_EQ(r.nrg, 43);  // points with s < 1.3 / Rg = 0.0433
  EXPECT_EQ(r.shown, "");
  EXPECT_NEAR(r.rg, rg, 1e-9);
  EXPECT_NEAR(r.i0, i0, 1e-9);
  EXPECT_NEAR(r.prob, 1.0, 1e-12);
  EXPECT_GT(r.errrg, 0);
  EXPECT_GT(r.erri0, 0);
}

TEST(ESTRG, RodAndFlatCurvesGiveCrossSectionAndThicknessRadii) {
  const double rc = 12, rt = 8, ds = 0.002;
  const Curve rod = sampled(100, ds, 0.01, [&](double s) { return 50 / s * std::exp(-rc * rc * s * s / 2); });
  Estimate r = estimate(rod, 20, 1);
  EXPECT_NEAR(r.rg, rc, 1e-9);
  EXPECT_NEAR(r.i0, 50, 1e-9);
  const Curve flat = sampled(100, ds, 0.01, [&](double s) { return 7 / (s * s) * std::exp(-rt * rt * s * s); });
  r = estimate(flat, 20, 2);
  EXPECT_NEAR(r.rg, rt, 1e-9);
  EXPECT_NEAR(r.i0, 7, 1e-9);
}

TEST(ESTRG, RangeIsKeptWithinFiveAndFiveHundredPoints) {
  const Curve c = sampled(1000, 0.0001, 0.01, [](double s) { return 100 * std::exp(-400 * s * s / 3); });
  struct Case {
    int given, taken;
    const char* shown;
  } const cases[] = {
      {3, 5, " ESTRG -W- : Nrg =   3 estimated,   5  taken\n"},
      {800, 500, " ESTRG -W- : Nrg = 800 estimated, 500  taken\n"},
      {40, 40, ""},
  };
  for (const Case& k : cases) {
    const Estimate r = estimate(c, k.given, 0);
    EXPECT_EQ(r.nrg, k.taken);
    EXPECT_EQ(r.shown, k.shown);
    EXPECT_NEAR(r.rg, 20, 1e-8);
  }
  // A short curve takes all its points.
  const Curve seven = sampled(7, 0.001, 0.01, [](double s) { return 100 * std::exp(-400 * s * s / 3); });
  const Estimate r = estimate(seven, 0, 0);
  EXPECT_EQ(r.nrg, 7);
  EXPECT_NEAR(r.rg, 20, 1e-8);
}

TEST(ESTRG, NonPositiveIntensityHardlyWeighs) {
  Curve c = sampled(60, 0.001, 0.01, [](double s) { return 100 * std::exp(-900 * s * s / 3); });
  c.i[10] = -3;
  const Estimate r = estimate(c, 30, 0);
  EXPECT_NEAR(r.rg, 30, 0.01);
  EXPECT_NEAR(r.i0, 100, 0.01);
}

TEST(ESTRG, ErrorsFarBelowTheValuesAreScaledUp) {
  // Errors of 1e-7 of the intensity: the fit is made with errors scaled by |Y| / |SY| and the
  // probability and standard errors refer to the given errors.
  const Curve c = sampled(60, 0.001, 1e-7, [](double s) { return 1000 * std::exp(-900 * s * s / 3); });
  const Estimate scaled = estimate(c, 30, 0);
  EXPECT_NEAR(scaled.rg, 30, 1e-6);
  const Curve plain = sampled(60, 0.001, 1e-2, [](double s) { return 1000 * std::exp(-900 * s * s / 3); });
  const Estimate reference = estimate(plain, 30, 0);
  EXPECT_NEAR(scaled.errrg / reference.errrg, 1e-5, 1e-9);
}

TEST(ESTRG, FailuresGiveProbabilityMinusOne) {
  const Curve rising = sampled(50, 0.001, 0.01, [](double s) { return 10 * std::exp(300 * s * s); });
  Estimate r = estimate(rising, 0, 0);
  EXPECT_EQ(r.prob, -1);
  EXPECT_EQ(r.rg, 0);
  EXPECT_EQ(r.i0, 0);
  EXPECT_EQ(r.shown, "");
  // A positive slope in a given range gives a negative radius and a computed probability.
  r = estimate(rising, 20, 0);
  EXPECT_LT(r.rg, 0);
  EXPECT_GE(r.prob, 0);

  const Curve c = sampled(50, 0.001, 0.01, [](double s) { return 10 * std::exp(-300 * s * s); });
  r = estimate(c, 0, 3);
  EXPECT_EQ(r.prob, -1);
  EXPECT_EQ(r.errrg, 0);
  EXPECT_EQ(r.shown, "  ESTRG -E- : iType =  3  not supported\n");
  const Curve four = sampled(4, 0.001, 0.01, [](double s) { return 10 * std::exp(-300 * s * s); });
  r = estimate(four, 0, 0);
  EXPECT_EQ(r.prob, -1);
  EXPECT_EQ(r.shown, "  ESTRG -E- : too few points for a Guinier fit: 4\n");
}

}  // namespace

// The generated prax files under tests/data describe bodies whose answers are known: they read
// back, the sphere's curve is the analytic sphere intensity, the Monte Carlo bodies have the
// radius of gyration of their shape, and the measured points carry about 1 % noise.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "curvedoc.h"

namespace {

// Parallel columns of one curve: index i in x, y and e belong to the same point.
struct Curve {
  std::vector<double> x, y, e;
};

// Walks the curve's points from cdoc_curve_data along cdoc_data_next until the handle 0, keeping
// the file's point order; the type numbers used here are 1 for measured, 2 for regularised and 4
// for p(r).
Curve read_curve(int32_t doc, int32_t type) {
  Curve c;
  for (int32_t p = cdoc_curve_data(cdoc_document_curve_find(doc, type)); p; p = cdoc_data_next(p)) {
    c.x.push_back(cdoc_data_x(p));
    c.y.push_back(cdoc_data_y(p));
    c.e.push_back(cdoc_data_y_err(p));
  }
  return c;
}

// The first property with the name wins; a missing one is a non-fatal failure and reads as 0, so
// the test goes on to report its other checks.
double property(int32_t doc, const std::string& name) {
  for (int32_t p = cdoc_document_property_first(doc); p; p = cdoc_property_next(p))
    if (name == cdoc_property_name(p)) return std::strtod(cdoc_property_value(p), nullptr);
  ADD_FAILURE() << "no property " << name;
  return 0;
}

// The read is checked with EXPECT rather than ASSERT, so a failed read still returns the handle
// and the caller frees it.
int32_t open_fixture(const std::string& name) {
  std::string path = std::string(OMBRA_SOURCE_DIR) + "/libcurvedoc/tests/data/" + name;
  int32_t doc = cdoc_document_create();
  EXPECT_EQ(cdoc_document_read(doc, path.c_str(), "ombra-out"), CDOC_OK) << name;
  return doc;
}

// Rg^2 = integral p r^2 / (2 integral p), by the trapezoid rule.
double rg_of(const Curve& pr) {
  // m0 and m2 are the zeroth and second moments of p(r); e.g. points r = 0, 1 with p = 0, 2 give
  // m0 = 1, m2 = 1 and Rg = sqrt(1/2) ≈ 0.707.
  double m0 = 0, m2 = 0;
  for (std::size_t i = 1; i < pr.x.size(); ++i) {
    double dr = pr.x[i] - pr.x[i - 1];
    m0 += 0.5 * dr * (pr.y[i] + pr.y[i - 1]);
    m2 += 0.5 * dr * (pr.y[i] * pr.x[i] * pr.x[i] + pr.y[i - 1] * pr.x[i - 1] * pr.x[i - 1]);
  }
  return std::sqrt(m2 / (2 * m0));
}

// A sphere of radius R has largest distance 2R and Rg = R·sqrt(3/5), e.g. 25 gives 19.365, the
// value carried in files as 0.1936E+02.
TEST(GeneratedFixtures, SphereCurveIsTheAnalyticSphereIntensity) {
  struct Case {
    const char* file;
    double radius_in_file_units;
  };
  for (Case c : {Case{"sphere25.out", 25.0}, Case{"sphere125_nm.out", 12.5}}) {
    int32_t doc = open_fixture(c.file);
    double R = c.radius_in_file_units;
    EXPECT_DOUBLE_EQ(property(doc, "real-space-range"), 2 * R) << c.file;
    EXPECT_NEAR(property(doc, "real-space-rg"), R * std::sqrt(0.6), 1e-3 * R) << c.file;
    Curve reg = read_curve(doc, 2);
    // The first regularised point must sit at s = 0 and gives I(0); the loop starts at k = 1
    // because the formula is 0/0 at s = 0.
    double i0 = reg.y.at(0);
    EXPECT_EQ(reg.x.at(0), 0.0);
    for (std::size_t k = 1; k < reg.x.size(); ++k) {
      double x = reg.x[k] * R;
      // 9(sin x − x cos x)²/x⁶ tends to 1 as x → 0, so every point is compared with I(0) times the
      // normalised sphere factor, within 2e-4 of I(0).
      double exact = i0 * 9 * std::pow(std::sin(x) - x * std::cos(x), 2) / std::pow(x, 6);
      EXPECT_NEAR(reg.y[k], exact, 2e-4 * i0) << c.file << " s=" << reg.x[k];
    }
    cdoc_document_free(doc);
  }
}

TEST(GeneratedFixtures, BodiesHaveTheRadiusOfGyrationOfTheirShape) {
  struct Case {
    const char* file;
    double rg;  // analytic
  };
  // Ellipsoid semi-axes 30, 20, 10 give sqrt(280) ≈ 16.73; two radius-10 spheres at ±15 give
  // sqrt(285) ≈ 16.88; a radius-10, length-60 cylinder gives sqrt(350) ≈ 18.71.
  const Case cases[] = {
      {"ellipsoid30x20x10.out", std::sqrt((900.0 + 400.0 + 100.0) / 5)},
      {"dumbbell10.out", std::sqrt(0.6 * 100 + 15.0 * 15.0)},
      {"cylinder10x60.out", std::sqrt(100.0 / 2 + 3600.0 / 12)},
  };
  for (const Case& c : cases) {
    int32_t doc = open_fixture(c.file);
    double rg = rg_of(read_curve(doc, 4));
    // Monte Carlo bodies only come within 2 % of the analytic value, while the stored property
    // must match the integral of its own p(r) to 1e-5.
    EXPECT_NEAR(rg, c.rg, 0.02 * c.rg) << c.file;
    EXPECT_NEAR(property(doc, "real-space-rg"), rg, 1e-5 * rg) << c.file;
    cdoc_document_free(doc);
  }
}

TEST(GeneratedFixtures, MeasuredPointsAreTheNoisyTailOfTheGrid) {
  for (const char* file : {"sphere25.out", "sphere125_nm.out", "ellipsoid30x20x10.out", "dumbbell10.out"}) {
    int32_t doc = open_fixture(file);
    Curve exp = read_curve(doc, 1), reg = read_curve(doc, 2);
    ASSERT_LT(exp.x.size(), reg.x.size()) << file;
    // The measured points are the last ones of the grid, e.g. 10 regularised and 7 measured points
    // give d = 3, so exp[j] pairs with reg[3 + j].
    std::size_t d = reg.x.size() - exp.x.size();
    double chi2 = 0;
    for (std::size_t j = 0; j < exp.x.size(); ++j) {
      EXPECT_EQ(exp.x[j], reg.x[d + j]);
      EXPECT_NEAR(exp.e[j], 0.01 * std::fabs(reg.y[d + j]), 1e-12 * std::fabs(reg.y[d + j]));
      chi2 += std::pow((exp.y[j] - reg.y[d + j]) / exp.e[j], 2);
    }
    // A mean of squared normalised residuals between 0.5 and 1.6 shows noise of about the stated 1
    // % error, neither missing nor much larger.
    chi2 /= exp.x.size();
    EXPECT_GT(chi2, 0.5) << file;
    EXPECT_LT(chi2, 1.6) << file;
    cdoc_document_free(doc);
  }
}

}  // namespace

// Progress lines, answers-file lines and the .fir chi of the observer reports.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "veskan_file_interface.hpp"

using namespace veskan;

TEST(Reports, StepLineShowsAtomsAndCpuTime) {
  const std::string line = progress_line_step(7, 0.0123, 1234, 5000, 88, 120000, 3725);
  EXPECT_EQ(line.size(), 90u);
  EXPECT_EQ(line.substr(0, line.find_last_not_of(' ') + 1),
            "Step:    7, T: 0.123E-01, 1234/5000, Succ: 88, Eval: 120000, CPU: 01:02:05");
  // A step number beyond I4 is written as asterisks.
  EXPECT_EQ(progress_line_step(12345, 1.0, 1, 1, 0, 0, 0).substr(0, 10), "Step: ****");
}

TEST(Reports, FitLineTakesSquareRootsAndNormalisesLooseness) {
  annealing_record r;
  r.rfactor = 0.0004;
  r.energy = 0.0009;
  r.looseness = 50.0;
  r.rg = 1.5;
  r.centre = 0.25;
  r.anisometry = 123.0;  // beyond F5.2
  EXPECT_EQ(progress_line_fit(r, 100), " Rf: 0.0200, Los: 0.50, Rg: 1.50, Cen: 0.25, Ani:*****, Fit: 0.0300");
}

TEST(Reports, AnswersFileLineLayout) {
  EXPECT_EQ(write_in_line("15" + std::string(28, ' '), "number of spherical harmonics"),
            "15                            ! number of spherical harmonics");
  // A 16-character text is right-justified in the 30 columns.
  EXPECT_EQ(write_in_line("emphasised porod", "weighting function"),
            "              emphasised porod! weighting function");
}

TEST(Reports, FirChiGuardsDegenerateRows) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case { std::vector<double> i, e, f; double chi; };
  const Case cases[] = {
      {{1.0, 2.0, 3.0}, {0.1, 0.1, 0.1}, {1.0, 2.0, 3.0}, 0.0},              // perfect fit
      {{1.0, 2.0, 3.0}, {1.0, 1.0, 1.0}, {2.0, 2.0, 2.0}, 1.0},              // sqrt(2 / 2)
      {{1.0, 2.0, 3.0}, {1.0, 0.0, nan}, {3.0, 2.0, 2.0}, 2.0},              // one usable row
      {{1.0}, {0.0}, {5.0}, 0.0},                                            // none usable
      {{}, {}, {}, 0.0},                                                     // no rows
  };
  for (const Case& c : cases) {
    const double chi = fir_chi(c.i, c.e, c.f);
    EXPECT_TRUE(std::isfinite(chi));
    EXPECT_NEAR(chi, c.chi, 1e-12);
  }
}

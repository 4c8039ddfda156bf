// Preparing a loaded curve from the command file's answers: units, fitting range, Guinier
// estimate and weights, with the refusals of a range that leaves too few points.
#include <gtest/gtest.h>

#include <cmath>

#include "../../libscat/tests/console.hpp"
#include "dialogue.hpp"
#include "loading.hpp"
#include "run_files.hpp"
#include "units.hpp"

using namespace korvel;
using namespace korvel_testing;

namespace {

// A Guinier curve of radius rg on 40 points s = 0.0025 .. 0.1 (1/Angstrom), errors 2 %.
Curve guinier_curve(double rg, double s_factor) {
  Curve c;
  for (int j = 1; j <= 40; ++j) {
    const double s = 0.0025 * j;
    // The stored s is divided by s_factor and the intensity uses the unscaled s, so once
    // prepare_curve multiplies by the unit factor (0.1 for code 2) s runs 0.0025 .. 0.1 again and
    // the curve has radius rg.
    c.s.push_back(s / s_factor);
    c.intensity.push_back(100.0 * std::exp(-s * s * rg * rg / 3.0));
    c.sigma.push_back(0.02 * c.intensity.back());
  }
  c.n = c.loaded_points = 40;
  return c;
}

// Runs prepare_curve for the first curve on the given command-file answers, through the fatal
// path. It returns the status, 0 on completion and 1 on a fatal stop, and keeps the screen output
// in screen.
struct CurveRun {
  Folder folder;
  RunState state;
  cmdfile::FatalPath fatal{folder.file("korvel.err"), "KorVel"};
  cmdfile::CommandFile command{fatal};
  int run(const std::string& answers, const Curve& curve) {
    Console console("");
    folder.write("run.cmd", answers);
    state.curves = {curve};
    state.w0 = 1e-18;
    const int status = fatal.run([&] {
      command.open("run.cmd");
      rt::OpenOptions o;
      o.status = rt::FileStatus::replace;
      o.action = rt::Action::write;
      // The log unit is opened before prepare_curve because the Guinier lines also go to x.log,
      // which the first test reads back.
      rt::open_unit(log_unit, "x.log", o);
      Dialogue d(state, fatal, &command);
      prepare_curve(d, state, 1);
    });
    screen = console.take();
    return status;
  }
  std::string screen;
};

TEST(PrepareCurve, UnitsRangeGuinierAndWeights) {
  CurveRun r;
  // Code 2: s given in 1/nm, times 0.1; half the range.
  ASSERT_EQ(r.run("2\n0.5\n", guinier_curve(20.0, 0.1)), 0) << contents(r.folder.file("korvel.err"));
  // Range 0.5 of Smax 0.1 gives the cut 0.05, so j = 1 .. 19 remain.
  const Curve& c = r.state.curves[0];
  EXPECT_EQ(c.angular_units, 2);
  EXPECT_EQ(c.n, 19);  // s < 0.05: the point at exactly half the last s is not kept
  EXPECT_NEAR(c.s[0], 0.0025, 1e-15);
  // The Guinier fit on the exact curve recovers rg = 20 to within 0.2.
  EXPECT_NEAR(c.rg, 20.0, 0.2);
  EXPECT_GE(c.guinier_points, 5);
  // There is one weight per kept point, each 1/sigma².
  ASSERT_EQ(c.weight.size(), 19u);
  EXPECT_DOUBLE_EQ(c.weight[3], 1.0 / (c.sigma[3] * c.sigma[3]));
  for (const char* label : {" Number of experimental points found", " Angular units multiplied by",
                            " Number of points reduced to", " Experimental radius of gyration",
                            " Number of points in the Guinier Plot"})
    EXPECT_NE(r.screen.find(label), std::string::npos) << label;
  const std::string log = contents(r.folder.file("x.log"));
  EXPECT_NE(log.find(" Number of points in the Guinier Plot"), std::string::npos) << log;
}

TEST(PrepareCurve, WholeRangeAndCodeOneWriteNoLines) {
  CurveRun r;
  // Code 1 leaves s unscaled and range 1.0 keeps all 40 points, so neither line is written.
  ASSERT_EQ(r.run("1\n1.0\n", guinier_curve(30.0, 1.0)), 0);
  EXPECT_EQ(r.state.curves[0].n, 40);
  EXPECT_EQ(r.screen.find("Angular units multiplied by"), std::string::npos);
  EXPECT_EQ(r.screen.find("Number of points reduced to"), std::string::npos);
}

TEST(PrepareCurve, TooFewPointsAreFatalFromTheCommandFile) {
  // 0.2 cuts at s < 0.02 and keeps 7 points, fewer than the 10 the Guinier estimate needs. 0.01
  // cuts at 0.001 and keeps none. A range of 0 is refused when it is read.
  const std::pair<const char*, const char*> cases[] = {
      {"1\n0.2\n", " Fewer than 10 points for the Guinier estimate of the 1-st curve in command file run.cmd, line 2: \"0.2\""},
      {"1\n0.01\n", " Fewer than 2 points in the fitting range of the 1-st curve in command file run.cmd, line 2: \"0.01\""},
      {"1\n0\n", " Error reading fitting range in command file run.cmd, line 2: \"0\""},
      {"1\n", " Error reading fitting range in command file run.cmd, line 2: end of file"}};
  for (const auto& [answers, message] : cases) {
    // A fresh CurveRun gives each case its own folder, so no korvel.err or run.cmd carries over.
    CurveRun r;
    EXPECT_EQ(r.run(answers, guinier_curve(20.0, 1.0)), 1) << answers;
    EXPECT_EQ(contents(r.folder.file("korvel.err")), fatal_file(message)) << answers;
  }
}

}  // namespace

// The first evaluation's steps give the state that a full evaluation gives, with their lines; the
// annealing phase writes the model, fit and plot files after its step, none with 0 steps; the end
// writes the finish line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "annealing.hpp"
#include "complexes.hpp"
#include "directories.hpp"
#include "evaluation.hpp"
#include "frame.hpp"
#include "winlayer.hpp"

using namespace korvel_testing;

namespace {

// Each test gets its own absolute folder named after the test and made the current directory, so
// the relative file names below ("eval.log", "eval.pdb") land there and are removed in TearDown.
struct Evaluation : ::testing::Test {
  void SetUp() override {
    rt::set_standard_output(&screen);
    win::reset_screen();
    STAPRO();
    dir = std::filesystem::absolute(std::string("evaluation_") +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name())
              .string();
    std::filesystem::create_directories(dir);
    home = rt::current_directory();
    rt::change_directory(dir);
    ComplexSpec spec;
    spec.positions = {{0, 0, 0}, {16, 3, 0}};
    spec.constructs = {{1, 2}, {2, 2}};
    state = synthetic_complex(spec);
    state.log_name = "eval.log";
    state.identificator = "eval";
    state.shape = korvel::Shape::oblate;
    state.weights.anisometry = 1.0;
    state.start_directory = dir;
    move_subunit(state, 2, {2.0, -2.0, 1.0}, {0.2, 0.1, 0.0});
  }
  void TearDown() override {
    // Unit 3 holds the log opened in evaluate(), so it is closed before the folder is removed.
    rt::close_unit(3);
    // The test first changes back to the saved home directory, so the folder it removes is no
    // longer the current directory.
    rt::change_directory(home);
    std::filesystem::remove_all(dir);
    rt::set_standard_output(nullptr);
  }
  // The first evaluation as the run makes it.
  void evaluate() {
    rt::OpenOptions options;
    options.status = rt::FileStatus::replace;
    options.action = rt::Action::write;
    // The log is opened on unit 3 before any step; the second test reads these lines back from
    // eval.log.
    rt::open_unit(3, state.log_name, options);
    korvel::evaluate_overlap(state);
    korvel::evaluate_contacts(state);
    korvel::evaluate_anisometry(state);
    korvel::evaluate_shift(state);
    korvel::evaluate_total_penalty(state);
    // The two labels name the two curves; the annealing test expects one fit and one svg file for
    // each.
    korvel::initial_goal(state, {"1-st", "2-nd"});
  }
  std::ostringstream screen;
  std::string dir, home;
  korvel::RunState state;
};

TEST_F(Evaluation, StepsGiveTheFullEvaluation) {
  evaluate();
  korvel::RunState fresh = state;
  korvel::evaluate_state(fresh);
  // The expectations use exact equality, so the steps and evaluate_state must give the same bits,
  // not merely close values.
  EXPECT_EQ(state.goal, fresh.goal);
  EXPECT_EQ(state.penalties.total, fresh.penalties.total);
  for (const char* label : {"Cross value", "Discontiguity value", "Initial non-prolateness ",
                            "Shift penalty is normalized by", "Total penalty", " The best chi values:", "Initial fVal"})
    EXPECT_NE(screen.str().find(label), std::string::npos) << label;
  // With these constructs the contacts step must print no penalty line.
  EXPECT_EQ(screen.str().find("Contacts conditions penalty"), std::string::npos);
}

TEST_F(Evaluation, AnnealingWritesTheStepOutputsAndTheEnd) {
  evaluate();
  state.schedule = korvel::default_schedule(false, 2);
  state.schedule.maxiter = 200;
  // A fixed idum makes the annealing repeat the same way on every run.
  state.idum = -11;
  korvel::run_annealing(state);
  korvel::finish_run(state);
  for (const char* file : {"eval.pdb", "eval-1.fit", "eval-2.fit", "eval-1.svg", "eval-2.svg"})
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
  std::ifstream log("eval.log");
  std::stringstream text;
  text << log.rdbuf();
  const std::string logged = text.str();
  const std::size_t started = logged.find(" ====  Simulated annealing procedure started  ====");
  const std::size_t step = logged.find(" j:   1 T: 0.000E+00 Suc: ");
  const std::size_t finished = logged.find("    ===== KORVEL06  finished at ");
  // A missing text gives npos, the largest size_t, so a missing step text fails this check or the
  // next one. If both step and finished are missing, the two checks pass, and the check on
  // finished catches it.
  EXPECT_LT(started, step);
  EXPECT_LT(step, finished);
  EXPECT_NE(finished, std::string::npos);
}

TEST_F(Evaluation, NoStepsNoOutputs) {
  evaluate();
  state.schedule = korvel::default_schedule(true, 2);
  // With zero steps the annealing must write no model and no fit file.
  state.schedule.nsteps = 0;
  korvel::run_annealing(state);
  EXPECT_FALSE(std::filesystem::exists("eval.pdb"));
  EXPECT_FALSE(std::filesystem::exists("eval-1.fit"));
}

}  // namespace

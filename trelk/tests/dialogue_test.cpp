// The dialogue of trelk8e: the command-file records read in order, the answers that end a
// command-file run on the fatal path with their message in pandor.err, and the interactive
// questions that stop at the end of input instead of asking for ever.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <sstream>

#include "console.hpp"
#include "dialogue.hpp"
#include "file_contents.hpp"
#include "hostinfo.hpp"
#include "random.hpp"

using namespace trelk;

namespace {

// A run of the curve questions for a model of n residues and nsub domains, from a command file
// (text non-empty) or the console.
struct DialogueRun {
  RunState state;
  cmdfile::FatalPath fatal{error_file_name, fatal_word};
  cmdfile::CommandFile command{fatal};

  int curves(const std::string& text, const std::string& console, int n, int nsub) {
    Console c(console);
    state.ca.n = n;
    state.domains.assign(nsub, Domain());
    if (!text.empty()) std::ofstream("run.cmd") << text;
    return fatal.run([&] {
      if (!text.empty()) command.open("run.cmd");
      Dialogue d(state, fatal, text.empty() ? nullptr : &command);
      d.computation_mode();
      d.log_file();
      d.number_of_curves();
      for (int i = 1; i <= static_cast<int>(state.curves.size()); ++i) d.construct(i);
    });
  }
};

}  // namespace

TEST(TrelkDialogue, CommandFileRecordsGiveLogNameCurvesAndConstructs) {
  DialogueRun r;
  EXPECT_EQ(r.curves("multidomain.log\n2\n1 40\n5,30\n", "", 40, 2), 0);
  EXPECT_EQ(r.state.identificator, "multid");
  EXPECT_TRUE(r.state.expert);
  ASSERT_EQ(r.state.curves.size(), 2u);
  EXPECT_EQ(r.state.curves[1].first_residue, 5);
  EXPECT_EQ(r.state.curves[1].last_residue, 30);
  const std::string log = contents("multidomain.log");
  EXPECT_EQ(log.rfind("   === TRELK08  started at", 0), 0u);
  EXPECT_NE(log.find("2-nd costruct, the first and the last residues"), std::string::npos);
}

TEST(TrelkDialogue, UnusableCommandFileAnswersEndOnTheFatalPath) {
  struct Case {
    std::string text;
    int nsub;
    std::string message;
  };
  const Case cases[] = {
      {"a.log\n7\n", 3, " Number of curves should not exceed 6"},
      {"a.log\n46\n", 10, " Number of curves should not exceed 45"},  // 55 by the rule, 45 slots
      {"a.log\n0\n", 3, " Number of curves should be at least 1"},
      {"a.log\n1\n10 5\n", 2, "Error reading first & last residues in 1-st costruct"},
      {"a.log\n1\n0 0\n", 2, "Error reading first & last residues in 1-st costruct"},
      {"a.log\n", 2, " Error reading number of curves in command file run.cmd"},
  };
  for (const Case& c : cases) {
    DialogueRun r;
    EXPECT_EQ(r.curves(c.text, "", 20, c.nsub), 1) << c.text;
    const std::string err = contents(error_file_name);
    EXPECT_EQ(err.substr(0, err.find('\n')), "  Pandor --E- Fatal error running the program") << c.text;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.text << err;
  }
}

TEST(TrelkDialogue, RefusedConsoleAnswersAreAskedAgainAndStopAtTheEndOfInput) {
  {
    DialogueRun r;  // 7 curves for 3 domains is refused, then 6 is taken
    EXPECT_EQ(r.curves("", "User\nx.log\n7\n6\n" + std::string(6, '\n'), 30, 3), 0);
    EXPECT_EQ(r.state.curves.size(), 6u);
  }
  for (const std::string& console : {std::string("User\nx.log\n7\n"), std::string("User\nx.log\n1\n10,5\n")}) {
    DialogueRun r;
    EXPECT_EQ(r.curves("", console, 30, 3), 1) << console;
    EXPECT_NE(contents(error_file_name).find("End of input at the question"), std::string::npos) << console;
  }
  {
    DialogueRun r;  // no domain: no number of curves can be accepted
    EXPECT_EQ(r.curves("", "User\nx.log\n1\n", 30, 0), 1);
  }
}

TEST(TrelkDialogue, AnInvalidSymmetryBecomesP1AndTheRunGoesOn) {
  RunState state;
  cmdfile::FatalPath fatal{error_file_name, fatal_word};
  Console c("q5\n");
  Dialogue d(state, fatal, nullptr);
  d.symmetry();
  EXPECT_EQ(state.symmetry, "P1");
  EXPECT_EQ(state.nsym, 1);
}

// The sequence is started at once with minus the time of day: the annealing's first deviate is
// the sequence's second.
TEST(TrelkDialogue, TheRandomSequenceStartsWithOneDeviateDrawn) {
  RunState state;
  cmdfile::FatalPath fatal{error_file_name, fatal_word};
  Console c("");
  set_local_clock([] {
    std::tm t{};
    t.tm_hour = 9, t.tm_min = 10, t.tm_sec = 11;  // the seed is read from the time of day alone
    return t;
  });
  Dialogue(state, fatal, nullptr).start_random_and_tables();
  set_local_clock(nullptr);
  EXPECT_EQ(state.seed_hhmmss, 91011);
  const double first_drawn = RAN1(state.idum);
  int idum = -91011;
  RAN1(idum);
  EXPECT_EQ(first_drawn, RAN1(idum));
}

// Asked in an Expert run; in a User run its default is shown as a labelled line instead.
TEST(TrelkDialogue, FormFactorMultiplierIsAskedOrShown) {
  struct Case {
    bool expert;
    const char* input;
    double multiplier;
    const char* screen;
  };
  const Case cases[] = {
      {false, "", 1.0, " DR formfactor multiplier (negative for individual ff) .. : 1.000\n"},
      {true, "-2\n", -2.0, " DR formfactor multiplier (negative for individual ff) <        1.000 >: "},
  };
  for (const Case& c : cases) {
    RunState state;
    state.expert = c.expert;
    cmdfile::FatalPath fatal{error_file_name, fatal_word};
    Console console(c.input);
    EXPECT_EQ(Dialogue(state, fatal, nullptr).form_factor_multiplier(), c.multiplier) << c.expert;
    EXPECT_EQ(console.take(), c.screen) << c.expert;
  }
}

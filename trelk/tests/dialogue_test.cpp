// The dialogue of trelk8e: the command-file records read in order, the answers that end a
// command-file run on the fatal path with their message in pandor.err, and the interactive
// questions that stop at the end of input instead of asking for ever.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <sstream>

#include <sys/wait.h>

#include "console.hpp"
#include "dialogue.hpp"
#include "file_contents.hpp"
#include "hostinfo.hpp"
#include "logfiles.hpp"
#include "random.hpp"
#include "terminal.hpp"
#include "text.hpp"
#include "units.hpp"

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
    return curves(text, n, nsub);
  }
  // The same on the process's own standard input and output.
  int curves(const std::string& text, int n, int nsub) {
    state.ca.n = n;
    state.domains.assign(nsub, Domain());
    if (!text.empty()) std::ofstream("run.cmd") << text;
    const int status = fatal.run([&] {
      if (!text.empty()) command.open("run.cmd");
      Dialogue d(state, fatal, text.empty() ? nullptr : &command);
      d.computation_mode();
      d.log_file();
      d.number_of_curves();
      for (int i = 1; i <= static_cast<int>(state.curves.size()); ++i) d.construct(i);
    });
    cmdfile::unlock_log(state.log_name);  // as the run does at its end
    return status;
  }
  // The same interactive run in a child process at a terminal where console is typed: its exit
  // status; the screen ends with the number of curves taken.
  int curves_at_terminal(const std::string& console, int n, int nsub, std::string& screen) {
    const testkit::TerminalRun child = testkit::run_at_terminal(
        [&] {
          const int status = curves("", n, nsub);
          rt::write_line(rt::output_unit, "Curves taken: " + std::to_string(state.curves.size()));
          return status;
        },
        console);
    screen = child.screen;
    return child.exit_status();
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

// Each stops the run with one line naming the command file, the line and the record (the step's
// text or the reason first), in pandor.err, on standard error and on the screen.
TEST(TrelkDialogue, UnusableCommandFileAnswersEndOnTheFatalPath) {
  struct Case {
    std::string text;
    int nsub;
    std::string message;
  };
  const std::string construct = "Error reading first & last residues in 1-st costruct in command file run.cmd, line ";
  const Case cases[] = {
      {"a.log\n7\n", 3, " Number of curves should not exceed 6 in command file run.cmd, line 2: \"7\""},
      {"a.log\n46\n", 10, " Number of curves should not exceed 45 in command file run.cmd, line 2: \"46\""},  // 55 by the rule, 45 slots
      {"a.log\n0\n", 3, " Number of curves should be at least 1 in command file run.cmd, line 2: \"0\""},
      {"a.log\n1\n10 5\n", 2, construct + "3: \"10 5\""},
      {"a.log\n1\n\n0 0\r\n", 2, construct + "4: \"0 0\""},
      {"a.log\n", 2, " Error reading number of curves in command file run.cmd, line 2: end of file"},
      {"a.log\n1.5\n", 2, " Error reading number of curves in command file run.cmd, line 2: \"1.5\""},
      {"a.log\n1\n1 10.5\n", 20, construct + "3: \"1 10.5\""},
      {"a.log\n1\x01\n", 2, " Control character in command file run.cmd, line 2: \"1\\x01\""},
      {std::string("a\0.log\n", 7), 2, " Control character in command file run.cmd, line 1: \"a\\0.log\""},
      {"a_very_long_name_12.log\n", 2,
       " File name longer than 20 characters in command file run.cmd, line 1: \"a_very_long_name_12.log\""},
  };
  for (const Case& c : cases) {
    DialogueRun r;
    ErrorOutput error_output;
    Console console("");
    EXPECT_EQ(r.curves(c.text, 20, c.nsub), 1) << c.text;
    EXPECT_EQ(contents(error_file_name), "  Pandor --E- Fatal error running the program\n " + c.message + "\n") << c.text;
    EXPECT_EQ(error_output.err.str(), "  Pandor --E- Fatal error running the program\n " + c.message + "\n") << c.text;
    EXPECT_TRUE(console.take().ends_with(c.message + "\n")) << c.text;
  }
}

// At a terminal a refused answer is asked again, and the end of input there stops the run; from a
// pipe the refusal stops it at once, naming the answer.
TEST(TrelkDialogue, RefusedConsoleAnswersAreAskedAgainAndStopAtTheEndOfInput) {
  {
    DialogueRun r;  // 7 curves for 3 domains is refused, then 6 is taken
    std::string screen;
    EXPECT_EQ(r.curves_at_terminal("User\nx.log\n7\n6\n" + std::string(6, '\n'), 30, 3, screen), 0) << screen;
    EXPECT_NE(screen.find(" Number of curves should not exceed 6: \"7\"\r\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Curves taken: 6\r\n"), std::string::npos) << screen;
  }
  struct Case {
    std::string console;
    int nsub;
    const char* question;
    const char* answer;
  };
  const Case cases[] = {
      {"User\nx.log\n7\n", 3, "Input total number of scattering curves", "7"},
      {"User\nx.log\n1\n10,5\n", 3, "Input first & last residues in 1-st construct", "10,5"},
      {"User\nx.log\n1\n", 0, "Input total number of scattering curves", "1"},  // no domain: no count taken
  };
  for (const Case& c : cases) {
    {
      DialogueRun r;
      std::string screen;
      EXPECT_EQ(r.curves_at_terminal(c.console, 30, c.nsub, screen), 1) << c.console;
      EXPECT_EQ(contents(error_file_name),
                "  Pandor --E- Fatal error running the program\n  End of input at the question: " + std::string(c.question) +
                    "\n")
          << c.console;
    }
    DialogueRun r;
    EXPECT_EQ(r.curves("", c.console + "1\n", 30, c.nsub), 1) << c.console;
    EXPECT_EQ(contents(error_file_name), "  Pandor --E- Fatal error running the program\n " +
                                             rt::refused_answer_line(c.answer, c.question) + "\n")
        << c.console;
  }
}

// The symmetry is read without the blanks and tabs around it, in either case; a symbol that is no
// point group of trelk8e (the special groups of korvel6 among them) is refused with the valid forms,
// never taken as P1: from a pipe the run stops, naming it.
TEST(TrelkDialogue, AnInvalidSymmetryIsRefused) {
  struct Case {
    const char* typed;
    const char* symbol;
    int nsym;
  };
  const Case taken[] = {{" p2\t\n", "P2", 2}, {"P222\n", "P222", 4}, {"\n", "P1", 1}, {"p102\n", "P102", 20}};
  for (const Case& c : taken) {
    RunState state;
    cmdfile::FatalPath fatal{error_file_name, fatal_word};
    Console console(c.typed);
    Dialogue d(state, fatal, nullptr);
    d.symmetry();
    EXPECT_EQ(state.symmetry, c.symbol) << c.typed;
    EXPECT_EQ(state.nsym, c.nsym) << c.typed;
  }
  for (const char* refused : {"q5", "P2x", "PICO", "P23", "P132", "P 2"}) {
    RunState state;
    cmdfile::FatalPath fatal{error_file_name, fatal_word};
    Console console(std::string(refused) + "\nP2\n");
    EXPECT_EQ(fatal.run([&] { Dialogue(state, fatal, nullptr).symmetry(); }), 1) << refused;
    EXPECT_EQ(contents(error_file_name),
              "  Pandor --E- Fatal error running the program\n " +
                  rt::refused_answer_line(refused, "Symmetry: P1...19 or Pn2 (n=1,..,12)") + "\n");
    EXPECT_NE(console.take().find(">:  Please answer by P1 to P19, Pn2 (n = 2 to 12), P222, or CR for default: \"" +
                                  std::string(refused) + "\"\n"),
              std::string::npos)
        << refused;
    EXPECT_EQ(state.symmetry, "P1");
  }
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

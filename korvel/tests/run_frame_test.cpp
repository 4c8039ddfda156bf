// The whole run from start to end on the bundled example: a command-file run with standard input
// at its end completes (every console question takes its default), writes the model, fit and plot
// files and " Normal termination", and from its start off the true pose ends with a lower goal and
// lower chi values, for several seeds (clock times); a later subunit of lower order than the first
// runs to the end; a missing command file, a data file that does not load, input files with
// numbers that are not finite, an answer out of its range and a first fit that is not finite
// write korvel.err and exit 1 without a model file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../../libscat/tests/console.hpp"
#include "almsfile.hpp"
#include "body_amplitudes.hpp"
#include "chi_lines.hpp"
#include "child_process.hpp"
#include "command_line_runs.hpp"
#include "directories.hpp"
#include "example_folder.hpp"
#include "file_contents.hpp"
#include "file_system_faults.hpp"
#include "hostinfo.hpp"
#include "paced_input.hpp"
#include "run.hpp"
#include "terminal.hpp"
#include "text.hpp"
#include "winlayer.hpp"

namespace {

namespace fs = std::filesystem;

int clock_second = 0;
std::tm test_clock() {
  std::tm t{};
  t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 12;
  t.tm_hour = 10, t.tm_min = 20, t.tm_sec = clock_second;
  return t;
}

// The test's folder holding the example, the working directory for the run.
struct RunFrame : ExampleFolder {
  RunFrame() : ExampleFolder(test_clock) {}
  // at, when given, runs before each line typed is read (testkit::PacedInput).
  int run(std::vector<const char*> args, std::string& screen, const std::string& typed = "",
          const std::function<void(std::size_t)>& at = nullptr) {
    args.insert(args.begin(), "korvel6");
    Console console(typed);
    testkit::PacedInput paced(typed, at);
    std::istream paced_stream(&paced);
    if (at) rt::set_standard_input(&paced_stream);
    const int status = korvel::korvel6_main(static_cast<int>(args.size()), args.data());
    screen = console.take();
    return status;
  }
  // The run in a child process at a terminal where typed is typed, then Ctrl-D: its exit status;
  // screen without the terminal's carriage returns.
  int run_at_terminal(std::vector<const char*> args, std::string& screen, const std::string& typed) {
    args.insert(args.begin(), "korvel6");
    const testkit::TerminalRun child = testkit::run_at_terminal(
        [&] {
          S_SETARGS(static_cast<int>(args.size()), args.data());
          return korvel::KORVEL06();
        },
        typed);
    screen = child.screen_lines();
    return child.exit_status();
  }
};

// Reads the Alms file from, lets change alter its title, order and amplitudes, and writes them to to.
void rewrite_alms(const char* from, const char* to,
                  const std::function<void(std::string&, int&, AmplitudeArray&)>& change) {
  std::string title(30, ' ');
  int lm = 0, ns = 0, ierr = 0;
  std::vector<double> s(max_s_points);
  AmplitudeArray amplitudes(0, 1);
  LOALMS("READ", 4, from, title, lm, ns, s.data(), amplitudes, ierr);
  ASSERT_EQ(ierr, 0);
  change(title, lm, amplitudes);
  LOALMS("WRITE", 4, to, title, lm, ns, s.data(), amplitudes, ierr);
  ASSERT_EQ(ierr, 0);
}

// Reads the Alms file, lets change alter its order and amplitudes, and writes it back.
void rewrite_alms(const char* file, const std::function<void(int&, AmplitudeArray&)>& change) {
  rewrite_alms(file, file, [&](std::string&, int& lm, AmplitudeArray& amplitudes) { change(lm, amplitudes); });
}

// The chi values of the " The best chi values:" line at the given occurrence.
std::vector<double> chi_values(const std::string& screen, bool last) {
  const std::string label = " The best chi values:";
  const std::size_t at = last ? screen.rfind(label) : screen.find(label);
  std::istringstream line(screen.substr(at + label.size(), screen.find('\n', at) - at - label.size()));
  std::vector<double> v;
  for (std::string word; line >> word;) v.push_back(std::stod(word));
  return v;
}

// Guards: chi values of 10 or more ran together on the screen, in the log and in the model's REMARK
// line ("83.10669********"), and the plot showed " Best Chi value: ******" from 1000 on. On the
// example with its errors divided by 100 (chi 1133 and 525 at the start) every chi value is whole
// and apart, the same on the screen, in the log and the REMARK line; each plot shows its curve's
// value whole after a blank, the value of the fit file's first record.
TEST_F(RunFrame, ChiValuesAboveAHundredAreWholeAndApartOnTheScreenTheLogTheModelAndThePlots) {
  for (const char* data : {"complex.dat", "pair.dat"}) testkit::divide_errors(data, 100.0);
  std::string screen;
  ASSERT_EQ(run({"complex.cmd"}, screen), 0) << contents("korvel.err") << screen;
  testkit::expect_chi_lines_agree(screen, contents("complex.log"), contents("comple.pdb"), 1, 2);
  EXPECT_GT(chi_values(screen, false)[0], 1000.0) << screen;
  for (const char* curve : {"1", "2"}) {
    const std::string fit = contents(std::string("comple-") + curve + ".fit");
    const std::string header = " sExp iExp Err iFit // ChiExp = ";
    ASSERT_EQ(fit.rfind(header, 0), 0u) << fit;
    const std::string value = fit.substr(header.size(), fit.find('\n') - header.size());
    const std::string shown = value.front() == ' ' ? value : " " + value;
    EXPECT_NE(contents(std::string("comple-") + curve + ".svg").find(">Best Chi value: " + shown + "</text>"),
              std::string::npos)
        << value;
  }
}

TEST_F(RunFrame, CommandFileRunAtEndOfInputCompletesAndDescends) {
  for (int second : {5, 17, 42}) {
    clock_second = second;
    std::string screen;
    ASSERT_EQ(run({"complex.cmd"}, screen), 0) << contents("korvel.err") << screen;
    EXPECT_NE(contents("korvel.err").find(" Normal termination"), std::string::npos);
    for (const char* file : {"comple.pdb", "comple-1.fit", "comple-2.fit", "comple-1.svg", "comple-2.svg"})
      EXPECT_TRUE(fs::exists(file)) << file;
    EXPECT_NE(screen.find("Random sequence initialized from"), std::string::npos);
    const std::size_t f0 = screen.find(" Initial fVal");
    const double initial = std::stod(screen.substr(screen.find(": ", f0) + 2));
    const std::size_t step = screen.find(" j:   1 T: 0.000E+00");
    ASSERT_NE(step, std::string::npos);
    const double final_goal = std::stod(screen.substr(screen.find(" F:", step) + 3, 7));
    EXPECT_LT(final_goal, initial) << second;
    const std::vector<double> before = chi_values(screen, false), after = chi_values(screen, true);
    ASSERT_EQ(before.size(), 2u);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_LT(after[0], before[0]) << second;
    EXPECT_LT(after[1], before[1]) << second;
    const std::string log = contents("complex.log");
    EXPECT_LT(log.find(" ====  Simulated annealing procedure started  ===="), log.find(" j:   1 T:"));
    EXPECT_NE(log.find("    ===== KORVEL06  finished at   12-Dec-2026   10:20:"), std::string::npos);
    EXPECT_NE(screen.find(" Press CR to terminate the program"), std::string::npos);
  }
}

// The example typed on the console in Expert mode up to the annealing schedule.
const std::string typed_before_the_schedule =
    "e\ncomplex\nTyped run\n3\nP1\n2\n"
    "1 3\ncomplex.dat\n1\n\n"
    "1 2\npair.dat\n1\n\n"
    "a.alm\n\n\n\n\n\n\n \t Y\n"  // a Y/N answer counts from its first letter
    "b.alm\n15\n-10\n0\n17\n-2\n2\nn\n4\n15\n"
    "c.alm\n0\n12\n0\n-2\n19\n2\nn\n4\n15\n"
    "\n\n"   // cross and disconnectivity weights
    "\n"      // no contacts conditions
    "\n\n";  // unknown shape; shift weight
// The same up to the contacts conditions file and from after it.
const std::size_t at_the_conditions = typed_before_the_schedule.size() - 3;
const std::string typed_before_the_conditions = typed_before_the_schedule.substr(0, at_the_conditions);
const std::string typed_after_the_conditions = typed_before_the_schedule.substr(at_the_conditions + 1);

// The same complex typed on the console in Expert mode, with a schedule of two short steps.
TEST_F(RunFrame, InteractiveExpertRun) {
  clock_second = 9;
  const std::string typed = typed_before_the_schedule +
                            "1\n0.5\n100\n20\n0\n2\n"  // T0, factor, trials, successes, fewest successes, steps
                            "\n";                      // the key at the end
  std::string screen;
  ASSERT_EQ(run({}, screen, typed), 0) << contents("korvel.err") << screen;
  EXPECT_NE(screen.find(" j:   1 T: 0.100E+01"), std::string::npos) << screen;
  EXPECT_NE(screen.find(" j:   2 T: 0.500E+00"), std::string::npos);
  const std::string model = contents("comple.pdb");
  EXPECT_EQ(model.rfind("REMARK Project description:   Typed run", 0), 0u);
  EXPECT_NE(model.find("REMARK j:   2 T: 0.500E+00"), std::string::npos);
  const std::string log = contents("complex.log");
  const std::size_t fixed = log.find(" Subunit was fixed\n");
  EXPECT_LT(log.find(" Amplitudes, 1-st subunit"), fixed);
  EXPECT_LT(fixed, log.find(" Amplitudes, 2-nd subunit"));
}

// Answers from a pipe (or a file) never drift onto later questions: a refused answer ends the run
// at once, on the fatal path, naming the answer and the question in korvel.err and on standard
// error, after the line saying why on the screen; the log, once open, ends with both lines. The
// lines after the refused one are answers that would be taken for other questions. Console
// questions after a command file too.
TEST_F(RunFrame, ARefusedAnswerFromAPipeEndsTheRunNamingIt) {
  const std::string subunits = "e\ncomplex\nTyped run\n";
  const std::string curve1 = subunits + "3\nP1\n2\n1 3\n";
  const std::string alms = curve1 + "complex.dat\n1\n\n1 2\npair.dat\n1\n\n";
  using namespace std::string_literals;
  const std::string digits_257 = std::string(256, '0') + "1";
  struct Case {
    std::vector<const char*> args;
    std::string typed;
    std::string answer;
    const char* question;
    std::string reason;  // the line that says why, naming the answer, as the screen shows it
    bool logged;         // the log is open: it ends with the reason and the stop's line
  };
  const std::string symmetry_forms = "P1 to P19, Pn2 (n = 2 to 12), P222, P23, P432, PICO";
  const auto listed = [](const std::string& forms, const char* answer) {
    return " Please answer by " + forms + ", or CR for default: \"" + answer + "\"";
  };
  const std::string unit_codes = listed("1, 2, 3, 4", "22"), fraction = listed("1, 2, 3, 4", "2.5");
  const std::string mode = listed("User, Expert", "x"), symbol = listed(symmetry_forms, "P2x");
  const std::string spaced = listed(symmetry_forms, "P 2"), shape = listed("Prolate, Oblate, Unknown", "Q");
  const std::string direction = listed("Along, Across, Unknown", "x");
  const std::string give = "; give the first and the last subunits as two whole numbers, such as \"1 3\"";
  // A description that the model's REMARK line would cut, and log names longer than their text.
  const std::string description = "A lysozyme dimer, refined against two curves of con";
  const std::string remark = " Longer than the 50 characters the model's REMARK line holds (a letter outside ASCII "
                             "takes 2 to 4): \"" + description + "\"";
  const std::string letters = "Lysozym-Dimer, \xC3\xBC" + std::string(34, 'x');  // 50 characters, 51 bytes
  const std::string remark_letters = " Longer than the 50 characters the model's REMARK line holds (a letter outside "
                                     "ASCII takes 2 to 4): \"" + letters + "\"";
  const Case cases[] = {
      {{}, "e\ncomplex\n" + description + "\n", description, "Enter project description", remark, false},
      {{}, "e\ncomplex\n" + letters + "  \n", letters, "Enter project description", remark_letters, false},
      {{}, "e\nabcdefghijklmnopqrstu.log\n", "abcdefghijklmnopqrstu.log", "Log file name",
       " File name longer than 20 characters: \"abcdefghijklmnopqrstu.log\"", false},
      {{}, "e\nabcdefghijklmnopq\n", "abcdefghijklmnopq", "Log file name",
       " File name longer than 20 characters with the extension .log: \"abcdefghijklmnopq\"", false},
      {{}, "x\ne\ncomplex\n", "x", "Computation mode (User or Expert)", mode.c_str(), false},
      {{}, subunits + "3\nP2x\nP2\n", "P2x", "Symmetry: P1...19 or Pn2 (n=1,..,12)", symbol.c_str(), false},
      {{}, curve1 + "complex.dat\n22\n2\n", "22", "Angular units in the input file", unit_codes.c_str(), true},
      {{}, curve1 + "complex.dat\n2.5\n2\n", "2.5", "Angular units in the input file", fraction.c_str(), true},
      {{"complex.cmd"}, "P 2\nP2\n", "P 2", "Symmetry: P1...19 or Pn2 (n=1,..,12)", spaced.c_str(), false},
      {{"complex.cmd"}, "\n\n\n\nQ\np\n", "Q", "Expected particle shape", shape.c_str(), true},
      {{"complex.cmd"}, "P2\n\n\n\np\n\nx\nl\n", "x", "Expected direction of anisometry", direction.c_str(), true},
      {{}, "e\n\ncomplex\n", "", "Log file name", " A file name is needed: \"\"", false},
      {{}, subunits + "11\nP1\n2\n", "11", "Input total number of subunits",
       " Number of subunits should not exceed 10: \"11\"", false},
      {{}, subunits + "abc\n3\n", "abc", "Input total number of subunits", " Not a whole number: \"abc\"", false},
      {{}, subunits + "3\nP1\n7\n2\n", "7", "Input total number of scattering curves",
       " Number of curves should not exceed 6: \"7\"", false},
      {{}, subunits + "3\nP1\n2\n2 x\n1 3\n", "2 x", "Input first & last subunits in 1-st construct",
       " ASKINUM2 -E- Please repeat the load: \"2 x\"" + give, false},
      {{}, subunits + "3\nP1\n2\n1 - 3\n1 3\n", "1 - 3", "Input first & last subunits in 1-st construct",
       " ASKINUM2 -E- Please repeat the load: \"1 - 3\"" + give, false},
      {{}, subunits + "3\nP1\n2\n1..3\n1 3\n", "1..3", "Input first & last subunits in 1-st construct",
       " ASKINUM2 -E- Please repeat the load: \"1..3\"" + give, false},
      {{}, subunits + "3\nP1\n2\n1 2.5\n1 3\n", "1 2.5", "Input first & last subunits in 1-st construct",
       " Not a whole number: \"2.5\"", false},
      {{}, subunits + "3\nP1\n2\n3,1\n", "3,1", "Input first & last subunits in 1-st construct",
       " The first and the last must hold 1 <= first <= last <= 3: \"3,1\"", false},
      {{}, curve1 + "none.dat\ncomplex.dat\n", "none.dat", "Enter file name, 1-st experimental data",
       " No such file: none.dat", false},
      {{}, curve1 + "complex.dat\n1\n0.01\n1.0\n", "0.01", "Fitting range in fractions of Smax",
       " Fewer than 2 points in the fitting range of the 1-st curve: \"0.01\"", true},
      {{}, alms + "none.alm\na.alm\n", "none.alm", "Amplitudes, 1-st subunit", " No such file: none.alm", true},
      {{}, alms + "a.alm\n\n\n\n-1000\n\n", "-1000", "Initial shift along X",
       " Initial shift along X must lie between -999.999 and 9999.999: \"-1000\"", true},
      {{}, alms + "a.alm\n\n\n\n\n\n\nmaybe\ny\n", "maybe", "Fix the subunit at this position?",
       " Please answer by Yes, No, or CR for default: \"maybe\"", true},
      {{}, alms + "a.alm\n\n\n\n\n\n\nn\n0\n0\n4\n15\n", "0", "Angular step in degrees",
       " Spatial and angular steps are both 0: the free 1-st subunit could not move: \"0\"", true},
      {{}, typed_before_the_schedule + "-1\n0\n", "-1", "Initial annealing temperature",
       " Annealing temperature should not be negative: \"-1\"", true},
      {{"complex.cmd"}, "\n\n\ntypo.cnd\n\n", "typo.cnd", "Contacts conditions file", " No such file: typo.cnd", true},
      {{"complex.cmd"}, "\n\n\n2\n\n", "2", "Contacts conditions file", " No file 2 in the list", true},
      {{"complex.cmd"}, "\n\n\nbad.cnd\n\n", "bad.cnd", "Contacts conditions file",
       " Wrong format of conditions file: \"bad.cnd\"", true},
      // A fraction where a count goes, a number longer than the 256 characters it is read from or
      // too large for a double, a control character anywhere: refused, the stop's line whole.
      {{}, subunits + "2.5\nP1\n2\n", "2.5", "Input total number of subunits", " Not a whole number: \"2.5\"", false},
      {{}, subunits + "3\nP1\n1.9\n", "1.9", "Input total number of scattering curves",
       " Not a whole number: \"1.9\"", false},
      {{}, alms + "a.alm\n" + digits_257 + "\n", digits_257, "Initial rotation by alpha",
       " Longer than the 256 characters a number is read from: \"" + std::string(80, '0') + "...\"", true},
      {{}, alms + "a.alm\n\n\n\n1e999\n", "1e999", "Initial shift along X",
       " Not a number, or too large for one: \"1e999\"", true},
      // A decimal comma: what to write instead.
      {{}, alms + "a.alm\n12,5\n", "12,5", "Initial rotation by alpha",
       " Not a number, or too large for one: \"12,5\"; write a decimal point, not a comma", true},
      {{}, subunits + "3,0\nP1\n2\n", "3,0", "Input total number of subunits",
       " Not a whole number: \"3,0\"; write a decimal point, not a comma", false},
      {{}, subunits + "3\0x\n3\n"s, "3\0x"s, "Input total number of subunits",
       " The answer holds a control character: \"3\\0x\"", false},
      {{}, "e\nrun\x01.log\ncomplex\n", "run\x01.log", "Log file name",
       " The answer holds a control character: \"run\\x01.log\"", false},
      {{}, curve1 + "complex\0.dat\ncomplex.dat\n"s, "complex\0.dat"s, "Enter file name, 1-st experimental data",
       " The answer holds a control character: \"complex\\0.dat\"", false},
      {{"complex.cmd"}, "\n\n\nbad.cnd\x02\n\n", "bad.cnd\x02", "Contacts conditions file",
       " The answer holds a control character: \"bad.cnd\\x02\"", true},
  };
  std::ofstream("bad.cnd") << "DIST 10\n9 1 0 2 1 0\n";  // no copy 9 in a complex of 3 subunits
  for (const Case& c : cases) {
    clock_second = 50;
    fs::remove("complex.log");
    const std::string line = rt::refused_answer_line(c.answer, c.question);
    ErrorOutput standard_error;
    std::string screen;
    EXPECT_EQ(run(c.args, screen, c.typed), 1) << line;
    const std::string expected = "  KorVel --E- Fatal error running the program\n " + line + "\n";
    EXPECT_EQ(contents("korvel.err"), expected) << c.typed;
    EXPECT_EQ(standard_error.text().substr(standard_error.text().rfind("  KorVel --E-")), expected);
    const std::string reason = c.reason + "\n";
    EXPECT_TRUE(screen.find(": " + reason) != std::string::npos || screen.find("\n" + reason) != std::string::npos)
        << screen;
    EXPECT_EQ(screen.find("Normal termination"), std::string::npos);
    EXPECT_FALSE(fs::exists("comple.pdb")) << line;
    EXPECT_EQ(fs::exists("complex.log"), c.logged) << line;
    if (!c.logged) continue;
    const std::string log = contents("complex.log"), end = reason + " " + line + "\n";
    ASSERT_GE(log.size(), end.size()) << line;
    EXPECT_EQ(log.substr(log.size() - end.size()), end) << line;
  }
}

// At a terminal, in a command-file run, a console question asked again after a refused answer has
// no default: the end of input there ends the run, naming it, and the log ends with that line as
// korvel.err does.
TEST_F(RunFrame, AtATerminalTheEndOfInputAfterARefusedAnswerIsFatal) {
  std::string screen;
  EXPECT_EQ(run_at_terminal({"complex.cmd"}, screen, "\n\n\ntypo.cnd\n"), 1);
  EXPECT_NE(screen.find("(empty line to cancel):  No such file: typo.cnd\n"), std::string::npos) << screen;
  const std::string stop = "  End of input at the question: Contacts conditions file\n";
  EXPECT_EQ(contents("korvel.err"), "  KorVel --E- Fatal error running the program\n" + stop);
  const std::string log = contents("complex.log");
  ASSERT_GE(log.size(), stop.size());
  EXPECT_EQ(log.substr(log.size() - stop.size()), stop) << log;
}

// A standard input that cannot be read (a folder) is a read error with the system's reason, exit
// status 1, not the end of the input.
TEST_F(RunFrame, AReadErrorOfStandardInputIsFatalWithItsReason) {
  const int status = testkit::run_reading_a_folder([] {
    const char* args[] = {"korvel6"};
    S_SETARGS(1, args);
    return korvel::KORVEL06();
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(contents("korvel.err"), "  KorVel --E- Fatal error running the program\n"
                                    "  Read error on standard input at the question: Computation mode (User or Expert): "
                                    "Is a directory\n");
}

// A negative starting temperature typed at a terminal is refused, naming it, and asked again with
// the earlier value, 10, as the default (not the refused -1); 0 is then taken and the run descends.
TEST_F(RunFrame, NegativeStartingTemperatureKeepsTheEarlierDefault) {
  clock_second = 31;
  std::string screen;
  ASSERT_EQ(run_at_terminal({}, screen, typed_before_the_schedule + "-1\n0\n\n100\n20\n0\n1\n\n"), 0)
      << contents("korvel.err") << screen;
  EXPECT_NE(screen.find("  Annealing temperature should not be negative: \"-1\"\n"
                        " Initial annealing temperature .......... <        10.00 >: "),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find(" j:   1 T: 0.000E+00"), std::string::npos) << screen;
  EXPECT_NE(contents("complex.log").find(" Initial annealing temperature .......................... : 0.0\n"),
            std::string::npos);
}

// A run without a command file ended after each of its answers in turn: every question, the file
// choosers and the description included, ends the run on the fatal path naming the question at
// which the input ended (not a later one, and never a default taken in silence).
TEST_F(RunFrame, EndOfInputAtEveryQuestionIsFatalNamingIt) {
  const std::vector<std::pair<const char*, const char*>> answers = {
      {"e", "Computation mode (User or Expert)"},
      {"complex", "Log file name"},
      {"Typed run", "Enter project description"},
      {"3", "Input total number of subunits"},
      {"P1", "Symmetry: P1...19 or Pn2 (n=1,..,12)"},
      {"2", "Input total number of scattering curves"},
      {"1 3", "Input first & last subunits in 1-st construct"},
      {"complex.dat", "Enter file name, 1-st experimental data"},
      {"1", "Angular units in the input file"},
      {"", "Fitting range in fractions of Smax"},
      {"1 2", "Input first & last subunits in 2-nd construct"},
      {"pair.dat", "Enter file name, 2-nd experimental data"},
      {"1", "Angular units in the input file"},
      {"", "Fitting range in fractions of Smax"},
      {"a.alm", "Amplitudes, 1-st subunit"},
      {"", "Initial rotation by alpha"},
      {"", "Initial rotation by beta"},
      {"", "Initial rotation by gamma"},
      {"", "Initial shift along X"},
      {"", "Initial shift along Y"},
      {"", "Initial shift along Z"},
      {"y", "Fix the subunit at this position?"},
      {"b.alm", "Amplitudes, 2-nd subunit"},
      {"15", "Initial rotation by alpha"},
      {"-10", "Initial rotation by beta"},
      {"0", "Initial rotation by gamma"},
      {"17", "Initial shift along X"},
      {"-2", "Initial shift along Y"},
      {"2", "Initial shift along Z"},
      {"n", "Fix the subunit at this position?"},
      {"4", "Spatial step in angstroems"},
      {"15", "Angular step in degrees"},
      {"c.alm", "Amplitudes, 3-rd subunit"},
      {"0", "Initial rotation by alpha"},
      {"12", "Initial rotation by beta"},
      {"0", "Initial rotation by gamma"},
      {"-2", "Initial shift along X"},
      {"19", "Initial shift along Y"},
      {"2", "Initial shift along Z"},
      {"n", "Fix the subunit at this position?"},
      {"4", "Spatial step in angstroems"},
      {"15", "Angular step in degrees"},
      {"", "Cross penalty weight"},
      {"", "Disconnectivity penalty weight"},
      {"", "Contacts conditions file"},
      {"p", "Expected particle shape"},
      {"", "Anisometry penalty weight"},
      {"", "Shift penalty weight"},
      {"1", "Initial annealing temperature"},
      {"0.5", "Annealing schedule factor"},
      {"100", "Max # of iterations at each T"},
      {"20", "Max # of successes at each T"},
      {"0", "Min # of successes to continue"},
      {"2", "Max # of annealing steps"},
  };
  std::string typed;
  for (const auto& [answer, question] : answers) {
    std::string screen;
    EXPECT_EQ(run({}, screen, typed), 1) << question;
    EXPECT_EQ(contents("korvel.err"),
              std::string("  KorVel --E- Fatal error running the program\n  End of input at the question: ") + question +
                  "\n")
        << typed;
    EXPECT_EQ(screen.find("Normal termination"), std::string::npos) << question;
    // The screen ends with the line too, with one blank before it.
    EXPECT_TRUE(screen.ends_with("\n End of input at the question: " + std::string(question) + "\n")) << screen;
    typed += std::string(answer) + "\n";
  }
}

// In a command-file run the console questions take their defaults at the end of input, and the
// screen and the log say so once, at the first of them (the symmetry, asked before the log opens).
TEST_F(RunFrame, CommandFileRunSaysOnceThatTheDefaultsAreTaken) {
  clock_second = 12;
  std::string screen;
  ASSERT_EQ(run({"complex.cmd"}, screen), 0) << contents("korvel.err");
  const std::string line = "  End of input: the remaining questions take their defaults\n";
  EXPECT_NE(screen.find(" Symmetry: P1...19 or Pn2 (n=1,..,12) ... <           P1 >: " + line), std::string::npos)
      << screen;
  EXPECT_EQ(screen.find(line), screen.rfind(line));
  const std::string log = contents("complex.log");
  EXPECT_NE(log.find(line), std::string::npos) << log;
  EXPECT_EQ(log.find(line), log.rfind(line));
  // The console answers given up to the end of input are taken, the rest default.
  ASSERT_EQ(run({"complex.cmd"}, screen, "P1\n5\n"), 0) << contents("korvel.err");
  EXPECT_NE(screen.find(" Disconnectivity penalty weight ......... <        10.00 >: " + line), std::string::npos)
      << screen;
  EXPECT_NE(contents("complex.log").find(" Cross penalty weight ................................... : 5.000\n"),
            std::string::npos);
}

// At a terminal the contacts conditions chooser refuses a name that names no file and a number with
// no entry in its list, each with its line, and asks again; a file of the wrong format is refused
// and asked for on the console; the file then given is read and named in the log. Only an empty
// answer gives no conditions, and the log says "none" then. No remembered folder yet: no warning
// that it cannot be entered.
TEST_F(RunFrame, ConditionsChooserAsksAgainAfterAMistypedName) {
  std::ofstream("good.cnd") << "DIST 10\n1 1 0 2 1 0\n";
  std::ofstream("bad.cnd") << "DIST 10\n9 1 0 2 1 0\n";
  clock_second = 40;
  std::string screen;
  ASSERT_EQ(run_at_terminal({}, screen,
                            typed_before_the_conditions + "typo.cnd\n7\nbad.cnd\ngood\n\n" + typed_after_the_conditions +
                                "0\n\n100\n20\n0\n1\n\n"),
            0)
      << contents("korvel.err") << screen;
  EXPECT_EQ(screen.find("Cannot change to last work directory"), std::string::npos) << screen;
  const std::string title = "***  PLEASE SELECT THE CONTACTS CONDITIONS FILE  ***";
  const std::size_t first = screen.find(title);
  ASSERT_NE(first, std::string::npos) << screen;
  const std::string prompt = " Number or name of the file (empty line to cancel): ";
  const std::size_t typo = screen.find(prompt + " No such file: typo.cnd\n", first);
  const std::size_t number = screen.find(prompt + " No file 7 in the list\n", first);
  const std::size_t wrong = screen.find(" Wrong format of conditions file: \"bad.cnd\"\n", first);
  const std::size_t console = screen.find(" File name, contacts conditions, CR for none", first);
  EXPECT_LT(typo, number) << screen.substr(first);
  EXPECT_LT(number, wrong) << screen.substr(first);
  EXPECT_LT(wrong, console) << screen.substr(first);
  EXPECT_NE(screen.find(title, typo), std::string::npos);    // the chooser again
  EXPECT_NE(screen.find(title, number), std::string::npos);  // and again
  EXPECT_NE(screen.find("Condition #  1: Distance  10.000", console), std::string::npos);
  const std::string log = contents("complex.log");
  EXPECT_NE(log.find(" Contacts conditions file name .......................... : good.cnd\n"), std::string::npos)
      << log;
  EXPECT_EQ(log.find("bad.cnd"), std::string::npos) << log;
  ASSERT_EQ(run({}, screen, typed_before_the_schedule + "0\n\n100\n20\n0\n1\n\n"), 0) << contents("korvel.err");
  EXPECT_NE(contents("complex.log").find(" Contacts conditions file name .......................... : none\n"),
            std::string::npos);
}

// A remembered folder that cannot be entered is warned about; the run goes on in its own folder.
// An empty korvel.ini (a disk that was full as it was written) remembers none: no warning.
TEST_F(RunFrame, ARememberedFolderThatIsGoneIsWarnedAbout) {
  fs::create_directories(folder / "ombra");
  for (const bool gone : {true, false}) {
    std::ofstream(folder / "ombra" / "korvel.ini") << (gone ? (folder / "gone").string() + "/\n" : "");
    std::string screen;
    EXPECT_EQ(run({}, screen, typed_before_the_conditions), 1);
    fs::current_path(folder);
    EXPECT_EQ(screen.find("\n  ASKNAMQW --W- Cannot change to last work directory\n") != std::string::npos, gone)
        << screen;
  }
}

// At a terminal, questions held to a range: a refused answer is not the next default, the earlier
// value is (after -2 subunits the question shows < 1 >, after the construct 3,1 it shows 1,3); a
// pair of which only the first number converts changes neither (2 x, then Enter, keeps 1,3).
TEST_F(RunFrame, RefusedIntegersKeepTheEarlierDefault) {
  const std::pair<std::string, std::string> cases[] = {
      {"u\ncomplex\n\n-2\n",
       " Input total number of subunits ......... <            1 >:  Number of subunits should be at least 1: \"-2\"\n"
       " Input total number of subunits ......... <            1 >: "},
      {"u\ncomplex\n\n11\n",
       " Input total number of subunits ......... <            1 >:  Number of subunits should not exceed 10: \"11\"\n"
       " Input total number of subunits ......... <            1 >: "},
      {"u\ncomplex\n\n3\nP1\n0\n",
       " Input total number of scattering curves  <            1 >:  Number of curves should be at least 1: \"0\"\n"
       " Input total number of scattering curves  <            1 >: "},
      {"u\ncomplex\n\n3\nP1\n1\n3,1\n",
       " Input first & last subunits in 1-st construct <            1,           3 >:  The first and the last must "
       "hold 1 <= first <= last <= 3: \"3,1\"\n"
       " Input first & last subunits in 1-st construct <            1,           3 >: "},
      {"u\ncomplex\n\n3\nP1\n1\n2 x\n\n",
       " Input first & last subunits in 1-st construct <            1,           3 >:  ASKINUM2 -E- Please repeat the "
       "load: \"2 x\"; give the first and the last subunits as two whole numbers, such as \"1 3\"\n"
       " Input first & last subunits in 1-st construct <            1,           3 >: "},
      {"u\ncomplex\n\n3\nP1\n1\n1-3\n\n",
       " Input first & last subunits in 1-st construct <            1,           3 >:  ASKINUM2 -E- Please repeat the "
       "load: \"1-3\"; give the first and the last subunits as two whole numbers, such as \"1 3\"\n"
       " Input first & last subunits in 1-st construct <            1,           3 >: "},
      {"u\ncomplex\n\n3\nP1\n1\n1 to 3\n\n",
       " Input first & last subunits in 1-st construct <            1,           3 >:  ASKINUM2 -E- Please repeat the "
       "load: \"1 to 3\"; give the first and the last subunits as two whole numbers, such as \"1 3\"\n"
       " Input first & last subunits in 1-st construct <            1,           3 >: "},
      {"u\ncomplex\n\n3\nP1\n1\n1 2.5\n\n",
       " Input first & last subunits in 1-st construct <            1,           3 >:  Not a whole number: \"2.5\"\n"
       " Input first & last subunits in 1-st construct <            1,           3 >: "},
  };
  for (const auto& [typed, shown] : cases) {
    std::string screen;
    EXPECT_EQ(run_at_terminal({}, screen, typed), 1);
    EXPECT_NE(screen.find(shown), std::string::npos) << screen;
  }
  // Enter after "2 x" takes the construct 1 to 3: the data file of curve 1 is asked next, and the
  // first curve of the log is the construct 1 to 3.
  std::string screen;
  std::string typed = typed_before_the_schedule + "0\n\n100\n20\n0\n1\n\n";
  typed.replace(typed.find("1 3\ncomplex.dat"), 3, "2 x\n");
  ASSERT_EQ(run_at_terminal({}, screen, typed), 0) << contents("korvel.err") << screen;
  EXPECT_NE(contents("complex.log").find(" 1-st construct, the first and the last subunits: 1   and   3\n"),
            std::string::npos)
      << contents("complex.log");
}

// Positions the model file's REMARK fields cannot show (-1000 needs nine columns) and a free
// subunit whose steps are both 0 (it could not move) are refused with the line saying why: asked
// again at a terminal (both steps with the values they held before, 5 and 20), fatal from the
// command file. The steps refused leave nothing in the log.
TEST_F(RunFrame, PositionsOutOfTheModelFieldsAndStillSubunitsAreRefused) {
  const std::string range = "  Initial shift along X must lie between -999.999 and 9999.999\n";
  const std::string still = "  Spatial and angular steps are both 0: the free 2-nd subunit could not move\n";
  std::string typed = typed_before_the_schedule;
  const std::string second = "b.alm\n15\n-10\n0\n17\n-2\n2\nn\n4\n15\n";
  typed.replace(typed.find(second), second.size(), "b.alm\n15\n-10\n0\n-1000\n17\n-2\n2\nn\n0\n0\n\n\n");
  std::string screen;
  ASSERT_EQ(run_at_terminal({}, screen, typed + "0\n\n100\n20\n0\n1\n\n"), 0) << contents("korvel.err") << screen;
  EXPECT_NE(screen.find(" Initial shift along X .................. <        14.00 >: " +
                        range.substr(1, range.size() - 2) + ": \"-1000\"\n" +
                        " Initial shift along X .................. <        14.00 >: "),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find(" Angular step in degrees ................ <        20.00 >: " + still.substr(1, still.size() - 2) +
                        ": \"0\"\n Spatial step in angstroems ............. <        5.000 >: "
                        " Angular step in degrees ................ <        20.00 >: "),
            std::string::npos)
      << screen;
  const std::string log = contents("complex.log");
  EXPECT_NE(log.find(" Spatial step in angstroems ............................. : 5.000\n"
                     " Angular step in degrees ................................ : 20.00\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find(" Spatial step in angstroems ............................. : 0.0\n"), std::string::npos) << log;
  std::istringstream model(contents("comple.pdb"));
  int centres = 0;
  for (std::string line; std::getline(model, line);)
    if (line.rfind("REMARK New center", 0) == 0 || line.rfind("REMARK Overall center", 0) == 0) {
      ++centres;
      EXPECT_EQ(line.find('*'), std::string::npos) << line;  // every field shows its number
    }
  EXPECT_EQ(centres, 4);

  std::string command = contents("complex.cmd");
  command.replace(command.find("\n17.0\n") + 1, 4, "-1000");
  std::ofstream("far.cmd") << command;
  EXPECT_EQ(run({"far.cmd"}, screen), 1);
  // The stop names the record; the screen and the log say it too.
  const std::string far = range.substr(0, range.size() - 1) + " in command file far.cmd, line 24: \"-1000\"\n";
  EXPECT_EQ(contents("korvel.err"), "  KorVel --E- Fatal error running the program\n" + far);
  EXPECT_TRUE(screen.ends_with(far.substr(1))) << screen;
  EXPECT_TRUE(contents("complex.log").ends_with(far)) << contents("complex.log");
  command = contents("complex.cmd");
  command.replace(command.find("N\n4.0\n15.0\n"), 11, "N\n0\n0.0\n");
  std::ofstream("still.cmd") << command;
  EXPECT_EQ(run({"still.cmd"}, screen), 1);
  EXPECT_EQ(contents("korvel.err"), "  KorVel --E- Fatal error running the program\n" +
                                        still.substr(0, still.size() - 1) +
                                        " in command file still.cmd, line 29: \"0.0\"\n");
}

// The example with b.alm remade at order 8 on the same grid: subunits 1 and 3 have order 14, so
// every cross term of subunit 2 meets a higher order; the run ends normally with finite chi values.
TEST_F(RunFrame, LaterSubunitOfLowerOrderRunsToTheEnd) {
  rewrite_alms("b.alm", [](int& lm, AmplitudeArray&) {
    ASSERT_EQ(lm, 14);
    lm = 8;
  });
  clock_second = 23;
  std::string screen;
  ASSERT_EQ(run({"complex.cmd"}, screen), 0) << contents("korvel.err") << screen;
  EXPECT_EQ(contents("korvel.err"), "  Normal termination\n\n");
  EXPECT_NE(screen.find("  Warning:  different LMs  14 8"), std::string::npos) << screen;
  for (const bool last : {false, true}) {
    const std::vector<double> chi = chi_values(screen, last);
    ASSERT_EQ(chi.size(), 2u);
    for (const double c : chi) EXPECT_TRUE(std::isfinite(c) && c > 0.0) << c;
  }
}

// An Alms file holding a NaN amplitude, and a data file whose intensities overflow in the sums of
// squares, end the run on the fatal path naming the file, before anything is written.
TEST_F(RunFrame, NumbersThatAreNotFiniteInInputFilesAreFatal) {
  {
    rewrite_alms("b.alm", [](int&, AmplitudeArray& amplitudes) { amplitudes(INDXLM(3, 2), 5) = {std::nan(""), 0.0}; });
    std::string screen;
    EXPECT_EQ(run({"complex.cmd"}, screen), 1);
    EXPECT_EQ(contents("korvel.err"), "  KorVel --E- Fatal error running the program\n  Error reading amplitudes file b.alm\n");
    EXPECT_NE(screen.find("  LOALMS ---E-: Value that is not a finite number in Alms file \"b.alm\"."), std::string::npos);
    EXPECT_FALSE(fs::exists("comple.pdb"));
  }
  std::ofstream("pair.dat") << "pair\n0.01 1e300 1e298\n0.02 2e300 1e298\n0.03 3e300 1e298\n";
  std::string screen;
  EXPECT_EQ(run({"complex.cmd"}, screen), 1);
  EXPECT_EQ(contents("korvel.err"), "  KorVel --E- Fatal error running the program\n"
                                    "  LOAINT ---E- Values out of range in data file \"pair.dat\".\n");
  EXPECT_NE(screen.find("  LOAINT ---E- Values out of range in data file \"pair.dat\"."), std::string::npos);
  EXPECT_FALSE(fs::exists("comple.pdb"));
}

// A position of 1e308 in the command file is refused at its record; a curve of intensities near
// 1e154 with errors of 0.001 loads (its sums of squares stay finite) but gives an infinite chi
// value: the run stops there on the fatal path, before any annealing from it.
TEST_F(RunFrame, AnswersAndFitsThatAreNotFiniteAreFatal) {
  std::string screen;
  {
    std::istringstream lines(contents("complex.cmd"));
    std::ostringstream changed;
    int number = 0;
    for (std::string line; std::getline(lines, line);) changed << (++number == 24 ? "1e308" : line) << "\n";
    std::ofstream("far.cmd") << changed.str();
  }
  EXPECT_EQ(run({"far.cmd"}, screen), 1);
  EXPECT_EQ(contents("korvel.err"), "  KorVel --E- Fatal error running the program\n  Initial shift along X must lie "
                                    "between -999.999 and 9999.999 in command file far.cmd, line 24: \"1e308\"\n");
  {
    std::istringstream lines(contents("complex.dat"));
    std::ostringstream changed;
    std::string line;
    std::getline(lines, line);
    changed << line << "\n";
    for (double s, i, e; lines >> s >> i >> e;) changed << s << " " << i * 1e150 << " 0.001\n";
    std::ofstream("complex.dat") << changed.str();
  }
  EXPECT_EQ(run({"complex.cmd"}, screen), 1);
  EXPECT_EQ(contents("korvel.err"),
            "  KorVel --E- Fatal error running the program\n  The chi value of the 1-st curve is not a finite number\n");
  EXPECT_FALSE(fs::exists("comple.pdb"));
}

TEST_F(RunFrame, MissingCommandFileWritesOnlyTheErrorFile) {
  fs::path empty = folder / "empty";
  fs::create_directories(empty);
  fs::current_path(empty);
  std::string screen;
  EXPECT_EQ(run({"nothere.cmd"}, screen), 1);
  EXPECT_EQ(contents("korvel.err"),
            "  KorVel --E- Fatal error running the program\n  Error opening command file nothere.cmd: No such file or "
            "directory\n");
  int files = 0;
  for (const auto& entry : fs::directory_iterator(empty)) files += entry.path().filename() == "ombra" ? 0 : 1;
  EXPECT_EQ(files, 1);
}

TEST_F(RunFrame, DataFileThatDoesNotLoadIsFatal) {
  fs::remove("pair.dat");
  std::string screen;
  EXPECT_EQ(run({"complex.cmd"}, screen), 1);
  EXPECT_NE(contents("korvel.err").find(" Error opening data file pair.dat"), std::string::npos) << contents("korvel.err");
  EXPECT_FALSE(fs::exists("comple.pdb"));
  EXPECT_FALSE(fs::exists("comple-1.fit"));
}

// A subunit of 5001 CA atoms: the run refuses it once the loading is done. Logged under the name of
// its PDB file, the run refuses before anything is written.
TEST_F(RunFrame, TooManyReferenceAtomsIsFatal) {
  std::vector<body::Atom> atoms;
  for (int i = 0; i < 5001; ++i) atoms.push_back({3.8 * (i % 20), 3.8 * ((i / 20) % 20), 3.8 * (i / 400)});
  std::vector<double> grid;
  for (int k = 0; k < 61; ++k) grid.push_back(0.3 * k / 60);
  ASSERT_EQ(body::write_pdb_file("big.pdb", atoms), 0);
  ASSERT_EQ(body::write_alms_file("big.alm", "big.pdb", 2, grid, body::amplitudes(atoms, 1.0, 2, grid)), 0);
  const std::string pdb = contents("big.pdb");
  // Logged as "big", the model file big.pdb would replace the subunit's own PDB file, which
  // korvel6 did not write: refused first.
  std::ofstream("big.cmd") << "big.log\n1\n1\n1 1\ncomplex.dat\n1\n1.0\nbig.alm\n0\n0\n0\n0\n0\n0\nY\n";
  std::string screen;
  EXPECT_EQ(run({"big.cmd"}, screen), 1);
  EXPECT_NE(contents("korvel.err").find(" Result file big.pdb was not written by korvel6: give another log name"),
            std::string::npos)
      << contents("korvel.err");
  EXPECT_EQ(contents("big.pdb"), pdb);
  std::ofstream("huge.cmd") << "huge.log\n1\n1\n1 1\ncomplex.dat\n1\n1.0\nbig.alm\n0\n0\n0\n0\n0\n0\nY\n";
  EXPECT_EQ(run({"huge.cmd"}, screen), 1);
  EXPECT_NE(contents("korvel.err").find(" Number of reference atoms exceeds 5000: 5001 in big.pdb"), std::string::npos)
      << contents("korvel.err");
  EXPECT_FALSE(fs::exists("huge-1.fit"));
  EXPECT_EQ(contents("big.pdb"), pdb);
}

}  // namespace

namespace {

// Every regular file of the folder with its bytes.
std::map<std::string, std::string> folder_files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = contents(entry.path().string());
  return files;
}

// The example's command file with another log name in its first record.
void write_command_file(const std::string& name, const std::string& log_name) {
  const std::string text = contents("complex.cmd");
  std::ofstream(name) << log_name << text.substr(text.find('\n'));
}

}  // namespace

// A log named as one of the run's inputs (data, command, Alms or PDB file) would replace it: the
// command-file run stops before it writes anything but its error file, and says why on standard
// error too.
TEST_F(RunFrame, ALogNameOfAnInputFileIsRefusedBeforeAnythingIsWritten) {
  for (const char* log_name : {"complex.dat", "run.cmd", "b.alm", "a.pdb"}) {
    write_command_file("run.cmd", log_name);
    std::map<std::string, std::string> before = folder_files(folder);
    before.erase("korvel.err");
    ErrorOutput stderr_capture;
    std::string screen;
    EXPECT_EQ(run({"run.cmd"}, screen), 1) << log_name;
    std::map<std::string, std::string> after = folder_files(folder);
    const std::string message = std::string(" Log file ") + log_name + " exists and is not a log: give another name";
    EXPECT_EQ(after["korvel.err"], "  KorVel --E- Fatal error running the program\n " + message + "\n") << log_name;
    const std::string said = stderr_capture.text();  // the help boxes go there too, before
    EXPECT_EQ(said.substr(said.rfind("  KorVel --E-")), "  KorVel --E- Fatal error running the program\n " + message + "\n");
    after.erase("korvel.err");
    EXPECT_EQ(after, before) << log_name;
  }
}

// A contacts conditions file named like the model file is not a model of korvel6: the log name is
// refused before the conditions are asked, and the file stays as it was.
TEST_F(RunFrame, AConditionsFileNamedLikeAResultFileIsKept) {
  const std::string conditions = "DIST 12.0\n1 1 0 2 1 0\n";
  std::ofstream("comple.pdb") << conditions;
  std::string screen;
  EXPECT_EQ(run({"complex.cmd"}, screen, "P1\n\n\ncomple.pdb\n"), 1) << screen;
  EXPECT_EQ(contents("korvel.err"),
            "  KorVel --E- Fatal error running the program\n"
            "  Result file comple.pdb was not written by korvel6: give another log name\n");
  EXPECT_EQ(contents("comple.pdb"), conditions);
  EXPECT_FALSE(fs::exists("comple-1.fit"));
}

// A run that ends before its first question says why on standard error as well as in korvel.err:
// a command file in a folder that does not exist, a file that does not exist, a name longer than
// the 72 characters of the command-file name; an error file that cannot be written is reported
// there too.
TEST_F(RunFrame, FatalMessagesReachStandardError) {
  const std::string long_name(80, 'c');
  std::ofstream(long_name) << contents("complex.cmd");
  const std::string missing = ": No such file or directory";
  for (const auto& [argument, reason] : std::vector<std::pair<std::string, std::string>>{
           {"nowhere/run.cmd", missing}, {"missing.cmd", missing}, {long_name, ": the name is longer than 72 characters"}}) {
    ErrorOutput standard_error;
    std::string screen;
    EXPECT_EQ(run({argument.c_str()}, screen), 1) << argument;
    const std::string expected =
        "  KorVel --E- Fatal error running the program\n  Error opening command file " + argument + reason + "\n";
    EXPECT_EQ(contents("korvel.err"), expected);
    const std::string said = standard_error.text();
    EXPECT_NE(said.find(expected), std::string::npos) << said;
  }
  fs::remove("korvel.err");
  fs::create_directories("korvel.err");  // no file can take its place
  ErrorOutput standard_error;
  std::string screen;
  EXPECT_EQ(run({"missing.cmd"}, screen), 1);
  const std::string said = standard_error.text();
  EXPECT_NE(said.find("  KorVel --E- Fatal error running the program\n  Error opening command file missing.cmd: No such "
                      "file or directory\n"
                      "  Cannot write the error file " + (folder / "korvel.err").string() + ": "),
            std::string::npos)
      << said;
}

// Amplitudes of order 14 on 200 s points overflow the shift table that every move uses: the run
// stops as the Alms file is loaded, and korvel.err says so (not the message of an earlier step).
TEST_F(RunFrame, AmplitudesTooLargeForTheShiftTableStopAtLoading) {
  std::vector<body::Atom> atoms;
  for (int i = 0; i < 8; ++i) atoms.push_back({3.8 * i, 0.5 * i, 0.0});
  std::vector<double> grid;
  for (int k = 0; k < 200; ++k) grid.push_back(0.3 * k / 199);
  ASSERT_EQ(body::write_pdb_file("big.pdb", atoms), 0);
  ASSERT_EQ(body::write_alms_file("big.alm", "big.pdb", 14, grid, body::amplitudes(atoms, 1.0, 14, grid)), 0);
  std::ofstream("big.cmd") << "run.log\n1\n1\n1 1\ncomplex.dat\n1\n1.0\nbig.alm\n0\n0\n0\n0\n0\n0\nY\n";
  ErrorOutput standard_error;
  std::string screen;
  EXPECT_EQ(run({"big.cmd"}, screen, "P1\n"), 1);
  const std::string expected = "  KorVel --E- Fatal error running the program\n"
                               "  Error: recompute amplitudes with lower LM or NS: LM 14, NS 200, file big.alm\n";
  EXPECT_EQ(contents("korvel.err"), expected);
  const std::string said = standard_error.text();
  EXPECT_EQ(said.substr(said.rfind("  KorVel --E-")), expected);
  // Refused as it is loaded: the refusal follows the file's order and points, and nothing of the
  // rest of the dialogue (the subunit's atoms, the penalty weights) or of a move comes after it.
  const std::string loaded = " Number of points in partial ampliudes .................. : 200\n"
                             " Error: recompute amplitudes with lower LM or NS: LM 14, NS 200, file big.alm\n";
  ASSERT_GE(screen.size(), loaded.size()) << screen;
  EXPECT_EQ(screen.substr(screen.size() - loaded.size()), loaded) << screen;
}

// A result file that cannot be created in the output folder while the log can (a folder of its
// name, or a pipe, which the check never opens) ends the run before the annealing, naming the
// file, the folder and why, with nothing else written.
TEST_F(RunFrame, AResultFileThatCannotBeCreatedStopsBeforeTheAnnealing) {
  const testkit::TimeLimit limit("the open of comple-2.fit, a FIFO that a fault would open and wait at");
  for (const bool pipe : {false, true}) {
    fs::remove_all("comple-2.fit");
    if (pipe) ASSERT_EQ(::mkfifo("comple-2.fit", 0600), 0);
    else fs::create_directories("comple-2.fit");
    std::string screen;
    EXPECT_EQ(run({"complex.cmd"}, screen), 1) << pipe;
    const std::string message = " Cannot create result file comple-2.fit in folder " + fs::current_path().string() +
                                ": " + (pipe ? "not a regular file" : std::strerror(EISDIR));
    EXPECT_NE(screen.find(message), std::string::npos) << screen;
    // The line names the file and the folder whole, however long the folder's path.
    EXPECT_EQ(contents("korvel.err"), "  KorVel --E- Fatal error running the program\n " + message + "\n");
    EXPECT_EQ(contents("complex.log").rfind("   === KORVEL06  started at", 0), 0u) << pipe;
    EXPECT_EQ(screen.find(" j:   1 T:"), std::string::npos);
    for (const char* file : {"comple.pdb", "comple-1.fit", "comple-1.svg", "comple-2.svg"})
      EXPECT_FALSE(fs::exists(file)) << file;
  }
}

// A log that cannot be opened (its folder is a regular file, or missing) stops the run before the
// annealing, and the run says so on standard error with the system's reason, as every other write
// error does (the stop named no reason: a missing folder and a read-only disk read alike).
TEST_F(RunFrame, ALogThatCannotBeOpenedStopsBeforeTheAnnealing) {
  std::ofstream("plain") << "a regular file\n";
  for (const auto& [log, reason] : {std::pair{"plain/cx.log", "Not a directory"},
                                    std::pair{"nothere/x.log", "No such file or directory"}}) {
    write_command_file("run.cmd", log);
    ErrorOutput standard_error;
    std::string screen;
    EXPECT_EQ(run({"run.cmd"}, screen), 1);
    EXPECT_EQ(screen.find(" j:   1 T:"), std::string::npos);
    const std::string expected = "  KorVel --E- Fatal error running the program\n  Error opening log file " +
                                 std::string(log) + ": " + reason + "\n";
    const std::string said = standard_error.text();
    EXPECT_EQ(said.substr(said.rfind("  KorVel --E-")), expected) << said;
    EXPECT_EQ(contents("korvel.err"), expected);
  }
}

namespace {

// The run's result files (model, fits, plots, log) with their bytes.
std::map<std::string, std::string> result_files() {
  std::map<std::string, std::string> files;
  for (const char* name : {"comple.pdb", "comple-1.fit", "comple-2.fit", "comple-1.svg", "comple-2.svg"})
    files[name] = contents(name);
  return files;
}

// Names in the folder that the run-time layer's new files (".<name>.XXXXXX") would have.
std::vector<std::string> new_file_names(const fs::path& folder) {
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().front() == '.') left.push_back(entry.path().filename().string());
  return left;
}

}  // namespace

// A full disk, or a file-size limit of a batch system (SIGXFSZ at its default action: korvel6 makes
// the limit a write error), while a step writes its model or a plot: the run stops with status 1
// naming the file and the system's reason in korvel.err and on standard error;
// the file that failed and those after it are the earlier run's, those before it the new ones,
// every one whole, with no new file left beside them.
TEST_F(RunFrame, AFullDiskStopsTheRunNamingTheFileAndKeepsTheEarlierResults) {
  clock_second = 3;
  std::string screen;
  ASSERT_EQ(run({"complex.cmd"}, screen), 0) << contents("korvel.err");
  const std::map<std::string, std::string> earlier = result_files();
  ASSERT_LT(contents("complex.log").size(), 8000u);
  ASSERT_GT(earlier.at("comple.pdb").size(), 8000u);
  ASSERT_LT(earlier.at("comple.pdb").size(), 30000u);
  ASSERT_GT(earlier.at("comple-1.svg").size(), 30000u);
  const std::string here = fs::current_path().string();
  for (const auto& [limit, file] : {std::pair<rlim_t, std::string>{8000, "comple.pdb"}, {30000, "comple-1.svg"}}) {
    clock_second = 4;
    const int status = testkit::run_with_file_size_limit(
        limit,
        [&](std::string& said) {
          ErrorOutput standard_error;
          const int run_status = run({"complex.cmd"}, screen);
          said = standard_error.text();
          return run_status;
        },
        here + "/said.txt");
    ASSERT_TRUE(WIFEXITED(status)) << file;
    EXPECT_EQ(WEXITSTATUS(status), 1) << file;
    const std::string expected = "  KorVel --E- Fatal error running the program\n  Error writing file " + file + ": " +
                                 std::strerror(EFBIG) + "\n";
    EXPECT_EQ(contents("korvel.err"), expected);
    const std::string said = contents("said.txt");  // the help boxes go there too, before
    EXPECT_EQ(said.substr(said.rfind("  KorVel --E-")), expected);
    const std::map<std::string, std::string> now = result_files();
    const std::vector<std::string> order = {"comple.pdb", "comple-1.fit", "comple-2.fit", "comple-1.svg", "comple-2.svg"};
    for (std::size_t k = 0; k < order.size(); ++k) {
      const bool kept = k >= static_cast<std::size_t>(std::find(order.begin(), order.end(), file) - order.begin());
      EXPECT_EQ(now.at(order[k]) == earlier.at(order[k]), kept) << file << ": " << order[k];
    }
    EXPECT_EQ(now.at("comple.pdb").substr(now.at("comple.pdb").size() - 4), "TER\n");
    EXPECT_EQ(new_file_names(folder), std::vector<std::string>{}) << file;
  }
}

// Guards: no result was flushed to disk before it took its name (seven names taken in a run, no
// flush), so that after a failing node a result renamed seconds before could be empty under its
// name though the log said " Normal termination". A flush that fails is a write error: the run
// stops naming the file and the reason, the file that failed and those after it are the earlier
// run's, every one whole, with no new file left beside them.
TEST_F(RunFrame, AFlushToDiskThatFailsStopsTheRunNamingTheFileAndKeepsTheEarlierResults) {
  clock_second = 3;
  std::string screen;
  ASSERT_EQ(run({"complex.cmd"}, screen), 0) << contents("korvel.err");
  const std::map<std::string, std::string> earlier = result_files();
  for (const std::string file : {"comple.pdb", "comple-2.fit", "comple-1.svg"}) {
    clock_second = 4;
    const testkit::FailingFlushes flushes(
        [&file](const std::string& path) { return testkit::is_new_file_of(path, file) ? EIO : 0; });
    ErrorOutput standard_error;
    EXPECT_EQ(run({"complex.cmd"}, screen), 1) << file;
    const std::string expected = "  KorVel --E- Fatal error running the program\n  Error writing file " + file + ": " +
                                 std::strerror(EIO) + "\n";
    EXPECT_EQ(contents("korvel.err"), expected);
    EXPECT_EQ(standard_error.text().substr(standard_error.text().rfind("  KorVel --E-")), expected);
    const std::map<std::string, std::string> now = result_files();
    const std::vector<std::string> order = {"comple.pdb", "comple-1.fit", "comple-2.fit", "comple-1.svg", "comple-2.svg"};
    for (std::size_t k = 0; k < order.size(); ++k) {
      const bool kept = k >= static_cast<std::size_t>(std::find(order.begin(), order.end(), file) - order.begin());
      EXPECT_EQ(now.at(order[k]) == earlier.at(order[k]), kept) << file << ": " << order[k];
    }
    EXPECT_EQ(new_file_names(folder), std::vector<std::string>{}) << file;
  }
}

// Lock and flush faults, each told as it is: a lock that fails (EIO) at the check of the log name,
// at the check of a result name before the annealing or at the claim on the earlier result as a new
// one takes its name stops the run naming the file and the reason, the earlier results staying. A
// folder that cannot be flushed to disk once a result took its name stops the run saying that the
// result is written but its folder not flushed (the result in place, those after it the earlier
// ones). Where that is the error file's folder at the end, the run ends with status 1, the line on
// standard error and after " Normal termination" in korvel.err, written once more; an error file
// that cannot take that line is removed, never left telling of a normal end alone.
TEST_F(RunFrame, LockAndFlushFaultsAreToldAsTheyAre) {
  clock_second = 3;
  std::string screen;
  ASSERT_EQ(run({"complex.cmd"}, screen), 0) << contents("korvel.err");
  const std::map<std::string, std::string> earlier = result_files();
  const std::string here = fs::current_path().string();
  const std::string error_file = (folder / "korvel.err").string();
  const std::string fatal = "  KorVel --E- Fatal error running the program\n";
  const std::string eio = std::strerror(EIO);
  const auto unflushed = [&eio](const std::string& name) {
    return "  " + name + " is written, but its folder could not be flushed to disk: " + eio +
           "; after a power cut it may hold the earlier file\n";
  };
  // The error file's folder not flushed at its first writing, and its second writing failing.
  const auto second_error_file_fails = [] {
    return std::make_shared<testkit::FailingFlushes>([writings = 0, taken = false](const std::string& path) mutable {
      if (testkit::is_new_file_of(path, "korvel.err")) {
        taken = ++writings == 1;
        return writings == 2 ? EIO : 0;
      }
      return std::exchange(taken, false) ? EIO : 0;
    });
  };
  const struct {
    const char* fault;
    std::function<std::shared_ptr<void>()> make;
    std::optional<std::string> error_file;  // korvel.err's bytes, none when it is not there
    std::string said;                       // the end of standard error ("": korvel.err's bytes)
    std::vector<std::string> written;       // the results that are the run's new ones
  } cases[] = {
      {"a lock at the log name's check",
       [] { return std::make_shared<testkit::FailingLockAfterTheFirst>(EIO); },
       fatal + "  Error locking the log file complex.log: " + eio + "\n",
       "",
       {}},
      {"the folder's flush once the new log took its name",
       [] { return std::make_shared<testkit::FailingFolderFlushes>("complex.log", EIO); },
       fatal + "  complex.log is made, but its folder could not be flushed to disk: " + eio +
           "; after a power cut it may hold the earlier file\n",
       "",
       {}},
      {"a lock at the check of comple-1.fit",
       [] { return std::make_shared<testkit::FailingNewFileLock>("comple-1.fit", EIO); },
       fatal + "  Cannot create result file comple-1.fit in folder " + here + ": " + eio + "\n",
       "",
       {}},
      {"a lock at the claim on comple.pdb",
       [] { return std::make_shared<testkit::FailingClaims>("comple.pdb", EIO); },
       fatal + "  Error writing file comple.pdb: " + eio + "\n",
       "",
       {}},
      {"the folder's flush once comple.pdb took its name",
       [] { return std::make_shared<testkit::FailingFolderFlushes>("comple.pdb", EIO); },
       fatal + unflushed("comple.pdb"),
       "",
       {"comple.pdb"}},
      {"the folder's flush once comple-1.svg took its name",
       [] { return std::make_shared<testkit::FailingFolderFlushes>("comple-1.svg", EIO); },
       fatal + unflushed("comple-1.svg"),
       "",
       {"comple.pdb", "comple-1.fit", "comple-2.fit", "comple-1.svg"}},
      {"the folder's flush once korvel.err took its name",
       [] { return std::make_shared<testkit::FailingFolderFlushes>("korvel.err", EIO); },
       "  Normal termination\n\n" + unflushed(error_file),
       unflushed(error_file),
       {"comple.pdb", "comple-1.fit", "comple-2.fit", "comple-1.svg", "comple-2.svg"}},
      {"the folder's flush once korvel.err took its name, twice",
       [] { return std::make_shared<testkit::FailingFolderFlushes>("korvel.err", EIO, 2); },
       "  Normal termination\n\n" + unflushed(error_file),
       unflushed(error_file),
       {"comple.pdb", "comple-1.fit", "comple-2.fit", "comple-1.svg", "comple-2.svg"}},
      {"the folder's flush once korvel.err took its name, then its second writing",
       second_error_file_fails,
       std::nullopt,
       unflushed(error_file) + "  Cannot write the error file " + error_file + ": " + eio + "\n",
       {"comple.pdb", "comple-1.fit", "comple-2.fit", "comple-1.svg", "comple-2.svg"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    for (const auto& [name, bytes] : earlier) std::ofstream(name, std::ios::binary) << bytes;
    fs::remove("korvel.err");
    clock_second = 4;
    ErrorOutput standard_error;
    {
      const std::shared_ptr<void> fault = c.make();
      EXPECT_EQ(run({"complex.cmd"}, screen), 1);
    }
    EXPECT_EQ(fs::exists("korvel.err"), c.error_file.has_value());
    if (c.error_file) {
      EXPECT_EQ(contents("korvel.err"), *c.error_file);
    }
    const std::string said = standard_error.text();
    const std::string end = c.said.empty() ? *c.error_file : c.said;
    ASSERT_GE(said.size(), end.size()) << said;
    EXPECT_EQ(said.substr(said.size() - end.size()), end);
    for (const auto& [name, bytes] : result_files()) {
      const bool written = std::find(c.written.begin(), c.written.end(), name) != c.written.end();
      EXPECT_EQ(bytes != earlier.at(name), written) << name;
    }
    EXPECT_EQ(new_file_names(folder), std::vector<std::string>{});
  }
}

// Guards: the log's flush to disk as the annealing starts was not checked: a failing disk that
// lost the log's first lines there (EIO, once) let the run end with exit 0 and " Normal
// termination". Now that flush is a write error like every other: the run stops naming the log.
TEST_F(RunFrame, AFailingFlushOfTheLogAsTheAnnealingStartsStopsTheRunNamingTheLog) {
  clock_second = 5;
  std::string screen;
  int log_flushes = 0;
  const testkit::FailingFlushes flushes([&log_flushes](const std::string& path) {
    const bool log = fs::path(path).filename() == "complex.log";
    return log && ++log_flushes == 1 ? EIO : 0;
  });
  ErrorOutput standard_error;
  EXPECT_EQ(run({"complex.cmd"}, screen), 1);
  EXPECT_EQ(log_flushes, 1);
  const std::string expected = "  KorVel --E- Fatal error running the program\n  Error writing file complex.log: " +
                               std::string(std::strerror(EIO)) + "\n";
  EXPECT_EQ(contents("korvel.err"), expected);
  const std::string said = standard_error.text();  // the help boxes go there too, before
  ASSERT_NE(said.rfind("  KorVel --E-"), std::string::npos) << said;
  EXPECT_EQ(said.substr(said.rfind("  KorVel --E-")), expected);
  EXPECT_EQ(screen.find(" j:   1 T:"), std::string::npos);
}

// A run killed during its annealing (SIGTERM, as a batch system ends a job) leaves no error file:
// the earlier run's " Normal termination" went when the log opened. The model written at the
// first step stays whole and no new file is left.
TEST_F(RunFrame, ARunKilledDuringTheAnnealingLeavesNoErrorFile) {
  std::ofstream("korvel.err") << " Normal termination\n\n";
  std::string screen;
  const int status = testkit::signal_when_shown(
      [] {
        std::istringstream typed(typed_before_the_schedule + "0\n0.9\n2000\n2000\n0\n999\n");
        rt::set_standard_input(&typed);
        const char* args[] = {"korvel6"};
        return korvel::korvel6_main(1, args);
      },
      " j:   2 T:", SIGTERM, screen);
  ASSERT_NE(screen.find(" j:   2 T:"), std::string::npos) << screen;
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_FALSE(fs::exists("korvel.err"));
  const std::string model = contents("comple.pdb");
  EXPECT_EQ(model.rfind("REMARK Project description:", 0), 0u);
  EXPECT_EQ(model.substr(model.size() - 4), "TER\n");  EXPECT_EQ(new_file_names(folder), std::vector<std::string>{});
}

// A run in a copy of the folder made of hard links (cp -al, a snapshot) writes new files there and
// leaves every file of the original folder as it was.
TEST_F(RunFrame, ARunInAHardLinkedCopyLeavesTheOriginalAlone) {
  clock_second = 11;
  std::string screen;
  ASSERT_EQ(run({"complex.cmd"}, screen), 0) << contents("korvel.err");
  const std::map<std::string, std::string> original = folder_files(folder);
  fs::create_directories("copy");
  for (const auto& [name, bytes] : original)
    ASSERT_EQ(::link(name.c_str(), ("copy/" + name).c_str()), 0) << name;
  fs::current_path("copy");
  clock_second = 12;
  ASSERT_EQ(run({"complex.cmd"}, screen), 0) << contents("korvel.err");
  fs::current_path(folder);
  EXPECT_EQ(folder_files(folder), original);
  EXPECT_NE(contents("copy/complex.log"), original.at("complex.log"));
  for (const char* name : {"comple.pdb", "comple-1.fit", "comple-1.svg", "complex.log", "korvel.err"})
    EXPECT_FALSE(rt::same_file(name, std::string("copy/") + name)) << name;
}

// A log name with a folder, relative or absolute (an absolute name was put after the run's folder
// and did not open): the identificator is the file name's, and the log and the results go into
// that folder; korvel.err stays in the run's folder.
TEST_F(RunFrame, ALogNameWithAFolderPutsTheResultsThere) {
  fs::create_directories("out");
  // An absolute name of at most 20 characters that reaches the subfolder: its open descriptor.
  const int out = ::open("out", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(out, 0);
  const std::string absolute = "/dev/fd/" + std::to_string(out) + "/";
  for (const std::string& log_folder : {std::string("out/"), absolute}) {
    for (const auto& entry : fs::directory_iterator("out")) fs::remove(entry.path());
    write_command_file("run.cmd", log_folder + "run.log");
    clock_second = 13;
    std::string screen;
    ASSERT_EQ(run({"run.cmd"}, screen), 0) << contents("korvel.err");
    EXPECT_EQ(contents("korvel.err"), "  Normal termination\n\n");
    for (const char* file : {"run.log", "run.pdb", "run-1.fit", "run-2.fit", "run-1.svg", "run-2.svg"})
      EXPECT_TRUE(fs::is_regular_file(fs::path("out") / file)) << log_folder << file;
    for (const char* file : {"out.pdb", "run.pdb", "out/korvel.err"}) EXPECT_FALSE(fs::exists(file)) << file;
    EXPECT_NE(contents("out/run.log").find("Project identificator .................................. : run\n"),
              std::string::npos);
    EXPECT_NE(contents("out/run.log").find("    ===== KORVEL06  finished at"), std::string::npos);
  }
  ::close(out);
}

// A log name typed with blanks and tabs around it names the log and its results without them; a
// UTF-8 name counts its letters against the 20 characters (nine e-acute and ".log", 22 bytes).
TEST_F(RunFrame, ATypedLogNameLosesTheBlanksAroundItAndCountsLetters) {
  std::string nine;
  for (int k = 0; k < 9; ++k) nine += "\xC3\xA9";
  const std::string after_the_log = typed_before_the_schedule.substr(std::string("e\ncomplex\n").size()) +
                                    "1\n0.5\n100\n20\n0\n1\n\n";
  const std::pair<std::string, std::string> cases[] = {{" test.log \t", "test"}, {"\t" + nine, nine.substr(0, 12)}};
  for (const auto& [typed, identificator] : cases) {
    clock_second = 14;
    std::string screen;
    ASSERT_EQ(run({}, screen, "e\n" + typed + "\n" + after_the_log), 0) << contents("korvel.err") << screen;
    const std::string log = std::string(rt::trim_blanks_and_tabs(typed)) + (typed == cases[0].first ? "" : ".log");
    for (const std::string& file : {log, identificator + ".pdb", identificator + "-1.fit"})
      EXPECT_TRUE(fs::is_regular_file(file)) << file;
    EXPECT_NE(contents(log).find("Project identificator .................................. : " + identificator + "\n"),
              std::string::npos);
  }
  EXPECT_FALSE(fs::exists(" test.log"));
  EXPECT_FALSE(fs::exists(" test.pdb"));
}

// Logs that would share the results' names and another program's log and model are refused from
// the command file before anything is written, naming them.
TEST_F(RunFrame, ALogNameThatWouldReplaceOtherResultsIsRefused) {
  clock_second = 21;
  std::string screen;
  write_command_file("first.cmd", "complex1.log");
  ASSERT_EQ(run({"first.cmd"}, screen), 0) << contents("korvel.err");
  struct Case {
    const char* log;
    const char* file;  // another file put in the folder first, with its text
    const char* text;
    const char* message;
  };
  const char* trelk_log = "   === TRELK08  started at           12-Dec-2026   19:08:01\n";
  const Case cases[] = {
      {"complex2.log", nullptr, nullptr,
       " Earlier log complex1.log: give a log name whose first six characters differ"},
      {"protein.log", "protein.log", trelk_log, " Log file protein.log is a log of trelk8e: give another name"},
      {"protei2.log", "protein.log", trelk_log,
       " trelk8e log protein.log: give a log name whose first six characters differ"},
      {"protei2.log", "protei.pdb", "REMARK Project description:\nREMARK j:\nREMARK The best chi values:\nREMARK Ang: 1\n",
       " Result file protei.pdb was written by trelk8e: give another log name"},
  };
  for (const Case& c : cases) {
    if (c.file) std::ofstream(c.file) << c.text;
    write_command_file("run.cmd", c.log);
    const std::map<std::string, std::string> before = folder_files(folder);
    ErrorOutput standard_error;
    EXPECT_EQ(run({"run.cmd"}, screen), 1) << c.log;
    const std::string expected = "  KorVel --E- Fatal error running the program\n " + std::string(c.message) + "\n";
    EXPECT_EQ(contents("korvel.err"), expected);
    const std::string said = standard_error.text();
    EXPECT_EQ(said.substr(said.rfind("  KorVel --E-")), expected);
    std::map<std::string, std::string> after = folder_files(folder);
    after["korvel.err"] = before.at("korvel.err");
    EXPECT_EQ(after, before) << c.log;
    if (c.file) fs::remove(c.file);
  }
}

// A log named as one of the run's own result files (its model, a fit file or plot of any curve
// number, its error file) would be replaced by that result: it is refused, fatal from the command
// file before anything else is written, and a refused answer on the console.
TEST_F(RunFrame, ALogNamedAsOneOfTheRunsResultsIsRefused) {
  std::string screen;
  for (const std::string log : {"comple.pdb", "comple-1.fit", "comple-7.fit", "comple-2.svg", "korvel.err", "./korvel.err"}) {
    fs::remove("korvel.err");
    write_command_file("run.cmd", log);
    std::map<std::string, std::string> before = folder_files(folder);
    ErrorOutput standard_error;
    EXPECT_EQ(run({"run.cmd"}, screen), 1) << log;
    const std::string expected = "  KorVel --E- Fatal error running the program\n  Log file " + log +
                                 " is one of the run's result files: give another name\n";
    EXPECT_EQ(contents("korvel.err"), expected);
    const std::string said = standard_error.text();
    EXPECT_EQ(said.substr(said.rfind("  KorVel --E-")), expected);
    std::map<std::string, std::string> after = folder_files(folder);
    after.erase("korvel.err");
    EXPECT_EQ(after, before) << log;
  }
  // Typed from a pipe: the line saying why, and the run stops naming the answer.
  EXPECT_EQ(run({}, screen, "e\ncomple-1.svg\n"), 1);
  const std::string message = " Log file comple-1.svg is one of the run's result files: give another name\n";
  EXPECT_NE(screen.find(message), std::string::npos) << screen;
  EXPECT_EQ(contents("korvel.err"),
            "  KorVel --E- Fatal error running the program\n  Refused answer \"comple-1.svg\" at the question: Log file name\n");
}

// A file of the user's under a result name (the model, a fit file of any curve number, a plot),
// also one that differs from korvel6's own by a line, would be replaced without a word: it is
// refused with the log name before anything is written and kept byte for byte (fatal from the
// command file, a refused answer on the console). An earlier run's own results are replaced by a
// second run under the same log, and one of them given as an input is still refused as an input.
TEST_F(RunFrame, AUsersFileUnderAResultNameIsRefusedAndTheRunsOwnAreReplaced) {
  clock_second = 31;
  std::string screen;
  ASSERT_EQ(run({"complex.cmd"}, screen), 0) << contents("korvel.err");
  const std::map<std::string, std::string> own = result_files();
  std::string other_title = own.at("comple-2.svg");
  other_title.replace(other_title.find("<title>Graphics Window</title>"), 30, "<title>My plot</title>");
  const std::pair<const char*, std::string> cases[] = {
      {"comple.pdb", "ATOM      1  CA  ALA A   1      11.104   6.134  -6.504  1.00  0.00\n"},
      {"comple.pdb", "REMARK Project description:   my own model\nREMARK made by hand\n"},
      {"comple-1.fit", own.at("comple-1.fit") + "my note\n"},
      {"comple-2.fit", " sExp iExp Err iFit // ChiExp =   1.00\n 0.01 1.0 0.1 1.0\n"},
      {"comple-9.fit", "s I err fit\n"},
      {"comple-1.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n"},
      {"comple-2.svg", other_title},
  };
  for (const auto& [file, text] : cases) {
    std::ofstream(file) << text;
    const std::map<std::string, std::string> before = folder_files(folder);
    const std::string message = " Result file " + std::string(file) + " was not written by korvel6: give another log name";
    ErrorOutput standard_error;
    EXPECT_EQ(run({"complex.cmd"}, screen), 1) << file;
    const std::string expected = "  KorVel --E- Fatal error running the program\n " + message + "\n";
    EXPECT_EQ(contents("korvel.err"), expected);
    const std::string said = standard_error.text();
    EXPECT_EQ(said.substr(said.rfind("  KorVel --E-")), expected);
    std::map<std::string, std::string> after = folder_files(folder);
    after["korvel.err"] = before.at("korvel.err");
    EXPECT_EQ(after, before) << file;
    if (std::string(file) == "comple-1.fit") {
      EXPECT_EQ(run({}, screen, "e\ncomplex\n"), 1);
      EXPECT_NE(screen.find(message + "\n"), std::string::npos) << screen;
      EXPECT_EQ(contents("korvel.err"), "  KorVel --E- Fatal error running the program\n"
                                        "  Refused answer \"complex\" at the question: Log file name\n");
      EXPECT_EQ(contents(file), text);
    }
    if (own.count(file)) std::ofstream(file) << own.at(file);
    else fs::remove(file);
  }
  clock_second = 32;
  ASSERT_EQ(run({"complex.cmd"}, screen), 0) << contents("korvel.err");
  EXPECT_EQ(contents("korvel.err"), "  Normal termination\n\n");
  EXPECT_NE(contents("comple-1.svg"), own.at("comple-1.svg"));  // stamped with the second run's time
  const std::string command = contents("complex.cmd");
  std::ofstream("run.cmd") << command.substr(0, command.find("complex.dat")) << "comple-1.fit"
                           << command.substr(command.find("complex.dat") + 11);
  EXPECT_EQ(run({"run.cmd"}, screen), 1);
  // The error file holds the whole message.
  EXPECT_EQ(contents("korvel.err"), "  KorVel --E- Fatal error running the program\n"
                          "  Result file comple-1.fit would replace input file comple-1.fit: change the log name\n");
}

// A log that another run is writing (a second process holds the log's lock) is refused: fatal from
// the command file, a refused answer on the console (the next answer, "my project", is never taken
// for a log name); also while that run's log is still empty on disk (its start line not yet written
// out), where the log was taken for a file that is not a log.
TEST_F(RunFrame, ALogThatAnotherRunWritesIsRefused) {
  for (const std::string& text : {std::string(), std::string("   === KORVEL06  started at           12-Dec-2026   10:20:00\n")}) {
    std::ofstream("complex.log") << text;
    testkit::LockHolder other_run("complex.log");
    ASSERT_TRUE(other_run.holding());
    const std::string message = " Another run is writing the log file complex.log: give another name";
    std::string screen;
    EXPECT_EQ(run({"complex.cmd"}, screen), 1);
    EXPECT_EQ(contents("korvel.err"), "  KorVel --E- Fatal error running the program\n " + message + "\n");
    EXPECT_EQ(contents("complex.log"), text);
    EXPECT_EQ(run({}, screen, "e\ncomplex\nmy project\n"), 1);
    EXPECT_NE(screen.find(message + "\n"), std::string::npos) << screen;
    EXPECT_EQ(contents("korvel.err"), "  KorVel --E- Fatal error running the program\n"
                                      "  Refused answer \"complex\" at the question: Log file name\n");
    EXPECT_FALSE(fs::exists("comple.pdb"));
  }
}

// The log's start lines reach the disk as the log opens, not only when the stream's buffer fills:
// while the run asks its later questions, another run reads the file as a log of korvel6.
TEST_F(RunFrame, TheLogsStartLinesAreOnDiskWhileTheRunAsks) {
  clock_second = 14;
  std::vector<std::string> seen;  // the log on disk as each answer is read
  std::string screen;
  ASSERT_EQ(run({"complex.cmd"}, screen, "P1\n\n\n\n", [&](std::size_t) { seen.push_back(contents("complex.log")); }),
            0)
      << contents("korvel.err");
  // The symmetry is asked before the log opens, the conditions after it.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], "");
  const std::string last = " Total number of scattering curves ...................... : 2\n";
  for (std::size_t k = 1; k < seen.size(); ++k) {
    EXPECT_EQ(seen[k].rfind("   === KORVEL06  started at           12-Dec-2026   10:20:14\n", 0), 0u) << seen[k];
    EXPECT_EQ(seen[k].size() - seen[k].rfind(last), last.size()) << seen[k];
  }
}

// A completed run whose " Normal termination" cannot be written (a folder put in place of
// korvel.err after the log opened) ends with status 1 and says why on standard error: the folder
// shows no error file of a finished run.
TEST_F(RunFrame, AnErrorFileThatCannotBeWrittenAtTheEndEndsWithStatusOne) {
  clock_second = 15;
  ErrorOutput standard_error;
  std::string screen;
  EXPECT_EQ(run({"complex.cmd"}, screen, "P1\n\n\n\n",
                [](std::size_t k) {
                  if (k == 3) fs::create_directory("korvel.err");
                }),
            1);
  const std::string said = standard_error.text();
  const std::string expected = "  Cannot write the error file " + (folder / "korvel.err").string() + ": " +
                               std::strerror(EISDIR) + "\n";
  ASSERT_GE(said.size(), expected.size()) << said;
  EXPECT_EQ(said.substr(said.size() - expected.size()), expected) << said;
  EXPECT_TRUE(fs::is_directory("korvel.err"));
  EXPECT_NE(contents("complex.log").find("    ===== KORVEL06  finished at"), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file("comple-2.svg"));
}

// The contacts chooser of a command-file run starts in the folder remembered in korvel.ini; a fatal
// stop after it (an expected shape refused from a pipe) writes korvel.err in the run's folder and
// nothing into the other one.
TEST_F(RunFrame, AFatalStopAfterTheChooserMovedWritesTheRunsOwnErrorFile) {
  fs::create_directories("elsewhere");
  fs::create_directories("ombra");
  std::ofstream("ombra/korvel.ini") << (folder / "elsewhere").string() << "/\n";
  std::ofstream("korvel.err") << " Normal termination\n\n";
  std::string screen;
  EXPECT_EQ(run({"complex.cmd"}, screen, "P1\n\n\n\nx\n"), 1);  // symmetry, two weights, no conditions, shape
  fs::current_path(folder);
  EXPECT_NE(screen.find(" Directory: " + (folder / "elsewhere").string() + "/\n"), std::string::npos) << screen;
  EXPECT_EQ(contents("korvel.err"), "  KorVel --E- Fatal error running the program\n"
                                    "  Refused answer \"x\" at the question: Expected particle shape\n");
  EXPECT_TRUE(fs::is_empty("elsewhere"));
}

namespace {

// A copy of the Alms file from, titled title.
void write_retitled_alms(const char* from, const char* to, const std::string& title) {
  rewrite_alms(from, to, [&](std::string& t, int&, AmplitudeArray&) { t = title; });
}

}  // namespace

// The PDB file of a subunit is the Alms title up to its last "." followed by "pdb", or the title
// with ".pdb" when it has no ".": a decoy (subunit c's 30 atoms) under the name that the title's
// first "." would give is never read. A PDB file that does not exist is refused naming it and the
// Alms file: fatal from the command file (not an end of input at a question), asked again (the
// Alms question) on the console.
TEST_F(RunFrame, ThePdbFileIsTheOneTheAlmsTitleNames) {
  const std::string b_atoms = contents("b.pdb"), c_atoms = contents("c.pdb");
  fs::create_directory("models.v1");
  struct Case {
    const char* title;  // of b.alm
    const char* pdb;    // the file that holds subunit b's atoms
  } const cases[] = {{"b.v2.pdb", "b.v2.pdb"}, {"b", "b.pdb"}, {"models.v1/b.x", "models.v1/b.pdb"}};
  for (const Case& c : cases) {
    std::ofstream("b.pdb") << c_atoms;  // the decoy
    std::ofstream("models.pdb") << c_atoms;
    std::ofstream(c.pdb) << b_atoms;
    write_retitled_alms("b.alm", "b.alm", c.title);
    std::string screen;
    ASSERT_EQ(run({"complex.cmd"}, screen), 0) << c.title << contents("korvel.err");
    const std::size_t second = screen.find(" Current subunit:", screen.find(" Current subunit:") + 1);
    EXPECT_EQ(screen.substr(second, 29), " Current subunit:    100 atom") << c.title;
    EXPECT_NE(contents("comple.pdb").find("REMARK Evaluated from  PDB file    " + std::string(c.pdb) + "\n"),
              std::string::npos)
        << c.title;
    fs::remove(c.pdb);
  }

  std::ofstream("b.pdb") << b_atoms;
  write_retitled_alms("b.alm", "lost.alm", "b.v2.pdb");
  write_retitled_alms("b.alm", "b.alm", "b.pdb");
  const std::string refusal = " No such pdb file b.v2.pdb, named by Alms file lost.alm";
  std::string command = contents("complex.cmd");
  command.replace(command.find("b.alm"), 5, "lost.alm");
  std::ofstream("lost.cmd") << command;
  std::string screen;
  EXPECT_EQ(run({"lost.cmd"}, screen, "\n\n\n\n\n\n\nb.alm\n"), 1);
  EXPECT_EQ(contents("korvel.err"), "  KorVel --E- Fatal error running the program\n " + refusal + "\n");

  // Typed at a terminal, the Alms file is refused with that line and asked again; the log names only
  // the file taken. From a pipe the refusal stops the run.
  std::string typed = typed_before_the_schedule + "1\n0.5\n100\n20\n0\n1\n\n";
  typed.insert(typed.find("b.alm"), "lost.alm\n");
  ASSERT_EQ(run_at_terminal({}, screen, typed), 0) << contents("korvel.err") << screen;
  EXPECT_NE(screen.find(refusal + "\n Amplitudes, 2-nd subunit ......"), std::string::npos) << screen;
  const std::string log = contents("complex.log");
  EXPECT_EQ(log.find("lost.alm"), std::string::npos) << log;
  EXPECT_NE(log.find("Amplitudes, 2-nd subunit ............................... : b.alm"), std::string::npos);
  EXPECT_EQ(run({}, screen, typed), 1);
  EXPECT_EQ(contents("korvel.err"), "  KorVel --E- Fatal error running the program\n"
                                    "  Refused answer \"lost.alm\" at the question: Amplitudes, 2-nd subunit\n");
}

namespace {

// The bundled command file with some of its records (numbered from 1) replaced, as run.cmd.
void write_edited_command_file(const std::map<int, std::string>& records) {
  std::istringstream bundled(contents("complex.cmd"));
  std::ofstream edited("run.cmd");
  int n = 0;
  for (std::string line; std::getline(bundled, line);) {
    const auto replaced = records.find(++n);
    edited << (replaced == records.end() ? line : replaced->second) << '\n';
  }
}

}  // namespace

// A number record is read as the console reads that number. A decimal comma ends the run naming the
// command file, the line and the record and saying to write a point, whatever kind of number the
// record holds, and is never read as its whole part (2,5 as the angular-unit code ran with code 2,
// the construct 1,2 3 with subunits 1 to 2); a whole number written as 2., 2.0 or with a semicolon
// after it is taken (the run then stops at the unusable record after it, having logged the code).
TEST_F(RunFrame, CommandFileNumbersAreReadAsTheConsoleReadsThem) {
  struct Case {
    int line;
    const char* record;
    std::string message;  // the step's text, before " in command file run.cmd, line ..."
  };
  const Case refused[] = {
      {2, "3,5", " Error reading number of subunits"}, {3, "2,5", " Error reading number of curves"},
      {6, "2,5", " Error reading angular units"},      {7, "0,5", " Error reading fitting range"},
      {13, "0,5", " Error reading Alpha"},             {14, "0,5", " Error reading Beta"},
      {15, "0,5", " Error reading Gamma"},             {16, "-17,5", " Error reading X"},
      {17, "0,5", " Error reading Y"},                 {18, "0,5", " Error reading Z"},
      {28, "4,5", "Error reading spatial step"},       {29, "15,5", "Error reading angular step"},
      {6, "2.5", " Error reading angular units"},      {2, "2.5", " Error reading number of subunits"},
      {4, "1-3", "Error reading first & last subunits in 1-st construct"},
      {4, "1 2.5", "Error reading first & last subunits in 1-st construct"},
      {4, "1,2 3", "Error reading first & last subunits in 1-st construct"},
  };
  for (const Case& c : refused) {
    write_edited_command_file({{c.line, c.record}});
    std::string screen;
    EXPECT_EQ(run({"run.cmd"}, screen), 1) << c.line << ": " << c.record;
    const bool construct = std::string(c.message).find("first & last") != std::string::npos;
    const std::string comma =
        std::string(c.record).find(',') == std::string::npos
            ? ""
            : construct ? "; a range is two whole numbers, first and last: a decimal comma parts a number in two"
                        : "; write a decimal point, not a comma";
    const std::string line = c.message + " in command file run.cmd, line " + std::to_string(c.line) + ": \"" +
                             c.record + "\"" + comma;
    EXPECT_EQ(contents("korvel.err"), "  KorVel --E- Fatal error running the program\n " + line + "\n") << c.record;
    EXPECT_FALSE(fs::exists("comple.pdb")) << c.record;
  }
  for (const char* code : {"2.", "2.0", "2;", "2,", "2e0"}) {
    write_edited_command_file({{6, code}, {7, "x"}});
    std::string screen;
    EXPECT_EQ(run({"run.cmd"}, screen), 1) << code;
    EXPECT_EQ(contents("korvel.err"), "  KorVel --E- Fatal error running the program\n"
                                      "  Error reading fitting range in command file run.cmd, line 7: \"x\"\n")
        << code;
    const std::string log = contents("complex.log");
    EXPECT_NE(log.find(" Angular units code ..................................... : 2\n"
                       " Angular units multiplied by ............................ : 0.1000\n"),
              std::string::npos)
        << code << "\n" << log;
  }
}

// A fatal line names its file whole: a data file name of 30 characters (the longest a command file
// may give) in CJK letters, in letters of two bytes or in ASCII goes whole into korvel.err and onto
// standard error, valid UTF-8, never cut inside a letter or short of its last ones, with the
// system's reason and the record that named it.
TEST_F(RunFrame, AFatalLineNamesItsFileWhole) {
  const auto repeated = [](const std::string& letter) {
    std::string name;
    for (int k = 0; k < 26; ++k) name += letter;
    return name + ".dat";
  };
  for (const std::string& name : {repeated("\xE6\xBC\xA2"), repeated("\xC3\xA9"), repeated("d")}) {
    write_edited_command_file({{5, name}});
    ErrorOutput standard_error;
    std::string screen;
    EXPECT_EQ(run({"run.cmd"}, screen), 1) << name;
    const std::string expected = "  KorVel --E- Fatal error running the program\n  Error opening data file " + name +
                                 ": No such file or directory; command file run.cmd, line 5: \"" + name +
                                 "\", read as the data file of the 1-st curve\n";
    EXPECT_EQ(contents("korvel.err"), expected);
    EXPECT_TRUE(standard_error.text().ends_with(expected)) << standard_error.text();
    EXPECT_TRUE(rt::is_valid_utf8(contents("korvel.err"))) << name;
  }
}

// A line typed twice, or an empty line too many, shifts the answers after it onto the questions
// after theirs; when each still fits, the last is left over (an extra empty line made the schedule
// 100 steps in place of 1, a number typed twice 2000 successes in place of 200): the run stops
// before the annealing, on the fatal path, naming the line by its number in the input, and so does
// a record the command file holds after its last one. The key wait at the end takes an empty line
// only: a line for it that is not empty is left over too.
TEST_F(RunFrame, AnAnswerOrARecordLeftUnreadStopsTheRunBeforeTheAnnealing) {
  const long schedule = std::count(typed_before_the_schedule.begin(), typed_before_the_schedule.end(), '\n');
  const std::string bundled = contents("complex.cmd");
  std::istringstream records(bundled);
  std::string twice;  // record 38, the third subunit's spatial step, typed twice
  int n = 0;
  for (std::string record; std::getline(records, record);) twice += record + (++n == 38 ? "\n" + record : "") + "\n";
  const auto record_left = [](int line, const char* record) {
    return " Record left unread (the records do not match the questions) in command file run.cmd, line " +
           std::to_string(line) + ": \"" + record + "\"";
  };
  struct Case {
    std::string command_file;  // "" for an interactive run
    std::string typed;
    std::string line;          // the stop's line
  };
  const Case cases[] = {
      {twice, "", record_left(40, "15.0")},
      {bundled + "\n \njunk\n", "", record_left(42, "junk")},
      {"", typed_before_the_schedule + "1\n0.5\n100\n20\n0\n\n1\n", rt::unread_answer_line(schedule + 7, "1")},
      {"", typed_before_the_schedule + "1\n0.5\n2000\n2000\n200\n2\n1\n", rt::unread_answer_line(schedule + 7, "1")},
      {"", typed_before_the_schedule + "1\n0.5\n100\n20\n0\n1\nx\n", rt::unread_answer_line(schedule + 7, "x")},
      {bundled, "P1\n\n\n\n\n0.5\n0.5\n", rt::unread_answer_line(7, "0.5")},
  };
  for (const Case& c : cases) {
    fs::remove("complex.log");
    const bool command_run = !c.command_file.empty();
    if (command_run) std::ofstream("run.cmd") << c.command_file;
    ErrorOutput standard_error;
    std::string screen;
    EXPECT_EQ(run(command_run ? std::vector<const char*>{"run.cmd"} : std::vector<const char*>{}, screen, c.typed), 1)
        << c.line;
    EXPECT_EQ(contents("korvel.err"), "  KorVel --E- Fatal error running the program\n " + c.line + "\n") << screen;
    EXPECT_TRUE(screen.ends_with("\n" + c.line + "\n")) << screen;
    EXPECT_EQ(screen.find("Simulated annealing procedure started"), std::string::npos) << c.line;
    EXPECT_FALSE(fs::exists("comple.pdb")) << c.line;
    EXPECT_TRUE(contents("complex.log").ends_with(" " + c.line + "\n")) << c.line;
  }
  // Blank records after the last one, and empty, blank and comment lines after the last answer, are
  // no answers: the run goes on.
  std::ofstream("run.cmd") << bundled << "\n \t\n";
  std::string screen;
  EXPECT_EQ(run({"run.cmd"}, screen, "P1\n\n\n\n\n0.5\n\n \t\n! note\n# note\n"), 0) << contents("korvel.err");
  EXPECT_EQ(contents("korvel.err"), "  Normal termination\n\n");
}

// Answers on a pipe whose writer keeps it open are looked at without waiting for more: a run with
// its answers whole ends (the empty line for the key wait at its end is read there), one with a line
// left over stops naming it.
TEST_F(RunFrame, APipeItsWriterKeepsOpenIsNotWaitedFor) {
  const testkit::ChildOutcome whole = testkit::run_on_open_pipe(child_run("complex.cmd"), "\n\n\n\n\n\n\n");
  EXPECT_EQ(whole.exit_status(), 0) << whole.said;
  EXPECT_EQ(contents("korvel.err"), "  Normal termination\n\n");
  const testkit::ChildOutcome left = testkit::run_on_open_pipe(child_run("complex.cmd"), "\n\n\n\n\n\n\nx\n");
  EXPECT_EQ(left.exit_status(), 1);
  EXPECT_EQ(contents("korvel.err"),
            "  KorVel --E- Fatal error running the program\n " + rt::unread_answer_line(8, "x") + "\n");
}

namespace {

// A copy of the data file from whose s values are multiplied by factor, as to.
void write_scaled_data(const char* from, const char* to, double factor) {
  std::istringstream lines(contents(from));
  std::ostringstream changed;
  std::string line;
  std::getline(lines, line);
  changed << line << "\n";
  for (double s, i, e; lines >> s >> i >> e;) changed << s * factor << " " << i << " " << e << "\n";
  std::ofstream(to) << changed.str();
}

}  // namespace

// A curve whose s, read with its angular-unit code, mostly lies beyond the amplitudes' s range (up
// to 0.3) is refused once the first subunit sets that range, naming the data file, the points left
// in it and the code: data in 1/nm read as 1/Angstrom (code 1) keep 4 of their 60 points there.
// From the command file the run ends at the code's record; a curve with 9 points inside is refused
// too, one with 10 is taken. Typed at a terminal the curve is asked again from its data file on,
// and the log says why it is given twice; from a pipe the run ends naming the data file's answer.
TEST_F(RunFrame, ACurveMostlyBeyondTheAmplitudesSRangeIsRefused) {
  const struct {
    double factor;  // of complex.dat's s (0.012 to 0.2775 in steps of 0.0045)
    int inside;     // points up to s = 0.3, 0 when the curve is taken
    const char* last;
  } cases[] = {{10.0, 4, "2.775"}, {6.0, 9, "1.665"}, {5.5, 0, ""}};
  for (const auto& c : cases) {
    write_scaled_data("complex.dat", "scaled.dat", c.factor);
    write_edited_command_file({{5, "scaled.dat"}});
    std::string screen;
    const int status = run({"run.cmd"}, screen);
    if (c.inside == 0) {
      EXPECT_EQ(status, 0) << c.factor << contents("korvel.err");
      const std::string log = contents("complex.log");
      const std::size_t reduced = log.find(" NEXP reduced to ");
      ASSERT_NE(reduced, std::string::npos) << log;
      EXPECT_EQ(log.substr(log.find(" : ", reduced), 6), " : 10\n") << log;
      continue;
    }
    EXPECT_EQ(status, 1) << c.factor;
    const std::string line = " Data file scaled.dat: " + std::to_string(c.inside) +
                             " of its 60 points lie in the amplitudes' s range (up to 0.3), fewer than 10: a wrong "
                             "angular-unit code? Its s reaches " + c.last +
                             " at the code in command file run.cmd, line 6: \"1\"";
    EXPECT_EQ(contents("korvel.err"), "  KorVel --E- Fatal error running the program\n " + line + "\n") << c.factor;
    EXPECT_TRUE(screen.ends_with(line + "\n")) << screen;
    // Refused as soon as the grid is known: before the second subunit.
    EXPECT_EQ(screen.find("Amplitudes, 2-nd subunit"), std::string::npos) << screen;
    EXPECT_FALSE(fs::exists("comple.pdb"));
  }

  write_scaled_data("complex.dat", "nm.dat", 10.0);
  const std::string reason = " Data file nm.dat: 4 of its 60 points lie in the amplitudes' s range (up to 0.3), fewer "
                             "than 10: a wrong angular-unit code? Its s reaches 2.775 at the code 1";
  const std::string question = "Enter file name, 1-st experimental data";
  std::string typed = typed_before_the_schedule;
  typed.replace(typed.find("complex.dat\n"), 12, "nm.dat\n");
  std::string screen;
  EXPECT_EQ(run({}, screen, typed), 1);
  EXPECT_EQ(contents("korvel.err"), "  KorVel --E- Fatal error running the program\n  Refused answer \"nm.dat\" at the "
                                    "question: " + question + "\n");
  EXPECT_NE(screen.find(reason + "\n"), std::string::npos) << screen;

  // At a terminal the same curve given again with code 2 is taken, and the run goes on to its end.
  const std::size_t second_subunit = typed.find("b.alm\n");
  typed.insert(second_subunit, "nm.dat\n2\n\n");
  ASSERT_EQ(run_at_terminal({}, screen, typed + "0\n\n100\n20\n0\n1\n\n"), 0) << contents("korvel.err") << screen;
  const std::size_t refused = screen.find(reason + "\n");
  ASSERT_NE(refused, std::string::npos) << screen;
  EXPECT_NE(screen.find(" Enter file name, 1-st experimental data", refused), std::string::npos) << screen;
  const std::string log = contents("complex.log");
  const std::size_t logged = log.find(reason + "\n");
  ASSERT_NE(logged, std::string::npos) << log;
  EXPECT_NE(log.find(" Angular units code ..................................... : 2\n", logged), std::string::npos);
  EXPECT_EQ(log.find("NEXP reduced to"), std::string::npos) << log;
}

// --help (or -h) shows how to run korvel6 and where its manual is; any other word that starts
// with "-" is an unknown option, never opened as a command file, also after a command file's name.
// Either ends the program at once (status 0 or 1) and writes nothing: no korvel.err, no korvel.ini,
// nothing in the folder.
TEST_F(RunFrame, HelpAndUnknownOptionsEndTheProgramWritingNothing) {
  fs::create_directory("empty");
  fs::current_path("empty");
  testkit::expect_command_line_ends(
      "korvel6", "usage: korvel6 [COMMAND_FILE]",
      [&](const std::vector<const char*>& args) {
        ErrorOutput standard_error;
        testkit::CommandLineRun r;
        r.status = run(args, r.out);
        r.err = standard_error.text();
        return r;
      },
      {{{"complex.cmd", "--help"}, ""}, {{"complex.cmd", "-x"}, "unknown option -x"}});
  EXPECT_FALSE(fs::exists(folder / "ombra"));
  EXPECT_FALSE(fs::exists(folder / "korvel.err"));
  fs::current_path(folder);
}

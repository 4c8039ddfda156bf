// The command-file side of the dialogue: each core answer read from its record, and every answer
// that cannot be used ending the run on the fatal path with its message in korvel.err.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "../../libscat/tests/console.hpp"
#include "answers.hpp"
#include "dialogue.hpp"
#include "freeform.hpp"
#include "loading.hpp"
#include "status.hpp"
#include "run_files.hpp"
#include "terminal.hpp"

using namespace korvel;
using namespace korvel_testing;

namespace {

// The dialogue's core answers in order for the curves and subunits of the state (without the
// file names, which the loading reads).
void answer_core(Dialogue& d, RunState& state) {
  d.computation_mode();
  d.log_file();
  d.project_description();
  d.number_of_subunits();
  d.symmetry();
  d.number_of_curves();
  for (int i = 1; i <= static_cast<int>(state.curves.size()); ++i) {
    d.construct(i);
    state.curves[i - 1].angular_units = d.angular_units(i);
    state.curves[i - 1].fitting_range = d.fitting_range(i, 1.0, [](double) { return std::string(); });
  }
  for (int k = 1; k <= static_cast<int>(state.subunits.size()); ++k) {
    d.initial_placement(k);
    d.fixed_and_steps(k);
  }
}

struct CommandRun {
  Folder folder;
  RunState state;
  cmdfile::FatalPath fatal{folder.file("korvel.err"), "KorVel"};
  cmdfile::CommandFile command{fatal};
  // Runs the answers of the command-file text through the fatal path; the exit status.
  std::string screen;
  int run(const std::string& text, const std::string& console = "P1\n") {
    Console c(console);
    folder.write("run.cmd", text);
    const int status = fatal.run([&] {
      command.open("run.cmd");
      Dialogue d(state, fatal, &command);
      answer_core(d, state);
    });
    screen = c.take();
    return status;
  }
  std::string error_file() const { return contents(folder.file("korvel.err")); }
};

TEST(CommandFileDialogue, ReadsEveryCoreAnswerFromItsRecord) {
  CommandRun r;
  const std::string text =
      "refinement.log\n2\n\n3\n"                // log name, subunits, a blank record, curves
      "1,1\n1\n0.5\n"                           // curve 1: construct, units, range
      "1 2\n3\n1.0\n"                           // curve 2
      "2,2 extra\n4\n.8\n"                      // curve 3
      "90 1 2\n-45\n30\n1.5\n-2\n3\n \tn\n2.5\n10\n"  // subunit 1: angles one a record, shifts,
                                                    // free (from its first letter), steps
      "0\n0\n0\n0\n0\n0\nyes\n"                 // subunit 2: fixed, no step records
      "ignored after the last answer\n";
  ASSERT_EQ(r.run(text, "p32\n"), 0) << r.error_file();
  const RunState& s = r.state;
  EXPECT_TRUE(s.expert);
  EXPECT_EQ(s.log_name, "refinement.log");
  EXPECT_EQ(s.identificator, "refine");
  EXPECT_EQ(s.description, "");
  EXPECT_EQ(s.symmetry.symbol, "P32");
  ASSERT_EQ(s.subunits.size(), 2u);
  ASSERT_EQ(s.curves.size(), 3u);
  EXPECT_EQ(s.curves[1].first_subunit, 1);
  EXPECT_EQ(s.curves[1].last_subunit, 2);
  EXPECT_EQ(s.curves[2].construct, (std::array<int, 10>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(s.curves[0].fitting_range, 0.5);
  EXPECT_EQ(s.curves[2].angular_units, 4);
  EXPECT_EQ(s.curves[2].fitting_range, 0.8);
  const Subunit& a = s.subunits[0];
  EXPECT_DOUBLE_EQ(a.orientation[0], 90 * degrees_to_radians);
  EXPECT_DOUBLE_EQ(a.orientation[1], -45 * degrees_to_radians);
  EXPECT_DOUBLE_EQ(a.orientation[2], 30 * degrees_to_radians);
  EXPECT_EQ(a.position, (std::array<double, 3>{1.5, -2.0, 3.0}));
  EXPECT_FALSE(a.fixed);
  EXPECT_EQ(a.spatial_step, 2.5);
  EXPECT_DOUBLE_EQ(a.angular_step, 10 * degrees_to_radians);
  EXPECT_TRUE(s.subunits[1].fixed);
  EXPECT_EQ(s.subunits[1].spatial_step, 0.0);
  EXPECT_EQ(s.nfixed, 1);
}

// Each stops the run with one line naming the command file, the line and the record (the step's
// text or the reason first, what to write instead after it), in korvel.err, on standard error and
// on the screen.
TEST(CommandFileDialogue, UnusableAnswersAreFatal) {
  using namespace std::string_literals;
  struct Case {
    std::string text;
    std::string message;  // before " in command file run.cmd, line N: ..."
    std::string where;    // 'N: "RECORD"' or "N: end of file"
  };
  const std::string subunits = " Error reading number of subunits in command file";
  const std::string curves = " Error reading number of curves in command file";
  const std::string construct = "Error reading first & last subunits in 1-st construct in command file";
  const std::string units = " Error reading angular units in command file";
  const std::string range = " Error reading fitting range in command file";
  const std::string answer = " Error reading answer in command file";
  const std::string y_or_n = "; the record says whether the 1-st subunit is fixed at its position: give Y or N";
  const std::string one = "x.log\n1\n1\n1 1\n1\n1\n";  // up to the first subunit's records
  const Case cases[] = {
      {"", " Error reading output file name in command file", "1: end of file"},
      {"\n   \n", " Error reading output file name in command file", "3: end of file"},
      {"x.log\nmany\n", subunits, "2: \"many\""},
      {"x.log\n11\n", " Number of subunits should not exceed 10 in command file", "2: \"11\""},
      {"x.log\n\n 0 \n", " Number of subunits should be at least 1 in command file", "3: \" 0 \""},
      {"x.log\n2\n", curves, "3: end of file"},
      {"x.log\n2\n4\n", " Number of curves should not exceed 3 in command file", "3: \"4\""},
      {"x.log\n10\n46\n", " Number of curves should not exceed 45 in command file", "3: \"46\""},
      {"x.log\n1\n0\n", " Number of curves should be at least 1 in command file", "3: \"0\""},
      {"x.log\n2\n1\n2,1\n", construct, "4: \"2,1\""},
      {"x.log\n2\n1\n0 2\n", construct, "4: \"0 2\""},
      {"x.log\n2\n1\n1 3\n", construct, "4: \"1 3\""},
      {"x.log\n2\n1\none\n", construct, "4: \"one\""},
      {"x.log\n2\n1\n1-2\n", construct, "4: \"1-2\""},
      {"x.log\n2\n1\n1..2\n", construct, "4: \"1..2\""},
      {"x.log\n2\n1\n1 to 2\n", construct, "4: \"1 to 2\""},
      {"x.log\n2\n1\n1 1.5\n", construct, "4: \"1 1.5\""},
      {"x.log\n2\n1\n1\n", construct, "4: \"1\""},
      {"x.log\n1\n1\n1 1\n0\n", units, "5: \"0\""},
      {"x.log\n1\n1\n1 1\n22\n", units, "5: \"22\""},
      {"x.log\n1\n1\n1 1\n2.5\n", units, "5: \"2.5\""},
      {"x.log\n1\n1\n1 1\n1\n0\n", range, "6: \"0\""},
      {"x.log\n1\n1\n1 1\n1\n-0.5\n", range, "6: \"-0.5\""},
      {one + "1 2 3\n", " Error reading Beta in command file", "8: end of file"},
      {one + "1 2 3\n4\n", " Error reading Gamma in command file", "9: end of file"},
      {one + "0\n0\n0\n0\n0\nz\n", " Error reading Z in command file", "12: \"z\""},
      {one + "0\n0\n0\n0\n0\n12000\n", " Initial shift along Z must lie between -999.999 and 9999.999 in command file",
       "12: \"12000\""},
      {one + "0\n0\n0\n0\n0\n0\n", answer, "13: end of file"},
      {one + "0\n0\n0\n0\n0\n0\nmaybe\n", answer, "13: \"maybe\"" + y_or_n},
      {one + "0\n0\n0\n0\n0\n0\n0\n", answer, "13: \"0\"" + y_or_n},
      {one + "0\n0\n0\n0\n0\n0\nN\n", "Error reading spatial step in command file", "14: end of file"},
      {one + "0\n0\n0\n0\n0\n0\nN\n5\n", "Error reading angular step in command file", "15: end of file"},
      {one + "0\n0\n0\n0\n0\n0\nN\n0\n0\n",
       " Spatial and angular steps are both 0: the free 1-st subunit could not move in command file", "15: \"0\""},
      // A count with a fraction, a number too large for a double, a control character in a record,
      // a name longer than its text.
      {"x.log\n2.5\n", subunits, "2: \"2.5\""},
      {"x.log\n2\n1.9\n", curves, "3: \"1.9\""},
      {one + "1e999\n", " Error reading Alpha in command file", "7: \"1e999\""},
      {"x.log\n3\x01\n", " Control character in command file", "2: \"3\\x01\""},
      {"x\0.log\n"s, " Control character in command file", "1: \"x\\0.log\""},
      {"a_very_long_name_12.log\n", " File name longer than 20 characters in command file",
       "1: \"a_very_long_name_12.log\""},
  };
  for (const Case& c : cases) {
    CommandRun r;
    ErrorOutput error_output;
    ASSERT_EQ(r.run(c.text), 1) << c.text;
    const std::string message = c.message + " run.cmd, line " + c.where;
    EXPECT_EQ(r.error_file(), fatal_file(message)) << c.text;
    EXPECT_TRUE(error_output.err.str().ends_with(fatal_file(message))) << c.text << error_output.err.str();
    EXPECT_TRUE(r.screen.ends_with(message + "\n")) << c.text << r.screen;
  }
}

// Every number record is read as the console reads that number, from the record up to its first
// blank or tab: a comma or semicolon after the number is dropped, a decimal comma makes it no number
// (fatal, naming the line and the record and saying to write a point, never read as its whole
// part), a whole number (the counts, the angular-unit code) may be written as a real without a
// fraction and is refused with one.
TEST(CommandFileDialogue, NumberRecordsAreReadAsTheConsoleReadsThem) {
  // One subunit, one curve: the records of each kind, in order.
  const std::vector<std::string> base = {"x.log", "1", "1", "1 1", "1", "1.0", "0", "0", "0",
                                         "0",     "0", "0", "N", "5",   "20"};
  struct Kind {
    int line;
    std::string message;  // the step's text, before " run.cmd, line N: ..."
    std::string number;   // a value the kind takes
    std::string decimal_comma;
    bool whole;
    std::function<double(const RunState&)> value;
  };
  const auto degrees = [](double radians) { return radians / degrees_to_radians; };
  const Kind kinds[] = {
      {2, " Error reading number of subunits in command file", "1", "1,5", true,
       [](const RunState& s) { return static_cast<double>(s.subunits.size()); }},
      {3, " Error reading number of curves in command file", "1", "1,5", true,
       [](const RunState& s) { return static_cast<double>(s.curves.size()); }},
      {5, " Error reading angular units in command file", "2", "2,5", true,
       [](const RunState& s) { return static_cast<double>(s.curves[0].angular_units); }},
      {6, " Error reading fitting range in command file", "0.5", "0,5", false,
       [](const RunState& s) { return s.curves[0].fitting_range; }},
      {7, " Error reading Alpha in command file", "30", "30,5", false,
       [&](const RunState& s) { return degrees(s.subunits[0].orientation[0]); }},
      {8, " Error reading Beta in command file", "-45", "-45,5", false,
       [&](const RunState& s) { return degrees(s.subunits[0].orientation[1]); }},
      {9, " Error reading Gamma in command file", "0.5", "0,5", false,
       [&](const RunState& s) { return degrees(s.subunits[0].orientation[2]); }},
      {10, " Error reading X in command file", "-17.5", "-17,5", false,
       [](const RunState& s) { return s.subunits[0].position[0]; }},
      {11, " Error reading Y in command file", "3", "3,25", false,
       [](const RunState& s) { return s.subunits[0].position[1]; }},
      {12, " Error reading Z in command file", "0.25", "0,25", false,
       [](const RunState& s) { return s.subunits[0].position[2]; }},
      {14, "Error reading spatial step in command file", "4", "4,5", false,
       [](const RunState& s) { return s.subunits[0].spatial_step; }},
      {15, "Error reading angular step in command file", "15", "15,5", false,
       [&](const RunState& s) { return degrees(s.subunits[0].angular_step); }},
  };
  for (const Kind& kind : kinds) {
    const double number = std::stod(kind.number);
    // Taken as the number: a comma or semicolon after it, the rest after a blank or a tab; a whole
    // number also with a point, zeros after it or an exponent.
    std::vector<std::string> taken = {kind.number, kind.number + ",", kind.number + ";", kind.number + ",;",
                                      kind.number + " 7", kind.number + "\t7", " " + kind.number + ", the rest"};
    std::vector<std::string> refused = {kind.decimal_comma, kind.number + ";5", "/", ","};
    if (kind.whole) {
      taken.insert(taken.end(), {kind.number + ".", kind.number + ".0", kind.number + "e0", kind.number + ".; x"});
      refused.insert(refused.end(), {kind.number + ".5", kind.number + "5e-1"});
    } else {
      taken.insert(taken.end(), {kind.number + "e0", kind.number + "e0,"});
    }
    for (const bool take : {true, false}) {
      for (const std::string& record : take ? taken : refused) {
        std::vector<std::string> records = base;
        records[kind.line - 1] = record;
        std::string text;
        for (const std::string& r : records) text += r + "\n";
        CommandRun r;
        ErrorOutput error_output;
        if (take) {
          ASSERT_EQ(r.run(text), 0) << record << " " << r.error_file();
          EXPECT_DOUBLE_EQ(kind.value(r.state), number) << kind.message << ": " << record;
          continue;
        }
        // A lone comma reads 0, which no count, code, range or step of this base takes, and which
        // moves an angle or a shift: refused or taken as 0, never as the value before.
        if (record == ",") {
          if (r.run(text) == 0) {
            EXPECT_EQ(kind.value(r.state), 0.0) << kind.message;
          }
          continue;
        }
        ASSERT_EQ(r.run(text), 1) << record;
        const std::string point = record == kind.decimal_comma ? "; write a decimal point, not a comma" : "";
        const std::string message =
            kind.message + " run.cmd, line " + std::to_string(kind.line) + ": \"" + record + "\"" + point;
        EXPECT_EQ(r.error_file(), fatal_file(message)) << record;
      }
    }
  }
}

// The log name is the record without the blanks and tabs around it; its 20 characters count the
// letters of a UTF-8 name, not its bytes.
TEST(CommandFileDialogue, LogNamesLoseTheBlanksAroundThemAndCountCharacters) {
  std::string nine, sixteen;
  for (int k = 0; k < 9; ++k) nine += "\xC3\xA9";
  for (int k = 0; k < 16; ++k) sixteen += "\xC3\xA9";
  const std::string rest = "1\n1\n1 1\n1\n1\n0\n0\n0\n0\n0\n0\nY\n";
  for (const std::string& name : {nine + ".log", sixteen + ".log", std::string("my run.log")}) {
    CommandRun r;
    ASSERT_EQ(r.run(" \t" + name + " \t\n" + rest), 0) << r.error_file();
    EXPECT_EQ(r.state.log_name, name);
  }
  CommandRun r;
  ASSERT_EQ(r.run(" " + sixteen + "\xC3\xA9.log\n" + rest), 1);
  EXPECT_EQ(r.error_file(), fatal_file(" File name longer than 20 characters in command file run.cmd, line 1: \" " +
                                       sixteen + "\xC3\xA9.log\""));
}

// The line names the missing file whole, beyond the 80 characters of the message, and the
// system's reason.
TEST(CommandFileDialogue, MissingCommandFile) {
  Folder folder;
  cmdfile::FatalPath fatal{folder.file("korvel.err"), "KorVel"};
  cmdfile::CommandFile command{fatal};
  const std::string name = std::string(60, 'm') + ".cmd";
  EXPECT_EQ(fatal.run([&] { command.open(name); }), 1);
  EXPECT_EQ(contents(folder.file("korvel.err")), fatal_file(" Error opening command file " + name + ": No such file or directory"));
}

TEST(MaxCurves, PairsOfSubunitsCappedAtTheCurveSlots) {
  const std::pair<int, int> cases[] = {{1, 1}, {2, 3}, {4, 10}, {8, 36}, {9, 45}, {10, 45}};
  for (const auto& [nsub, nmax] : cases) EXPECT_EQ(max_curves_of(nsub), nmax) << nsub;
}

}  // namespace

namespace {

struct ConsoleRun {
  Folder folder;
  RunState state;
  cmdfile::FatalPath fatal{folder.file("korvel.err"), "KorVel"};
  std::string screen;
  // The steps on the answers of input, as from a pipe.
  int run(const std::string& input, const std::function<void(Dialogue&)>& steps) {
    Console console(input);
    const int status = fatal.run([&] {
      Dialogue d(state, fatal, nullptr);
      steps(d);
    });
    screen = console.take();
    return status;
  }
  // The steps in a child process at a terminal where input is typed; screen without the
  // terminal's carriage returns. The child's state is its own: after the steps, report writes what
  // the test checks on the screen.
  int run_at_terminal(const std::string& input, const std::function<void(Dialogue&)>& steps,
                      const std::function<void(const RunState&)>& report = nullptr) {
    const testkit::TerminalRun child = testkit::run_at_terminal(
        [&] {
          const int status = fatal.run([&] {
            Dialogue d(state, fatal, nullptr);
            steps(d);
            if (report) report(state);
          });
          return status;
        },
        input);
    screen = child.screen_lines();
    return child.exit_status();
  }
};

// A blank log name is refused: from a pipe the run stops naming the question.
TEST(ConsoleDialogue, ABlankLogNameIsRefused) {
  ConsoleRun r;
  ASSERT_EQ(r.run("my\n", [](Dialogue& d) { d.log_file(); }), 0);
  EXPECT_EQ(r.state.log_name, "my.log");
  EXPECT_EQ(r.state.identificator, "my");
  for (const char* blank : {"\n", "   \n"}) {
    ConsoleRun refused;
    EXPECT_EQ(refused.run(std::string(blank) + "my\n", [](Dialogue& d) { d.log_file(); }), 1);
    EXPECT_EQ(contents(refused.folder.file("korvel.err")),
              fatal_file(" Refused answer \"\" at the question: Log file name"));
  }
}

TEST(ConsoleDialogue, EndOfInputAtTheLogNameIsFatal) {
  ConsoleRun r;
  EXPECT_EQ(r.run("", [](Dialogue& d) { d.log_file(); }), 1);
  EXPECT_EQ(contents(r.folder.file("korvel.err")), fatal_file(" End of input at the question: Log file name"));
}

TEST(ConsoleDialogue, ComputationModeAndDescription) {
  const std::pair<const char*, bool> cases[] = {
      {"e\n", true}, {"expert\n", true}, {" \tE\n", true}, {"\n", false}, {"user\n", false}};
  for (const auto& [answer, expert] : cases) {
    ConsoleRun r;
    ASSERT_EQ(r.run(std::string(answer) + "A lysozyme dimer, refined against two curves of co  \n",
                    [](Dialogue& d) {
                      d.computation_mode();
                      d.project_description();
                    }),
              0);
    EXPECT_EQ(r.state.expert, expert) << answer;
    EXPECT_EQ(r.state.mode, expert ? "Expert" : "User");
    EXPECT_EQ(r.state.description, "A lysozyme dimer, refined against two curves of co");  // 50 characters: whole
    EXPECT_NE(r.screen.find(" Enter project description .............. : "), std::string::npos);
  }
}

}  // namespace

namespace {

// At a terminal each refused answer is said why, naming it, and asked again with the earlier value
// as its default.
TEST(ConsoleDialogue, NumbersAskedAgainUntilAccepted) {
  ConsoleRun r;
  const std::string input =
      "12\n0\n2\n"          // subunits: 12 and 0 refused
      "P2x\np2\n"           // symmetry: P2x refused
      "4\n3\n"              // curves: 4 refused (at most 3 for 2 subunits)
      "2,1\n3 3\n1,2\n"     // construct of curve 1: 2,1 and 3 3 refused
      "\n"                  // construct of curve 2: the default 1 and 2
      "2,2\n"
      "22\n3\n0.5\n"        // angular units (22 refused), fitting range
      "10\n20\n30\n\n\n7.5\n"  // angles and shifts (X, Y keep the centre)
      "n\n";                // not fixed; a User run asks no steps
  ASSERT_EQ(r.run_at_terminal(
                input,
                [&](Dialogue& d) {
                  d.number_of_subunits();
                  d.symmetry();
                  d.number_of_curves();
                  d.construct(1);
                  d.construct(2);
                  d.construct(3);
                  d.angular_units(1);
                  d.fitting_range(1, 1.0, [](double) { return std::string(); });
                  r.state.subunits[0].old_centre = {1.0, 2.0, 3.0};
                  d.initial_placement(1);
                  d.fixed_and_steps(1);
                },
                [](const RunState& s) {
                  rt::write_list(6, {"State:", static_cast<int>(s.subunits.size()), s.symmetry.symbol,
                                     static_cast<int>(s.curves.size()), s.curves[0].first_subunit,
                                     s.curves[0].last_subunit, s.curves[1].first_subunit, s.curves[1].last_subunit,
                                     s.curves[2].first_subunit, s.curves[2].last_subunit, s.subunits[0].position[2],
                                     s.subunits[0].spatial_step});
                }),
            0)
      << r.screen;
  EXPECT_NE(r.screen.find(rt::list_record({"State:", 2, "P2", 3, 1, 2, 1, 2, 2, 2, 7.5, 5.0}) + "\n"),
            std::string::npos)
      << r.screen;
  // The refusals and the question order in the transcript; each question asked again shows the
  // earlier value.
  std::size_t at = 0;
  for (const char* text :
       {"Input total number of subunits", " Number of subunits should not exceed 10: \"12\"\n",
        "Input total number of subunits ......... <            1 >: ", " Number of subunits should be at least 1: \"0\"\n",
        "Input total number of subunits ......... <            1 >: ",
        " Symmetry: P1...19 or Pn2 (n=1,..,12) ... <           P1 >: ",
        " Please answer by P1 to P19, Pn2 (n = 2 to 12), P222, P23, P432, PICO, or CR for default: \"P2x\"\n",
        " Symmetry: P1...19 or Pn2 (n=1,..,12) ... <           P1 >: ",
        "Input total number of scattering curves", " Number of curves should not exceed 3: \"4\"\n",
        "Input total number of scattering curves  <            1 >: ", "Input first & last subunits in 1-st construct",
        " The first and the last must hold 1 <= first <= last <= 2: \"2,1\"\n",
        "Input first & last subunits in 1-st construct <            1,           2 >: ",
        " The first and the last must hold 1 <= first <= last <= 2: \"3 3\"\n",
        "Input first & last subunits in 1-st construct <            1,           2 >: ",
        "Input first & last subunits in 2-nd construct", "Input first & last subunits in 3-rd construct",
        " Angular units in the input file :   \n", " 4*pi*sin(theta)/lambda [1/angstrom] (1)\n",
        " 4*pi*sin(theta)/lambda [1/nm      ] (2)\n", " 2*   sin(theta)/lambda [1/angstrom] (3)\n",
        " 2*   sin(theta)/lambda [1/nm      ] (4)  <            1 >: ",
        " Please answer by 1, 2, 3, 4, or CR for default: \"22\"\n",
        " 2*   sin(theta)/lambda [1/nm      ] (4)  <            1 >: ", "Fitting range in fractions of Smax", "Initial rotation by alpha",
        "Initial rotation by beta", "Initial rotation by gamma", "Initial shift along X", "Initial shift along Y",
        "Initial shift along Z", "Fix the subunit at this position? [ Y / N ]"}) {
    const std::size_t next = r.screen.find(text, at);
    ASSERT_NE(next, std::string::npos) << text << "\n" << r.screen.substr(at);
    at = next + 1;
  }
}

// At a terminal the end of input at a question asked again after a refused answer is fatal, also
// where the first asking would have taken its default.
TEST(ConsoleDialogue, EndOfInputAtARefusedNumberIsFatal) {
  struct Case {
    const char* input;
    std::function<void(Dialogue&)> steps;
    const char* message;
  };
  const Case cases[] = {
      {"11\n", [](Dialogue& d) { d.number_of_subunits(); }, " End of input at the question: Input total number of subunits"},
      {"2\n\n7\n",
       [](Dialogue& d) {
         d.number_of_subunits();
         d.symmetry();
         d.number_of_curves();
       },
       " End of input at the question: Input total number of scattering curves"},
  };
  for (const Case& c : cases) {
    ConsoleRun r;
    EXPECT_EQ(r.run_at_terminal(c.input, c.steps), 1) << c.input;
    EXPECT_EQ(contents(r.folder.file("korvel.err")), fatal_file(c.message));
  }
}

}  // namespace

namespace {

TEST(ConsoleDialogue, WeightsShapeAndDirection) {
  struct Case {
    const char* input;
    bool expert;
    const char* symmetry;
    int nfixed;
    Shape shape;
    Direction direction;
    double wc, wd, wa, ws;
  };
  const Case cases[] = {
      {"\n", false, "P1", 0, Shape::unknown, Direction::unknown, 10.0, 10.0, 0.0, 1.0},
      {"prolate\nxl\n", false, "P2", 0, Shape::prolate, Direction::along_z, 10.0, 10.0, 1.0, 1.0},
      {"o\nc\n", false, "P2", 1, Shape::oblate, Direction::across_z, 10.0, 10.0, 1.0, 0.0},
      {"o\n", false, "P3", 0, Shape::oblate, Direction::unknown, 10.0, 10.0, 1.0, 1.0},
      {"3\n\np\n0.5\nu\n2\n", true, "P2", 0, Shape::prolate, Direction::unknown, 3.0, 10.0, 0.5, 2.0},
      {"\n\n\n\n", true, "P22", 0, Shape::unknown, Direction::unknown, 10.0, 10.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    ConsoleRun r;
    r.state.expert = c.expert;
    r.state.symmetry = symmetry_of_answer(c.symmetry);
    r.state.nfixed = c.nfixed;
    ASSERT_EQ(r.run(c.input,
                    [](Dialogue& d) {
                      d.cross_and_disconnectivity_weights();
                      d.expected_shape();
                      d.shift_weight();
                    }),
              0)
        << c.input;
    const RunState& s = r.state;
    EXPECT_EQ(s.shape, c.shape) << c.input;
    EXPECT_EQ(s.direction, c.direction) << c.input;
    EXPECT_EQ(s.weights.cross, c.wc) << c.input;
    EXPECT_EQ(s.weights.disconnectivity, c.wd) << c.input;
    EXPECT_EQ(s.weights.anisometry, c.wa) << c.input;
    EXPECT_EQ(s.weights.shift, c.ws) << c.input;
    // Not asked in a User run: shown as labelled lines.
    EXPECT_EQ(r.screen.find(" Cross penalty weight ....") != std::string::npos, true) << r.screen;
    EXPECT_EQ(r.screen.find("Cross penalty weight ....") < r.screen.find(" Expected particle shape: <P>rolate, <O>blate,\n"),
              true);
  }
}

// The expected shape in the log, then its weight; with the symmetry P2 the direction after it.
TEST(ConsoleDialogue, ExpectedShapeAndDirectionInTheLog) {
  const std::string shape = " Expected particle anisometry ........................... : ";
  const std::string weight = " Anisometry penalty weight .............................. : 1.000\n";
  const std::string direction = " Expected direction of anisometry ....................... : ";
  struct Case {
    const char* input;
    const char* symmetry;
    std::string log;
  };
  const Case cases[] = {
      {"\n", "P2", shape + "Unknown\n"},
      {"prolate\nxl\n", "P2", shape + "Prolate\n" + weight + direction + "Along\n"},
      {"o\nc\n", "P2", shape + "Oblate\n" + weight + direction + "Across\n"},
      {"p\n\n", "P2", shape + "Prolate\n" + weight + direction + "Unknown\n"},
      {"o\n", "P3", shape + "Oblate\n" + weight},
  };
  for (const Case& c : cases) {
    ConsoleRun r;
    r.state.symmetry = symmetry_of_answer(c.symmetry);
    ASSERT_EQ(r.run(c.input,
                    [&](Dialogue& d) {
                      rt::OpenOptions options;
                      options.status = rt::FileStatus::replace;
                      options.action = rt::Action::write;
                      ASSERT_EQ(rt::open_unit(log_unit, r.folder.file("x.log"), options), rt::ok);
                      d.expected_shape();
                      rt::close_unit(log_unit);
                    }),
              0)
        << c.input;
    EXPECT_EQ(contents(r.folder.file("x.log")), c.log) << c.input;
  }
}

}  // namespace

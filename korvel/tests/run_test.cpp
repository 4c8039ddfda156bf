// The dialogue and loading of a whole run: a complex of subunits made from pseudo-CA chains, its
// Alms and PDB files, data files from the Debye sum of the true complex with seeded 1 % noise. The
// same answers typed on the console and read from a command file give the same loaded state; the
// transcript's own lines column for column; every fatal case writes korvel.err with its message,
// status 1, and leaves nothing else behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <fstream>
#include <random>

#include <sys/wait.h>

#include "../../libscat/tests/console.hpp"
#include "bodies.hpp"
#include "dialogue.hpp"
#include "hostinfo.hpp"
#include "phases.hpp"
#include "run_files.hpp"
#include "terminal.hpp"

using namespace korvel;
using namespace korvel_testing;

namespace {

struct Complex {
  std::vector<std::vector<Point>> subunits;
  std::vector<double> grid = testing_points::s_grid(61, 0.0, 0.3);
};

// Three chains of 30 to 60 atoms side by side, their files, and the data of constructs 1-1 and
// 1-3 with 1 % noise (seeded).
Complex make_complex(const Folder& folder) {
  Complex c;
  const int sizes[] = {45, 30, 60};
  const double x[] = {-14.0, 0.0, 16.0};
  for (int k = 0; k < 3; ++k) {
    std::array<double, 3> mean;
    std::vector<Point> p = centred(pseudo_ca_chain(sizes[k], 31 + k), mean);
    for (Point& q : p) q.x += x[k];
    const std::string name(1, static_cast<char>('a' + k));
    write_subunit_files(p, folder.file(name + ".alm"), name + ".pdb", folder.file(name + ".pdb"), 14, c.grid);
    c.subunits.push_back(p);
  }
  std::mt19937 gen(2026);
  std::normal_distribution<double> noise(0.0, 1.0);
  const std::pair<int, int> constructs[] = {{1, 1}, {1, 3}};
  int i = 0;
  for (const auto& [first, last] : constructs) {
    std::vector<Point> atoms;
    for (int k = first; k <= last; ++k) atoms.insert(atoms.end(), c.subunits[k - 1].begin(), c.subunits[k - 1].end());
    std::vector<double> s;
    for (int j = 1; j <= 50; ++j) s.push_back(0.006 * j);
    const std::vector<double> debye = testing_points::debye_sum(atoms, s);
    std::string text = "Construct " + std::to_string(first) + "-" + std::to_string(last) + " of a test complex\n";
    for (std::size_t j = 0; j < s.size(); ++j) {
      char line[100];
      std::snprintf(line, sizeof line, "%14.6e %14.6e %14.6e\n", s[j], debye[j] * (1.0 + 0.01 * noise(gen)),
                    0.01 * debye[j]);
      text += line;
    }
    folder.write("curve" + std::to_string(++i) + ".dat", text);
  }
  return c;
}

// The answers of the core questions, one a record.
const char* const core_answers =
    "complex.log\n3\n2\n"
    "1 1\ncurve1.dat\n1\n1.0\n"
    "1,3\ncurve2.dat\n2\n0.8\n"
    "a.alm\n10\n20\n30\n-14\n0\n0\nN\n4\n15\n"
    "b.alm\n0\n0\n0\n0\n0\n0\nY\n"
    "c.alm\n-5\n0\n5\n16\n1\n-1\nN\n6\n25\n";

struct KorvelRun {
  explicit KorvelRun(const std::string& tag = "") : folder(tag) {
    setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
    state.w0 = 1e-18;
    state.start_date = "  12-Dec-2026   18:00:00";
  }
  Folder folder;
  RunState state;
  cmdfile::FatalPath fatal{"korvel.err", "KorVel"};
  cmdfile::CommandFile command{fatal};
  std::string screen;
  // A command-file run when `command_file` holds the answers, else an interactive one.
  int run(const std::string& command_file, const std::string& console) {
    Console c(console);
    if (!command_file.empty()) folder.write("run.cmd", command_file);
    const int status = fatal.run([&] {
      if (!command_file.empty()) command.open("run.cmd");
      Dialogue d(state, fatal, command_file.empty() ? nullptr : &command);
      dialogue_and_loading(d, state);
    });
    screen = c.take();
    return status;
  }
  // An interactive run at a terminal where console is typed, in a child process: its exit status;
  // the screen without the terminal's carriage returns, ending with the log name the run took.
  int run_at_terminal(const std::string& console) {
    const testkit::TerminalRun child = testkit::run_at_terminal(
        [&] {
          return fatal.run([&] {
            Dialogue d(state, fatal, nullptr);
            dialogue_and_loading(d, state);
            rt::write_line(rt::output_unit, "Log name taken: " + state.log_name);
          });
        },
        console);
    screen = child.screen;
    screen.erase(std::remove(screen.begin(), screen.end(), '\r'), screen.end());
    return WIFEXITED(child.status) ? WEXITSTATUS(child.status) : -1;
  }
};

TEST(DialogueAndLoading, ConsoleAndCommandFileGiveTheSameState) {
  KorvelRun file_run("_file");
  make_complex(file_run.folder);
  ASSERT_EQ(file_run.run(core_answers, "P1\n"), 0) << contents(file_run.folder.file("korvel.err"));

  KorvelRun console_run("_console");
  make_complex(console_run.folder);
  const std::string typed =
      "e\ncomplex\nA test complex\n3\nP1\n2\n"
      "1 1\ncurve1.dat\n1\n\n"        // the chooser takes the name; the whole range
      "1,3\ncurve2.dat\n2\n0.8\n"
      "a.alm\n10\n20\n30\n-14\n0\n0\nn\n4\n15\n"
      "\nb\n\n\n\n0\n0\n0\ny\n"       // the chooser cancelled: the console question
      "c.alm\n-5\n0\n5\n16\n1\n-1\nn\n6\n25\n";
  ASSERT_EQ(console_run.run("", typed), 0) << contents(console_run.folder.file("korvel.err")) << console_run.screen;

  const RunState& a = file_run.state;
  const RunState& b = console_run.state;
  EXPECT_EQ(a.expert, b.expert);
  EXPECT_EQ(a.log_name, b.log_name);
  EXPECT_EQ(a.identificator, "comple");
  EXPECT_EQ(b.description, "A test complex");
  ASSERT_EQ(a.curves.size(), 2u);
  ASSERT_EQ(b.curves.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const Curve& x = a.curves[i];
    const Curve& y = b.curves[i];
    EXPECT_EQ(x.construct, y.construct);
    EXPECT_EQ(x.n, y.n);
    EXPECT_EQ(x.s, y.s);
    EXPECT_EQ(x.weight, y.weight);
    EXPECT_EQ(x.rg, y.rg);
    EXPECT_GT(x.n, 10);
  }
  EXPECT_EQ(a.curves[1].n, 39);  // 0.8 x 0.03 (1/nm times 0.1) keeps s < 0.024
  ASSERT_EQ(a.subunits.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    const Subunit& x = a.subunits[k];
    const Subunit& y = b.subunits[k];
    EXPECT_EQ(x.lm, y.lm);
    EXPECT_EQ(x.natoms, y.natoms);
    EXPECT_EQ(x.xyz, y.xyz);
    EXPECT_EQ(x.position, y.position);
    EXPECT_EQ(x.orientation, y.orientation);
    EXPECT_EQ(x.fixed, y.fixed);
    EXPECT_EQ(x.spatial_step, y.spatial_step);
    EXPECT_EQ(x.angular_step, y.angular_step);
    EXPECT_EQ(x.intensity, y.intensity) << k;
  }
  EXPECT_EQ(a.nattot, 135);
  EXPECT_EQ(a.rgmax, b.rgmax);
  EXPECT_EQ(a.nfixed, 1);
}

TEST(DialogueAndLoading, TranscriptLinesColumnForColumn) {
  KorvelRun r;
  make_complex(r.folder);
  ASSERT_EQ(r.run(core_answers, "P1\n"), 0);
  // Labelled lines: the label, the dot leader and ": " with the value from column 60 of the
  // composed line (column 61 of the written line).
  for (const char* label : {" Project identificator", " Number of experimental points found",
                            " Number of points reduced to", " Angular units multiplied by"}) {
    const std::size_t at = r.screen.find(label);
    ASSERT_NE(at, std::string::npos) << label;
    const std::string line = r.screen.substr(at, r.screen.find('\n', at) - at);
    EXPECT_EQ(line.substr(57, 3), " : ") << line;
    EXPECT_NE(line[60], ' ') << line;
  }
  // Free-form lines: the record's blank, then the text with its own leading blank.
  EXPECT_NE(r.screen.find("\n  Angular units in the input file :   \n"
                          "  4*pi*sin(theta)/lambda [1/angstrom] (1)\n"
                          "  4*pi*sin(theta)/lambda [1/nm      ] (2)\n"
                          "  2*   sin(theta)/lambda [1/angstrom] (3)\n"),
            std::string::npos);
  EXPECT_NE(r.screen.find("\n Current subunit:     45 atoms read, center at   -14.00    0.00    0.00\n"),
            std::string::npos)
      << r.screen;
  // The log: the start line, then the echo in order; the angular-unit code of every curve, the
  // factor beside it.
  const std::string log = contents(r.folder.file("complex.log"));
  EXPECT_EQ(log.substr(0, 61), "   === KORVEL06  started at           12-Dec-2026   18:00:00\n");
  std::size_t at = 0;
  for (const char* label : {" Computation mode", " Project identificator", " Project decsription",
                            " Random sequence initialized from", " Total number of subunits",
                            " Point symmetry of the particle", " Number of equivalent positions",
                            " Total number of scattering curves", " 1-st construct, the first and the last subunits",
                            " File name, 1-st experimental data", " Number of experimental points found",
                            " Angular units code ..................................... : 1\n",
                            " Experimental radius of gyration", " 2-nd construct, the first and the last subunits",
                            " File name, 2-nd experimental data",
                            " Angular units code ..................................... : 2\n",
                            " Angular units multiplied by ............................ : 0.1000\n",
                            " Number of points reduced to", " Amplitudes, 1-st subunit",
                            " Number of points in partial ampliudes", " Maximum order of harmonics",
                            " Evaluated from the file", " PDB file of the atoms", " Current subunit:",
                            " Spatial step in angstroems",
                            " Amplitudes, 2-nd subunit", " Subunit was fixed", " Amplitudes, 3-rd subunit"}) {
    const std::size_t next = log.find(label, at);
    ASSERT_NE(next, std::string::npos) << label << "\n" << log.substr(at);
    at = next + 1;
  }
  const std::size_t pair = log.find(" 2-nd construct, the first and the last subunits");
  const std::string line = log.substr(pair, log.find('\n', pair) - pair);
  EXPECT_EQ(line.substr(line.size() - 11), "1   and   3") << line;
}

TEST(DialogueAndLoading, FatalCasesLeaveOnlyTheErrorFile) {
  struct Case {
    std::string answers;
    const char* message;
  };
  const Case cases[] = {
      {"x.log\n0\n", " Number of subunits should be at least 1 in command file run.cmd, line 2: \"0\""},
      {"x.log\n3\n0\n", " Number of curves should be at least 1 in command file run.cmd, line 3: \"0\""},
      {"x.log\n3\n7\n", " Number of curves should not exceed 6 in command file run.cmd, line 3: \"7\""},
      {"x.log\n3\n1\n1 4\n",
       "Error reading first & last subunits in 1-st construct in command file run.cmd, line 4: \"1 4\""},
      {"x.log\n3\n1\n1 1\nnone.dat\n", " Error opening data file none.dat: No such file or directory; command file "
                                       "run.cmd, line 5: \"none.dat\", read as the data file of the 1-st curve"},
      // The data file's record left out: the angular-unit code is read as the file's name.
      {"x.log\n3\n1\n1 1\n1\n1.0\n", " Error opening data file 1: No such file or directory; command file run.cmd, "
                                      "line 5: \"1\", read as the data file of the 1-st curve"},
      {"x.log\n3\n1\n1 1\ncurve1.dat\n0\n", " Error reading angular units in command file run.cmd, line 6: \"0\""},
      {"x.log\n3\n1\n1 1\ncurve1.dat\n22\n", " Error reading angular units in command file run.cmd, line 6: \"22\""},
      {"x.log\n3\n1\n1 1\ncurve1.dat\n1\n0\n", " Error reading fitting range in command file run.cmd, line 7: \"0\""},
      {"x.log\n3\n1\n1 1\ncurve1.dat\n1\n", " Error reading fitting range in command file run.cmd, line 7: end of file"},
      {"x.log\n3\n1\n1 1\ncurve1.dat\n1\n0.02\n",
       " Fewer than 2 points in the fitting range of the 1-st curve in command file run.cmd, line 7: \"0.02\""},
      {"x.log\n3\n1\n1 1\ncurve1.dat\n1\n0.15\n",
       " Fewer than 10 points for the Guinier estimate of the 1-st curve in command file run.cmd, line 7: \"0.15\""},
      {"x.log\n3\n1\n1 1\nshort.dat\n", " Fewer than 10 points in data file short.dat"},
  };
  int index = 0;
  for (const Case& c : cases) {
    KorvelRun r("case-" + std::to_string(++index));  // each case counts the files of a fresh folder
    make_complex(r.folder);
    r.folder.write("short.dat", "title\n0.01 10 1\n0.02 9 1\n0.03 8 1\n");
    r.folder.write("korvel.err", " Normal termination\n\n");  // of an earlier run
    const auto before = std::distance(std::filesystem::directory_iterator(r.folder.path()), {});
    EXPECT_EQ(r.run(c.answers, "P1\n"), 1) << c.answers;
    EXPECT_EQ(contents("korvel.err"), fatal_file(c.message)) << c.answers;
    // The run added its command file, and the log once the first curve loaded.
    const bool log = std::filesystem::exists("x.log");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(r.folder.path()), {}), before + 1 + (log ? 1 : 0))
        << c.answers;
  }
}

}  // namespace

namespace {

std::tm fixed_clock() {
  std::tm t{};
  t.tm_year = 126;
  t.tm_mon = 11;
  t.tm_mday = 12;
  t.tm_hour = 18;
  t.tm_min = 5;
  t.tm_sec = 9;
  return t;
}

TEST(DialogueAndLoading, InteractiveTranscript) {
  KorvelRun r;
  make_complex(r.folder);
  set_local_clock(fixed_clock);
  const std::string typed =
      "u\ncomplex\nA test complex\n3\nP1\n2\n"
      "1 1\ncurve1.dat\n1\n\n"
      "1,3\ncurve2.dat\n2\n0.8\n"
      "a.alm\n10\n20\n30\n-14\n0\n0\nn\n"
      "\nb\n\n\n\n0\n0\n0\ny\n"
      "c.alm\n-5\n0\n5\n16\n1\n-1\nn\n";
  const int status = r.run("", typed);
  set_local_clock(nullptr);
  ASSERT_EQ(status, 0) << contents(r.folder.file("korvel.err"));
  std::string screen = r.screen;
  const std::string folder = r.folder.path().string();
  for (std::size_t at; (at = screen.find(folder)) != std::string::npos;) screen.replace(at, folder.size(), "<folder>");
  // The shift's coefficient table reports its growth once per process, whichever test grows it.
  for (std::size_t at; (at = screen.find(" ALMGRZ --- :")) != std::string::npos;)
    screen.erase(at, screen.find('\n', at) + 1 - at);
  const std::string expected = contents(std::string(OMBRA_SOURCE_DIR) + "/korvel/tests/data/interactive_transcript.txt");
  if (screen != expected) std::ofstream("/tmp/korvel_transcript.txt") << screen;
  EXPECT_EQ(screen, expected);
}

}  // namespace

namespace {

TEST(DialogueAndLoading, CommandFileWithCrLfRecords) {
  RunState with_lf;
  {
    KorvelRun lf("_lf");  // its folder is the working directory while it lives
    make_complex(lf.folder);
    ASSERT_EQ(lf.run(core_answers, "P1\n"), 0);
    with_lf = lf.state;
  }
  KorvelRun crlf("_crlf");
  make_complex(crlf.folder);
  std::string text;
  for (const char* c = core_answers; *c; ++c) text += *c == '\n' ? std::string("\r\n") : std::string(1, *c);
  ASSERT_EQ(crlf.run(text, "P1\n"), 0) << contents(crlf.folder.file("korvel.err"));
  EXPECT_EQ(crlf.state.log_name, "complex.log");
  EXPECT_EQ(crlf.state.subunits[2].alms_name, "c.alm");
  EXPECT_EQ(crlf.state.subunits[2].intensity, with_lf.subunits[2].intensity);
  EXPECT_EQ(crlf.state.curves[1].weight, with_lf.curves[1].weight);
}

}  // namespace

namespace {

// The end of input at a file question is fatal, and so it is at a terminal when the question is
// asked again after a file that cannot be used.
TEST(DialogueAndLoading, EndOfInputAtAFileQuestionIsFatal) {
  struct Case {
    const char* typed;
    const char* message;
    bool at_terminal;
  } const cases[] = {
      {"u\ncomplex\n\n3\nP1\n1\n1 1\n", " End of input at the question: Enter file name, 1-st experimental data", false},
      {"u\ncomplex\n\n3\nP1\n1\n1 1\nnone.dat\n", " End of input at the question: Enter file name, 1-st experimental data",
       true},
      {"u\ncomplex\n\n3\nP1\n1\n1 1\ncurve1.dat\n1\n\nnone.alm\n", " End of input at the question: Amplitudes, 1-st subunit",
       true},
  };
  for (const Case& c : cases) {
    KorvelRun r;
    make_complex(r.folder);
    EXPECT_EQ(c.at_terminal ? r.run_at_terminal(c.typed) : r.run("", c.typed), 1) << c.typed;
    EXPECT_EQ(contents("korvel.err"), fatal_file(c.message)) << c.typed;
  }
}

}  // namespace

namespace {

// Typed at a terminal, a log name of a file that is not a log is refused on the screen and asked
// again; the file stays as it was. When the file dialog has moved to another folder where the log
// name is such a file, the name is asked again there, before the log is opened. From a pipe the
// refusal stops the run naming the answer.
TEST(DialogueAndLoading, ALogNameOfAnotherFileIsAskedAgain) {
  KorvelRun r;
  make_complex(r.folder);
  const std::string data = contents(r.folder.file("curve1.dat"));
  const std::string typed =
      "u\ncurve1.dat\ncomplex\n\n3\nP1\n2\n"
      "1 1\ncurve1.dat\n1\n\n"
      "1,3\ncurve2.dat\n2\n0.8\n"
      "a.alm\n10\n20\n30\n-14\n0\n0\nn\n"
      "\nb\n\n\n\n0\n0\n0\ny\n"
      "c.alm\n-5\n0\n5\n16\n1\n-1\nn\n";
  ASSERT_EQ(r.run_at_terminal(typed), 0) << contents("korvel.err") << r.screen;
  EXPECT_NE(r.screen.find(" Log file curve1.dat exists and is not a log: give another name\n"), std::string::npos);
  EXPECT_EQ(contents(r.folder.file("curve1.dat")), data);
  EXPECT_NE(r.screen.find("Log name taken: complex.log\n"), std::string::npos) << r.screen;
  EXPECT_EQ(contents(r.folder.file("complex.log")).rfind("   === KORVEL06  started at", 0), 0u);
  std::filesystem::remove(r.folder.file("complex.log"));
  EXPECT_EQ(r.run("", typed), 1);
  EXPECT_EQ(contents("korvel.err"), fatal_file(" Refused answer \"curve1.dat\" at the question: Log file name"));
  EXPECT_EQ(contents(r.folder.file("curve1.dat")), data);

  KorvelRun moved("_moved");
  make_complex(moved.folder);
  std::filesystem::create_directories("sub");
  std::filesystem::copy_file("curve1.dat", "sub/curve1.dat");
  moved.folder.write("sub/complex.log", "my own notes\n");
  // The end of the answers after the log is opened ends the run.
  EXPECT_EQ(moved.run_at_terminal("u\ncomplex\n\n3\nP1\n1\n1 1\nsub/curve1.dat\nother\n"), 1);
  EXPECT_NE(moved.screen.find(" Log file complex.log exists and is not a log: give another name"), std::string::npos)
      << moved.screen;
  EXPECT_EQ(contents(moved.folder.file("sub/complex.log")), "my own notes\n");
  EXPECT_EQ(contents(moved.folder.file("sub/other.log")).rfind("   === KORVEL06  started at", 0), 0u);
  std::filesystem::remove(moved.folder.file("ombra/korvel.ini"));  // the chooser starts here again
  EXPECT_EQ(moved.run("", "u\ncomplex\n\n3\nP1\n1\n1 1\nsub/curve1.dat\nother\n"), 1);
  // The run's folder is the first data file's, where its error file goes.
  EXPECT_EQ(contents(moved.folder.file("sub/korvel.err")),
            fatal_file(" Refused answer \"complex.log\" at the question: Log file name"));
}

}  // namespace

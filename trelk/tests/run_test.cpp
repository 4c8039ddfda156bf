// trelk8e from start to end: a command-file run of a small two-domain protein, and the runs that
// end on the fatal path with pandor.err and status 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "almsfile.hpp"
#include "chi_lines.hpp"
#include "child_process.hpp"
#include "command_line_runs.hpp"
#include "console.hpp"
#include "file_contents.hpp"
#include "file_system_faults.hpp"
#include "hostinfo.hpp"
#include "local_moment.hpp"
#include "paced_input.hpp"
#include "protein_fixture.hpp"
#include "run.hpp"
#include "state.hpp"
#include "terminal.hpp"
#include "text.hpp"

using namespace trelk;
using namespace trelk_testing;

namespace {

// The test's folder, where the run works and its error file goes.
std::string here() { return std::filesystem::current_path().string(); }

}  // namespace

TEST(TrelkRun, BannerLinesAreSixtyCharactersInTheirFrame) {
  ASSERT_EQ(banner_lines().size(), 12u);
  for (const std::string& line : banner_lines()) {
    EXPECT_EQ(line.size(), 60u) << line;
    EXPECT_EQ(line.substr(0, 4), " ***");
    EXPECT_EQ(line.substr(55), " *** ");
  }
  EXPECT_EQ(banner_lines()[0], " ***   Rigid body modelling of multidomain proteins     *** ");
}

TEST(TrelkRun, CommandFileRunEndsWithNormalTermination) {
  const Protein p = make_protein();
  write_run_files(p);
  Console console(console_answers());
  EXPECT_EQ(TRELK08({"run.cmd"}), 0);
  EXPECT_EQ(contents(error_file_name), "  Normal termination\n\n");
  const std::string log = contents("protein.log");
  EXPECT_NE(log.find("Initial fVal"), std::string::npos);
  EXPECT_NE(log.find("===== TRELK08  finished at"), std::string::npos);
  EXPECT_NE(console.take().find("Theoretical  points from"), std::string::npos);
  // The step's files and the theoretical curve; at T = 0 only lower goals are taken, so the best
  // chi value of the step lies below the initial one.
  for (const char* file : {"protei.pdb", "protei-1.fit", "t-1.dat"}) EXPECT_FALSE(contents(file).empty()) << file;
  const std::string label = "The best chi values:";
  const std::size_t first = log.find(label), last = log.rfind(label);
  ASSERT_LT(first, last);
  EXPECT_LT(std::stod(log.substr(last + label.size())), std::stod(log.substr(first + label.size())));
}

TEST(TrelkRun, FatalCasesWritePandorErrAndExitOne) {
  struct Case {
    std::string command;   // the command file's text, none when empty
    std::string argument;
    std::string console;
    std::string message;
  };
  std::string letters;  // a command-file name of 80 two-byte letters: longer than its 72 characters
  for (int k = 0; k < 80; ++k) letters += "\xC3\xA9";
  const Case cases[] = {
      {"", "missing.cmd", "", " Error opening command file missing.cmd: No such file or directory"},
      {"3\n", letters, "", " Error opening command file " + letters + ": the name is longer than 72 characters\n"},
      // A file that does not open: the system's reason, and the record that named it and what it was
      // read as (a record meant for another question shows as such: the second 1.0).
      {"protein.log\n1\n1 30\nnone.dat\n", "run.cmd", console_answers(),
       " Error opening data file none.dat: No such file or directory; command file run.cmd, line 4: \"none.dat\", read "
       "as the data file of the 1-st curve\n"},
      {"protein.log\n1\n1 30\nprotein.dat\n1\n1.0\n1.0\ndom1.alm\n", "run.cmd", console_answers(),
       " Error reading amplitudes file 1.0: No such file or directory; command file run.cmd, line 7: \"1.0\", read as "
       "the Alms file of the 1-st subunit\n"},
      {"protein.log\n1\n1 30\nprotein.dat\n0\n", "run.cmd", console_answers(),
       " Error reading angular units in command file run.cmd, line 5: \"0\"\n"},
      {"protein.log\n1\n1 30\nprotein.dat\n22\n", "run.cmd", console_answers(),
       " Error reading angular units in command file run.cmd, line 5: \"22\"\n"},
      {"protein.log\n1\n1 30\nprotein.dat\n1\n-1\n", "run.cmd", console_answers(),
       " Error reading fitting range in command file run.cmd, line 6: \"-1\"\n"},
      {"protein.log\n1\n1 30\nprotein.dat\n1\n1\n  none.alm\n", "run.cmd", console_answers(),
       " Error reading amplitudes file none.alm: No such file or directory; command file run.cmd, line 7: \"  "
       "none.alm\", read as the Alms file of the 1-st subunit\n"},
      {"protein.log\n4\n", "run.cmd", console_answers(),
       " Number of curves should not exceed 3 in command file run.cmd, line 2: \"4\"\n"},
      {"protein.log\n1\n1 30\nprotein.dat\n1\n1\ndom1.alm\ndom2.alm\n", "run.cmd", console_answers(),
       " Error reading angular step in command file run.cmd, line 9: end of file\n"},
      {"protein.log\n1\n1 30\nprotein.dat\n1\n1\ndom1.alm\ndom2.alm\n1e308\n", "run.cmd", console_answers(),
       " Angular step in degrees must lie between 0.0 and 360.0 in command file run.cmd, line 9: \"1e308\"\n"},
      {"protein.log\n1\n1 30\nprotein.dat\n1\n1\ndom1.alm\ndom2.alm\n-20\n", "run.cmd", console_answers(),
       " Angular step in degrees must lie between 0.0 and 360.0 in command file run.cmd, line 9: \"-20\"\n"},
      {"protein.log\n1\n1 30\nprotein.dat\n1\n1\ndom1.alm\n" + std::string(31, 'd') + "\n", "run.cmd",
       console_answers(),
       " File name longer than 30 characters in command file run.cmd, line 8: \"" + std::string(31, 'd') + "\"\n"},
      {"protein.log\n1\n1 30\nprotein.dat\n1\n1\ndom1.alm\nnan.alm\n", "run.cmd", console_answers(),
       " Error reading amplitudes file nan.alm\n"},
      {"protein.log\n1\n1 30\nprotein.dat\n1\n1\ndom1.alm\ngrid.alm\n", "run.cmd", console_answers(),
       "\n Different number of angular points 41 40 in Alms files dom1.alm and grid.alm\n"},
      // Long names go whole into the error file (the line was cut at 80 characters).
      {"protein.log\n1\n1 30\nprotein.dat\n1\n1\namplitudes_of_domain_one.alm\namplitudes_other_s_grid.alm\n", "run.cmd",
       console_answers(),
       "\n Different number of angular points 41 40 in Alms files amplitudes_of_domain_one.alm and "
       "amplitudes_other_s_grid.alm\n"},
      {"protein.log\n1\n1 30\nprotein.dat\n1\n1\ndom1.alm\ndomain_two_with_lost_model.alm\n", "run.cmd",
       console_answers(),
       " No such pdb file models/lost_domain_two_pdb.pdb, named by Alms file domain_two_with_lost_model.alm\n"},
      {"", "", "User\nx.log\n\n", "End of input at the question: Initial structure"},
      {"protein.log\n1\n1 30\nshort.dat\n1\n1.0\n", "run.cmd", console_answers(),
       " Fewer than 10 points in the fitting range of the 1-st curve in command file run.cmd, line 6: \"1.0\"\n"},
      {"protein.log\n", "run.cmd", "hetatm.pdb\n\n", "Corrupted input file"},
      {"protein.log\n", "run.cmd", "unknown.pdb\n\n", " Unknown residue XYZ"},
      // Logged as "dom1", the model file dom1.pdb would replace the first domain's PDB file, which
      // trelk8e did not write.
      {"dom1.log\n1\n1 30\nprotein.dat\n1\n1\ndom1.alm\ndom2.alm\n20.0\n", "run.cmd", console_answers(),
       " Result file dom1.pdb was not written by trelk8e: give another log name"},
  };
  for (const Case& c : cases) {
    const Protein p = make_protein();
    write_run_files(p);
    std::remove("run.cmd");
    if (!c.command.empty()) std::ofstream(c.argument) << c.command;
    write_data(p, "short.dat", 9);
    {  // the second domain's amplitudes with one NaN
      std::string title(30, ' ');
      int lm = 0, ns = 0, ierr = 0;
      std::vector<double> s(max_s_points);
      AmplitudeArray amplitudes(0, 1);
      LOALMS("READ", 4, "dom2.alm", title, lm, ns, s.data(), amplitudes, ierr);
      amplitudes(1, 3) = {0.0, std::nan("")};
      LOALMS("WRITE", 4, "nan.alm", title, lm, ns, s.data(), amplitudes, ierr);
    }
    body::write_alms_file("grid.alm", "dom2.pdb", 8, grid(40, 0.4),
                          body::amplitudes(residues(p, 19, 28), 10.0, 8, grid(40, 0.4)));
    std::filesystem::copy_file("dom1.alm", "amplitudes_of_domain_one.alm", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file("grid.alm", "amplitudes_other_s_grid.alm", std::filesystem::copy_options::overwrite_existing);
    {  // the second domain's amplitudes under a title that names a PDB file that is not there
      std::string title(30, ' ');
      int lm = 0, ns = 0, ierr = 0;
      std::vector<double> s(max_s_points);
      AmplitudeArray amplitudes(0, 1);
      LOALMS("READ", 4, "dom2.alm", title, lm, ns, s.data(), amplitudes, ierr);
      title = "models/lost_domain_two_pdb.pdb";
      LOALMS("WRITE", 4, "domain_two_with_lost_model.alm", title, lm, ns, s.data(), amplitudes, ierr);
    }
    std::string record = initial_structure_record(31, "ALA", std::array<double, 3>{0, 0, 0}.data(), 0);
    std::ofstream("hetatm.pdb") << contents("initial.pdb") << "HETATM" << record.substr(6) << "\n";
    record = contents("initial.pdb");
    record.replace(17, 3, "XYZ");
    std::ofstream("unknown.pdb") << record;
    std::ofstream(error_file_name) << " Normal termination\n\n";  // a stale report of an earlier run
    Console console(c.console);
    EXPECT_EQ(TRELK08(c.argument.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.argument}), 1)
        << c.message;
    const std::string err = contents(error_file_name);
    EXPECT_EQ(err.rfind("  Pandor --E- Fatal error running the program\n", 0), 0u) << c.message << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.message << err;
    // A stop at a command-file record ends the log with its line too.
    if (c.message.find(" in command file run.cmd, line ") != std::string::npos) {
      EXPECT_TRUE(contents("protein.log").ends_with(c.message)) << c.message << contents("protein.log");
    }
    EXPECT_EQ(contents("dom1.pdb").rfind("ATOM", 0), 0u) << c.message;  // no input file is replaced
  }
}

TEST(TrelkRun, AModelWithoutDummyResiduesEndsBeforeTheAnnealing) {
  Protein p = make_protein();
  for (int& code : p.code) code = 3;  // one domain, no loop: no move can be drawn
  write_structure(p, "initial.pdb");
  write_domain(p, 1, 1, p.n());
  write_data(p, "protein.dat");
  std::ofstream("run.cmd") << "p.log\n1\n1 30\nprotein.dat\n1\n1.0\ndom1.alm\n20.0\n";
  Console console("initial.pdb\n\n\n" + std::string(5, '\n') + "\nN\n");
  EXPECT_EQ(TRELK08({"run.cmd"}), 1);
  const std::string err = contents(error_file_name);
  EXPECT_EQ(err.rfind("  Pandor --E- Fatal error running the program\n", 0), 0u) << err;
  EXPECT_NE(err.find("dummy residue"), std::string::npos) << err;
}

namespace {

int clock_second = 0;
std::tm seed_clock() { return local_moment(2026, 12, 12, 19, 8, clock_second); }

// The number after the label at its first or last place in text.
double value_after(const std::string& text, const std::string& label, bool last) {
  const std::size_t at = last ? text.rfind(label) : text.find(label);
  EXPECT_NE(at, std::string::npos) << label;
  return at == std::string::npos ? 0.0 : std::stod(text.substr(at + label.size()));
}

}  // namespace

TEST(TrelkRun, TheBundledExampleEndsWithALowerGoalAndChiForSeveralSeeds) {
  for (const int second : {1, 17, 42}) {
    const std::filesystem::path run = "seed-" + std::to_string(second);  // each seed's run on a fresh copy
    std::filesystem::create_directory(run);
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(OMBRA_SOURCE_DIR) / "examples" / "trelk8e"))
      std::filesystem::copy_file(entry.path(), run / entry.path().filename());
    std::filesystem::current_path(run);
    clock_second = second;
    set_local_clock(seed_clock);
    Console console(contents("answers.txt"));
    const int status = TRELK08({"protein.cmd"});
    set_local_clock(nullptr);
    ASSERT_EQ(status, 0) << second;
    const std::string log = contents("protein.log");
    EXPECT_EQ(value_after(log, "Random sequence initialized from ....................... :", false),
              190800 + second);
    const double chi0 = value_after(log, "The best chi values:", false);
    const double chi1 = value_after(log, "The best chi values:", true);
    const double f0 = value_after(log, "Initial fVal ........................................... :", false);
    const double f1 = value_after(log, " F:", true);
    EXPECT_LT(chi1, chi0) << second;
    EXPECT_LT(f1, f0) << second;
    std::filesystem::current_path("..");
  }
}

// Guards: chi values of 10 or more ran together with the label and each other on the screen, in
// the log and in the model's REMARK line, and were asterisks from 1000 on. On the bundled example
// with its errors divided by 100 (chi 392 at the start) the value is whole after a blank, the same
// on the screen, in the log and the REMARK line.
TEST(TrelkRun, ChiValuesAboveAHundredAreWholeAndApartOnTheScreenTheLogAndTheModel) {
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(OMBRA_SOURCE_DIR) / "examples" / "trelk8e"))
    std::filesystem::copy_file(entry.path(), entry.path().filename());
  testkit::divide_errors("protein.dat", 100.0);
  Console console(contents("answers.txt"));
  ASSERT_EQ(TRELK08({"protein.cmd"}), 0) << contents(error_file_name);
  const std::string screen = console.take();
  testkit::expect_chi_lines_agree(screen, contents("protein.log"), contents("protei.pdb"), 1, 1);
  EXPECT_GT(value_after(screen, "The best chi values:", false), 100.0) << screen;
}

namespace {
// An Expert run typed on the console up to the annealing schedule (the angular step included).
const std::string typed_before_the_schedule = "Expert\nx.log\nmy protein\ninitial.pdb\n\n" + std::string(6, '\n') +
                                              "\n" + std::string(5, '\n') +
                                              "\n1\n1,30\nprotein.dat\n1\n1\ndom1.alm\nN\ndom2.alm\n  Y\n\n";

// A labelled line of the log: the label, its dot leader and the value at column 60.
std::string labelled(const std::string& label, const std::string& value) {
  return " " + label + " " + std::string(55 - label.size(), '.') + " : " + value;
}

// TRELK08 in a child process at a terminal where typed is typed, then Ctrl-D: its exit status;
// screen without the terminal's carriage returns.
int run_at_terminal(const std::vector<std::string>& arguments, const std::string& typed, std::string& screen) {
  const testkit::TerminalRun child = testkit::run_at_terminal([&] { return TRELK08(arguments); }, typed);
  screen = child.screen_lines();
  return child.exit_status();
}
// A run at a terminal where typed is typed: the refused answer's line shows, then its question
// again; the run ends normally, and its log x.log holds the line logged and not the text refused.
void expect_asked_again_at_a_terminal(const std::string& typed, const std::string& refusal, const std::string& question,
                                      const std::string& logged, const std::string& refused) {
  std::string screen;
  ASSERT_EQ(run_at_terminal({}, typed, screen), 0) << contents(error_file_name) << screen;
  EXPECT_NE(screen.find(refusal + "\n " + question + " ......"), std::string::npos) << screen;
  const std::string log = contents("x.log");
  EXPECT_NE(log.find(logged + "\n"), std::string::npos) << log;
  EXPECT_EQ(log.find(refused), std::string::npos) << log;
}
}  // namespace

TEST(TrelkRun, AnInteractiveExpertRunWithoutAnnealingStepsStillEnds) {
  write_run_files(make_protein());
  Console console(typed_before_the_schedule + "\n\n\n\n\n0\n");
  EXPECT_EQ(TRELK08({}), 0);
  EXPECT_EQ(contents(error_file_name), "  Normal termination\n\n");
  // No step ran: no model or fit file, but the theoretical curve and the finish line.
  EXPECT_FALSE(std::filesystem::exists("x.pdb"));
  EXPECT_FALSE(std::filesystem::exists("x-1.fit"));
  EXPECT_TRUE(std::filesystem::exists("t-1.dat"));
  const std::string log = contents("x.log");
  EXPECT_NE(log.find("Project decsription ....."), std::string::npos);
  // "  Y": a Y/N answer counts from its first letter.
  EXPECT_NE(log.find(" Subunit was fixed"), std::string::npos);
  EXPECT_NE(log.find("Max # of annealing steps ............................... : 0"), std::string::npos);
  EXPECT_NE(log.find("===== TRELK08  finished at"), std::string::npos);
}

// Names typed with blanks and tabs around them open and name the files without them (blanks
// inside a name stay): the log, the initial structure, the data and Alms files.
TEST(TrelkRun, TypedNamesLoseTheBlanksAndTabsAroundThem) {
  write_run_files(make_protein());
  std::string typed = typed_before_the_schedule + "\n\n\n\n\n0\n";
  for (const char* name : {"x.log", "initial.pdb", "protein.dat", "dom1.alm", "dom2.alm"})
    typed.replace(typed.find(name), std::strlen(name), std::string(" \t") + name + "\t ");
  Console console(typed);
  ASSERT_EQ(TRELK08({}), 0) << contents(error_file_name) << console.take();
  const std::string log = contents("x.log");
  for (const char* name : {"initial.pdb", "protein.dat", "dom1.alm", "dom2.alm"})
    EXPECT_NE(log.find(std::string(" : ") + name + "\n"), std::string::npos) << name << "\n" << log;
  EXPECT_FALSE(std::filesystem::exists(" \tx.log\t "));
}

// A log named as one of the run's inputs would replace it: from the command file the run stops at
// once with the refusal in pandor.err and on standard error, every file as it was; typed at a
// terminal the name is refused on the screen and asked again.
TEST(TrelkRun, ALogNameOfAnInputFileIsRefused) {
  for (const char* log_name : {"protein.dat", "initial.pdb", "run.cmd", "dom1.alm"}) {
    write_run_files(make_protein());
    const std::string command = std::string(log_name) + "\n1\n1 30\nprotein.dat\n1\n1.0\ndom1.alm\ndom2.alm\n20.0\n";
    std::ofstream("run.cmd") << command;
    const std::string kept = contents(log_name);
    ErrorOutput standard_error;
    Console console(console_answers());
    EXPECT_EQ(TRELK08({"run.cmd"}), 1) << log_name;
    const std::string expected = "  Pandor --E- Fatal error running the program\n  Log file " + std::string(log_name) +
                                 " exists and is not a log: give another name\n";
    EXPECT_EQ(contents(error_file_name), expected);
    EXPECT_EQ(standard_error.text(), expected);
    EXPECT_EQ(contents(log_name), kept) << log_name;
    EXPECT_EQ(contents("run.cmd").rfind(log_name, 0), 0u);
  }
  write_run_files(make_protein());
  const std::string data = contents("protein.dat");
  std::string screen;
  EXPECT_EQ(run_at_terminal({}, "User\nprotein.dat\nx\n", screen), 1);  // the end of the answers at the description
  EXPECT_NE(screen.find(" Log file protein.dat exists and is not a log: give another name\n"), std::string::npos);
  EXPECT_EQ(contents("protein.dat"), data);
  EXPECT_EQ(contents("x.log").rfind("   === TRELK08  started at", 0), 0u);
}

// Every fatal stop says why on standard error as well as in pandor.err: a missing command file, a
// log that cannot be opened, and a run whose error file cannot be written.
TEST(TrelkRun, FatalMessagesReachStandardError) {
  write_run_files(make_protein());
  const std::string fatal_line = "  Pandor --E- Fatal error running the program\n";
  {
    ErrorOutput standard_error;
    Console console("");
    EXPECT_EQ(TRELK08({"absent.cmd"}), 1);
    EXPECT_EQ(standard_error.text(), fatal_line + "  Error opening command file absent.cmd: No such file or directory\n");
    EXPECT_EQ(contents(error_file_name), standard_error.text());
  }
  {
    std::ofstream("log.cmd") << "nosuch/x.log\n";
    ErrorOutput standard_error;
    Console console("");
    EXPECT_EQ(TRELK08({"log.cmd"}), 1);
    EXPECT_EQ(standard_error.text(), fatal_line + "  Error opening log file nosuch/x.log: No such file or directory\n");
  }
  std::filesystem::remove(error_file_name);
  std::filesystem::create_directories(error_file_name);  // no file can take its place
  ErrorOutput standard_error;
  Console console("");
  EXPECT_EQ(TRELK08({"missing.cmd"}), 1);
  // The error file is named with its folder, as korvel6 names its own.
  EXPECT_EQ(standard_error.text().rfind(fatal_line + "  Error opening command file missing.cmd: No such file or directory\n"
                                        "  Cannot write the error file " + here() + "/pandor.err: ", 0),
            0u)
      << standard_error.text();
}

// A log and an error file that cannot be written (the log's folder is a regular file, a folder
// stands under the error file's name) stop the run at its log with both messages on standard error.
TEST(TrelkRun, ALogThatCannotBeOpenedStopsTheRunWithAMessage) {
  write_run_files(make_protein());
  std::ofstream("plain") << "a regular file\n";
  std::ofstream("run.cmd") << "plain/protein.log\n1\n1 30\nprotein.dat\n1\n1.0\ndom1.alm\ndom2.alm\n20.0\n";
  std::filesystem::create_directories(error_file_name);
  ErrorOutput standard_error;
  Console console(console_answers());
  EXPECT_EQ(TRELK08({"run.cmd"}), 1);
  EXPECT_EQ(standard_error.text().rfind("  Pandor --E- Fatal error running the program\n"
                                        "  Error opening log file plain/protein.log: Not a directory\n"
                                        "  Cannot write the error file " + here() + "/pandor.err: Is a directory\n", 0),
            0u)
      << standard_error.text();
  EXPECT_EQ(console.take().find(" j:   1 T:"), std::string::npos);
}

// Amplitudes of order 20 on 60 s points overflow the shift table that every move uses: the run
// stops as the first domain's Alms file is loaded, with the file, its order and points.
TEST(TrelkRun, AmplitudesTooLargeForTheShiftTableStopAtLoading) {
  const Protein p = make_protein();
  write_run_files(p);
  const std::vector<body::Atom> atoms = residues(p, 4, 13);
  body::write_alms_file("big.alm", "dom1.pdb", 20, grid(60, 0.4), body::amplitudes(atoms, 10.0, 20, grid(60, 0.4)));
  std::ofstream("run.cmd") << "protein.log\n1\n1 30\nprotein.dat\n1\n1.0\nbig.alm\ndom2.alm\n20.0\n";
  ErrorOutput standard_error;
  Console console(console_answers());
  EXPECT_EQ(TRELK08({"run.cmd"}), 1);
  const std::string expected = "  Pandor --E- Fatal error running the program\n"
                               "  Error: recompute amplitudes with lower LM or NS: LM 20, NS 60, file big.alm\n";
  EXPECT_EQ(contents(error_file_name), expected);
  EXPECT_EQ(standard_error.text(), expected);
}

// A result file that cannot be created while the log can (a folder of the theoretical curve's
// name, or a pipe, which the check never opens) ends the run before the annealing, naming the
// file, the folder and why.
TEST(TrelkRun, AResultFileThatCannotBeCreatedStopsBeforeTheAnnealing) {
  const testkit::TimeLimit limit("the open of t-1.dat, a FIFO that a fault would open and wait at");
  for (const bool pipe : {false, true}) {
    write_run_files(make_protein());
    std::filesystem::remove_all("t-1.dat");
    if (pipe) ASSERT_EQ(::mkfifo("t-1.dat", 0600), 0);
    else std::filesystem::create_directories("t-1.dat");
    ErrorOutput standard_error;
    Console console(console_answers());
    EXPECT_EQ(TRELK08({"run.cmd"}), 1) << pipe;
    const std::string message = " Cannot create result file t-1.dat in folder " + here() + ": " +
                                (pipe ? "not a regular file" : std::strerror(EISDIR));
    EXPECT_NE(console.take().find(message), std::string::npos) << pipe;
    // The line names the file and the folder whole, however long the folder's path.
    const std::string expected = "  Pandor --E- Fatal error running the program\n " + message + "\n";
    EXPECT_EQ(contents(error_file_name), expected) << pipe;
    EXPECT_EQ(standard_error.text(), expected) << pipe;
    EXPECT_EQ(contents("protein.log").rfind("   === TRELK08  started at", 0), 0u) << pipe;
    EXPECT_FALSE(std::filesystem::exists("protei.pdb")) << pipe;
    EXPECT_FALSE(std::filesystem::exists("protei-1.fit")) << pipe;
  }
}

// A schedule factor outside 0..1 typed at a terminal in a whole run is refused and asked again
// with the earlier factor as the default; 0.5 is then taken.
TEST(TrelkRun, ScheduleFactorOutsideZeroToOneIsAskedAgain) {
  write_run_files(make_protein());
  std::string screen;
  EXPECT_EQ(run_at_terminal({}, typed_before_the_schedule + "\n-0.5\n0.5\n50\n\n\n1\n", screen), 0) << screen;
  EXPECT_NE(screen.find(" Annealing schedule factor must lie between 0.0 and 1.0: \"-0.5\"\n"
                        " Annealing schedule factor .............. <       0.9000 >: "),
            std::string::npos)
      << screen;
  EXPECT_NE(contents("x.log").find(" Annealing schedule factor .............................. : 0.5000\n"),
            std::string::npos);
}

// A run without a command file ended after each of its answers in turn: every question, the mode,
// the description and the form-factor multiplier included, ends the run on the fatal path naming
// the question at which the input ended (not a later one, and never a default taken in silence).
TEST(TrelkRun, EndOfInputAtEveryQuestionIsFatalNamingIt) {
  write_run_files(make_protein());
  const std::vector<std::pair<const char*, const char*>> answers = {
      {"Expert", "Computation mode (User or Expert)"},
      {"x.log", "Log file name"},
      {"my protein", "Enter project description"},
      {"initial.pdb", "Initial structure"},
      {"", "DR formfactor multiplier"},
      {"", "Target Rg of the 1-st loop"},
      {"", "Rg penalty weight for the 1-st loop"},
      {"", "Target Rg of the 2-nd loop"},
      {"", "Rg penalty weight for the 2-nd loop"},
      {"", "Target Rg of the 3-rd loop"},
      {"", "Rg penalty weight for the 3-rd loop"},
      {"", "Symmetry: P1...19 or Pn2 (n=1,..,12)"},
      {"", "Angles penalty weight"},
      {"", "Dihedrals penalty weight"},
      {"", "Cross penalty weight"},
      {"", "Distances penalty weight"},
      {"", "Shift penalty weight"},
      {"", "File name, contacts conditions, CR for none"},
      {"1", "Input total number of scattering curves"},
      {"1,30", "Input first & last residues in 1-st construct"},
      {"protein.dat", "Enter file name, 1-st experimental data"},
      {"1", "Angular units in the input file"},
      {"1", "Fitting range in fractions of Smax"},
      {"dom1.alm", "Amplitudes, 1-st subunit"},
      {"N", "Fix the subunit at this position?"},
      {"dom2.alm", "Amplitudes, 2-nd subunit"},
      {"Y", "Fix the subunit at this position?"},
      {"", "Angular step in degrees"},
      {"", "Initial annealing temperature"},
      {"", "Annealing schedule factor"},
      {"50", "Max # of iterations at each T"},
      {"", "Max # of successes at each T"},
      {"", "Min # of successes to continue"},
      {"1", "Max # of annealing steps"},
  };
  std::string typed;
  for (const auto& [answer, question] : answers) {
    Console console(typed);
    EXPECT_EQ(TRELK08({}), 1) << question;
    EXPECT_EQ(contents(error_file_name),
              std::string("  Pandor --E- Fatal error running the program\n  End of input at the question: ") + question +
                  "\n")
        << typed;
    EXPECT_EQ(console.take().find("Normal termination"), std::string::npos) << question;
    typed += std::string(answer) + "\n";
  }
  Console console(typed);
  EXPECT_EQ(TRELK08({}), 0);  // the whole run's answers complete it
}

// In a command-file run the console questions take their defaults at the end of input, and the
// screen and the log say so once, at the first of them.
TEST(TrelkRun, CommandFileRunSaysOnceThatTheDefaultsAreTaken) {
  write_run_files(make_protein());
  Console console("initial.pdb\n2\n");
  ASSERT_EQ(TRELK08({"run.cmd"}), 0) << contents(error_file_name);
  const std::string screen = console.take();
  const std::string line = "  End of input: the remaining questions take their defaults\n";
  EXPECT_NE(screen.find(" Target Rg of the 1-st loop ............. <        4.311 >: " + line), std::string::npos)
      << screen;
  EXPECT_EQ(screen.find(line), screen.rfind(line));
  const std::string log = contents("protein.log");
  EXPECT_NE(log.find(" DR formfactor multiplier ............................... : 2.000\n" + line), std::string::npos)
      << log;
  EXPECT_EQ(log.find(line), log.rfind(line));
}

// At a terminal, questions held to a range keep the earlier value as their default after a refusal
// (after 0 curves the question shows < 1 >, after the construct 10,5 it shows 1,30, after 5 x too,
// and Enter then takes 1 to 30); an angular step of 0 would move nothing (every move is a turn):
// asked again at a terminal, fatal from the command file. A fitting range that keeps too few
// points shows the earlier range again and writes nothing of its points into the log. A question
// with a list (the mode, the symmetry, the angular-unit code) says which answers it takes and asks
// again with its default, the angular-unit code with the lines of its question above its prompt.
TEST(TrelkRun, RefusedAnswersKeepTheEarlierDefaultAndAStillStepIsRefused) {
  write_run_files(make_protein());
  const std::string before_the_curves = "User\nx.log\n\ninitial.pdb\n\n\n";
  const std::string still = "  Angular step of 0 degrees: the moves turn the chain, and nothing would move\n";
  const std::string construct = " Input first & last residues in 1-st construct <            1,          30 >: ";
  const std::string give = "; give the first and the last residues as two whole numbers, such as \"1 3\"";
  const std::string mode = " Computation mode (User or Expert) ...... <         User >: ";
  const std::string symmetry = " Symmetry: P1...19 or Pn2 (n=1,..,12) ... <           P1 >: ";
  const std::string units = " 2*   sin(theta)/lambda [1/nm      ] (4)  <            1 >: ";
  const std::string units_above = "  Angular units in the input file :   \n"
                                  "  4*pi*sin(theta)/lambda [1/angstrom] (1)\n"
                                  "  4*pi*sin(theta)/lambda [1/nm      ] (2)\n"
                                  "  2*   sin(theta)/lambda [1/angstrom] (3)\n";
  const std::pair<std::string, std::string> cases[] = {
      {before_the_curves + "0\n",
       " Input total number of scattering curves  <            1 >:  Number of curves should be at least 1: \"0\"\n"
       " Input total number of scattering curves  <            1 >: "},
      {before_the_curves + "1\n10,5\n",
       construct + " The first and the last must hold 1 <= first <= last <= 30: \"10,5\"\n" + construct},
      {before_the_curves + "1\n5 x\n", construct + " ASKINUM2 -E- Please repeat the load: \"5 x\"" + give + "\n" + construct},
      {before_the_curves + "1\n1-3\n", construct + " ASKINUM2 -E- Please repeat the load: \"1-3\"" + give + "\n" + construct},
      {before_the_curves + "1\n1,5 67\n",
       construct + " A range of three numbers (a decimal comma parts a number in two): \"1,5 67\"" + give + "\n" +
           construct},
      {before_the_curves + "1\n1 2.5\n", construct + " Not a whole number: \"2.5\"\n" + construct},
      {"Standard\n", mode + " Please answer by User, Expert, or CR for default: \"Standard\"\n" + mode},
      {"User\nx.log\n\ninitial.pdb\nP4 2\n",
       symmetry + " Please answer by P1 to P19, Pn2 (n = 2 to 12), P222, or CR for default: \"P4 2\"\n" + symmetry},
      {before_the_curves + "1\n\nprotein.dat\n1.5\n",
       units + " Please answer by 1, 2, 3, 4, or CR for default: \"1.5\"\n" + units_above + units},
      {before_the_curves + "1\n\nprotein.dat\n\n\ndom1.alm\n\ndom2.alm\n\n0\n",
       " Angular step in degrees ................ <        20.00 >: " + still.substr(1, still.size() - 2) +
           ": \"0\"\n Angular step in degrees ................ <        20.00 >: "},
      {before_the_curves + "1\n\nprotein.dat\n\n0.01\n",
       " Fitting range in fractions of Smax ..... <        1.000 >:  Fewer than 10 points in the fitting range of the "
       "1-st curve: \"0.01\"\n Fitting range in fractions of Smax ..... <        1.000 >: "},
  };
  for (const auto& [typed, shown] : cases) {
    std::string screen;
    EXPECT_EQ(run_at_terminal({}, typed, screen), 1);
    EXPECT_NE(screen.find(shown), std::string::npos) << screen;
  }
  EXPECT_EQ(contents("x.log").find("Number of points reduced to"), std::string::npos) << contents("x.log");
  // Enter after "5 x" takes the construct 1 to 30.
  std::string screen;
  EXPECT_EQ(run_at_terminal({}, before_the_curves + "1\n5 x\n\n", screen), 1);
  EXPECT_NE(contents("x.log").find(" 1-st costruct, the first and the last residues: 1   and    30\n"), std::string::npos)
      << contents("x.log");
  std::ofstream("run.cmd") << "protein.log\n1\n1 30\nprotein.dat\n1\n1.0\ndom1.alm\ndom2.alm\n0\n";
  Console console(console_answers());
  EXPECT_EQ(TRELK08({"run.cmd"}), 1);
  EXPECT_EQ(contents(error_file_name), "  Pandor --E- Fatal error running the program\n" + still.substr(0, still.size() - 1) +
                                           " in command file run.cmd, line 9: \"0\"\n");
}

// Answers from a pipe (or a file) never drift onto later questions: a refused answer ends the run
// at once, on the fatal path, naming the answer and the question in pandor.err and on standard
// error, after the line that says why on the screen; the log, once open, ends with both lines. The
// lines after the refused one are answers that would be taken for other questions. Console
// questions after a command file too.
TEST(TrelkRun, ARefusedAnswerFromAPipeEndsTheRunNamingIt) {
  const std::string structure = "Expert\nx.log\nmy protein\n";
  const std::string weights = structure + "initial.pdb\n\n" + std::string(6, '\n') + "\n" + std::string(5, '\n');
  const std::string curve = weights + "\n1\n1,30\n";
  using namespace std::string_literals;
  const std::string digits_257 = std::string(256, '0') + "1";
  const std::string give = "; give the first and the last residues as two whole numbers, such as \"1 3\"";
  struct Case {
    std::vector<std::string> arguments;
    std::string typed;
    std::string answer;
    const char* question;
    std::string reason;  // the line that says why, as the screen shows it
    const char* log;     // the run's log, "" when none is open yet
  };
  const std::string loops = "initial.pdb\n\n" + std::string(6, '\n');  // the structure, multiplier and loops
  const auto listed = [](const char* forms, const char* answer) {
    return " Please answer by " + std::string(forms) + ", or CR for default: \"" + answer + "\"";
  };
  const char* symmetry = "Symmetry: P1...19 or Pn2 (n=1,..,12)";
  const char* forms = "P1 to P19, Pn2 (n = 2 to 12), P222";
  const std::string mode = listed("User, Expert", "x e"), symbol = listed(forms, "P2x"), icosahedral = listed(forms, "PICO");
  const std::string unit_code = listed("1, 2, 3, 4", "0"), spaced_code = listed("1, 2, 3, 4", "2 7");
  const Case cases[] = {
      {{}, " x e\nx.log\n", "x e", "Computation mode (User or Expert)", mode.c_str(), ""},
      {{}, structure + loops + "P2x\nP2\n", "P2x", symmetry, symbol.c_str(), "x.log"},
      {{}, curve + "protein.dat\n0\n1\n", "0", "Angular units in the input file", unit_code.c_str(), "x.log"},
      {{}, curve + "protein.dat\n2 7\n1\n", "2 7", "Angular units in the input file", spaced_code.c_str(), "x.log"},
      {{"run.cmd"}, loops + "PICO\n", "PICO", symmetry, icosahedral.c_str(), "protein.log"},
      {{}, "Expert\n\nx.log\n", "", "Log file name", " A file name is needed: \"\"", ""},
      {{}, structure + "missing.pdb\ninitial.pdb\n", "missing.pdb", "Initial structure",
       " No such file: missing.pdb", "x.log"},
      {{}, structure + "folder.pdb\ninitial.pdb\n", "folder.pdb", "Initial structure",
       " Cannot open the file folder.pdb: Is a directory", "x.log"},
      {{}, structure + "initial.pdb\nabc\n", "abc", "DR formfactor multiplier",
       " Not a number, or too large for one: \"abc\"", "x.log"},
      {{}, structure + "initial.pdb\n\n-1\n", "-1", "Target Rg of the 1-st loop",
       " Target Rg of the 1-st loop must lie between 0.0 and 1000000.0: \"-1\"", "x.log"},
      {{}, weights + "missing.cnd\n", "missing.cnd", "File name, contacts conditions, CR for none",
       " No such file: missing.cnd", "x.log"},
      {{}, weights + "folder.pdb\n", "folder.pdb", "File name, contacts conditions, CR for none",
       " Cannot open the file folder.pdb: Is a directory", "x.log"},
      {{}, weights + "\n4\n1\n", "4", "Input total number of scattering curves",
       " Number of curves should not exceed 3: \"4\"", "x.log"},
      {{}, weights + "\n1\n5 x\n1,30\n", "5 x", "Input first & last residues in 1-st construct",
       " ASKINUM2 -E- Please repeat the load: \"5 x\"" + give, "x.log"},
      {{}, weights + "\n1\n1 to 30\n1,30\n", "1 to 30", "Input first & last residues in 1-st construct",
       " ASKINUM2 -E- Please repeat the load: \"1 to 30\"" + give, "x.log"},
      {{}, curve + "none.dat\nprotein.dat\n", "none.dat", "Enter file name, 1-st experimental data",
       " Error opening data file none.dat: No such file or directory", "x.log"},
      {{}, curve + "folder.pdb\nprotein.dat\n", "folder.pdb", "Enter file name, 1-st experimental data",
       " Error opening data file folder.pdb: Is a directory", "x.log"},
      {{}, curve + "protein.dat\n1\n0.01\n1\n", "0.01", "Fitting range in fractions of Smax",
       " Fewer than 10 points in the fitting range of the 1-st curve: \"0.01\"", "x.log"},
      {{}, curve + "protein.dat\n1\n1\nnone.alm\ndom1.alm\n", "none.alm", "Amplitudes, 1-st subunit",
       " Error reading amplitudes file none.alm: No such file or directory", "x.log"},
      {{}, curve + "protein.dat\n1\n1\ndom1.alm\nmaybe\nN\n", "maybe", "Fix the subunit at this position?",
       " Please answer by Yes, No, or CR for default: \"maybe\"", "x.log"},
      {{}, typed_before_the_schedule.substr(0, typed_before_the_schedule.size() - 1) + "400\n20\n", "400",
       "Angular step in degrees", " Angular step in degrees must lie between 0.0 and 360.0: \"400\"", "x.log"},
      {{"run.cmd"}, "missing.pdb\ninitial.pdb\n", "missing.pdb", "Initial structure", " No such file: missing.pdb",
       "protein.log"},
      {{"run.cmd"}, "initial.pdb\n\n" + std::string(6, '\n') + "\n" + std::string(5, '\n') + "bad.cnd\n\n", "bad.cnd",
       "File name, contacts conditions, CR for none", " Wrong format of conditions file: \"bad.cnd\"", "protein.log"},
      // A fraction where a count goes, a number longer than the 256 characters it is read from or
      // too large for a double, a control character anywhere: refused, the stop's line whole.
      {{}, weights + "\n1.5\n1\n", "1.5", "Input total number of scattering curves", " Not a whole number: \"1.5\"",
       "x.log"},
      {{}, weights + "\n1\n1,30.5\n1,30\n", "1,30.5", "Input first & last residues in 1-st construct",
       " Not a whole number: \"30.5\"", "x.log"},
      {{}, structure + "initial.pdb\n1e999\n", "1e999", "DR formfactor multiplier",
       " Not a number, or too large for one: \"1e999\"", "x.log"},
      {{}, structure + "initial.pdb\n1,5\n", "1,5", "DR formfactor multiplier",
       " Not a number, or too large for one: \"1,5\"; write a decimal point, not a comma", "x.log"},
      {{}, weights + "\n2,0\n1\n", "2,0", "Input total number of scattering curves",
       " Not a whole number: \"2,0\"; write a decimal point, not a comma", "x.log"},
      {{}, structure + "initial.pdb\n\n" + digits_257 + "\n", digits_257, "Target Rg of the 1-st loop",
       " Longer than the 256 characters a number is read from: \"" + std::string(80, '0') + "...\"", "x.log"},
      {{}, "Expert\nx\x01.log\nx.log\n", "x\x01.log", "Log file name",
       " The answer holds a control character: \"x\\x01.log\"", ""},
      {{}, structure + "initial\0.pdb\ninitial.pdb\n"s, "initial\0.pdb"s, "Initial structure",
       " The answer holds a control character: \"initial\\0.pdb\"", "x.log"},
      {{}, curve + "protein.dat\n1\n1\ndom1.alm\0\ndom1.alm\n"s, "dom1.alm\0"s, "Amplitudes, 1-st subunit",
       " The answer holds a control character: \"dom1.alm\\0\"", "x.log"},
      {{}, "Expert\nx.log\nmy\0protein\n"s, "my\0protein"s, "Enter project description",
       " The answer holds a control character: \"my\\0protein\"", "x.log"},
      // Longer than the model's REMARK line holds for it.
      {{}, "Expert\nx.log\n" + std::string(51, 'p') + "\n", std::string(51, 'p'), "Enter project description",
       " Longer than the 50 characters the model's REMARK line holds (a letter outside ASCII takes 2 to 4): \"" +
           std::string(51, 'p') + "\"",
       "x.log"},
  };
  for (const Case& c : cases) {
    write_run_files(make_protein());
    for (const char* log : {"x.log", "protein.log"}) std::filesystem::remove(log);
    std::filesystem::create_directory("folder.pdb");
    std::ofstream("bad.cnd") << "DIST 10\n9 1 0 2 1 0\n";  // no copy 9 without symmetry
    const std::string line = rt::refused_answer_line(c.answer, c.question);
    ErrorOutput standard_error;
    Console console(c.typed);
    EXPECT_EQ(TRELK08(c.arguments), 1) << line;
    const std::string expected = "  Pandor --E- Fatal error running the program\n " + line + "\n";
    EXPECT_EQ(contents(error_file_name), expected) << c.typed;
    EXPECT_EQ(standard_error.text(), expected);
    const std::string screen = console.take();
    const std::string reason = c.reason + "\n";
    EXPECT_TRUE(screen.find(": " + reason) != std::string::npos || screen.find("\n" + reason) != std::string::npos)
        << screen;
    EXPECT_EQ(screen.find("Normal termination"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("x.pdb")) << line;
    if (*c.log == '\0') continue;
    const std::string log = contents(c.log), end = reason + " " + line + "\n";
    ASSERT_GE(log.size(), end.size()) << line;
    EXPECT_EQ(log.substr(log.size() - end.size()), end) << line;
  }
}

// A command-file run whose standard input ends at once stops at the initial structure, a question
// without a default: the log says so last, as pandor.err does, and never that the defaults are taken.
TEST(TrelkRun, TheLogEndsWithTheStopAtAQuestionWithoutADefault) {
  write_run_files(make_protein());
  Console console("");
  EXPECT_EQ(TRELK08({"run.cmd"}), 1);
  const std::string stop = "  End of input at the question: Initial structure\n";
  EXPECT_EQ(contents(error_file_name), "  Pandor --E- Fatal error running the program\n" + stop);
  const std::string log = contents("protein.log");
  ASSERT_GE(log.size(), stop.size());
  EXPECT_EQ(log.substr(log.size() - stop.size()), stop) << log;
  EXPECT_EQ(log.find("the remaining questions take their defaults"), std::string::npos) << log;
  EXPECT_EQ(console.take().find("the remaining questions take their defaults"), std::string::npos);
}

// A standard input that cannot be read (a folder) is a read error with the system's reason, exit
// status 1, not the end of the input; also at a console question after a command file.
TEST(TrelkRun, AReadErrorOfStandardInputIsFatalWithItsReason) {
  write_run_files(make_protein());
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{}, "Computation mode (User or Expert)"},
      {{"run.cmd"}, "Initial structure"},
  };
  for (const auto& [arguments, question] : cases) {
    const int status = testkit::run_reading_a_folder([&] { return TRELK08(arguments); });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(contents(error_file_name), "  Pandor --E- Fatal error running the program\n"
                                         "  Read error on standard input at the question: " +
                                             std::string(question) + ": Is a directory\n");
  }
}

// A log name of UTF-8 letters gives an identificator of whole letters (six at most, four fewer
// than the name), so the result files have valid names.
TEST(TrelkRun, AUtf8LogNameGivesResultsOfWholeLetters) {
  write_run_files(make_protein());
  std::ofstream("run.cmd") << "a\u00e9\u00e9\u00e9\u00e9.log\n1\n1 30\nprotein.dat\n1\n1.0\ndom1.alm\ndom2.alm\n20.0\n";
  Console console(console_answers());
  ASSERT_EQ(TRELK08({"run.cmd"}), 0) << contents(error_file_name);
  for (const char* file : {"a\u00e9\u00e9\u00e9\u00e9.pdb", "a\u00e9\u00e9\u00e9\u00e9-1.fit"})
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
  EXPECT_NE(contents("a\u00e9\u00e9\u00e9\u00e9.log").find("Project identificator .................................. : a\u00e9\u00e9\u00e9\u00e9\n"),
            std::string::npos);
}

namespace {

// Every regular file of the working folder with its bytes.
std::map<std::string, std::string> folder_files() {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = contents(entry.path().string());
  return files;
}

// Names that the run-time layer's new files (".<name>.XXXXXX") would have.
std::vector<std::string> new_file_names() {
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    if (entry.path().filename().string().front() == '.') left.push_back(entry.path().filename().string());
  return left;
}

void copy_example() {
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(OMBRA_SOURCE_DIR) / "examples" / "trelk8e"))
    std::filesystem::copy_file(entry.path(), entry.path().filename());
}

}  // namespace

// A full disk, or a file-size limit of a batch system (SIGXFSZ at its default action: trelk8e makes
// the limit a write error), while a step writes the model: the run stops with status 1 naming the
// file and the system's reason in pandor.err and on standard error; the earlier run's model and
// fit stay whole and no new file is left beside them.
TEST(TrelkRun, AFullDiskStopsTheRunNamingTheFileAndKeepsTheEarlierResults) {
  copy_example();
  {
    Console console(contents("answers.txt"));
    ASSERT_EQ(TRELK08({"protein.cmd"}), 0);
  }
  const std::string model = contents("protei.pdb"), fit = contents("protei-1.fit");
  ASSERT_LT(contents("protein.log").size(), 5000u);
  ASSERT_GT(model.size(), 5000u);
  const int status = testkit::run_with_file_size_limit(
      5000,
      [](std::string& said) {
        ErrorOutput standard_error;
        Console console(contents("answers.txt"));
        const char* args[] = {"trelk8e", "protein.cmd"};
        const int run_status = trelk8e_main(2, args);
        said = standard_error.text();
        return run_status;
      },
      "said.txt");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string expected = "  Pandor --E- Fatal error running the program\n  Error writing file protei.pdb: " +
                               std::string(std::strerror(EFBIG)) + "\n";
  EXPECT_EQ(contents(error_file_name), expected);
  EXPECT_EQ(contents("said.txt"), expected);
  EXPECT_TRUE(contents("protei.pdb") == model);
  EXPECT_TRUE(contents("protei-1.fit") == fit);
  EXPECT_EQ(new_file_names(), std::vector<std::string>{});
}

// Guards: the log's flush to disk as the annealing starts was not checked: a failing disk that
// lost the log's first lines there (EIO, once) let the run end with exit 0 and " Normal
// termination". Now that flush is a write error like every other: the run stops naming the log.
TEST(TrelkRun, AFailingFlushOfTheLogAsTheAnnealingStartsStopsTheRunNamingTheLog) {
  copy_example();
  int log_flushes = 0;
  const testkit::FailingFlushes flushes([&log_flushes](const std::string& path) {
    const bool log = std::filesystem::path(path).filename() == "protein.log";
    return log && ++log_flushes == 1 ? EIO : 0;
  });
  ErrorOutput standard_error;
  Console console(contents("answers.txt"));
  EXPECT_EQ(TRELK08({"protein.cmd"}), 1);
  EXPECT_EQ(log_flushes, 1);
  const std::string expected = "  Pandor --E- Fatal error running the program\n  Error writing file protein.log: " +
                               std::string(std::strerror(EIO)) + "\n";
  EXPECT_EQ(contents(error_file_name), expected);
  EXPECT_EQ(standard_error.text(), expected);
  EXPECT_EQ(console.take().find(" j:   1 T:"), std::string::npos);
}

// A run killed during its annealing (SIGTERM) leaves no error file: the earlier run's " Normal
// termination" went when the log opened. The model of the first step stays whole and no new file
// is left.
TEST(TrelkRun, ARunKilledDuringTheAnnealingLeavesNoErrorFile) {
  write_run_files(make_protein());
  std::ofstream(error_file_name) << " Normal termination\n\n";
  std::string screen;
  const int status = testkit::signal_when_shown(
      [] {
        std::istringstream typed(typed_before_the_schedule + "1\n0.9\n2000\n2000\n0\n999\n");
        rt::set_standard_input(&typed);
        return TRELK08({});
      },
      " j:   2 T:", SIGTERM, screen);
  ASSERT_NE(screen.find(" j:   2 T:"), std::string::npos) << screen;
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_FALSE(std::filesystem::exists(error_file_name));
  const std::string model = contents("x.pdb");  // the chain ends with the C-terminal tail's residue 30
  EXPECT_EQ(model.rfind("REMARK Project description:", 0), 0u);
  EXPECT_EQ(model.substr(model.rfind('\n', model.size() - 2) + 1, 11), "ATOM     30");  EXPECT_EQ(new_file_names(), std::vector<std::string>{});
}

// A log name with a folder: the identificator is the file name's, and the log and every result go
// into that folder; pandor.err stays in the run's folder.
TEST(TrelkRun, ALogNameWithAFolderPutsTheResultsThere) {
  write_run_files(make_protein());
  std::filesystem::create_directories("out");
  std::ofstream("run.cmd") << "out/run.log\n1\n1 30\nprotein.dat\n1\n1.0\ndom1.alm\ndom2.alm\n20.0\n";
  Console console(console_answers());
  ASSERT_EQ(TRELK08({"run.cmd"}), 0) << contents(error_file_name);
  EXPECT_EQ(contents(error_file_name), "  Normal termination\n\n");
  for (const char* file : {"out/run.log", "out/run.pdb", "out/run-1.fit", "out/t-1.dat"})
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
  for (const char* file : {"out.pdb", "run.pdb", "t-1.dat", "out/pandor.err"})
    EXPECT_FALSE(std::filesystem::exists(file)) << file;
}

// Logs that would share the results' names (an earlier log of this identificator, korvel6's log or
// model) are refused before anything is written, naming them.
TEST(TrelkRun, ALogNameThatWouldReplaceOtherResultsIsRefused) {
  write_run_files(make_protein());
  std::ofstream("first.cmd") << "protein1.log\n1\n1 30\nprotein.dat\n1\n1.0\ndom1.alm\ndom2.alm\n20.0\n";
  {
    Console console(console_answers());
    ASSERT_EQ(TRELK08({"first.cmd"}), 0) << contents(error_file_name);
  }
  struct Case {
    const char* log;
    const char* file;  // a file put in the folder first, with its text (the earlier run's files go)
    const char* text;
    const char* message;
  };
  const char* korvel_log = "   === KORVEL06  started at           12-Dec-2026   10:20:00\n";
  const Case cases[] = {
      {"protein2.log", nullptr, nullptr,
       " Earlier log protein1.log: give a log name whose first six characters differ"},
      {"protein.log", "protein.log", korvel_log, " Log file protein.log is a log of korvel6: give another name"},
      {"protei2.log", "protein.log", korvel_log,
       " korvel6 log protein.log: give a log name whose first six characters differ"},
      {"protei2.log", "protei.pdb", "REMARK Project description:\nREMARK j:\nREMARK Discog: 1\n",
       " Result file protei.pdb was written by korvel6: give another log name"},
  };
  for (const Case& c : cases) {
    if (c.file) {
      for (const char* earlier : {"protein1.log", "protei.pdb", "protei-1.fit"}) std::filesystem::remove(earlier);
      std::ofstream(c.file) << c.text;
    }
    std::ofstream("run.cmd") << c.log << "\n1\n1 30\nprotein.dat\n1\n1.0\ndom1.alm\ndom2.alm\n20.0\n";
    const std::map<std::string, std::string> before = folder_files();
    ErrorOutput standard_error;
    Console console(console_answers());
    EXPECT_EQ(TRELK08({"run.cmd"}), 1) << c.log;
    const std::string expected = "  Pandor --E- Fatal error running the program\n " + std::string(c.message) + "\n";
    EXPECT_EQ(contents(error_file_name), expected);
    EXPECT_EQ(standard_error.text(), expected);
    std::map<std::string, std::string> after = folder_files();
    after[error_file_name] = before.at(error_file_name);
    EXPECT_TRUE(after == before) << c.log;
    if (c.file) std::filesystem::remove(c.file);
  }
}

// A log that another run is writing (a second process holds the log's lock) is refused: fatal from
// the command file, a refused answer on the console; also while that run's log is still empty on
// disk (its start line not yet written out), where the log was taken for a file that is not a log.
TEST(TrelkRun, ALogThatAnotherRunWritesIsRefused) {
  write_run_files(make_protein());
  const std::string message = " Another run is writing the log file protein.log: give another name";
  for (const std::string& text : {std::string(), std::string("   === TRELK08  started at           12-Dec-2026   19:08:00\n")}) {
    std::ofstream("protein.log") << text;
    testkit::LockHolder other_run("protein.log");
    ASSERT_TRUE(other_run.holding());
    {
      Console console(console_answers());
      EXPECT_EQ(TRELK08({"run.cmd"}), 1);
      EXPECT_EQ(contents(error_file_name), "  Pandor --E- Fatal error running the program\n " + message + "\n");
    }
    // Typed from a pipe: the refusal stops the run, and the next answer is never taken for a log.
    Console console("User\nprotein.log\nmy project\n");
    EXPECT_EQ(TRELK08({}), 1);
    const std::string screen = console.take();
    EXPECT_NE(screen.find(message + "\n"), std::string::npos) << screen;
    EXPECT_EQ(contents(error_file_name), "  Pandor --E- Fatal error running the program\n"
                                         "  Refused answer \"protein.log\" at the question: Log file name\n");
    EXPECT_FALSE(std::filesystem::exists("my project.log"));
    EXPECT_EQ(contents("protein.log"), text);
    EXPECT_FALSE(std::filesystem::exists("protei.pdb"));
  }
}

// The log's start lines reach the disk as the log opens, not only when the stream's buffer fills:
// while the run asks its later questions, another run reads the file as a log of trelk8e.
TEST(TrelkRun, TheLogsStartLinesAreOnDiskWhileTheRunAsks) {
  write_run_files(make_protein());
  std::vector<std::string> seen;  // the log on disk as each answer is read
  testkit::PacedInput answers(console_answers(), [&](std::size_t) { seen.push_back(contents("protein.log")); });
  std::istream typed(&answers);
  Console console("");
  rt::set_standard_input(&typed);
  ASSERT_EQ(TRELK08({"run.cmd"}), 0) << contents(error_file_name);
  ASSERT_FALSE(seen.empty());
  const std::string& first = seen[0];  // at the question of the initial structure
  const std::string mode = " Computation mode ....................................... : Expert\n";
  EXPECT_EQ(first.rfind("   === TRELK08  started at           ", 0), 0u) << first;
  EXPECT_EQ(first.find('\n'), first.size() - mode.size() - 1) << first;
  EXPECT_EQ(first.substr(first.find('\n') + 1), mode) << first;
}

// A completed run whose " Normal termination" cannot be written (a folder put in place of
// pandor.err after the log opened) ends with status 1 and says why on standard error: the folder
// shows no error file of a finished run.
TEST(TrelkRun, AnErrorFileThatCannotBeWrittenAtTheEndEndsWithStatusOne) {
  write_run_files(make_protein());
  testkit::PacedInput answers(console_answers(), [](std::size_t k) {
    if (k == 0) std::filesystem::create_directory(error_file_name);
  });
  std::istream typed(&answers);
  ErrorOutput standard_error;
  Console console("");
  rt::set_standard_input(&typed);
  EXPECT_EQ(TRELK08({"run.cmd"}), 1);
  EXPECT_EQ(standard_error.text(),
            "  Cannot write the error file " + here() + "/pandor.err: " + std::string(std::strerror(EISDIR)) + "\n");
  EXPECT_TRUE(std::filesystem::is_directory(error_file_name));
  EXPECT_NE(contents("protein.log").find("===== TRELK08  finished at"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_regular_file("t-1.dat"));
}

// Lock and flush faults, each told as it is: a lock that fails (EIO) at the check of the log name,
// at the check of a result name before the annealing or at the claim on the earlier result as a new
// one takes its name stops the run naming the file and the reason, the earlier results staying. A
// folder that cannot be flushed to disk once a result took its name stops the run saying that the
// result is written but its folder not flushed, the result in place; where that is pandor.err's
// folder at the end, the run ends with status 1 and the line follows " Normal termination" there.
TEST(TrelkRun, LockAndFlushFaultsAreToldAsTheyAre) {
  write_run_files(make_protein());
  const struct SeedClock {
    SeedClock() { set_local_clock(seed_clock); }
    ~SeedClock() { set_local_clock(nullptr); }
  } seeds;
  clock_second = 3;
  {
    Console console(console_answers());
    ASSERT_EQ(TRELK08({"run.cmd"}), 0) << contents(error_file_name);
  }
  const std::vector<std::string> results = {"protei.pdb", "protei-1.fit", "t-1.dat"};
  std::map<std::string, std::string> earlier;
  for (const std::string& name : results) earlier[name] = contents(name);
  const std::string fatal = "  Pandor --E- Fatal error running the program\n";
  const std::string eio = std::strerror(EIO);
  const auto unflushed = [&eio](const std::string& name) {
    return "  " + name + " is written, but its folder could not be flushed to disk: " + eio +
           "; after a power cut it may hold the earlier file\n";
  };
  const struct {
    const char* fault;
    std::function<std::shared_ptr<void>()> make;
    std::string error_file;          // pandor.err's bytes
    std::string said;                // the end of standard error ("": pandor.err's bytes)
    std::vector<std::string> written;  // the results that are the run's new ones
  } cases[] = {
      {"a lock at the log name's check",
       [] { return std::make_shared<testkit::FailingLockAfterTheFirst>(EIO); },
       fatal + "  Error locking the log file protein.log: " + eio + "\n",
       "",
       {}},
      {"a lock at the check of protei-1.fit",
       [] { return std::make_shared<testkit::FailingNewFileLock>("protei-1.fit", EIO); },
       fatal + "  Cannot create result file protei-1.fit in folder " + here() + ": " + eio + "\n",
       "",
       {}},
      {"a lock at the claim on protei.pdb",
       [] { return std::make_shared<testkit::FailingClaims>("protei.pdb", EIO); },
       fatal + "  Error writing file protei.pdb: " + eio + "\n",
       "",
       {}},
      {"the folder's flush once protei.pdb took its name",
       [] { return std::make_shared<testkit::FailingFolderFlushes>("protei.pdb", EIO); },
       fatal + unflushed("protei.pdb"),
       "",
       {"protei.pdb"}},
      {"the folder's flush once pandor.err took its name",
       [] { return std::make_shared<testkit::FailingFolderFlushes>(error_file_name, EIO); },
       "  Normal termination\n\n" + unflushed(here() + "/pandor.err"),
       unflushed(here() + "/pandor.err"),
       results},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    for (const auto& [name, bytes] : earlier) std::ofstream(name, std::ios::binary) << bytes;
    std::filesystem::remove(error_file_name);
    clock_second = 4;
    ErrorOutput standard_error;
    Console console(console_answers());
    {
      const std::shared_ptr<void> fault = c.make();
      EXPECT_EQ(TRELK08({"run.cmd"}), 1);
    }
    EXPECT_EQ(contents(error_file_name), c.error_file);
    const std::string said = standard_error.text();
    const std::string end = c.said.empty() ? c.error_file : c.said;
    ASSERT_GE(said.size(), end.size()) << said;
    EXPECT_EQ(said.substr(said.size() - end.size()), end);
    for (const std::string& name : results) {
      const bool written = std::find(c.written.begin(), c.written.end(), name) != c.written.end();
      EXPECT_EQ(contents(name) != earlier.at(name), written) << name;
    }
    for (const auto& entry : std::filesystem::directory_iterator("."))
      EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  }
}

// A file under a theoretical curve's name that trelk8e did not write is refused before the
// annealing and kept; one that an earlier run wrote is replaced.
TEST(TrelkRun, ATheoreticalCurveFileItDidNotWriteIsRefused) {
  write_run_files(make_protein());
  std::ofstream("t-1.dat") << "my own curve\n0.01 100.0\n";
  {
    Console console(console_answers());
    EXPECT_EQ(TRELK08({"run.cmd"}), 1);
  }
  EXPECT_EQ(contents(error_file_name), "  Pandor --E- Fatal error running the program\n"
                                       "  File t-1.dat was not written by trelk8e: move it, or log into another folder\n");
  EXPECT_EQ(contents("t-1.dat"), "my own curve\n0.01 100.0\n");
  EXPECT_FALSE(std::filesystem::exists("protei.pdb"));
  std::filesystem::remove("t-1.dat");
  for (int run = 1; run <= 2; ++run) {
    Console console(console_answers());
    EXPECT_EQ(TRELK08({"run.cmd"}), 0) << run << contents(error_file_name);
  }
}

// A log named as one of the run's own result files (its model, a fit file or theoretical curve of
// any curve number, its error file) would be replaced by that result: it is refused, fatal from the
// command file before anything else is written, and a refused answer on the console.
TEST(TrelkRun, ALogNamedAsOneOfTheRunsResultsIsRefused) {
  write_run_files(make_protein());
  for (const std::string log : {"protei.pdb", "protei-1.fit", "protei-5.fit", "t-1.dat", "t-12.dat", "pandor.err"}) {
    std::filesystem::remove(error_file_name);
    std::ofstream("run.cmd") << log << "\n1\n1 30\nprotein.dat\n1\n1.0\ndom1.alm\ndom2.alm\n20.0\n";
    const std::map<std::string, std::string> before = folder_files();
    ErrorOutput standard_error;
    Console console(console_answers());
    EXPECT_EQ(TRELK08({"run.cmd"}), 1) << log;
    const std::string expected = "  Pandor --E- Fatal error running the program\n  Log file " + log +
                                 " is one of the run's result files: give another name\n";
    EXPECT_EQ(contents(error_file_name), expected);
    EXPECT_EQ(standard_error.text(), expected);
    std::map<std::string, std::string> after = folder_files();
    after.erase(error_file_name);
    EXPECT_TRUE(after == before) << log;
  }
  Console console("User\nt-2.dat\n");
  EXPECT_EQ(TRELK08({}), 1);
  const std::string screen = console.take();
  const std::string message = " Log file t-2.dat is one of the run's result files: give another name\n";
  EXPECT_NE(screen.find(message), std::string::npos) << screen;
  EXPECT_EQ(contents(error_file_name), "  Pandor --E- Fatal error running the program\n"
                                       "  Refused answer \"t-2.dat\" at the question: Log file name\n");
}

// A file of the user's under a result name (the model, a fit file of any curve number), also one
// that differs from trelk8e's own by a line, would be replaced without a word: it is refused with
// the log name before anything is written and kept byte for byte (fatal from the command file, a
// refused answer on the console). An earlier run's own results are replaced by a second run under
// the same log, a file under korvel6's plot name is not a result of trelk8e and stays, and an
// earlier fit given as a data file is still refused as an input.
TEST(TrelkRun, AUsersFileUnderAResultNameIsRefusedAndTheRunsOwnAreReplaced) {
  write_run_files(make_protein());
  {
    Console console(console_answers());
    ASSERT_EQ(TRELK08({"run.cmd"}), 0) << contents(error_file_name);
  }
  const std::map<std::string, std::string> own = {{"protei.pdb", contents("protei.pdb")},
                                                  {"protei-1.fit", contents("protei-1.fit")}};
  const std::pair<const char*, std::string> cases[] = {
      {"protei.pdb", "ATOM      1  CA  ALA A   1      11.104   6.134  -6.504  1.00  0.00\n"},
      {"protei.pdb", "REMARK Project description:   my own model\nREMARK made by hand\n"},
      {"protei-1.fit", own.at("protei-1.fit") + "my note\n"},
      {"protei-4.fit", "s I err fit\n"},
  };
  for (const auto& [file, text] : cases) {
    std::ofstream(file) << text;
    const std::map<std::string, std::string> before = folder_files();
    const std::string message = " Result file " + std::string(file) + " was not written by trelk8e: give another log name";
    {
      ErrorOutput standard_error;
      Console console(console_answers());
      EXPECT_EQ(TRELK08({"run.cmd"}), 1) << file;
      const std::string expected = "  Pandor --E- Fatal error running the program\n " + message + "\n";
      EXPECT_EQ(contents(error_file_name), expected);
      EXPECT_EQ(standard_error.text(), expected);
    }
    std::map<std::string, std::string> after = folder_files();
    after[error_file_name] = before.at(error_file_name);
    EXPECT_TRUE(after == before) << file;
    if (std::string(file) == "protei-1.fit") {
      Console console("User\nprotein.log\n");
      EXPECT_EQ(TRELK08({}), 1);
      const std::string screen = console.take();
      EXPECT_NE(screen.find(message + "\n"), std::string::npos) << screen;
      EXPECT_EQ(contents(error_file_name), "  Pandor --E- Fatal error running the program\n"
                                           "  Refused answer \"protein.log\" at the question: Log file name\n");
      EXPECT_EQ(contents(file), text);
    }
    if (own.count(file)) std::ofstream(file) << own.at(file);
    else std::filesystem::remove(file);
  }
  std::ofstream("protei-1.svg") << "my plot\n";
  {
    Console console(console_answers());
    ASSERT_EQ(TRELK08({"run.cmd"}), 0) << contents(error_file_name);
  }
  EXPECT_EQ(contents(error_file_name), "  Normal termination\n\n");
  EXPECT_EQ(contents("protei-1.svg"), "my plot\n");
  std::ofstream("run.cmd") << "protein.log\n1\n1 30\nprotei-1.fit\n1\n1.0\ndom1.alm\ndom2.alm\n20.0\n";
  Console console(console_answers());
  EXPECT_EQ(TRELK08({"run.cmd"}), 1);
  // The error file holds the whole message.
  EXPECT_EQ(contents(error_file_name), "  Pandor --E- Fatal error running the program\n"
                          "  Result file protei-1.fit would replace input file protei-1.fit: change the log name\n");
}

// A data file that opens but is refused gives the reason in pandor.err: the loader's own line for
// values out of range, or that it holds no data point.
TEST(TrelkRun, ARefusedDataFileGivesTheLoadersReason) {
  write_run_files(make_protein());
  std::ofstream("huge.dat") << "huge\n0.01 1e300 1e298\n0.02 2e300 1e298\n0.03 3e300 1e298\n";
  std::ofstream("none.dat") << "no points\n";
  for (const auto& [data, message] :
       {std::pair<std::string, std::string>{"huge.dat", " LOAINT ---E- Values out of range in data file \"huge.dat\"."},
        {"none.dat", " No data points in data file none.dat"}}) {
    std::ofstream("run.cmd") << "protein.log\n1\n1 30\n" << data << "\n1\n1.0\ndom1.alm\ndom2.alm\n20.0\n";
    Console console(console_answers());
    EXPECT_EQ(TRELK08({"run.cmd"}), 1);
    EXPECT_EQ(contents(error_file_name), "  Pandor --E- Fatal error running the program\n " + message + "\n");
  }
}

// The PDB file of a domain is the Alms title up to its last "." followed by "pdb", or the title
// with ".pdb" when it has no ".": a decoy of 4 atoms under the name that the title's first "."
// would give is never read. The log gives the title and, beside it, the PDB file. A PDB file that
// does not exist is refused naming it and the Alms file: fatal from the command file (not an end
// of input at a question), asked again (the Alms question) on the console.
TEST(TrelkRun, ThePdbFileIsTheOneTheAlmsTitleNames) {
  const Protein p = make_protein();
  const std::vector<body::Atom> domain2 = residues(p, 19, 28);
  struct Case {
    const char* title;  // of dom2.alm
    const char* pdb;    // the file domain 2's atoms are written to ("" for none)
    const char* remark;
  } const cases[] = {{"dom2.v2.pdb", "dom2.v2.pdb", "REMARK Evaluated from PDB file     dom2.v2.pdb"},
                     {"dom2", "dom2.pdb", "REMARK Evaluated from PDB file     dom2.pdb"},
                     {"models.v1/dom2.x", "models.v1/dom2.pdb",
                      "REMARK Evaluated from PDB file     models.v1/dom2.pdb"}};
  for (const Case& c : cases) {
    write_run_files(p);
    std::filesystem::create_directory("models.v1");
    body::write_pdb_file("dom2.pdb", residues(p, 19, 22));  // the decoy
    body::write_pdb_file("models.pdb", residues(p, 19, 22));
    body::write_pdb_file(c.pdb, domain2);
    body::write_alms_file("dom2.alm", c.title, 8, grid(41, 0.4), body::amplitudes(domain2, 10.0, 8, grid(41, 0.4)));
    Console console(console_answers());
    ASSERT_EQ(TRELK08({"run.cmd"}), 0) << c.title << contents(error_file_name);
    const std::string screen = console.take();
    const std::size_t second = screen.find(" Current subunit:", screen.find(" Current subunit:") + 1);
    EXPECT_EQ(screen.substr(second, 29), " Current subunit:     10 atom") << c.title;
    EXPECT_NE(contents("protei.pdb").find(std::string(c.remark) + "\n"), std::string::npos) << c.title;
    EXPECT_NE(contents("protein.log")
                  .find(labelled("Evaluated from the file", c.title) + "\n" + labelled("PDB file of the atoms", c.pdb) +
                        "\n"),
              std::string::npos)
        << c.title;
  }

  write_run_files(p);
  std::filesystem::remove("dom2.v2.pdb");
  body::write_alms_file("lost.alm", "dom2.v2.pdb", 8, grid(41, 0.4), body::amplitudes(domain2, 10.0, 8, grid(41, 0.4)));
  const std::string refusal = " No such pdb file dom2.v2.pdb, named by Alms file lost.alm";
  std::ofstream("run.cmd") << "protein.log\n1\n1 30\nprotein.dat\n1\n1.0\ndom1.alm\nlost.alm\n20.0\n";
  {
    Console console(console_answers() + "dom2.alm\n");
    EXPECT_EQ(TRELK08({"run.cmd"}), 1);
    EXPECT_EQ(contents(error_file_name), "  Pandor --E- Fatal error running the program\n " + refusal + "\n");
  }
  // Typed at a terminal, the Alms file is refused with that line and asked again; the log names only
  // the file taken. From a pipe the refusal stops the run.
  const std::string typed = typed_before_the_schedule.substr(0, typed_before_the_schedule.find("dom2.alm")) +
                            "lost.alm\ndom2.alm\nY\n\n\n\n\n\n\n0\n";
  expect_asked_again_at_a_terminal(typed, refusal, "Amplitudes, 2-nd subunit",
                                   labelled("Amplitudes, 2-nd subunit", "dom2.alm"), "lost.alm");
  Console console(typed);
  EXPECT_EQ(TRELK08({}), 1);
  EXPECT_EQ(contents(error_file_name), "  Pandor --E- Fatal error running the program\n"
                                       "  Refused answer \"lost.alm\" at the question: Amplitudes, 2-nd subunit\n");
}

namespace {

const std::string fatal_line = "  Pandor --E- Fatal error running the program\n";

}  // namespace

// The domains' Alms files of the bundled example named in each other's place: domain 2's 23 CA
// atoms do not fit the 22 residues of domain 1. From the command file the run stops naming both
// files, the domain's residues and the counts; typed at a terminal the Alms file is refused and
// asked again; from a pipe the refusal stops the run.
TEST(TrelkRun, SwappedDomainFilesAreRefused) {
  copy_example();
  const std::string refusal =
      " domain2.pdb, named by Alms file domain2.alm, has 23 CA atoms, domain 1 of initial.pdb has 22 residues (8-29)";
  std::string command = contents("protein.cmd");
  command.replace(command.find("domain1.alm\ndomain2.alm"), 23, "domain2.alm\ndomain1.alm");
  std::ofstream("swapped.cmd") << command;
  {
    Console console(contents("answers.txt"));
    EXPECT_EQ(TRELK08({"swapped.cmd"}), 1);
    EXPECT_NE(console.take().find(refusal + "\n"), std::string::npos);
    EXPECT_EQ(contents(error_file_name), fatal_line + " " + refusal + "\n");
  }
  // An Expert run typed on the console: domain 1's Alms file first given as domain 2's; no annealing step.
  const std::string typed = "Expert\nx.log\n\ninitial.pdb\n\n" + std::string(6, '\n') + "\n" + std::string(5, '\n') +
                            "\n1\n1,67\nprotein.dat\n1\n1\ndomain2.alm\ndomain1.alm\nN\ndomain2.alm\nN\n" +
                            std::string(6, '\n') + "0\n";
  expect_asked_again_at_a_terminal(typed, refusal, "Amplitudes, 1-st subunit",
                                   labelled("Amplitudes, 1-st subunit", "domain1.alm"), "23 CA atoms");
  Console console(typed);
  EXPECT_EQ(TRELK08({}), 1);
  EXPECT_EQ(contents(error_file_name),
            fatal_line + "  Refused answer \"domain2.alm\" at the question: Amplitudes, 1-st subunit\n");
}

// A domain's PDB file must hold the domain's residues of the initial structure as its CA atoms: as
// many, of the same names in the same order. Hydrogens and waters are no CA atoms.
TEST(TrelkRun, ADomainPdbFileIsRefusedUnlessItsCaAtomsAreTheDomainsResidues) {
  const Protein p = make_protein();
  struct Case {
    const char* pdb;
    std::string text;     // what the PDB file holds
    const char* refusal;  // "" when it is taken
  };
  write_run_files(p);
  body::write_pdb_file("long.pdb", residues(p, 19, 29));
  const std::string domain2 = contents("dom2.pdb");
  std::string renamed = domain2;
  renamed.replace(renamed.find("ALA", renamed.find("\nATOM      5")), 3, "GLY");
  const std::string extra = domain2 + "ATOM     11  CA  HOH A  11       0.000   0.000   0.000  1.00 20.00\n"
                                      "ATOM     12 HCA  ALA A  11       0.000   0.000   0.000  1.00 20.00\n";
  const Case cases[] = {
      {"long.pdb", contents("long.pdb"),
       " long.pdb, named by Alms file long.alm, has 11 CA atoms, domain 2 of initial.pdb has 10 residues (19-28)"},
      {"renamed.pdb", renamed,
       " renamed.pdb, named by Alms file renamed.alm, has GLY at CA atom 5, domain 2 of initial.pdb (19-28) has ALA at "
       "residue 23"},
      {"extra.pdb", extra, ""},
  };
  for (const Case& c : cases) {
    write_run_files(p);
    std::ofstream(c.pdb) << c.text;
    const std::string alms = std::string(c.pdb).replace(std::strlen(c.pdb) - 3, 3, "alm");
    body::write_alms_file(alms, c.pdb, 8, grid(41, 0.4), body::amplitudes(residues(p, 19, 28), 10.0, 8, grid(41, 0.4)));
    std::ofstream("run.cmd") << "protein.log\n1\n1 30\nprotein.dat\n1\n1.0\ndom1.alm\n" << alms << "\n20.0\n";
    Console console(console_answers());
    if (*c.refusal == '\0') {
      EXPECT_EQ(TRELK08({"run.cmd"}), 0) << c.pdb << contents(error_file_name);
      continue;
    }
    EXPECT_EQ(TRELK08({"run.cmd"}), 1) << c.pdb;
    EXPECT_NE(console.take().find(std::string(c.refusal) + "\n"), std::string::npos) << c.pdb;
    EXPECT_EQ(contents(error_file_name), fatal_line + " " + c.refusal + "\n");
    EXPECT_EQ(contents("protein.log").find(alms), std::string::npos) << c.pdb;  // a refused file is not logged
  }
}

// An initial structure without a domain (no residue of model code 3; here a domain's own PDB file)
// is refused naming it before any question that counts the domains: from a pipe the run stops, at
// a terminal the question is asked again.
TEST(TrelkRun, AnInitialStructureWithoutDomainsIsRefused) {
  write_run_files(make_protein());
  const std::string refusal = " The initial structure dom1.pdb holds no domain: no residue has the model code 3";
  {
    Console console("dom1.pdb\n" + console_answers().substr(std::string("initial.pdb\n").size()));
    EXPECT_EQ(TRELK08({"run.cmd"}), 1);
    const std::string screen = console.take();
    EXPECT_NE(screen.find("\n" + refusal + "\n"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("DR formfactor multiplier"), std::string::npos) << screen;
    EXPECT_EQ(contents(error_file_name),
              fatal_line + "  Refused answer \"dom1.pdb\" at the question: Initial structure\n");
  }
  std::string typed = typed_before_the_schedule + "\n\n\n\n\n0\n";
  typed.replace(typed.find("initial.pdb"), 11, "dom1.pdb\ninitial.pdb");
  expect_asked_again_at_a_terminal(typed, refusal, "Initial structure",
                                   labelled("Initial coordinates file name", "initial.pdb"), "holds no domain");
}

namespace {

// The run's command file with some of its records (numbered from 1) replaced.
void write_edited_command_file(const std::map<int, std::string>& records) {
  const std::string bundled[] = {"protein.log", "1", "1 30", "protein.dat", "1", "1.0", "dom1.alm", "dom2.alm", "20.0"};
  std::ofstream edited("run.cmd");
  for (int n = 1; n <= 9; ++n) {
    const auto replaced = records.find(n);
    edited << (replaced == records.end() ? bundled[n - 1] : replaced->second) << '\n';
  }
}

}  // namespace

// A number record is read as the console reads that number. A decimal comma ends the run naming the
// command file, the line and the record and saying to write a point, whatever kind of number the
// record holds, and is never read as its whole part (2,5 as the angular-unit code ran with code 2,
// 1,5 with one curve, 20,5 with a step of 20, the construct 1,5 67 with residues 1 to 5); a number
// written as 2., 2.0 or with a comma or semicolon after it is taken (the run then stops at an
// unusable record or file after it, having logged the value).
TEST(TrelkRun, CommandFileNumbersAreReadAsTheConsoleReadsThem) {
  struct Case {
    int line;
    const char* record;
    std::string message;  // the step's text, before " in command file run.cmd, line ..."
  };
  const std::string point = "; write a decimal point, not a comma";
  const std::string range = "; a range is two whole numbers, first and last: a decimal comma parts a number in two";
  const Case refused[] = {
      {2, "1,5", " Error reading number of curves"}, {5, "2,5", " Error reading angular units"},
      {6, "0,5", " Error reading fitting range"},    {9, "20,5", "Error reading angular step"},
      {2, "1.5", " Error reading number of curves"}, {5, "2.5", " Error reading angular units"},
      {3, "1-30", "Error reading first & last residues in 1-st costruct"},
      {3, "1 30.5", "Error reading first & last residues in 1-st costruct"},
      {3, "1,5 67", "Error reading first & last residues in 1-st costruct"},
  };
  for (const Case& c : refused) {
    write_run_files(make_protein());
    write_edited_command_file({{c.line, c.record}});
    Console console(console_answers());
    EXPECT_EQ(TRELK08({"run.cmd"}), 1) << c.line << ": " << c.record;
    const bool construct = std::string(c.message).find("first & last") != std::string::npos;
    const std::string comma = std::string(c.record).find(',') == std::string::npos ? ""
                              : construct                                        ? range
                                                                                 : point;
    const std::string line = c.message + " in command file run.cmd, line " + std::to_string(c.line) + ": \"" +
                             c.record + "\"" + comma;
    EXPECT_EQ(contents(error_file_name), "  Pandor --E- Fatal error running the program\n " + line + "\n") << c.record;
    EXPECT_FALSE(std::filesystem::exists("protei.pdb")) << c.record;
  }
  const std::string range_stop = "  Error reading fitting range in command file run.cmd, line 6: \"x\"\n";
  const std::string foreign_stop = "  File t-1.dat was not written by trelk8e: move it, or log into another folder\n";
  const struct {
    std::map<int, std::string> records;
    std::string stop;    // the error file's second line
    std::string logged;  // a line of the log
  } taken[] = {
      {{{2, "1."}, {6, "x"}}, range_stop, " Total number of scattering curves ...................... : 1\n"},
      {{{2, "1;"}, {6, "x"}}, range_stop, " Total number of scattering curves ...................... : 1\n"},
      {{{5, "2."}, {6, "x"}}, range_stop, " Angular units code ..................................... : 2\n"},
      {{{5, "2.0"}, {6, "x"}}, range_stop, " Angular units code ..................................... : 2\n"},
      {{{5, "2;"}, {6, "x"}}, range_stop, " Angular units code ..................................... : 2\n"},
      {{{5, "2,"}, {6, "x"}}, range_stop, " Angular units code ..................................... : 2\n"},
      // A file of the user's under the theoretical curve's name stops the run after the step is logged.
      {{{9, "20.,"}}, foreign_stop, " Angular step in degrees ................................ : 20.00\n"},
      {{{9, "2e1;"}}, foreign_stop, " Angular step in degrees ................................ : 20.00\n"},
  };
  for (const auto& c : taken) {
    write_run_files(make_protein());
    write_edited_command_file(c.records);
    std::ofstream("t-1.dat") << "my curve\n";
    Console console(console_answers());
    EXPECT_EQ(TRELK08({"run.cmd"}), 1) << c.logged;
    EXPECT_EQ(contents(error_file_name), "  Pandor --E- Fatal error running the program\n" + c.stop) << c.logged;
    EXPECT_NE(contents("protein.log").find(c.logged), std::string::npos) << contents("protein.log");
    std::filesystem::remove("t-1.dat");
  }
}

// A fatal line names its file whole: a data file name of 30 characters (the longest a command file
// may give) in CJK letters, in letters of two bytes or in ASCII goes whole into pandor.err and onto
// standard error, valid UTF-8, never cut inside a letter or short of its last ones, with the
// system's reason and the record that named it.
TEST(TrelkRun, AFatalLineNamesItsFileWhole) {
  const auto repeated = [](const std::string& letter) {
    std::string name;
    for (int k = 0; k < 26; ++k) name += letter;
    return name + ".dat";
  };
  for (const std::string& name : {repeated("\xE6\xBC\xA2"), repeated("\xC3\xA9"), repeated("d")}) {
    write_run_files(make_protein());
    write_edited_command_file({{4, name}});
    ErrorOutput standard_error;
    Console console(console_answers());
    EXPECT_EQ(TRELK08({"run.cmd"}), 1) << name;
    const std::string expected = "  Pandor --E- Fatal error running the program\n  Error opening data file " + name +
                                 ": No such file or directory; command file run.cmd, line 4: \"" + name +
                                 "\", read as the data file of the 1-st curve\n";
    EXPECT_EQ(contents(error_file_name), expected);
    EXPECT_EQ(standard_error.text(), expected);
    EXPECT_TRUE(rt::is_valid_utf8(contents(error_file_name))) << name;
  }
}

// A line typed twice, or an empty line too many, shifts the answers after it onto the questions
// after theirs; when each still fits, the last is left over: the run stops before the annealing, on
// the fatal path, naming the line by its number in the input, and so does a record the command file
// holds after its last one. Answers written for a protein of three loops (two tails) given to one of
// two (no tail before the first domain) leave the fixed flags unread (both domains would move). Empty and comment lines
// after the last answer, and blank records after the last record, are no answers.
TEST(TrelkRun, AnAnswerOrARecordLeftUnreadStopsTheRunBeforeTheAnnealing) {
  const std::string answers = console_answers("", "Y\nN\n");  // 17 lines, the last two the fixed flags
  const std::string command = "protein.log\n1\n1 30\nprotein.dat\n1\n1.0\ndom1.alm\ndom2.alm\n20.0\n";
  const std::string unread_record = " Record left unread (the records do not match the questions) in command file run.cmd";
  struct Case {
    std::vector<std::string> arguments;
    std::string typed;
    std::string line;  // the stop's line
    std::string command_file = "";  // in place of the protein's
  };
  const Case cases[] = {
      {{"run.cmd"}, console_answers("", "Y\nY\nN\n"), rt::unread_answer_line(18, "N")},  // a fixed flag twice
      {{"run.cmd"}, "initial.pdb\n0.782\n0.782\n" + answers.substr(13), rt::unread_answer_line(18, "N")},  // a number
      {{"run.cmd"}, "initial.pdb\n\n" + answers.substr(12), rt::unread_answer_line(18, "N")},  // an empty line
      {{"run.cmd"}, answers, unread_record + ", line 10: \"junk\"", command + "junk\n"},
      {{"run.cmd"}, answers, unread_record + ", line 10: \"20.0\"", command + "20.0\n"},
      {{}, typed_before_the_schedule + "\n\n\n\n\n\n1\n",
       rt::unread_answer_line(std::count(typed_before_the_schedule.begin(), typed_before_the_schedule.end(), '\n') + 7,
                              "1")},
  };
  for (const Case& c : cases) {
    write_run_files(make_protein());
    if (!c.command_file.empty()) std::ofstream("run.cmd") << c.command_file;
    ErrorOutput standard_error;
    Console console(c.typed);
    EXPECT_EQ(TRELK08(c.arguments), 1) << c.line;
    EXPECT_EQ(contents(error_file_name), "  Pandor --E- Fatal error running the program\n " + c.line + "\n") << c.typed;
    EXPECT_TRUE(console.take().ends_with("\n" + c.line + "\n")) << c.line;
    EXPECT_TRUE(contents(c.arguments.empty() ? "x.log" : "protein.log").ends_with(" " + c.line + "\n")) << c.line;
    EXPECT_FALSE(std::filesystem::exists(c.arguments.empty() ? "x.pdb" : "protei.pdb")) << c.line;
  }

  // The protein without its first tail: two loops, the loop between the domains and the last tail.
  const Protein three_loops = make_protein();
  Protein two_loops;
  two_loops.ca.assign(three_loops.ca.begin() + 3, three_loops.ca.end());
  two_loops.code.assign(three_loops.code.begin() + 3, three_loops.code.end());
  write_structure(two_loops, "initial.pdb");
  write_domain(two_loops, 1, 1, 10);
  write_domain(two_loops, 2, 16, 25);
  write_data(two_loops, "protein.dat");
  std::ofstream("run.cmd") << "protein.log\n1\n1 27\nprotein.dat\n1\n1.0\ndom1.alm\ndom2.alm\n20.0\n";
  {
    ErrorOutput standard_error;
    Console console(answers);  // two loop lines too many: both fixed flags left, Y the first
    EXPECT_EQ(TRELK08({"run.cmd"}), 1);
    EXPECT_EQ(contents(error_file_name),
              "  Pandor --E- Fatal error running the program\n " + rt::unread_answer_line(16, "Y") + "\n");
  }

  write_run_files(make_protein());
  std::ofstream("run.cmd") << command << "\n \t\n";
  Console console(answers + "\n \t\n! note\n# note\n");
  EXPECT_EQ(TRELK08({"run.cmd"}), 0) << contents(error_file_name);
  EXPECT_EQ(contents(error_file_name), "  Normal termination\n\n");
}

// Answers on a pipe whose writer keeps it open are looked at without waiting for more: a run with
// its answers whole ends, one with a line left over stops naming it.
TEST(TrelkRun, APipeItsWriterKeepsOpenIsNotWaitedFor) {
  write_run_files(make_protein());
  const auto run = [] {
    rt::set_standard_input(nullptr);
    rt::set_standard_output(nullptr);
    rt::set_standard_error(nullptr);
    const char* args[] = {"trelk8e", "run.cmd"};
    return trelk8e_main(2, args);
  };
  const testkit::ChildOutcome whole = testkit::run_on_open_pipe(run, console_answers() + "\n");
  EXPECT_EQ(whole.exit_status(), 0) << whole.said;
  EXPECT_EQ(contents(error_file_name), "  Normal termination\n\n");
  const testkit::ChildOutcome left = testkit::run_on_open_pipe(run, console_answers() + "N\n");
  EXPECT_EQ(left.exit_status(), 1);
  EXPECT_EQ(contents(error_file_name),
            "  Pandor --E- Fatal error running the program\n " + rt::unread_answer_line(18, "N") + "\n");
}

// A curve whose s, read with its angular-unit code, mostly lies beyond the amplitudes' s range (up
// to 0.4) is refused once the first domain sets that range, naming the data file, the points left
// in it and the code: data in 1/nm read as 1/Angstrom (code 1) keep 5 of their 40 points there.
// From the command file the run ends at the code's record; a curve with 9 points inside is refused
// too, one with 10 is taken. Typed at a terminal the curve is asked again from its data file on,
// and the log says why it is given twice; from a pipe the run ends naming the data file's answer.
TEST(TrelkRun, ACurveMostlyBeyondTheAmplitudesSRangeIsRefused) {
  const Protein p = make_protein();
  const struct {
    double smax;  // of the 40 points, at s = smax k / 40
    int inside;   // points up to s = 0.4, 0 when the curve is taken
    const char* last;
  } cases[] = {{3.0, 5, "3.0"}, {1.7, 9, "1.7"}, {1.5, 0, ""}};
  for (const auto& c : cases) {
    write_run_files(p);
    write_data(p, "scaled.dat", 40, c.smax);
    write_edited_command_file({{4, "scaled.dat"}});
    Console console(console_answers());
    const int status = TRELK08({"run.cmd"});
    const std::string screen = console.take();
    if (c.inside == 0) {
      EXPECT_EQ(status, 0) << c.smax << contents(error_file_name);
      EXPECT_NE(contents("protein.log").find(labelled("NEXP reduced to", "10\n")), std::string::npos)
          << contents("protein.log");
      continue;
    }
    EXPECT_EQ(status, 1) << c.smax;
    const std::string line = " Data file scaled.dat: " + std::to_string(c.inside) +
                             " of its 40 points lie in the amplitudes' s range (up to 0.4), fewer than 10: a wrong "
                             "angular-unit code? Its s reaches " + c.last +
                             " at the code in command file run.cmd, line 5: \"1\"";
    EXPECT_EQ(contents(error_file_name), "  Pandor --E- Fatal error running the program\n " + line + "\n") << c.smax;
    EXPECT_TRUE(screen.ends_with(line + "\n")) << screen;
    // Refused as soon as the grid is known: before the second domain.
    EXPECT_EQ(screen.find("Amplitudes, 2-nd subunit"), std::string::npos) << screen;
    EXPECT_FALSE(std::filesystem::exists("protei.pdb"));
  }

  write_run_files(p);
  write_data(p, "nm.dat", 40, 3.0);
  const std::string reason = " Data file nm.dat: 5 of its 40 points lie in the amplitudes' s range (up to 0.4), fewer "
                             "than 10: a wrong angular-unit code? Its s reaches 3.0 at the code 1";
  std::string typed = typed_before_the_schedule + "\n\n\n\n\n0\n";
  typed.replace(typed.find("protein.dat\n"), 12, "nm.dat\n");
  {
    Console console(typed);
    EXPECT_EQ(TRELK08({}), 1);
    EXPECT_EQ(contents(error_file_name), "  Pandor --E- Fatal error running the program\n  Refused answer \"nm.dat\" at "
                                         "the question: Enter file name, 1-st experimental data\n");
    EXPECT_NE(console.take().find(reason + "\n"), std::string::npos);
  }

  // At a terminal the same curve given again with code 2 is taken, and the run goes on to its end.
  typed.insert(typed.find("dom2.alm\n"), "nm.dat\n2\n\n");
  std::string screen;
  ASSERT_EQ(run_at_terminal({}, typed, screen), 0) << contents(error_file_name) << screen;
  const std::size_t refused = screen.find(reason + "\n");
  ASSERT_NE(refused, std::string::npos) << screen;
  EXPECT_NE(screen.find(" Enter file name, 1-st experimental data", refused), std::string::npos) << screen;
  const std::string log = contents("x.log");
  const std::size_t logged = log.find(reason + "\n");
  ASSERT_NE(logged, std::string::npos) << log;
  EXPECT_NE(log.find(labelled("Angular units code", "2\n"), logged), std::string::npos) << log;
  EXPECT_EQ(log.find("NEXP reduced to"), std::string::npos) << log;
}

// --help (or -h) shows how to run trelk8e and where its manual is; any other word that starts
// with "-" is an unknown option, never opened as a command file, also after a command file's name.
// Either ends the program at once (status 0 or 1) and writes nothing: no pandor.err, nothing in the
// folder.
TEST(TrelkRun, HelpAndUnknownOptionsEndTheProgramWritingNothing) {
  testkit::expect_command_line_ends(
      "trelk8e", "usage: trelk8e [COMMAND_FILE]",
      [](std::vector<const char*> args) {
        args.insert(args.begin(), "trelk8e");
        Console console("");
        ErrorOutput standard_error;
        testkit::CommandLineRun r;
        r.status = trelk8e_main(static_cast<int>(args.size()), args.data());
        r.out = console.take();
        r.err = standard_error.text();
        return r;
      },
      {{{"run.cmd", "-h"}, ""}, {{"run.cmd", "--nosuch"}, "unknown option --nosuch"}});
}

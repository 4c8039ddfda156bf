// One korvel6 run per folder at a time, as whole runs in child processes: a run started while
// another holds the folder (held there by the test), and runs started at one instant, in one
// folder (on one log, on two logs of one identificator) and in two folders on one log or two logs
// of one identificator in a third; a second run while the first waits at a question, a run killed
// outright and the one after it, a console run's folder moving to its first data file's, and the
// folder of its log held only where the log goes; the refusal in the folder remembered from the
// last run; the error file of a console run that stops before its folder is known; a folder copied
// as links to the original files; a folder whose file system takes no lock, or whose lock fails.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../../libscat/tests/console.hpp"
#include "child_process.hpp"
#include "example_folder.hpp"
#include "file_contents.hpp"
#include "file_system_faults.hpp"
#include "folder_state.hpp"
#include "held_run.hpp"
#include "local_moment.hpp"
#include "new_files.hpp"
#include "paced_input.hpp"
#include "run.hpp"
#include "terminal.hpp"
#include "text.hpp"

namespace {

namespace fs = std::filesystem;

std::tm test_clock() { return local_moment(2026, 12, 12, 11, 30, 7); }

// A command file of the example whose three subunits are all fixed: a whole run of one step with
// every result written, in a few milliseconds.
void write_fixed_run(const std::string& name, const std::string& log_name) {
  std::ofstream(name) << log_name << "\n3\n1\n1 3\ncomplex.dat\n1\n1.0\n"
                      << "a.alm\n0\n0\n0\n-17.0\n0.0\n0.0\nY\n"
                      << "b.alm\n15\n-10\n0\n17.0\n-2.0\n2.0\nY\n"
                      << "c.alm\n0\n12\n0\n-2.0\n19.0\n2.0\nY\n";
}

struct RunFolder : ExampleFolder {
  RunFolder() : ExampleFolder(test_clock) {}
  // A run in this process on the typed answers (the command file, when given, as its argument); at,
  // when given, runs before each line typed is read (testkit::PacedInput).
  int run(const std::string& command_file, std::string& screen, const std::string& typed = "",
          const std::function<void(std::size_t)>& at = nullptr) {
    Console console(typed);
    testkit::PacedInput paced(typed, at);
    std::istream paced_stream(&paced);
    if (at) rt::set_standard_input(&paced_stream);
    std::vector<const char*> args{"korvel6"};
    if (!command_file.empty()) args.push_back(command_file.c_str());
    const int status = korvel::korvel6_main(static_cast<int>(args.size()), args.data());
    screen = console.take();
    return status;
  }
};

// A run in a child process as child_run starts it, ended by SIGALRM after a time limit of its own,
// so that a test waiting for what it shows fails then instead of blocking.
std::function<int()> timed_child_run(const std::string& command_file, const std::string& start = "") {
  return [run = child_run(command_file, start)] {
    ::alarm(static_cast<unsigned>(testkit::wait_limit.count()));
    return run();
  };
}

// The error file of a run refused at its log name because an earlier run's log of the same
// identificator, earlier_log, stands beside its results.
std::string earlier_log_refusal(const std::string& earlier_log) {
  return "  KorVel --E- Fatal error running the program\n" + testkit::earlier_log_line(earlier_log);
}

// A whole log of a run of the test's clock: started once, finished, no byte of another's.
void expect_whole_log(const std::string& log) {
  const std::string started = "   === KORVEL06  started at           12-Dec-2026   11:30:07\n";
  EXPECT_EQ(log.rfind(started, 0), 0u) << log;
  EXPECT_EQ(log.find(started, 1), std::string::npos) << "the log was started twice\n" << log;
  EXPECT_EQ(log.find('\0'), std::string::npos);
  ASSERT_GE(log.size(), 57u) << log;
  EXPECT_EQ(log.substr(log.size() - 57), "    ===== KORVEL06  finished at   12-Dec-2026   11:30:07\n");
}

// The example's input files copied into folder, made if missing.
void copy_inputs(const fs::path& folder) {
  fs::create_directories(folder);
  for (const char* input : {"complex.dat", "pair.dat", "a.alm", "a.pdb", "b.alm", "b.pdb", "c.alm", "c.pdb"})
    fs::copy_file(input, folder / input);
}

using testkit::busy_folder_line;
using testkit::folder_state;
using testkit::hidden_names;

}  // namespace

// Guards: of two runs started at one instant in one folder, both went on sharing one log, or the
// refused one truncated the log of the one at work (NUL bytes at its start, the folder spoiled for
// every later run), or under logs of one identificator both ended " Normal termination" with one's
// results the other's. A run started while another holds the folder (held there, once it took the
// lock, until the second has ended) is refused at its start: it says why on standard error only and
// writes nothing, and the first then runs whole. On one log and on two logs of one identificator.
TEST_F(RunFolder, ARunStartedWhileAnotherHoldsTheFolderIsRefusedAndWritesNothing) {
  write_fixed_run("one.cmd", "complex1.log");
  write_fixed_run("two.cmd", "complex2.log");
  write_fixed_run("same.cmd", "complex.log");
  const std::pair<const char*, const char*> pairs[] = {{"same.cmd", "same.cmd"}, {"one.cmd", "two.cmd"}};
  for (const auto& [first, second] : pairs) {
    SCOPED_TRACE(std::string(first) + " " + second);
    for (const char* file : {"complex.log", "complex1.log", "complex2.log", "korvel.err", "comple.pdb"})
      fs::remove(file);
    testkit::ChildRun holding(testkit::held_after_locking(folder, child_run(first)), std::string("korvel6 ") + first);
    ASSERT_TRUE(holding.held());
    const std::map<std::string, std::string> before = folder_state();
    const testkit::ChildOutcome refused = testkit::run_in_child(child_run(second), std::string("korvel6 ") + second);
    EXPECT_EQ(refused.exit_status(), 1);
    EXPECT_EQ(refused.said, busy_folder_line(folder));
    EXPECT_EQ(folder_state(), before);
    const testkit::ChildOutcome ran = holding.finish();
    EXPECT_EQ(ran.exit_status(), 0) << ran.said;
    EXPECT_EQ(contents("korvel.err"), "  Normal termination\n\n");
    const bool one_log = std::string(first) == "same.cmd";
    expect_whole_log(contents(one_log ? "complex.log" : "complex1.log"));
    if (!one_log) {
      EXPECT_FALSE(fs::exists("complex2.log"));
    }
    EXPECT_EQ(contents("comple.pdb").rfind("REMARK Project description:", 0), 0u);
    EXPECT_EQ(hidden_names(), std::vector<std::string>{});
  }
}

// Guards as above, for runs started at one instant, as GNU parallel starts them. They may meet
// (exactly one runs, the other is refused at its start and writes nothing) or, on a busy machine,
// run one after the other: then on one log both run whole, the second's log in place of the
// first's, and on a second log of one identificator the second is refused at its log name. Never
// both at once: a cut log, a log started twice, results beside another's log. Many pairs, on one
// log and on two logs of one identificator; every fourth pair is started one after the other, so
// that what this test accepts of runs that did not meet is held to account as well.
TEST_F(RunFolder, OfTwoRunsStartedTogetherExactlyOneRunsAndTheOtherWritesNothing) {
  write_fixed_run("one.cmd", "complex1.log");
  write_fixed_run("two.cmd", "complex2.log");
  write_fixed_run("same.cmd", "complex.log");
  const std::string refusal = busy_folder_line(folder);
  const std::pair<const char*, const char*> pairs[] = {{"same.cmd", "same.cmd"}, {"one.cmd", "two.cmd"}};
  for (const auto& [first, second] : pairs) {
    for (int round = 0; round < 16; ++round) {
      const bool in_turn = round % 4 == 3;
      SCOPED_TRACE(std::string(first) + " " + second + " " + std::to_string(round) + (in_turn ? " in turn" : ""));
      for (const char* file : {"complex.log", "complex1.log", "complex2.log", "korvel.err", "comple.pdb"})
        fs::remove(file);
      const std::vector<testkit::ChildOutcome> ended =
          in_turn ? std::vector<testkit::ChildOutcome>{testkit::run_in_child(child_run(first), "the first korvel6"),
                                                       testkit::run_in_child(child_run(second), "the second korvel6")}
                  : testkit::run_together({child_run(first), child_run(second)});
      ASSERT_EQ(ended.size(), 2u);
      const bool one_log = std::string(first) == "same.cmd";
      if (one_log && ended[0].exit_status() == 0 && ended[1].exit_status() == 0) {  // one after the other
        EXPECT_EQ(contents("korvel.err"), "  Normal termination\n\n");
        expect_whole_log(contents("complex.log"));
      } else {
        const int winner = testkit::the_one_that_ran(ended);
        ASSERT_GE(winner, 0) << ended[0].said << ended[1].said;
        const std::string log = winner == 0 ? "complex1.log" : "complex2.log";
        const std::string& refused = ended[1 - winner].said;
        if (refused == refusal) {  // they met
          EXPECT_FALSE(in_turn);
          EXPECT_EQ(contents("korvel.err"), "  Normal termination\n\n");
        } else {  // the second found the first's results
          EXPECT_FALSE(one_log) << refused;
          const std::string stop = earlier_log_refusal(log);
          EXPECT_TRUE(refused.ends_with(stop)) << refused;
          EXPECT_EQ(contents("korvel.err"), stop);
        }
        expect_whole_log(contents(one_log ? "complex.log" : log));
        if (!one_log) {
          EXPECT_FALSE(fs::exists(winner == 0 ? "complex2.log" : "complex1.log"));
        }
      }
      EXPECT_EQ(contents("comple.pdb").rfind("REMARK Project description:", 0), 0u);
      EXPECT_EQ(hidden_names(), std::vector<std::string>{});
    }
  }
}

namespace {

// Folders a and b holding the example's inputs, and s, where the logs of their runs go.
void make_two_run_folders_and_s() {
  for (const char* run_folder : {"a", "b"}) {
    fs::create_directories(run_folder);
    for (const char* input : {"complex.dat", "a.alm", "a.pdb", "b.alm", "b.pdb", "c.alm", "c.pdb"})
      fs::copy_file(input, fs::path(run_folder) / input);
  }
  fs::create_directories("s");
}

// The names in s, sorted.
std::vector<std::string> names_in_s() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator("s")) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// What s holds after the run whose log is log_name (in s) under the identificator id.
std::vector<std::string> results_in_s(const std::string& id, const std::string& log_name) {
  std::vector<std::string> expected = {id + "-1.fit", id + "-1.svg", id + ".pdb", log_name};
  std::sort(expected.begin(), expected.end());
  return expected;
}

// The error file of a run refused because another run holds s, the folder of its log log_name.
std::string busy_results_folder(const fs::path& s, const std::string& log_name) {
  return "  KorVel --E- Fatal error running the program\n"
         "  Another run of korvel6 or trelk8e is working in the folder " + s.string() + " of the log file " +
         log_name + ": give another name\n";
}

}  // namespace

// Guards: two runs in folders a and b whose logs lie in a third folder s under one identificator
// (../s/complex1.log, ../s/complex2.log), started together, both passed the identificator check
// and both wrote s/comple.pdb and its fits. A run holds the folder of its results (its log's)
// before that check: a run started while another holds s (held there, once it took the lock, until
// the second has ended) is refused in its own folder's korvel.err, the whole folder named, and
// writes nothing in s; the first then runs whole. On one log and on two logs of one identificator.
TEST_F(RunFolder, ARunWhoseLogsFolderAnotherRunHoldsIsRefusedAndWritesNothingThere) {
  make_two_run_folders_and_s();
  const std::pair<const char*, const char*> logs[] = {{"../s/x.log", "../s/x.log"},
                                                      {"../s/complex1.log", "../s/complex2.log"}};
  for (const auto& [log_a, log_b] : logs) {
    SCOPED_TRACE(log_b);
    write_fixed_run("a/fast.cmd", log_a);
    write_fixed_run("b/fast.cmd", log_b);
    for (const auto& entry : fs::directory_iterator("s")) fs::remove(entry.path());
    for (const char* file : {"a/korvel.err", "b/korvel.err"}) fs::remove(file);
    testkit::ChildRun holding(testkit::held_after_locking("s", child_run("fast.cmd", "a")), "korvel6 in a");
    ASSERT_TRUE(holding.held());
    const std::map<std::string, std::string> before = folder_state("s");
    const testkit::ChildOutcome refused = testkit::run_in_child(child_run("fast.cmd", "b"), "korvel6 in b");
    EXPECT_EQ(refused.exit_status(), 1);
    EXPECT_EQ(contents("b/korvel.err"), busy_results_folder(folder / "s", log_b));
    EXPECT_EQ(folder_state("s"), before);
    const testkit::ChildOutcome ran = holding.finish();
    EXPECT_EQ(ran.exit_status(), 0) << ran.said;
    EXPECT_EQ(contents("a/korvel.err"), "  Normal termination\n\n");
    const std::string log_name = fs::path(log_a).filename().string();
    const std::string id = log_name.substr(0, 6) == "comple" ? "comple" : "x";
    EXPECT_EQ(names_in_s(), results_in_s(id, log_name));
    expect_whole_log(contents("s/" + log_name));
  }
}

// Guards as above, for runs started at one instant. They may meet (exactly one runs; the other is
// refused in its own folder's korvel.err and writes nothing in s) or, on a busy machine, run one
// after the other: then on one log both run whole, the second's results in place of the first's,
// and on two logs of one identificator the second is refused at its log name. Never both at once.
// Many pairs, on one log and on two logs of one identificator; every fourth pair is started one
// after the other, so that what this test accepts of runs that did not meet is held to account.
TEST_F(RunFolder, OfTwoRunsInTwoFoldersWhoseLogsShareAFolderExactlyOneRuns) {
  make_two_run_folders_and_s();
  const std::pair<const char*, const char*> logs[] = {{"../s/x.log", "../s/x.log"},
                                                      {"../s/complex1.log", "../s/complex2.log"}};
  for (const auto& [log_a, log_b] : logs) {
    write_fixed_run("a/fast.cmd", log_a);
    write_fixed_run("b/fast.cmd", log_b);
    const bool one_log = std::string(log_a) == log_b;
    const std::string id = fs::path(log_a).filename().string().substr(0, 6) == "comple" ? "comple" : "x";
    for (int round = 0; round < 10; ++round) {
      const bool in_turn = round % 4 == 3;
      SCOPED_TRACE(std::string(log_b) + " " + std::to_string(round) + (in_turn ? " in turn" : ""));
      for (const auto& entry : fs::directory_iterator("s")) fs::remove(entry.path());
      for (const char* file : {"a/korvel.err", "b/korvel.err"}) fs::remove(file);
      const std::vector<testkit::ChildOutcome> ended =
          in_turn ? std::vector<testkit::ChildOutcome>{testkit::run_in_child(child_run("fast.cmd", "a"), "korvel6 in a"),
                                                       testkit::run_in_child(child_run("fast.cmd", "b"), "korvel6 in b")}
                  : testkit::run_together({child_run("fast.cmd", "a"), child_run("fast.cmd", "b")});
      ASSERT_EQ(ended.size(), 2u);
      if (one_log && ended[0].exit_status() == 0 && ended[1].exit_status() == 0) {  // one after the other
        for (const char* file : {"a/korvel.err", "b/korvel.err"})
          EXPECT_EQ(contents(file), "  Normal termination\n\n") << file;
        EXPECT_EQ(names_in_s(), results_in_s(id, "x.log"));
        expect_whole_log(contents("s/x.log"));
        continue;
      }
      const int winner = testkit::the_one_that_ran(ended);
      ASSERT_GE(winner, 0) << ended[0].said << ended[1].said;
      const bool a_ran = winner == 0;
      EXPECT_EQ(contents(a_ran ? "a/korvel.err" : "b/korvel.err"), "  Normal termination\n\n");
      const std::string refused = contents(a_ran ? "b/korvel.err" : "a/korvel.err");
      const std::string log_name = fs::path(a_ran ? log_a : log_b).filename().string();
      if (refused.find("Another run") != std::string::npos) {  // they met
        EXPECT_FALSE(in_turn);
        EXPECT_EQ(refused, busy_results_folder(folder / "s", a_ran ? log_b : log_a));
      } else {  // the second found the first's results
        EXPECT_FALSE(one_log) << refused;
        EXPECT_EQ(refused, earlier_log_refusal(a_ran ? log_a : log_b));
      }
      EXPECT_EQ(names_in_s(), results_in_s(id, log_name));
      expect_whole_log(contents("s/" + log_name));
    }
  }
}

// Guards: a second run in a folder where one waits at a question (under another log name) ran to
// its end and wrote " Normal termination" beside the first one's unfinished log, or wrote its
// refusal into the first one's korvel.err. Once the first is killed outright (SIGKILL, as the
// out-of-memory killer does), the next run is not blocked, and it removes the new files that a
// killed run left beside its own result names, and nothing else: not the new files of other names,
// nor a user's own files of the new files' length (".comple.pdb.backup" went without a word).
TEST_F(RunFolder, ASecondRunIsRefusedWhileTheFirstWaitsAndTheNextClearsAKilledRunsNewFiles) {
  write_fixed_run("fast.cmd", "fast.log");
  std::ofstream("korvel.err") << " Normal termination\n\n";
  testkit::WaitingRun first(child_run(""));
  ASSERT_TRUE(first.shown("Computation mode")) << first.screen();
  const std::map<std::string, std::string> before = folder_state();
  ErrorOutput standard_error;
  std::string screen;
  EXPECT_EQ(run("fast.cmd", screen), 1);
  EXPECT_EQ(standard_error.text(), busy_folder_line(folder));
  EXPECT_EQ(screen, "");
  EXPECT_EQ(folder_state(), before);

  EXPECT_TRUE(WIFSIGNALED(first.end(SIGKILL)));
  // The log's too: its check before the annealing makes a new file beside it, as its opening does.
  const std::vector<std::string> leftovers = {rt::new_file_name("fast.pdb"), rt::new_file_name("fast-1.fit"),
                                              rt::new_file_name("fast-1.svg"), rt::new_file_name("korvel.err"),
                                              rt::new_file_name("fast.log")};
  const std::vector<std::string> others = {rt::new_file_name("fast-2.fit"), rt::new_file_name("complex.dat"),
                                           ".fast.pdb.Ab12C",
                                           ".fast.pdb.Ab_12Cd", ".fast.pdb.backup", ".fast-1.fit.v2fine",
                                           ".korvel.err.notes1", ".fast-1.svg.000000"};
  for (const std::vector<std::string>& names : {leftovers, others})
    for (const std::string& name : names) std::ofstream(name) << "a killed run's\n";
  EXPECT_EQ(run("fast.cmd", screen), 0) << screen;
  EXPECT_EQ(contents("korvel.err"), "  Normal termination\n\n");
  std::vector<std::string> kept = others;
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(hidden_names(), kept);
}

// A console run learns its folder from its first data file: it takes that folder's lock there and
// lets the folder it started in go. Another run may then start where the first one started, but
// not in its data folder; and a console run whose data folder another run holds is refused there,
// having written nothing in either folder.
TEST_F(RunFolder, AConsoleRunMovesToTheFolderOfItsFirstDataFile) {
  write_fixed_run("fast.cmd", "fast.log");
  fs::create_directories("data");
  for (const char* input : {"complex.dat", "pair.dat", "a.alm", "a.pdb", "b.alm", "b.pdb", "c.alm", "c.pdb"})
    fs::copy_file(input, fs::path("data") / input);
  write_fixed_run("data/fast.cmd", "fast.log");
  const std::string to_the_first_data_file =
      "e\ncomplex\nTyped run\n3\nP1\n2\n1 3\n" + (folder / "data" / "complex.dat").string() + "\n";
  {
    testkit::WaitingRun first(child_run(""));
    ASSERT_TRUE(first.type(to_the_first_data_file));
    ASSERT_TRUE(first.shown("Angular units")) << first.screen();
    std::string screen;
    EXPECT_EQ(run("fast.cmd", screen), 0) << screen;
    fs::current_path(folder / "data");
    ErrorOutput standard_error;
    EXPECT_EQ(run("fast.cmd", screen), 1);
    EXPECT_EQ(standard_error.text(), busy_folder_line(folder / "data"));
    fs::current_path(folder);
  }
  testkit::LockHolder other_run("data");
  ASSERT_TRUE(other_run.holding());
  fs::remove("korvel.err");
  const std::map<std::string, std::string> before = folder_state("data");
  ErrorOutput standard_error;
  std::string screen;
  EXPECT_EQ(run("", screen, to_the_first_data_file), 1);
  fs::current_path(folder);
  EXPECT_EQ(standard_error.text().substr(standard_error.text().rfind("  Another run")), busy_folder_line(folder / "data"));
  EXPECT_FALSE(fs::exists("korvel.err"));
  EXPECT_EQ(folder_state("data"), before);
}

// Guards: a console run started in a folder with the log name sub/complex, whose data file lies in
// another folder, was refused at the log name because another run worked in sub of the folder it
// started in, though its log goes to sub of its data folder. A console run takes no lock of a
// folder it will not write to: it goes ahead, and holds sub of its data folder, where its log is.
TEST_F(RunFolder, AConsoleRunHoldsTheFolderOfItsLogBesideItsDataOnly) {
  copy_inputs("data");
  fs::create_directories("data/sub");
  fs::create_directories("sub");
  testkit::LockHolder other_run("sub");
  ASSERT_TRUE(other_run.holding());
  testkit::WaitingRun run(timed_child_run(""));
  ASSERT_TRUE(run.type("e\nsub/complex\nTyped run\n3\nP1\n1\n1 3\n" + (folder / "data" / "complex.dat").string() + "\n"));
  ASSERT_TRUE(run.shown("Angular units")) << run.screen();
  EXPECT_EQ(contents("data/sub/complex.log").rfind("   === KORVEL06  started at           12-Dec-2026   11:30:07\n", 0), 0u);
  testkit::LockHolder probe("data/sub");
  EXPECT_FALSE(probe.holding());
  EXPECT_TRUE(fs::is_empty("sub"));
}

// Guards: a console run whose first data file was named on the console with a folder (the file
// chooser cancelled) and whose log name was refused in that data folder took the name answered
// again in the folder it started in: it held, and was refused by, a folder it never writes to. The
// name answered again is taken where the log goes, beside the data.
TEST_F(RunFolder, ALogNameAnsweredAgainInTheDataFolderIsTakenThere) {
  copy_inputs("data");
  fs::create_directories("data/sub");
  std::ofstream("data/complex.log") << "my notes\n";
  fs::create_directories("sub");
  testkit::LockHolder other_run("sub");
  ASSERT_TRUE(other_run.holding());
  const testkit::TerminalRun child = testkit::run_at_terminal(
      [] {
        const char* args[] = {"korvel6"};
        return korvel::korvel6_main(1, args);
      },
      "e\ncomplex\nTyped run\n3\nP1\n1\n1 3\n\ndata/complex.dat\nsub/x\n");
  const std::string screen = child.screen_lines();
  EXPECT_EQ(child.exit_status(), 1) << screen;  // the end of input at the angular units
  EXPECT_NE(screen.find(" Log file complex.log exists and is not a log: give another name\n"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("of the log file sub/x.log"), std::string::npos) << screen;
  EXPECT_EQ(contents("data/sub/x.log").rfind("   === KORVEL06  started at           12-Dec-2026   11:30:07\n", 0), 0u);
  EXPECT_EQ(contents("data/complex.log"), "my notes\n");
  EXPECT_TRUE(fs::is_empty("sub"));
}

// Guards: console runs started together, each in a folder of its own, without korvel.ini: the first
// saved its folder there, and the file chooser of each other run opened that folder and the run
// was refused naming it, a folder the user never started it in. The refusal says that it is the
// folder remembered from the last run, where that is kept and how to choose another; the run writes
// nothing in either folder. A data file given by its whole path names its folder itself: the
// refusal is the plain one.
TEST_F(RunFolder, ARefusalInTheFolderRememberedFromTheLastRunSaysSo) {
  copy_inputs("f20");
  fs::create_directories("ombra");
  std::ofstream("ombra/korvel.ini") << (folder / "f20").string() << "/\n";
  fs::create_directories("f1");
  testkit::LockHolder other_run("f20");
  ASSERT_TRUE(other_run.holding());
  const std::string remembered_line = "  Another run of korvel6 or trelk8e is working in the folder " +
                                      (folder / "f20").string() + ", the folder remembered from the last run in " +
                                      (folder / "ombra" / "korvel.ini").string() +
                                      ": choose the data file by its whole path to work in another folder, or start"
                                      " this run once that one has ended\n";
  const std::pair<std::string, std::string> cases[] = {
      {"complex.dat", remembered_line},
      {"1", remembered_line},  // the first of the list: complex.dat
      {(folder / "f20" / "complex.dat").string(), busy_folder_line(folder / "f20")},
  };
  const std::map<std::string, std::string> before = folder_state("f20");
  for (const auto& [answer, line] : cases) {
    fs::current_path(folder / "f1");
    ErrorOutput standard_error;
    std::string screen;
    EXPECT_EQ(run("", screen, "e\ncomplex\nTyped run\n3\nP1\n1\n1 3\n" + answer + "\n"), 1) << answer;
    const std::string said = standard_error.text();
    EXPECT_EQ(said.substr(std::min(said.rfind("  Another run"), said.size())), line) << answer;
    EXPECT_TRUE(fs::is_empty(folder / "f1")) << answer;
    EXPECT_EQ(folder_state(folder / "f20"), before) << answer;
  }
  fs::current_path(folder);
}

namespace {

// The folders of a run started elsewhere than the folder korvel.ini remembers: a (remembered from
// the last run, with the example's inputs and an earlier run's korvel.err), b (copies of the same
// inputs, other files of the same names), c (empty), d (complex.dat a hard link to a's: one file
// by two paths) and alink (a link to a).
void remembered_and_started_folders(const fs::path& folder) {
  for (const char* name : {"a", "b", "c", "d", "alink", "ombra"}) fs::remove_all(folder / name);
  copy_inputs(folder / "a");
  std::ofstream(folder / "a" / "korvel.err") << "  Normal termination\n\n";
  copy_inputs(folder / "b");
  fs::create_directories(folder / "c");
  fs::create_directories(folder / "d");
  fs::create_hard_link(folder / "a" / "complex.dat", folder / "d" / "complex.dat");
  fs::create_directory_symlink(folder / "a", folder / "alink");
  fs::create_directories(folder / "ombra");
  std::ofstream(folder / "ombra" / "korvel.ini") << (folder / "a").string() << "/\n";
}

}  // namespace

// Guards: a console run started in folder b, whose korvel.ini remembered folder a from the last
// run, took complex.dat typed at the first data file's chooser for a's (b holds its own), wrote
// its log, results and korvel.err into a, replacing a's, and ended with exit 0; only the chooser's
// " Directory:" line showed it. The chooser now says first that it opened another folder than the
// run's, naming both; a name both folders hold as different files is refused naming both and how
// to choose, at the chooser and at the console question after it: from a pipe the run stops
// there, having read neither file and written nothing in a, nor in b but its korvel.err; at a
// terminal it is asked again. A name only the remembered folder holds, or one file reached by two
// paths, opens there as before.
TEST_F(RunFolder, ANameBothTheRememberedFolderAndTheStartFolderHoldIsRefused) {
  const fs::path a = folder / "a", b = folder / "b";
  const std::string ini = (folder / "ombra" / "korvel.ini").string();
  const auto first_lines = [&](const char* start) {
    return " Opened in " + a.string() + "/, the folder remembered from the last run in " + ini +
           "\n The run started in " + (folder / start).string() + "/: type the whole path of a file there\n"
           " Directory: " + a.string() + "/\n";
  };
  const std::string question = "Enter file name, 1-st experimental data";
  const std::string in_both = " Two files named complex.dat: " + (a / "complex.dat").string();
  const std::string at_the_chooser = in_both + " in the folder shown, " + (b / "complex.dat").string() +
                                     " in the folder the run started in; type the whole path of the one you mean, "
                                     "or 1 from the list for " + (a / "complex.dat").string() + "\n";
  const std::string at_the_console = in_both + " in the working folder, " + (b / "complex.dat").string() +
                                     " in the folder the run started in; type the whole path of the one you mean\n";
  const std::string asked_again = " " + question + " ";
  const std::string end_of_input = "  End of input at the question: Angular units in the input file\n";
  const std::string b_data = (b / "complex.dat").string();
  struct Case {
    const char* start;                // the folder the run starts in
    std::string typed;                // the answers from the first data file's on
    bool at_terminal;
    std::vector<std::string> shown;   // what the screen shows, in this order
    const char* run_in;               // the folder that gets korvel.err (and the log when logged)
    std::string stop;                 // korvel.err's second line
  } const cases[] = {
      // A namesake: refused at the chooser, and at the console question after a cancelled chooser.
      {"b", "complex.dat\n", false, {first_lines("b"), at_the_chooser}, "b",
       " " + rt::refused_answer_line("complex.dat", question) + "\n"},
      {"b", "\ncomplex\n", false, {first_lines("b"), at_the_console}, "b",
       " " + rt::refused_answer_line("complex", question) + "\n"},
      // At a terminal asked again: the chooser, until the whole path chooses b's; the console
      // question after it, until a path from the working folder does.
      {"b", "complex.dat\n" + b_data + "\n", true, {first_lines("b"), at_the_chooser, first_lines("b")}, "b",
       end_of_input},
      {"b", "\ncomplex\n../b/complex\n", true, {first_lines("b"), at_the_console, asked_again}, "b", end_of_input},
      // No namesake: a's file, as before.
      {"c", "complex.dat\n", false, {first_lines("c")}, "a", end_of_input},
      // One file by two paths: no refusal.
      {"d", "complex.dat\n", false, {first_lines("d")}, "a", end_of_input},
      {"alink", "complex.dat\n", false, {"\n Directory: " + a.string() + "/\n"}, "a", end_of_input},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + c.typed);
    remembered_and_started_folders(folder);
    const std::map<std::string, std::string> a_before = folder_state(a), b_before = folder_state(b);
    const std::string typed = "e\ncomplex\nTyped run\n3\nP1\n1\n1 3\n" + c.typed;
    std::string screen;
    int status = 0;
    if (c.at_terminal) {
      const testkit::TerminalRun child = testkit::run_at_terminal(
          [&] {
            fs::current_path(folder / c.start);
            const char* args[] = {"korvel6"};
            return korvel::korvel6_main(1, args);
          },
          typed);
      screen = child.screen_lines();
      status = child.exit_status();
    } else {
      fs::current_path(folder / c.start);
      status = run("", screen, typed);
      fs::current_path(folder);
    }
    EXPECT_EQ(status, 1);
    std::size_t at = 0;
    for (const std::string& line : c.shown) {
      at = screen.find(line, at);
      ASSERT_NE(at, std::string::npos) << line << "\n" << screen;
    }
    const bool refused = c.shown.size() > 1;
    if (!refused) {
      EXPECT_EQ(screen.find("Two files named"), std::string::npos) << screen;
    }
    if (std::string(c.start) == "alink") {
      EXPECT_EQ(screen.find(" Opened in "), std::string::npos) << screen;
    }
    const fs::path run_in = folder / c.run_in;
    EXPECT_EQ(contents((run_in / "korvel.err").string()), "  KorVel --E- Fatal error running the program\n" + c.stop);
    // The log where the run went on; nothing anywhere else, but korvel.err where it started.
    const bool logged = c.stop == end_of_input;
    EXPECT_EQ(fs::exists(run_in / "complex.log"), logged);
    if (std::string(c.run_in) == "b") {
      EXPECT_EQ(folder_state(a), a_before);
      std::map<std::string, std::string> b_after = folder_state(b);
      b_after.erase("korvel.err");
      b_after.erase("complex.log");
      EXPECT_EQ(b_after, b_before);
    } else {
      EXPECT_EQ(folder_state(b), b_before);
    }
    if (!logged) {
      EXPECT_EQ(contents(ini), a.string() + "/\n");
    }
  }
}

// Guards: a console run chose its data file in d1; while it waited at its next question a second
// korvel6 session chose a file in d2, korvel.ini then naming d2, and the run's Alms chooser opened d2
// (" the folder remembered from the last run"), took d2's a.alm and ended with exit 0, its log and
// results in d1 computed from it. korvel.ini is read at a run's first chooser only: the later
// choosers open the folder of the file the run chose before (d1), and call it remembered only when
// it was read from korvel.ini. The run's first data file by its whole path (no korvel.ini yet) and
// from the folder korvel.ini remembers; the second session runs as korvel6 itself.
TEST_F(RunFolder, TheLaterChoosersOfARunOpenItsOwnFolderWhateverAnotherSessionSaves) {
  const fs::path d1 = folder / "d1", d2 = folder / "d2", start = folder / "start";
  const std::string ini = (folder / "ombra" / "korvel.ini").string();
  // The second session: started in d2, its data file there by its whole path, then the end of input.
  std::ofstream("second.txt") << "e\nsecond\nSecond session\n1\nP1\n1\n1 1\n" << (d2 / "complex.dat").string() << "\n";
  const std::string amplitudes = "          ***  Amplitudes, 1-st subunit  ***\n\n";
  const std::string own_folder = " Opened in " + d1.string() + "/, not in the folder the run started in\n"
                                 " The run started in " + start.string() + "/: type the whole path of a file there\n"
                                 " Directory: " + d1.string() + "/\n";
  struct Case {
    std::string data;  // the answer at the data file's chooser
    bool remembered;   // korvel.ini names d1 at the start
  } const cases[] = {{(d1 / "complex.dat").string(), false}, {"complex.dat", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    for (const fs::path& f : {d1, d2, start, folder / "ombra"}) fs::remove_all(f);
    copy_inputs(d1);
    copy_inputs(d2);
    fs::copy_file(d1 / "b.alm", d2 / "a.alm", fs::copy_options::overwrite_existing);  // another body
    fs::create_directories(start);
    if (c.remembered) {
      fs::create_directories(folder / "ombra");
      std::ofstream(ini) << d1.string() << "/\n";
    }
    // One fixed subunit on one curve, every later question at its default: a whole run at once.
    const std::string typed = "e\ncomplex\nTyped run\n1\nP1\n1\n1 1\n" + c.data +
                              "\n1\n1.0\na.alm\n\n\n\n\n\n\nY\n\n\n\nU\n\n\n\n\n\n\n\n\n\n";
    const std::size_t angular_units = 8;  // the line of the answer after the data file's
    int second_status = -1;
    std::string second_screen;
    fs::current_path(start);
    std::string screen;
    const int status = run("", screen, typed, [&](std::size_t k) {
      if (k != angular_units) return;
      const fs::path here = fs::current_path();
      fs::current_path(folder);  // the second session's screen goes here, not into the run's folder
      const testkit::ProgramRun second =
          testkit::run_program(KORVEL6_PROGRAM, {}, d2.string(), (folder / "second.txt").string());
      fs::current_path(here);
      second_status = second.status;
      second_screen = second.out;
      EXPECT_EQ(contents(ini), d2.string() + "/\n");
    });
    fs::current_path(folder);
    EXPECT_EQ(second_status, 1) << second_screen;  // the end of its input at the angular units
    EXPECT_NE(second_screen.find(" File to be opened: complex.dat\n"), std::string::npos) << second_screen;
    EXPECT_EQ(contents(ini), d1.string() + "/\n");  // the run's last choice, saved for the next run
    EXPECT_EQ(status, 0) << screen;
    const std::size_t at = screen.find(amplitudes);
    ASSERT_NE(at, std::string::npos) << screen;
    EXPECT_EQ(screen.substr(at + amplitudes.size(), own_folder.size()), own_folder) << screen.substr(at);
    EXPECT_EQ(screen.find(" Opened in " + d2.string()), std::string::npos) << screen;
    const std::size_t remembered = screen.find("the folder remembered from the last run");
    // Said by the first chooser only, when it opened the folder korvel.ini remembered.
    EXPECT_EQ(remembered != std::string::npos, c.remembered) << screen;
    if (c.remembered) {
      EXPECT_LT(remembered, at);
    }
    EXPECT_EQ(screen.find("the folder remembered from the last run", at), std::string::npos) << screen.substr(at);
    // The contacts conditions chooser opens d1 too.
    EXPECT_NE(screen.find("***  PLEASE SELECT THE CONTACTS CONDITIONS FILE  ***\n\n" + own_folder), std::string::npos)
        << screen;
    // d1's a.alm, its body a.pdb, in the run's log.
    const std::string log = contents((d1 / "complex.log").string());
    EXPECT_NE(log.find(" PDB file of the atoms .................................. : a.pdb\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" Current subunit:    150 atoms read, center at   -17.00    0.00    0.00\n"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("b.pdb"), std::string::npos) << log;
    EXPECT_EQ(contents((d1 / "korvel.err").string()), "  Normal termination\n\n");
  }
}

// Every chooser of a run holds to the same rule: the contacts conditions chooser of a command-file
// run started in b, and the Alms file's chooser of a console run that took a's data from the list;
// from a pipe each refuses the namesake and stops the run, the other folder left as it was.
TEST_F(RunFolder, EveryChooserOfTheRunRefusesANamesake) {
  const fs::path a = folder / "a", b = folder / "b";
  struct Case {
    const char* command_file;  // "" for a console run
    std::string typed;
    const char* name;          // the namesake
    const char* question;
    const char* run_in;        // the run's folder, where korvel.err goes
  } const cases[] = {
      {"fast.cmd", "\n\n\nx.cnd\n", "x.cnd", "Contacts conditions file", "b"},
      {"", "e\ncomplex\nTyped run\n3\nP1\n1\n1 3\n1\n1\n\na.alm\n", "a.alm", "Amplitudes, 1-st subunit", "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    remembered_and_started_folders(folder);
    write_fixed_run((b / "fast.cmd").string(), "fast.log");
    std::ofstream(a / "x.cnd") << "DIST 10\n1 1 0 2 1 0\n";
    std::ofstream(b / "x.cnd") << "DIST 10\n1 1 0 3 1 0\n";
    const std::map<std::string, std::string> other_before = folder_state(std::string(c.run_in) == "a" ? b : a);
    fs::current_path(b);
    std::string screen;
    EXPECT_EQ(run(c.command_file, screen, c.typed), 1);
    fs::current_path(folder);
    const fs::path run_in = folder / c.run_in;
    EXPECT_NE(screen.find(" Two files named " + std::string(c.name) + ": " + (a / c.name).string() +
                          " in the folder shown, " + (b / c.name).string() + " in the folder the run started in"),
              std::string::npos)
        << screen;
    EXPECT_EQ(contents((run_in / "korvel.err").string()),
              "  KorVel --E- Fatal error running the program\n " + rt::refused_answer_line(c.name, c.question) + "\n");
    EXPECT_EQ(folder_state(std::string(c.run_in) == "a" ? b : a), other_before);
  }
}

// Guards: a console run that had moved to its first data file's folder but whose log name was then
// refused there wrote its fatal report into the folder it started in, which it no longer held (a
// second run's " Normal termination" there was replaced). The error file moves with the lock: the
// report lies in the data folder, and the start folder is left as it was.
TEST_F(RunFolder, ARunRefusedInItsDataFolderWritesItsErrorFileThere) {
  fs::create_directories("data");
  for (const char* input : {"complex.dat", "a.alm", "a.pdb", "b.alm", "b.pdb", "c.alm", "c.pdb"})
    fs::copy_file(input, fs::path("data") / input);
  std::ofstream("data/complex.log") << "my notes\n";
  std::ofstream("korvel.err") << " Normal termination\n\n";  // a second run's, started here meanwhile
  std::string screen;
  EXPECT_EQ(run("", screen, "e\ncomplex\nTyped run\n3\nP1\n1\n1 3\n" + (folder / "data" / "complex.dat").string() + "\n"),
            1);
  fs::current_path(folder);
  EXPECT_EQ(contents("korvel.err"), " Normal termination\n\n");
  EXPECT_EQ(contents("data/korvel.err"), "  KorVel --E- Fatal error running the program\n"
                                         "  Refused answer \"complex.log\" at the question: Log file name\n");
  EXPECT_EQ(contents("data/complex.log"), "my notes\n");
}

// Guards: a console run that stopped before its first data file was chosen wrote its korvel.err into
// the folder remembered in korvel.ini (another project's, replacing its " Normal termination"),
// and the run's own folder got none. The error file stays where the run started until the first
// data file gives the run its folder: the end of input at the number of curves, and at the first
// data file's chooser (which starts in the remembered folder).
TEST_F(RunFolder, ARunStoppedBeforeItsFolderIsKnownWritesItsErrorFileWhereItStarted) {
  fs::create_directories("elsewhere");
  std::ofstream("elsewhere/korvel.err") << " Normal termination\n\n";
  fs::create_directories("ombra");
  std::ofstream("ombra/korvel.ini") << (folder / "elsewhere").string() << "/\n";
  const std::pair<std::string, std::string> cases[] = {
      {"e\ncomplex\nTyped run\n3\nP1\n", "Input total number of scattering curves"},
      {"e\ncomplex\nTyped run\n3\nP1\n2\n1 3\n", "Enter file name, 1-st experimental data"},
  };
  for (const auto& [typed, question] : cases) {
    fs::remove("korvel.err");
    std::string screen;
    EXPECT_EQ(run("", screen, typed), 1);
    fs::current_path(folder);
    EXPECT_EQ(contents("korvel.err"),
              "  KorVel --E- Fatal error running the program\n  End of input at the question: " + question + "\n");
    EXPECT_EQ(contents("elsewhere/korvel.err"), " Normal termination\n\n");
    EXPECT_EQ(folder_state("elsewhere").size(), 1u);
  }
}

// Guards: a run in a copy of a folder made of links to the original files (cp -as) replaced the
// original folder's model, fits and plots through the links, while the original's log stayed: the
// original then paired one run's log with another's results. The run replaces each link under a
// result name by its own file and leaves the original folder as it was.
TEST_F(RunFolder, ARunInACopyMadeOfLinksLeavesTheOriginalAlone) {
  write_fixed_run("fast.cmd", "fast.log");
  fs::create_directories("original");
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) fs::rename(entry.path(), folder / "original" / entry.path().filename());
  fs::current_path("original");
  std::string screen;
  ASSERT_EQ(run("fast.cmd", screen), 0) << screen;
  const std::map<std::string, std::string> original = folder_state();
  fs::create_directories(folder / "copy");
  for (const auto& [name, bytes] : original) fs::create_symlink(fs::current_path() / name, folder / "copy" / name);
  fs::current_path(folder / "copy");
  set_local_clock([] {
    std::tm t = test_clock();
    t.tm_min = 31;
    return t;
  });
  ASSERT_EQ(run("fast.cmd", screen), 0) << screen;
  EXPECT_EQ(folder_state(folder / "original"), original);
  for (const char* result : {"fast.log", "fast.pdb", "fast-1.fit", "fast-1.svg", "korvel.err"}) {
    EXPECT_FALSE(fs::is_symlink(result)) << result;
    EXPECT_TRUE(fs::is_regular_file(result)) << result;
  }
  EXPECT_NE(contents("fast.log"), original.at("fast.log"));
  EXPECT_TRUE(fs::is_symlink("complex.dat"));
  fs::current_path(folder);
}

namespace {

// The warning line of a run whose folder's file system takes no lock.
std::string not_kept_apart_line(const fs::path& folder, int reason) {
  return "  Warning: runs started together in " + folder.string() + " are not kept apart: " + std::strerror(reason) + "\n";
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

}  // namespace

// Guards: a folder whose file system takes no lock (flock failing with ENOLCK, as on a network
// mount without a lock service, or ENOSYS, EOPNOTSUPP) was taken as locked without a word, and a
// lock that failed otherwise (EIO) the same. Now the run goes on where no lock is taken and says so
// once on the screen and in its log, after its first line; a lock that fails otherwise stops the
// run on its fatal path, naming the folder and the reason on the screen, and no log is written.
TEST_F(RunFolder, AFolderWithoutLocksIsSaidAndAFailingLockStopsTheRun) {
  write_fixed_run("fast.cmd", "fast.log");
  const std::string first_line = "   === KORVEL06  started at           12-Dec-2026   11:30:07\n";
  for (const int error : {ENOLCK, ENOSYS, EOPNOTSUPP, EIO}) {
    SCOPED_TRACE(std::strerror(error));
    const bool goes_on = error != EIO;
    for (const char* file : {"fast.log", "korvel.err"}) fs::remove(file);
    const testkit::FailingLocks failing(error);
    ErrorOutput standard_error;
    std::string screen;
    const int status = run("fast.cmd", screen);
    if (goes_on) {
      EXPECT_EQ(status, 0) << screen;
      EXPECT_EQ(occurrences(screen, not_kept_apart_line(folder, error)), 1u) << screen;
      EXPECT_EQ(contents("fast.log").rfind(first_line + not_kept_apart_line(folder, error), 0), 0u);
      EXPECT_EQ(occurrences(contents("fast.log"), "Warning: runs started together"), 1u);
      EXPECT_EQ(contents("korvel.err"), "  Normal termination\n\n");
    } else {
      EXPECT_EQ(status, 1);
      EXPECT_NE(screen.find(" Error locking the folder " + folder.string() + ": Input/output error\n"),
                std::string::npos) << screen;
      EXPECT_EQ(standard_error.text().rfind("  KorVel --E- Fatal error running the program\n", 0), 0u)
          << standard_error.text();
      EXPECT_FALSE(fs::exists("fast.log"));
      EXPECT_EQ(screen.find("Warning: runs started together"), std::string::npos);
    }
  }
}

// Guards: two korvel6 runs started together in a folder whose file system takes no lock both ran,
// and nothing said so (3 of 3: one log held the other run's lines, the other run stopped on
// korvel.err). They still both run, and each says on the screen and in its log that the runs are
// not kept apart: here a console run waits at a question with its log open while a command-file
// run works in the same folder from its start to its end.
TEST_F(RunFolder, TwoRunsInAFolderWithoutLocksEachSayThatTheyAreNotKeptApart) {
  const testkit::FailingLocks no_locks(ENOLCK);
  const std::string warning = not_kept_apart_line(folder, ENOLCK);
  write_fixed_run("fast.cmd", "second.log");
  testkit::WaitingRun first(timed_child_run(""));
  ASSERT_TRUE(first.type("e\nfirst\nTyped run\n3\nP1\n1\n1 3\n" + (folder / "complex.dat").string() + "\n"));
  ASSERT_TRUE(first.shown("Angular units")) << first.screen();
  const ErrorOutput standard_error;
  std::string screen;
  EXPECT_EQ(run("fast.cmd", screen), 0) << screen;
  EXPECT_EQ(occurrences(screen, warning), 1u) << screen;
  EXPECT_EQ(occurrences(contents("second.log"), warning), 1u);
  EXPECT_EQ(occurrences(first.screen(), warning), 1u) << first.screen();
  EXPECT_EQ(occurrences(contents("first.log"), warning), 1u) << contents("first.log");
  EXPECT_TRUE(WIFSIGNALED(first.end(SIGKILL)));
}

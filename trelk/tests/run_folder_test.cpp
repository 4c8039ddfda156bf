// One trelk8e run per folder at a time, as whole runs in child processes: a run started while
// another holds the folder or the folder of its log (held there by the test), runs started at one
// instant in one folder (on one log, on two logs of one identificator) and in two folders on two
// logs of one identificator in a third, a second run while the first waits at a question, a run
// killed outright and the one after it; a folder whose file system takes no lock, or whose lock
// fails.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "console.hpp"
#include "file_contents.hpp"
#include "file_system_faults.hpp"
#include "folder_state.hpp"
#include "held_run.hpp"
#include "new_files.hpp"
#include "protein_fixture.hpp"
#include "run.hpp"
#include "state.hpp"
#include "units.hpp"

using namespace trelk_testing;
namespace fs = std::filesystem;

namespace {

// A run in a child process: what trelk8e's main does, answering the console questions of a
// command-file run from the fixture, both domains fixed (only the loops move: a short run),
// started in the folder given (the working folder when empty).
std::function<int()> child_run(const std::string& command_file, const std::string& start = "") {
  return [command_file, start] {
    if (!start.empty()) fs::current_path(start);
    std::istringstream answers(console_answers("", "Y\nY\n"));
    rt::set_standard_input(&answers);
    rt::set_standard_output(nullptr);
    rt::set_standard_error(nullptr);
    const char* args[] = {"trelk8e", command_file.c_str()};
    return trelk::trelk8e_main(command_file.empty() ? 1 : 2, args);
  };
}

std::string refusal_line() { return testkit::busy_folder_line(fs::current_path()); }

using testkit::folder_state;
using testkit::hidden_names;

void write_command_file(const std::string& name, const std::string& log_name) {
  std::ofstream(name) << log_name << "\n1\n1 30\nprotein.dat\n1\n1.0\ndom1.alm\ndom2.alm\n20.0\n";
}

// The error file of a run refused at its log name because an earlier run's log of the same
// identificator, earlier_log, stands beside its results.
std::string earlier_log_refusal(const std::string& earlier_log) {
  return "  Pandor --E- Fatal error running the program\n" + testkit::earlier_log_line(earlier_log);
}

// A whole log: started once, finished, no byte of another's.
void expect_whole_log(const std::string& log) {
  EXPECT_EQ(log.rfind("   === TRELK08  started at ", 0), 0u) << log;
  EXPECT_EQ(log.find("   === TRELK08  started at ", 1), std::string::npos) << "the log was started twice\n" << log;
  EXPECT_EQ(log.find('\0'), std::string::npos);
  EXPECT_NE(log.find("    ===== TRELK08  finished at "), std::string::npos) << log;
}

// The error file of a run refused because another run holds s, the folder of its log log_name.
std::string busy_results_folder(const fs::path& s, const std::string& log_name) {
  return "  Pandor --E- Fatal error running the program\n"
         "  Another run of korvel6 or trelk8e is working in the folder " + s.string() + " of the log file " +
         log_name + ": give another name\n";
}

// What s holds after the run whose log is log_name.
std::vector<std::string> results_in_s(const std::string& log_name) {
  return {"protei-1.fit", "protei.pdb", log_name, "t-1.dat"};
}

// The names in s, sorted.
std::vector<std::string> names_in_s() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator("s")) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Folders a and b holding the run's files, their logs in s: ../s/protein1.log and ../s/protein2.log.
void make_two_run_folders_and_s() {
  const fs::path top = fs::current_path();
  fs::create_directories("s");
  for (const char* run_folder : {"a", "b"}) {
    fs::create_directories(run_folder);
    fs::current_path(run_folder);
    write_run_files(make_protein());
    write_command_file("run.cmd", std::string("../s/protein") + (run_folder[0] == 'a' ? "1" : "2") + ".log");
    fs::current_path(top);
  }
}

}  // namespace

// Guards: of two runs started at one instant in one folder, both went on on one log, the refused
// one truncated the new log of the one at work (127 NUL bytes at its start, " Normal
// termination" in pandor.err, every later run refused), or under logs of one identificator both
// ended " Normal termination" with one's model the other's. A run started while another holds the
// folder (held there, once it took the lock, until the second has ended) is refused at its start:
// it says why on standard error only and writes nothing, and the first then runs whole. On one log
// and on two logs of one identificator.
TEST(TrelkRunFolder, ARunStartedWhileAnotherHoldsTheFolderIsRefusedAndWritesNothing) {
  write_run_files(make_protein());
  write_command_file("one.cmd", "protein1.log");
  write_command_file("two.cmd", "protein2.log");
  const std::pair<const char*, const char*> pairs[] = {{"run.cmd", "run.cmd"}, {"one.cmd", "two.cmd"}};
  for (const auto& [first, second] : pairs) {
    SCOPED_TRACE(std::string(first) + " " + second);
    for (const char* file : {"protein.log", "protein1.log", "protein2.log", trelk::error_file_name, "protei.pdb"})
      fs::remove(file);
    testkit::ChildRun holding(testkit::held_after_locking(fs::current_path(), child_run(first)),
                              std::string("trelk8e ") + first);
    ASSERT_TRUE(holding.held());
    const std::map<std::string, std::string> before = folder_state();
    const testkit::ChildOutcome refused = testkit::run_in_child(child_run(second), std::string("trelk8e ") + second);
    EXPECT_EQ(refused.exit_status(), 1);
    EXPECT_EQ(refused.said, refusal_line());
    EXPECT_EQ(folder_state(), before);
    const testkit::ChildOutcome ran = holding.finish();
    EXPECT_EQ(ran.exit_status(), 0) << ran.said;
    EXPECT_EQ(ran.said, "");
    EXPECT_EQ(contents(trelk::error_file_name), "  Normal termination\n\n");
    const bool one_log = std::string(first) == "run.cmd";
    expect_whole_log(contents(one_log ? "protein.log" : "protein1.log"));
    if (!one_log) {
      EXPECT_FALSE(fs::exists("protein2.log"));
    }
    EXPECT_EQ(contents("protei.pdb").rfind("REMARK Project description:", 0), 0u);
    EXPECT_EQ(hidden_names(), std::vector<std::string>{});
  }
}

// Guards as above, for runs started at one instant. They may meet (exactly one runs, the other is
// refused at its start and writes nothing) or, on a busy machine, run one after the other: then on
// one log both run whole, and on a second log of one identificator the second is refused at its
// log name. Never both at once: a cut log, a log started twice, one's model beside the other's
// log. Many pairs, on one log and on two logs of one identificator; every fourth pair is started
// one after the other, so that what this test accepts of runs that did not meet is held to account.
TEST(TrelkRunFolder, OfTwoRunsStartedTogetherExactlyOneRunsAndTheOtherWritesNothing) {
  write_run_files(make_protein());
  write_command_file("one.cmd", "protein1.log");
  write_command_file("two.cmd", "protein2.log");
  const std::pair<const char*, const char*> pairs[] = {{"run.cmd", "run.cmd"}, {"one.cmd", "two.cmd"}};
  for (const auto& [first, second] : pairs) {
    for (int round = 0; round < 12; ++round) {
      const bool in_turn = round % 4 == 3;
      SCOPED_TRACE(std::string(first) + " " + second + " " + std::to_string(round) + (in_turn ? " in turn" : ""));
      for (const char* file : {"protein.log", "protein1.log", "protein2.log", trelk::error_file_name, "protei.pdb"})
        fs::remove(file);
      const std::vector<testkit::ChildOutcome> ended =
          in_turn ? std::vector<testkit::ChildOutcome>{testkit::run_in_child(child_run(first), "the first trelk8e"),
                                                       testkit::run_in_child(child_run(second), "the second trelk8e")}
                  : testkit::run_together({child_run(first), child_run(second)});
      ASSERT_EQ(ended.size(), 2u);
      const bool one_log = std::string(first) == "run.cmd";
      if (one_log && ended[0].exit_status() == 0 && ended[1].exit_status() == 0) {  // one after the other
        EXPECT_EQ(contents(trelk::error_file_name), "  Normal termination\n\n");
        expect_whole_log(contents("protein.log"));
      } else {
        const int winner = testkit::the_one_that_ran(ended);
        ASSERT_GE(winner, 0) << ended[0].said << ended[1].said;
        const std::string log = winner == 0 ? "protein1.log" : "protein2.log";
        const std::string& refused = ended[1 - winner].said;
        if (refused == refusal_line()) {  // they met
          EXPECT_FALSE(in_turn);
          EXPECT_EQ(contents(trelk::error_file_name), "  Normal termination\n\n");
        } else {  // the second found the first's results
          EXPECT_FALSE(one_log) << refused;
          const std::string stop = earlier_log_refusal(log);
          EXPECT_EQ(refused, stop);
          EXPECT_EQ(contents(trelk::error_file_name), stop);
        }
        expect_whole_log(contents(one_log ? "protein.log" : log));
        if (!one_log) {
          EXPECT_FALSE(fs::exists(winner == 0 ? "protein2.log" : "protein1.log"));
        }
      }
      EXPECT_EQ(contents("protei.pdb").rfind("REMARK Project description:", 0), 0u);
      EXPECT_EQ(hidden_names(), std::vector<std::string>{});
    }
  }
}

// Guards: two runs in folders a and b whose logs lie in a third folder s under one identificator
// (../s/protein1.log, ../s/protein2.log), started together, could both pass the identificator
// check and write s/protei.pdb and its fits. A run holds the folder of its results before that
// check: a run started while another holds s (held there, once it took the lock, until the second
// has ended) is refused in its own folder and writes nothing in s; the first then runs whole.
TEST(TrelkRunFolder, ARunWhoseLogsFolderAnotherRunHoldsIsRefusedAndWritesNothingThere) {
  const fs::path top = fs::current_path();
  make_two_run_folders_and_s();
  testkit::ChildRun holding(testkit::held_after_locking("s", child_run("run.cmd", "a")), "trelk8e in a");
  ASSERT_TRUE(holding.held());
  const std::map<std::string, std::string> before = folder_state("s");
  const testkit::ChildOutcome refused = testkit::run_in_child(child_run("run.cmd", "b"), "trelk8e in b");
  EXPECT_EQ(refused.exit_status(), 1);
  EXPECT_EQ(contents(fs::path("b") / trelk::error_file_name), busy_results_folder(top / "s", "../s/protein2.log"));
  EXPECT_EQ(folder_state("s"), before);
  const testkit::ChildOutcome ran = holding.finish();
  EXPECT_EQ(ran.exit_status(), 0) << ran.said;
  EXPECT_EQ(contents(fs::path("a") / trelk::error_file_name), "  Normal termination\n\n");
  EXPECT_EQ(names_in_s(), results_in_s("protein1.log"));
  expect_whole_log(contents("s/protein1.log"));
}

// Guards as above, for runs started at one instant. They may meet (exactly one runs, the other is
// refused in its own folder and writes nothing in s) or, on a busy machine, run one after the
// other: then the second is refused at its log name. Every fourth pair is started one after the
// other, so that what this test accepts of runs that did not meet is held to account.
TEST(TrelkRunFolder, OfTwoRunsWhoseLogsShareAFolderAndAnIdentificatorExactlyOneRuns) {
  const fs::path top = fs::current_path();
  make_two_run_folders_and_s();
  for (int round = 0; round < 8; ++round) {
    const bool in_turn = round % 4 == 3;
    SCOPED_TRACE(std::to_string(round) + (in_turn ? " in turn" : ""));
    for (const auto& entry : fs::directory_iterator("s")) fs::remove(entry.path());
    for (const char* run_folder : {"a", "b"}) fs::remove(fs::path(run_folder) / trelk::error_file_name);
    const std::vector<testkit::ChildOutcome> ended =
        in_turn ? std::vector<testkit::ChildOutcome>{testkit::run_in_child(child_run("run.cmd", "a"), "trelk8e in a"),
                                                     testkit::run_in_child(child_run("run.cmd", "b"), "trelk8e in b")}
                : testkit::run_together({child_run("run.cmd", "a"), child_run("run.cmd", "b")});
    ASSERT_EQ(ended.size(), 2u);
    const int winner = testkit::the_one_that_ran(ended);
    ASSERT_GE(winner, 0) << ended[0].said << ended[1].said;
    const std::string ran = winner == 0 ? "a/" : "b/", refused = winner == 0 ? "b/" : "a/";
    const std::string log = winner == 0 ? "protein1.log" : "protein2.log";
    EXPECT_EQ(contents(ran + trelk::error_file_name), "  Normal termination\n\n");
    const std::string stop = contents(refused + trelk::error_file_name);
    if (stop.find("Another run") != std::string::npos) {  // they met
      EXPECT_FALSE(in_turn);
      EXPECT_EQ(stop, busy_results_folder(top / "s", winner == 0 ? "../s/protein2.log" : "../s/protein1.log"));
    } else {  // the second found the first's results
      EXPECT_EQ(stop, earlier_log_refusal("../s/" + log));
    }
    EXPECT_EQ(names_in_s(), results_in_s(log));
    expect_whole_log(contents("s/" + log));
  }
}

// Guards: a second run in a folder where one waits at a question ran there, or wrote its refusal
// into the first one's pandor.err. Once the first is killed outright (SIGKILL), the next run is not
// blocked, and it removes the new files that a killed run left beside its own result names
// (model, fit, theoretical curve, error file), and nothing else: not the new files of other names,
// nor a user's own files of the new files' length.
TEST(TrelkRunFolder, ASecondRunIsRefusedWhileTheFirstWaitsAndTheNextClearsAKilledRunsNewFiles) {
  write_run_files(make_protein());
  std::ofstream(trelk::error_file_name) << " Normal termination\n\n";
  testkit::WaitingRun first([] {
    rt::set_standard_input(nullptr);
    rt::set_standard_output(nullptr);
    const char* args[] = {"trelk8e"};
    return trelk::trelk8e_main(1, args);
  });
  ASSERT_TRUE(first.shown("Computation mode")) << first.screen();
  const std::map<std::string, std::string> before = folder_state();
  {
    ErrorOutput standard_error;
    Console console(console_answers());
    EXPECT_EQ(trelk::TRELK08({"run.cmd"}), 1);
    EXPECT_EQ(standard_error.text(), refusal_line());
    EXPECT_EQ(console.take(), "");
  }
  EXPECT_EQ(folder_state(), before);

  EXPECT_TRUE(WIFSIGNALED(first.end(SIGKILL)));
  // The log's too: its check before the annealing makes a new file beside it, as its opening does.
  const std::vector<std::string> leftovers = {rt::new_file_name("protei.pdb"), rt::new_file_name("protei-1.fit"),
                                              rt::new_file_name("t-1.dat"), rt::new_file_name("pandor.err"),
                                              rt::new_file_name("protein.log")};
  const std::vector<std::string> others = {rt::new_file_name("protei-2.fit"), rt::new_file_name("protein.dat"),
                                           ".t-1.dat.Ab12C",
                                           rt::new_file_name("korvel.err"),   ".protei.pdb.backup",
                                           ".protei-1.fit.v2fine",            ".pandor.err.notes1",
                                           ".t-1.dat.000000"};
  for (const std::vector<std::string>& names : {leftovers, others})
    for (const std::string& name : names) std::ofstream(name) << "a killed run's\n";
  Console console(console_answers());
  EXPECT_EQ(trelk::TRELK08({"run.cmd"}), 0) << contents(trelk::error_file_name);
  EXPECT_EQ(contents(trelk::error_file_name), "  Normal termination\n\n");
  std::vector<std::string> kept = others;
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(hidden_names(), kept);
}

// Guards: a folder whose file system takes no lock (ENOLCK, ENOSYS, EOPNOTSUPP) was taken as locked
// without a word, and a lock that failed otherwise (EIO) the same. Now the run goes on where no
// lock is taken and says so once on the screen and in its log, after its first line; a lock that
// fails otherwise stops the run on its fatal path, naming the folder and the reason on the screen.
TEST(TrelkRunFolder, AFolderWithoutLocksIsSaidAndAFailingLockStopsTheRun) {
  write_run_files(make_protein());
  const std::string folder = fs::current_path().string();
  for (const int error : {ENOLCK, ENOSYS, EOPNOTSUPP, EIO}) {
    SCOPED_TRACE(std::strerror(error));
    const bool goes_on = error != EIO;
    for (const char* file : {"protein.log", trelk::error_file_name}) fs::remove(file);
    const std::string warning =
        "  Warning: runs started together in " + folder + " are not kept apart: " + std::strerror(error) + "\n";
    const testkit::FailingLocks failing(error);
    ErrorOutput standard_error;
    Console console(console_answers());
    const int status = trelk::TRELK08({"run.cmd"});
    const std::string screen = console.take();
    const std::string log = contents("protein.log");
    if (goes_on) {
      EXPECT_EQ(status, 0) << contents(trelk::error_file_name);
      EXPECT_NE(screen.find(warning), std::string::npos) << screen;
      EXPECT_EQ(screen.find(warning), screen.rfind(warning));
      ASSERT_NE(log.find('\n'), std::string::npos);
      EXPECT_EQ(log.substr(log.find('\n') + 1, warning.size()), warning) << log;
      EXPECT_EQ(log.find(warning), log.rfind(warning));
      EXPECT_EQ(contents(trelk::error_file_name), "  Normal termination\n\n");
    } else {
      EXPECT_EQ(status, 1);
      EXPECT_NE(screen.find(" Error locking the folder " + folder + ": Input/output error\n"), std::string::npos)
          << screen;
      EXPECT_EQ(standard_error.text().rfind("  Pandor --E- Fatal error running the program\n", 0), 0u)
          << standard_error.text();
      EXPECT_FALSE(fs::exists("protein.log"));
    }
  }
}

// One trelk8e run per folder at a time, as whole runs in child processes: runs started at one
// instant in one folder (on one log, on two logs of one identificator) and in two folders on two
// logs of one identificator in a third, a second run while the first
// waits at a question, a run killed outright and the one after it; a folder whose file system takes
// no lock, or whose lock fails.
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

}  // namespace

// Guards: of two runs started at one instant in one folder, both went on on one log, the refused
// one truncated the new log of the one at work (127 NUL bytes at its start, " Normal
// termination" in pandor.err, every later run refused), or under logs of one identificator both
// ended " Normal termination" with one's model the other's. Now exactly one runs, whole; the other
// says why on standard error only and writes nothing. Many pairs, on one log and on two logs of
// one identificator.
TEST(TrelkRunFolder, OfTwoRunsStartedTogetherExactlyOneRunsAndTheOtherWritesNothing) {
  write_run_files(make_protein());
  write_command_file("one.cmd", "protein1.log");
  write_command_file("two.cmd", "protein2.log");
  const std::pair<const char*, const char*> pairs[] = {{"run.cmd", "run.cmd"}, {"one.cmd", "two.cmd"}};
  for (const auto& [first, second] : pairs) {
    for (int round = 0; round < 12; ++round) {
      SCOPED_TRACE(std::string(first) + " " + second + " " + std::to_string(round));
      for (const char* file : {"protein.log", "protein1.log", "protein2.log", trelk::error_file_name, "protei.pdb"})
        fs::remove(file);
      const std::vector<testkit::ChildOutcome> ended = testkit::run_together({child_run(first), child_run(second)});
      ASSERT_EQ(ended.size(), 2u);
      const int winner = testkit::the_one_that_ran(ended);
      ASSERT_GE(winner, 0) << ended[0].said << ended[1].said;
      const bool first_ran = winner == 0;
      EXPECT_EQ(ended[1 - winner].said, refusal_line());
      EXPECT_EQ(contents(trelk::error_file_name), "  Normal termination\n\n");
      const bool one_log = std::string(first) == "run.cmd";
      if (!one_log) {
        EXPECT_FALSE(fs::exists(first_ran ? "protein2.log" : "protein1.log"));
      }
      const std::string log = contents(one_log ? "protein.log" : first_ran ? "protein1.log" : "protein2.log");
      EXPECT_EQ(log.rfind("   === TRELK08  started at ", 0), 0u) << log;
      EXPECT_EQ(log.find('\0'), std::string::npos);
      EXPECT_NE(log.find("    ===== TRELK08  finished at "), std::string::npos);
      EXPECT_EQ(contents("protei.pdb").rfind("REMARK Project description:", 0), 0u);
      EXPECT_EQ(hidden_names(), std::vector<std::string>{});
    }
  }
}

// Guards: two runs in folders a and b whose logs lie in a third folder s under one identificator
// (../s/protein1.log, ../s/protein2.log), started together, could both pass the identificator
// check and write s/protei.pdb and its fits. A run holds the folder of its results before that
// check: exactly one runs, the other is refused in its own folder and writes nothing in s.
TEST(TrelkRunFolder, OfTwoRunsWhoseLogsShareAFolderAndAnIdentificatorExactlyOneRuns) {
  const fs::path top = fs::current_path();
  fs::create_directories("s");
  for (const char* run_folder : {"a", "b"}) {
    fs::create_directories(run_folder);
    fs::current_path(run_folder);
    write_run_files(make_protein());
    write_command_file("run.cmd", std::string("../s/protein") + (run_folder[0] == 'a' ? "1" : "2") + ".log");
    fs::current_path(top);
  }
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    for (const auto& entry : fs::directory_iterator("s")) fs::remove(entry.path());
    for (const char* run_folder : {"a", "b"}) fs::remove(fs::path(run_folder) / trelk::error_file_name);
    const std::vector<testkit::ChildOutcome> ended =
        testkit::run_together({child_run("run.cmd", "a"), child_run("run.cmd", "b")});
    ASSERT_EQ(ended.size(), 2u);
    const int winner = testkit::the_one_that_ran(ended);
    ASSERT_GE(winner, 0) << ended[0].said << ended[1].said;
    const std::string ran = winner == 0 ? "a/" : "b/", refused = winner == 0 ? "b/" : "a/";
    EXPECT_EQ(contents(ran + trelk::error_file_name), "  Normal termination\n\n");
    EXPECT_EQ(contents(refused + trelk::error_file_name),
              "  Pandor --E- Fatal error running the program\n"
              "  Another run of korvel6 or trelk8e is working in the folder " + (top / "s").string() +
                  " of the log file ../s/protein" + (winner == 0 ? "2" : "1") + ".log: give another name\n");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("s")) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"protei-1.fit", "protei.pdb", winner == 0 ? "protein1.log" : "protein2.log",
                                               "t-1.dat"}));
    EXPECT_NE(contents(winner == 0 ? "s/protein1.log" : "s/protein2.log").find("    ===== TRELK08  finished at "),
              std::string::npos);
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

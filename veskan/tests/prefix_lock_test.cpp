// One veskan run per prefix at a time, as whole runs in child processes: a run on a prefix whose
// lock another run holds (held there by the test) is refused and writes nothing, and one on a
// prefix of its own runs meanwhile, also on a bindfs mount; the same started at one instant; and
// the lock of a prefix without a log, when a check refuses the run; and a folder whose file system
// takes no lock, whose locks do not follow a file from one name to another, or whose lock fails.
#include <gtest/gtest.h>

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

#include "bindfs.hpp"
#include "child_process.hpp"
#include "directories.hpp"
#include "file_contents.hpp"
#include "file_system_faults.hpp"
#include "folder_state.hpp"
#include "held_run.hpp"
#include "log_file.hpp"
#include "result_files.hpp"
#include "run_veskan.hpp"

namespace {

namespace fs = std::filesystem;

const std::string sphere = std::string(OMBRA_SOURCE_DIR) + "/veskan/tests/data/sphere25.out";

// A run as veskan's main makes it, in a child process, on a short annealing typed as its answers;
// standard error is the process's own.
std::function<int()> child_run(const std::string& prefix) {
  return [prefix] {
    std::istringstream answers(short_schedule("3.0", 6, 3, 600));
    rt::set_standard_input(&answers);
    rt::set_standard_output(nullptr);
    rt::set_standard_error(nullptr);
    return run_veskan_main({"--prefix=" + prefix, "--quiet", sphere});
  };
}

const char* const busy_prefix = " error: another veskan run is writing the results of this prefix: m\n";

// The result set of prefix m, whole: one run's log, started once and closed, and its results.
void expect_whole_result_set() {
  const std::string log = contents("m.log");
  EXPECT_EQ(log.substr(0, log.find('\n')), veskan::log_entry_line("veskan", "r3709"));
  EXPECT_EQ(log.find("Log opened", log.find("Log opened") + 1), std::string::npos) << "the log was started twice";
  EXPECT_EQ(log.rfind("Log closed", log.size() - 1), log.rfind('\n', log.size() - 2) + 1) << log;
  for (const auto& [suffix, kind] : {std::pair{".fir", veskan::result_kind::fir}, std::pair{".fit", veskan::result_kind::fit},
                                     std::pair{"-1.pdb", veskan::result_kind::pdb}})
    EXPECT_TRUE(veskan::written_by_veskan(std::string("m") + suffix, kind)) << suffix;
  EXPECT_EQ(testkit::hidden_names(), std::vector<std::string>{});
}

void remove_result_set() {
  for (const char* suffix : {".in", ".fir", ".fit", "-0.pdb", "-1.pdb", ".log"}) fs::remove(std::string("m") + suffix);
}

// A run started while another holds the prefix's lock (held there, once it took the lock, until
// the second has ended) says why in one line on standard error, status 1, and writes nothing; the
// first then runs whole. On a fresh folder and over an earlier result set.
void expect_second_run_refused() {
  for (const bool earlier : {false, true}) {
    SCOPED_TRACE(earlier);
    if (!earlier) remove_result_set();
    testkit::ChildRun holding(testkit::held_after_locking("m.log", child_run("m")), "veskan on the prefix m");
    ASSERT_TRUE(holding.held());
    const std::map<std::string, std::string> before = testkit::folder_state();
    const testkit::ChildOutcome refused = testkit::run_in_child(child_run("m"), "a second veskan on the prefix m");
    EXPECT_EQ(refused.exit_status(), 1);
    EXPECT_EQ(refused.said, busy_prefix);
    EXPECT_EQ(testkit::folder_state(), before);
    const testkit::ChildOutcome ran = holding.finish();
    EXPECT_EQ(ran.exit_status(), 0) << ran.said;
    EXPECT_EQ(ran.said, "");
    expect_whole_result_set();
  }
}

}  // namespace

// Guards: two runs started at once on one prefix both passed their checks; the second unlinked and
// re-created the log the first was writing, and both rewrote PREFIX-1.pdb and the fits, so the
// result set ended mixed. The prefix's lock is its log's, taken before the run checks, removes or
// writes anything (expect_second_run_refused).
TEST(VeskanPrefixLock, ARunOnAPrefixAnotherRunHoldsIsRefusedAndWritesNothing) { expect_second_run_refused(); }

// Guards: on bindfs (a FUSE mount) the log that holds the prefix's lock took its name by a hard link,
// which the lock, taken under the log's first name, does not follow there: two runs on one prefix
// both ran, the second's results in place of the first's, and neither said a word. The log takes
// its name by a rename, which the lock follows: the second run is refused as elsewhere.
TEST(VeskanPrefixLock, OnBindfsARunOnAPrefixAnotherRunHoldsIsRefusedAndWritesNothing) {
  const testkit::OnBindfs bindfs;
  if (!bindfs.missing().empty()) GTEST_SKIP() << bindfs.missing();
  expect_second_run_refused();
}

// Guards as above, for runs started at one instant. They may meet (exactly one runs, whole; the
// other is refused and writes nothing) or, on a busy machine, run one after the other: then both
// run whole, the second's result set in place of the first's. Never both at once: a log started
// twice, a mixed result set. Many pairs, on a fresh folder and over an earlier result set; every
// fourth pair is started one after the other, so that what this test accepts of runs that did not
// meet is held to account.
TEST(VeskanPrefixLock, OfTwoRunsOnOnePrefixExactlyOneRunsAndTheOtherWritesNothing) {
  for (int round = 0; round < 12; ++round) {
    const bool in_turn = round % 4 == 3;
    SCOPED_TRACE(std::to_string(round) + (in_turn ? " in turn" : ""));
    if (round % 2 == 0) remove_result_set();
    const std::vector<testkit::ChildOutcome> ended =
        in_turn ? std::vector<testkit::ChildOutcome>{testkit::run_in_child(child_run("m"), "the first veskan"),
                                                     testkit::run_in_child(child_run("m"), "the second veskan")}
                : testkit::run_together({child_run("m"), child_run("m")});
    ASSERT_EQ(ended.size(), 2u);
    if (ended[0].exit_status() == 0 && ended[1].exit_status() == 0) {  // one after the other
      EXPECT_EQ(ended[0].said, "");
      EXPECT_EQ(ended[1].said, "");
    } else {
      const int winner = testkit::the_one_that_ran(ended);
      ASSERT_GE(winner, 0) << ended[0].said << ended[1].said;
      EXPECT_FALSE(in_turn);
      EXPECT_EQ(ended[winner].said, "");
      EXPECT_EQ(ended[1 - winner].said, busy_prefix);
    }
    expect_whole_result_set();
  }
}

// Runs on prefixes of their own in one folder do not meet: a run on b runs to its end while one on
// a holds its prefix (held there until b has ended), and a then runs to its end too.
TEST(VeskanPrefixLock, ARunOnAnotherPrefixRunsWhileOneHoldsItsOwn) {
  testkit::ChildRun holding(testkit::held_after_locking("a.log", child_run("a")), "veskan on the prefix a");
  ASSERT_TRUE(holding.held());
  const testkit::ChildOutcome other = testkit::run_in_child(child_run("b"), "veskan on the prefix b");
  EXPECT_EQ(other.exit_status(), 0) << other.said;
  EXPECT_EQ(other.said, "");
  EXPECT_TRUE(veskan::written_by_veskan("b.fir", veskan::result_kind::fir));
  const testkit::ChildOutcome ran = holding.finish();
  EXPECT_EQ(ran.exit_status(), 0) << ran.said;
  EXPECT_EQ(ran.said, "");
  EXPECT_TRUE(veskan::written_by_veskan("a.fir", veskan::result_kind::fir));
}

// Runs on prefixes of their own in one folder, started at one instant: both run to their end.
TEST(VeskanPrefixLock, RunsOnTwoPrefixesInOneFolderBothRun) {
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    const std::vector<testkit::ChildOutcome> ended = testkit::run_together({child_run("a"), child_run("b")});
    ASSERT_EQ(ended.size(), 2u);
    for (const testkit::ChildOutcome& outcome : ended) {
      EXPECT_TRUE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0) << outcome.said;
      EXPECT_EQ(outcome.said, "");
    }
    for (const char* prefix : {"a", "b"})
      EXPECT_TRUE(veskan::written_by_veskan(std::string(prefix) + ".fir", veskan::result_kind::fir)) << prefix;
  }
}

// The empty log that holds the lock of a prefix without a log goes again when a check refuses the
// run: the folder is left as it was.
TEST(VeskanPrefixLock, ARunRefusedByACheckLeavesNoLogOfItsOwn) {
  std::ofstream("m.fir") << "my own notes\n";
  const Outcome refused = run_veskan({"--prefix=m", "--quiet", sphere}, short_schedule("3.0", 6, 3, 600));
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, " error: output file exists and was not written by veskan: m.fir\n");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, std::vector<std::string>{"m.fir"});
  EXPECT_EQ(contents("m.fir"), "my own notes\n");
}

// Guards: a folder whose file system takes no lock (ENOLCK, ENOSYS, EOPNOTSUPP) was taken as locked
// without a word, and a lock that failed otherwise (EIO) the same. Now the run goes on where no
// lock is taken, or where a lock does not follow a file from one name to another (the log's lock
// does not reach its name there), and says so once on standard error and in its log, after the
// log's opening entries, for a new prefix and over an earlier run's log; a lock that fails
// otherwise stops the run, naming the folder and the reason, and nothing is written.
TEST(VeskanPrefixLock, AFolderWithoutLocksIsSaidAndAFailingLockStopsTheRun) {
  const std::string folder = fs::current_path().string();
  for (const int error : {ENOLCK, ENOSYS, EOPNOTSUPP, EIO, rt::locks_stay_behind}) {
    for (const bool earlier : {false, true}) {
      SCOPED_TRACE(rt::lock_reason(error) + (earlier ? ", over an earlier run" : ""));
      const bool goes_on = error != EIO;
      for (const char* suffix : {".in", ".fir", ".fit", "-0.pdb", "-1.pdb", ".log"}) fs::remove(std::string("m") + suffix);
      if (earlier) {
        ASSERT_EQ(run_veskan({"--prefix=m", "--quiet", sphere}, short_schedule("3.0", 6, 3, 600)).status, 0);
      }
      const std::map<std::string, std::string> before = testkit::folder_state();
      const std::string warning =
          "warning: runs started together in " + folder + " are not kept apart: " + rt::lock_reason(error);
      const bool staying = error == rt::locks_stay_behind;
      const testkit::FailingLocks failing(staying ? 0 : error);
      const testkit::LocksStayBehind locks_stay_behind(staying);
      const Outcome run = run_veskan({"--prefix=m", sphere}, short_schedule("3.0", 6, 3, 600));
      if (goes_on) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, " " + warning + "\n");
        EXPECT_EQ(run.out.find(warning), std::string::npos) << "said twice on the screen";
        const std::string log = contents("m.log");
        const std::string opening = veskan::log_entry_line("veskan", "r3709") + "\n";
        ASSERT_EQ(log.rfind(opening, 0), 0u) << log;
        const std::size_t after_stamps = log.find('\n', opening.size()) + 1;
        EXPECT_EQ(log.substr(after_stamps, warning.size() + 1), warning + "\n") << log;
        EXPECT_TRUE(veskan::written_by_veskan("m.fir", veskan::result_kind::fir));
      } else {
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, " error: cannot lock the folder " + folder + ": Input/output error\n");
        EXPECT_EQ(testkit::folder_state(), before);
      }
      EXPECT_EQ(testkit::hidden_names(), std::vector<std::string>{});
    }
  }
}

// Files written whole or not at all, logs written in place as new files, file identity and the
// advisory locks that tell two processes writing one file apart.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "directories.hpp"
#include "file_contents.hpp"
#include "status.hpp"
#include "stop.hpp"
#include "units.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int unit = 21;

void write_raw(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

rt::OpenOptions result_options(rt::FileStatus status = rt::FileStatus::replace) {
  rt::OpenOptions options;
  options.status = status;
  options.action = rt::Action::write;
  return options;
}

// The names in the folder, so that a test sees a new file left beside a result.
std::vector<std::string> folder_names(const fs::path& folder = ".") {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Guards against a result truncated in place: until the close, the earlier file under the name
// (and a hard link to it elsewhere) keeps its bytes; the close gives the name the new file and
// leaves the link with the earlier bytes.
TEST(WholeFiles, TheNameTakesTheNewFileOnlyAtTheClose) {
  for (rt::FileStatus status : {rt::FileStatus::replace, rt::FileStatus::unknown, rt::FileStatus::new_file}) {
    SCOPED_TRACE(static_cast<int>(status));
    fs::remove_all("w");
    fs::create_directory("w");
    fs::create_directory("copy");
    if (status != rt::FileStatus::new_file) {
      write_raw("w/model.pdb", "earlier run\n");
      fs::remove("copy/model.pdb");
      fs::create_hard_link("w/model.pdb", "copy/model.pdb");
    }
    ASSERT_EQ(rt::open_unit(unit, "w/model.pdb", result_options(status)), rt::ok);
    ASSERT_EQ(rt::write_line(unit, "new run"), rt::ok);
    ASSERT_EQ(rt::flush_unit(unit), rt::ok);
    EXPECT_EQ(contents("w/model.pdb"), status == rt::FileStatus::new_file ? "" : "earlier run\n");
    EXPECT_EQ(folder_names("w").size(), status == rt::FileStatus::new_file ? 1u : 2u);  // the new file beside it
    ASSERT_EQ(rt::close_unit(unit), rt::ok);
    EXPECT_EQ(contents("w/model.pdb"), "new run\n");
    EXPECT_EQ(folder_names("w"), std::vector<std::string>{"model.pdb"});
    if (status != rt::FileStatus::new_file) {
      EXPECT_EQ(contents("copy/model.pdb"), "earlier run\n");
    }
  }
}

// A replaced file keeps its permissions (a user's private model stays private).
TEST(WholeFiles, TheNewFileKeepsThePermissionsOfTheEarlierOne) {
  for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                               fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read}) {
    write_raw("model.pdb", "earlier\n");
    fs::permissions("model.pdb", mode);
    ASSERT_EQ(rt::open_unit(unit, "model.pdb", result_options()), rt::ok);
    ASSERT_EQ(rt::write_line(unit, "new"), rt::ok);
    ASSERT_EQ(rt::close_unit(unit), rt::ok);
    EXPECT_EQ(contents("model.pdb"), "new\n");
    EXPECT_EQ(fs::status("model.pdb").permissions(), mode);
  }
}

// Guards against a discarded or failed result replacing the earlier one.
TEST(WholeFiles, ADeletedCloseKeepsTheEarlierFile) {
  write_raw("fit.dat", "earlier\n");
  ASSERT_EQ(rt::open_unit(unit, "fit.dat", result_options()), rt::ok);
  ASSERT_EQ(rt::write_line(unit, "new"), rt::ok);
  EXPECT_EQ(rt::close_unit(unit, true), rt::ok);
  EXPECT_EQ(contents("fit.dat"), "earlier\n");
  EXPECT_EQ(folder_names(), std::vector<std::string>{"fit.dat"});
}

// A full disk, imitated by a file-size limit: the write (or the flush at the close) fails, the
// close says so with the system's reason, the earlier file stays whole and no new file is left.
// Runs in a child process so that the limit binds only there.
TEST(WholeFiles, AWriteThatFailsLeavesTheEarlierFileAndTheReason) {
  write_raw("big.fit", "earlier run\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    int code = 0;
    if (rt::open_unit(unit, "big.fit", result_options()) != rt::ok) code = 10;
    int written = rt::ok;
    for (int i = 0; i < 400 && written == rt::ok; ++i) written = rt::write_line(unit, std::string(60, 'x'));
    const int closed = rt::close_unit(unit);
    if (closed != rt::write_failed) code = 11;
    if (rt::last_failure_reason() != "File too large") code = 12;
    // After a failed write every later write fails too, even one that would fit.
    if (rt::open_unit(unit, "small.fit", result_options()) != rt::ok) code = 13;
    if (rt::write_line(unit, std::string(2000, 'y')) == rt::ok && rt::flush_unit(unit) == rt::ok) code = 14;
    if (rt::write_line(unit, "z") != rt::write_failed) code = 15;
    if (rt::close_unit(unit) != rt::write_failed) code = 16;
    ::_exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(contents("big.fit"), "earlier run\n");
  EXPECT_EQ(folder_names(), std::vector<std::string>{"big.fit"});
}

// A stop in error while a result is being written leaves the earlier file; a stop with status 0
// (a completed run) closes the result whole.
TEST(WholeFiles, AStopInErrorDiscardsTheResultBeingWritten) {
  std::ostringstream screen;
  rt::set_standard_output(&screen);
  for (int status : {1, 2, 0}) {
    SCOPED_TRACE(status);
    write_raw("model.pdb", "earlier run\n");
    ASSERT_EQ(rt::open_unit(unit, "model.pdb", result_options()), rt::ok);
    ASSERT_EQ(rt::write_line(unit, "ATOM      1"), rt::ok);
    EXPECT_EQ(rt::finish_stop(rt::Stop("stopped", status)), status);
    EXPECT_FALSE(rt::unit_is_open(unit));
    EXPECT_EQ(contents("model.pdb"), status == 0 ? "ATOM      1\n" : "earlier run\n");
    EXPECT_EQ(folder_names(), std::vector<std::string>{"model.pdb"});
  }
  rt::set_standard_output(nullptr);
  EXPECT_EQ(screen.str(), "stopped\nstopped\nstopped\n");
}

// A run stopped by a signal while it writes a result leaves the earlier whole file and nothing
// beside it; the signal still ends the process.
TEST(WholeFiles, ARunStoppedBySignalLeavesTheEarlierFile) {
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    fs::create_directory("sub");
    write_raw("sub/model.pdb", "earlier run\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (rt::open_unit(unit, "sub/model.pdb", result_options()) != rt::ok) ::_exit(10);
      rt::write_line(unit, "ATOM      1  CA");
      rt::flush_unit(unit);
      ::chdir("sub");  // the new file is still found after the folder changes
      ::kill(::getpid(), signal_number);
      ::_exit(11);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal_number);
    EXPECT_EQ(contents("sub/model.pdb"), "earlier run\n");
    EXPECT_EQ(folder_names("sub"), std::vector<std::string>{"model.pdb"});
  }
}

// Guards against a result that cannot be created being reported as written.
TEST(WholeFiles, AFolderThatCannotTakeTheNewFileFailsTheOpenWithItsReason) {
  write_raw("plain", "a regular file\n");
  EXPECT_EQ(rt::open_unit(unit, "plain/model.pdb", result_options()), rt::open_failed);
  EXPECT_EQ(rt::last_failure_reason(), "Not a directory");
  EXPECT_EQ(rt::open_unit(unit, "none/model.pdb", result_options()), rt::open_failed);
  EXPECT_EQ(rt::last_failure_reason(), "No such file or directory");
}

// A link under the name stays a link: the file it points to is the one replaced. A device is
// written in place (it cannot be replaced by a file).
TEST(WholeFiles, ALinkIsFollowedAndADeviceWrittenInPlace) {
  fs::create_directory("real");
  write_raw("real/model.pdb", "earlier\n");
  fs::create_symlink("real/model.pdb", "model.pdb");
  ASSERT_EQ(rt::open_unit(unit, "model.pdb", result_options()), rt::ok);
  ASSERT_EQ(rt::write_line(unit, "new"), rt::ok);
  ASSERT_EQ(rt::close_unit(unit), rt::ok);
  EXPECT_TRUE(fs::is_symlink("model.pdb"));
  EXPECT_EQ(contents("real/model.pdb"), "new\n");
  EXPECT_EQ(folder_names("real"), std::vector<std::string>{"model.pdb"});

  ASSERT_EQ(rt::open_unit(unit, "/dev/null", result_options()), rt::ok);
  ASSERT_EQ(rt::write_line(unit, "gone"), rt::ok);
  ASSERT_EQ(rt::close_unit(unit), rt::ok);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A log is written in place as the run goes, as a new file: the earlier log (and a hard link to
// it) keeps its bytes; appending later writes to the new file.
TEST(WholeFiles, ALiveFileIsANewFileWrittenInPlace) {
  write_raw("run.log", "earlier log\n");
  fs::create_hard_link("run.log", "kept.log");
  rt::OpenOptions options = result_options();
  options.live = true;
  ASSERT_EQ(rt::open_unit(unit, "run.log", options), rt::ok);
  ASSERT_EQ(rt::write_line(unit, "first step"), rt::ok);
  ASSERT_EQ(rt::flush_unit(unit), rt::ok);
  EXPECT_EQ(contents("run.log"), "first step\n");
  ASSERT_EQ(rt::close_unit(unit), rt::ok);
  rt::OpenOptions append = result_options(rt::FileStatus::unknown);
  append.position = rt::Position::append;
  ASSERT_EQ(rt::open_unit(unit, "run.log", append), rt::ok);
  ASSERT_EQ(rt::write_line(unit, "second step"), rt::ok);
  ASSERT_EQ(rt::close_unit(unit), rt::ok);
  EXPECT_EQ(contents("run.log"), "first step\nsecond step\n");
  EXPECT_EQ(contents("kept.log"), "earlier log\n");
}

TEST(FileIdentity, HardLinksAndOtherSpellingsAreOneFile) {
  fs::create_directory("d");
  write_raw("d/seq.seq", "ACDE\n");
  write_raw("other.seq", "ACDE\n");
  fs::create_hard_link("d/seq.seq", "linked.pdb");
  EXPECT_TRUE(rt::same_file("d/seq.seq", "linked.pdb"));
  EXPECT_TRUE(rt::same_file("d/seq.seq", "./d/../d/seq.seq"));
  EXPECT_TRUE(rt::same_file("d/seq.seq", (fs::current_path() / "d/seq.seq").string()));
  EXPECT_FALSE(rt::same_file("d/seq.seq", "other.seq"));  // the same bytes, another file
  EXPECT_FALSE(rt::same_file("d/seq.seq", "missing.seq"));
  EXPECT_FALSE(rt::same_file("missing.seq", "missing.seq"));
  EXPECT_TRUE(rt::remove_file("linked.pdb"));
  EXPECT_TRUE(rt::remove_file("linked.pdb"));  // nothing left under the name
  EXPECT_FALSE(rt::remove_file("d"));
  EXPECT_TRUE(fs::exists("d/seq.seq"));
}

// What a second process sees of a lock: held while the first holds it, free after its unlock, and
// on the new file after the first replaced the file and took the lock again.
TEST(FileLocks, ASecondProcessSeesTheLockOfTheFirst) {
  write_raw("run.log", "log\n");
  const auto other_process_locks = [] {
    const pid_t child = ::fork();
    if (child == 0) {
      rt::unlock_file("run.log");  // the child's copy of this process's descriptor, not the lock
      ::_exit(static_cast<int>(rt::lock_file("run.log")));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<rt::LockResult>(WEXITSTATUS(status));
  };
  ASSERT_EQ(rt::lock_file("run.log"), rt::LockResult::taken);
  EXPECT_EQ(rt::lock_file("run.log"), rt::LockResult::taken);  // this process holds it already
  EXPECT_EQ(other_process_locks(), rt::LockResult::held_elsewhere);

  rt::OpenOptions options = result_options();
  options.live = true;
  ASSERT_EQ(rt::open_unit(unit, "run.log", options), rt::ok);
  rt::close_unit(unit);
  EXPECT_EQ(other_process_locks(), rt::LockResult::taken);  // the lock stayed on the unlinked file
  ASSERT_EQ(rt::lock_file("run.log"), rt::LockResult::taken);
  EXPECT_EQ(other_process_locks(), rt::LockResult::held_elsewhere);

  rt::unlock_file("run.log");
  EXPECT_EQ(other_process_locks(), rt::LockResult::taken);
  EXPECT_EQ(rt::lock_file("missing.log"), rt::LockResult::failed);
}

}  // namespace

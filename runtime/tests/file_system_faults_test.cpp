// What the run-time layer does on file systems that do not do everything: locks they do not give,
// that fail or that do not follow a file from one name to another, flushes to disk that fail, no
// file made without a name, no rename that refuses to replace (bindfs); and the order of flush and
// rename by which a result name holds a whole file after a failing node.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bindfs.hpp"
#include "child_process.hpp"
#include "directories.hpp"
#include "file_contents.hpp"
#include "file_system_faults.hpp"
#include "new_files.hpp"
#include "status.hpp"
#include "units.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int unit = 21;

void write_raw(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::vector<std::string> folder_names(const fs::path& folder = ".") {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A result written whole; with a check that lets only "mine" go, when checked.
rt::OpenOptions result_options(bool checked = false) {
  rt::OpenOptions options;
  options.status = rt::FileStatus::replace;
  options.action = rt::Action::write;
  if (checked)
    options.may_replace = [](const std::string& path) {
      return !fs::exists(path) || contents(path).rfind("mine", 0) == 0;
    };
  return options;
}

// Writes text whole under path: the close's status.
int write_whole(const std::string& path, const std::string& text, bool checked = false) {
  if (rt::open_unit(unit, path, result_options(checked)) != rt::ok) return rt::open_failed;
  if (rt::write_line(unit, text) != rt::ok) return rt::write_failed;
  return rt::close_unit(unit);
}

// A log written in place, after its end.
rt::OpenOptions appending() {
  rt::OpenOptions options;
  options.status = rt::FileStatus::old;
  options.action = rt::Action::write;
  options.position = rt::Position::append;
  return options;
}

// Calls hook with each new file made under a name, before its lock.
struct BeforeLocking {
  explicit BeforeLocking(std::function<void(const std::string&)> hook) {
    rt::new_files::set_before_locking(std::move(hook));
  }
  ~BeforeLocking() { rt::new_files::set_before_locking(nullptr); }
};

struct BeforeTaking {
  explicit BeforeTaking(std::function<void(const std::string&)> hook) {
    rt::new_files::set_before_taking_name(std::move(hook));
  }
  ~BeforeTaking() { rt::new_files::set_before_taking_name(nullptr); }
};

}  // namespace

// Guards: a folder whose file system takes no lock (flock failing with ENOLCK, as on a network mount
// without a lock service, or ENOSYS, EOPNOTSUPP) was taken as locked without a word, and any other
// lock error (EIO) the same. Now a lock the file system does not give is no_lock, with its reason,
// and the write goes on (the new file unlocked, the log put under its name unlocked); a lock that
// fails otherwise is lock_failed and no new file is made. A killed run's new file stays where no
// lock tells whether a running process writes it.
TEST(FileSystemFaults, ALockTheFileSystemDoesNotGiveIsToldFromALockThatFails) {
  const struct {
    int error;
    rt::LockResult lock;
  } cases[] = {
      {ENOLCK, rt::LockResult::no_lock},     {ENOSYS, rt::LockResult::no_lock},
      {EOPNOTSUPP, rt::LockResult::no_lock}, {EINVAL, rt::LockResult::no_lock},
      {EIO, rt::LockResult::lock_failed},    {ENOMEM, rt::LockResult::lock_failed},
  };
  fs::create_directory("w");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::strerror(c.error));
    const bool goes_on = c.lock == rt::LockResult::no_lock;
    write_raw("w/model.pdb", "mine, earlier\n");
    const std::string leftover = rt::new_file_name("w/model.pdb");
    write_raw(leftover, "a killed run's, or a running one's\n");
    const testkit::FailingLocks failing(c.error);
    errno = 0;
    EXPECT_EQ(rt::lock_file("w"), c.lock);
    EXPECT_EQ(errno, c.error);
    errno = 0;
    EXPECT_EQ(rt::lock_support("w/model.pdb"), c.lock);
    EXPECT_EQ(errno, c.error);
    {
      const rt::Claim claim("w/model.pdb", std::chrono::milliseconds(0));
      EXPECT_EQ(claim.result(), goes_on ? rt::LockResult::taken : rt::LockResult::lock_failed);
      EXPECT_EQ(claim.reason(), goes_on ? 0 : c.error);
    }
    errno = 0;
    EXPECT_EQ(rt::create_locked("w/run.log"), c.lock);
    EXPECT_EQ(errno, c.error);
    EXPECT_EQ(fs::exists("w/run.log"), goes_on);
    for (const bool checked : {false, true}) {
      const int written = write_whole("w/model.pdb", "mine, new", checked);
      EXPECT_EQ(written, goes_on ? rt::ok : rt::open_failed);
      if (!goes_on) {
        EXPECT_EQ(rt::last_failure_reason(), std::strerror(c.error));
      }
      EXPECT_EQ(contents("w/model.pdb"), goes_on ? "mine, new\n" : "mine, earlier\n");
    }
    EXPECT_EQ(rt::remove_leftover_new_files("w/model.pdb"), 0);
    std::vector<std::string> expected = {fs::path(leftover).filename().string(), "model.pdb"};
    if (goes_on) expected.push_back("run.log");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder_names("w"), expected);
    rt::unlock_file("w");
    rt::unlock_file("w/run.log");
    fs::remove("w/run.log");
    fs::remove(leftover);
  }
}

// Guards: no result was flushed to disk before it took its name (a korvel6 run: seven names taken,
// no flush), so that after a failing node a name taken seconds before could hold an empty file. The
// new file is flushed whole before it takes the name, the folder after: for a result over nothing,
// over an earlier file, with and without a check, in a folder and in the working folder; for a log
// put under its name empty, and at its close after it was written in place.
TEST(FileSystemFaults, ANewFileIsOnDiskBeforeItTakesItsNameAndItsFolderAfter) {
  fs::create_directory("w");
  std::vector<std::string> steps;
  const testkit::FailingFlushes flushes([&steps](const std::string& path) {
    steps.push_back("flush " + path + " holding " + contents(path));
    return 0;
  });
  const BeforeTaking taking([&steps](const std::string& path) { steps.push_back("take " + path); });
  for (const char* folder : {"w/", ""}) {
    for (const bool earlier : {false, true}) {
      for (const bool checked : {false, true}) {
        const std::string path = std::string(folder) + "model.pdb";
        SCOPED_TRACE(path + (earlier ? " over an earlier file" : "") + (checked ? ", checked" : ""));
        fs::remove(path);
        if (earlier) write_raw(path, "mine, earlier\n");
        steps.clear();
        ASSERT_EQ(write_whole(path, "mine, new", checked), rt::ok);
        ASSERT_EQ(steps.size(), 3u);
        const std::string flushed = steps[0].substr(6, steps[0].find(' ', 6) - 6);
        EXPECT_TRUE(testkit::is_new_file_of(flushed, "model.pdb")) << flushed;
        EXPECT_EQ(steps[0], "flush " + flushed + " holding mine, new\n");
        EXPECT_EQ(steps[1], "take " + path);
        EXPECT_EQ(steps[2], std::string("flush ") + (*folder ? "w" : ".") + " holding ");
        EXPECT_EQ(contents(path), "mine, new\n");
      }
    }
  }
  steps.clear();
  ASSERT_EQ(rt::create_locked("w/run.log"), rt::LockResult::taken);
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_TRUE(testkit::is_new_file_of(steps[0].substr(6, steps[0].find(' ', 6) - 6), "run.log")) << steps[0];
  EXPECT_EQ(steps[1], "take w/run.log");
  EXPECT_EQ(steps[2], "flush w holding ");
  ASSERT_EQ(rt::open_unit(unit, "w/run.log", appending()), rt::ok);
  ASSERT_EQ(rt::write_line(unit, "the log's line"), rt::ok);
  steps.clear();
  ASSERT_EQ(rt::close_unit(unit), rt::ok);
  EXPECT_EQ(steps, std::vector<std::string>{"flush w/run.log holding the log's line\n"});
  rt::unlock_file("w/run.log");
}

// A flush that fails is a write error: the result does not take its name (the earlier file stays,
// nothing is left beside it) and the close gives the system's reason; when only the folder's flush
// after the taking fails, the name holds the new file whole and the close says so
// (folder_not_flushed, with the reason), never a plain write error. A log written in place whose
// flush at the close fails fails its close.
TEST(FileSystemFaults, AFlushThatFailsIsAWriteErrorAndTheNameKeepsItsEarlierFile) {
  fs::create_directory("w");
  const struct {
    const char* failing;  // "new" the new file's flush, "folder" the folder's
    int error;
    const char* kept;
    int closed;
  } cases[] = {
      {"new", EIO, "mine, earlier\n", rt::write_failed},
      {"new", ENOSPC, "mine, earlier\n", rt::write_failed},
      {"folder", EIO, "mine, new\n", rt::folder_not_flushed},
  };
  for (const auto& c : cases) {
    for (const bool checked : {false, true}) {
      SCOPED_TRACE(std::string(c.failing) + " " + std::strerror(c.error) + (checked ? ", checked" : ""));
      write_raw("w/model.pdb", "mine, earlier\n");
      const testkit::FailingFlushes flushes([&c](const std::string& path) {
        const bool failing = std::string(c.failing) == "new" ? testkit::is_new_file_of(path, "model.pdb") : path == "w";
        return failing ? c.error : 0;
      });
      EXPECT_EQ(write_whole("w/model.pdb", "mine, new", checked), c.closed);
      EXPECT_EQ(rt::last_failure_reason(), std::strerror(c.error));
      EXPECT_EQ(contents("w/model.pdb"), c.kept);
      EXPECT_EQ(folder_names("w"), std::vector<std::string>{"model.pdb"});
    }
  }
  ASSERT_EQ(rt::create_locked("w/run.log"), rt::LockResult::taken);
  ASSERT_EQ(rt::open_unit(unit, "w/run.log", appending()), rt::ok);
  ASSERT_EQ(rt::write_line(unit, "the log's line"), rt::ok);
  {
    const testkit::FailingFlushes flushes([](const std::string& path) { return path == "w/run.log" ? EIO : 0; });
    EXPECT_EQ(rt::close_unit(unit), rt::write_failed);
    EXPECT_EQ(rt::last_failure_reason(), std::strerror(EIO));
  }
  rt::unlock_file("w/run.log");
}

// A lock that fails at the claim on the file under a result's name, as the result takes the name,
// is a write error with its reason (never a claim taken): the earlier file stays, with nothing
// beside it. Where the file system takes no lock, the result takes the name unclaimed. The text of
// a close whose folder flush failed names the file, the reason and what a power cut may leave.
TEST(FileSystemFaults, ALockThatFailsAtTheClaimOfANameKeepsTheEarlierFile) {
  fs::create_directory("w");
  const struct {
    int error;
    int closed;
    const char* kept;
  } cases[] = {
      {EIO, rt::write_failed, "mine, earlier\n"},
      {ENOMEM, rt::write_failed, "mine, earlier\n"},
      {ENOLCK, rt::ok, "mine, new\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::strerror(c.error));
    write_raw("w/model.pdb", "mine, earlier\n");
    const testkit::FailingClaims failing("model.pdb", c.error);
    EXPECT_EQ(write_whole("w/model.pdb", "mine, new", true), c.closed);
    if (c.closed != rt::ok) {
      EXPECT_EQ(rt::last_failure_reason(), std::strerror(c.error));
    }
    EXPECT_EQ(contents("w/model.pdb"), c.kept);
    EXPECT_EQ(folder_names("w"), std::vector<std::string>{"model.pdb"});
  }
  {
    const testkit::FailingFolderFlushes flushes("model.pdb", EIO);
    EXPECT_EQ(write_whole("w/model.pdb", "mine, new", true), rt::folder_not_flushed);
  }
  EXPECT_EQ(rt::folder_not_flushed_text("w/model.pdb"),
            "w/model.pdb is written, but its folder could not be flushed to disk: Input/output error; after a power "
            "cut it may hold the earlier file");
}

// Guards: where the file system makes no file without a name (FUSE FAT, bindfs), a new file was
// made under its marked name and locked an instant later, and another run's clean-up in that
// instant took it: the run failed with "No such file or directory" (1 of 260 pre_trelk runs in
// storms of 20 on one name). Now it is made under a name of another form, which no clean-up takes
// while it is new, locked there, and only then given its marked name: a clean-up run at that
// instant (here by the hook) takes nothing, and the write ends whole; the clean-up after it, with
// the new file locked under its marked name, takes nothing either.
TEST(FileSystemFaults, WhereNoFileIsMadeWithoutANameNoCleanUpFindsANewFileUnlocked) {
  const testkit::NoUnnamedFiles no_unnamed_files;
  fs::create_directory("w");
  write_raw("w/model.pdb", "earlier\n");
  std::vector<std::string> made;
  const BeforeLocking before_locking([&made](const std::string& path) {
    made.push_back(path);
    EXPECT_EQ(rt::remove_leftover_new_files("w/model.pdb"), 0);  // another run's clean-up
    EXPECT_TRUE(fs::exists(path));
  });
  ASSERT_EQ(rt::open_unit(unit, "w/model.pdb", result_options()), rt::ok);
  ASSERT_EQ(made.size(), 1u);
  const std::string first = fs::path(made[0]).filename().string();
  EXPECT_EQ(first.rfind(".model.pdb,", 0), 0u) << first;
  EXPECT_EQ(first.size(), std::string(".model.pdb.").size() + 6);
  EXPECT_EQ(rt::remove_leftover_new_files("w/model.pdb"), 0);
  const std::vector<std::string> writing = folder_names("w");
  ASSERT_EQ(writing.size(), 2u);
  EXPECT_TRUE(testkit::is_new_file_of(writing[0], "model.pdb")) << writing[0];
  ASSERT_EQ(rt::write_line(unit, "new"), rt::ok);
  ASSERT_EQ(rt::close_unit(unit), rt::ok);
  EXPECT_EQ(contents("w/model.pdb"), "new\n");
  EXPECT_EQ(folder_names("w"), std::vector<std::string>{"model.pdb"});
  EXPECT_EQ(rt::create_locked("w/run.log"), rt::LockResult::taken);
  EXPECT_EQ(rt::check_whole_write("w/other.pdb"), rt::ok);
  EXPECT_EQ(folder_names("w"), (std::vector<std::string>{"model.pdb", "run.log"}));
  rt::unlock_file("w/run.log");
}

// A run killed outright in the instant between making a new file under its first name and locking
// it leaves it under that name: the clean-up takes such a file once it is a minute old (and empty:
// its maker renames it before it writes), not before, with or without locks on the file system;
// a file of that form with something in it (a user's), or one whose lock a process holds, stays.
TEST(FileSystemFaults, TheFirstNameOfAKilledRunsNewFileIsClearedOnceItIsOld) {
  write_raw("model.pdb", "earlier\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rt::new_files::set_unnamed_file_error(EOPNOTSUPP);
    rt::new_files::set_before_locking([](const std::string&) { ::kill(::getpid(), SIGKILL); });
    rt::open_unit(unit, "model.pdb", result_options());
    ::_exit(10);
  }
  ASSERT_TRUE(WIFSIGNALED(testkit::wait_child(child)));
  std::vector<std::string> left = folder_names();
  std::erase(left, "model.pdb");
  ASSERT_EQ(left.size(), 1u);
  const std::string killed = left[0];
  EXPECT_EQ(killed.rfind(".model.pdb,", 0), 0u) << killed;
  const std::string users = fs::path(rt::creating_file_name("model.pdb")).filename().string();
  write_raw(users, "a user's\n");
  const std::string held = fs::path(rt::creating_file_name("model.pdb")).filename().string();
  write_raw(held, "");
  EXPECT_EQ(rt::remove_leftover_new_files("model.pdb"), 0);  // new yet: its maker may lock it now
  const auto an_hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const std::string& name : {killed, users, held}) fs::last_write_time(name, an_hour_ago);
  testkit::LockHolder running(held);
  ASSERT_TRUE(running.holding());
  EXPECT_EQ(rt::remove_leftover_new_files("model.pdb"), 1);
  EXPECT_FALSE(fs::exists(killed));
  running.release();
  // Where no lock is taken, nothing can hold it: the old and empty ones go unlocked.
  write_raw(killed, "");
  fs::last_write_time(killed, an_hour_ago);
  {
    const testkit::FailingLocks no_locks(ENOLCK);
    EXPECT_EQ(rt::remove_leftover_new_files("model.pdb"), 2);
  }
  EXPECT_EQ(folder_names(), (std::vector<std::string>{users, "model.pdb"}));
  EXPECT_EQ(contents("model.pdb"), "earlier\n");
}

// Guards: on bindfs (a FUSE mount where no file is made without a name and no rename refuses to
// replace) a new file, made and locked under its first name, was given its hidden name by a hard
// link, and a log its name too; a link is another file to the lock there, so that another process
// locked them at once: pre_trelk runs on one name removed each other's new files, and a second
// veskan run on a prefix ran beside the first. Now every name is taken by a rename: the lock holds
// under the hidden name while the result is written (another run's clean-up leaves it) and under
// the name a log takes (over nothing and over its earlier file), the folder counts as one with
// locks, and a file put under a free name at the instant of the taking still stays.
TEST(FileSystemFaults, OnBindfsANewFilesLockHoldsUnderEveryNameItTakes) {
  const testkit::OnBindfs bindfs;
  if (!bindfs.missing().empty()) GTEST_SKIP() << bindfs.missing();
  EXPECT_EQ(rt::lock_support("model.pdb"), rt::LockResult::taken);
  ASSERT_EQ(rt::open_unit(unit, "model.pdb", result_options()), rt::ok);
  const std::vector<std::string> writing = folder_names();
  ASSERT_EQ(writing.size(), 1u);
  ASSERT_TRUE(testkit::is_new_file_of(writing[0], "model.pdb")) << writing[0];
  EXPECT_FALSE(testkit::LockHolder(writing[0]).holding());
  EXPECT_EQ(rt::remove_leftover_new_files("model.pdb"), 0);
  ASSERT_EQ(rt::write_line(unit, "mine, new"), rt::ok);
  ASSERT_EQ(rt::close_unit(unit), rt::ok);
  EXPECT_EQ(folder_names(), std::vector<std::string>{"model.pdb"});
  for (const char* over : {"nothing", "its earlier file"}) {
    SCOPED_TRACE(over);
    ASSERT_EQ(rt::create_locked("run.log"), rt::LockResult::taken);
    EXPECT_FALSE(testkit::LockHolder("run.log").holding());
  }
  rt::unlock_file("run.log");
  EXPECT_TRUE(testkit::LockHolder("run.log").holding());
  fs::remove("model.pdb");
  const BeforeTaking planting([](const std::string& path) {
    write_raw("planted", "theirs\n");
    fs::rename("planted", path);
  });
  EXPECT_EQ(write_whole("model.pdb", "mine, new", true), rt::write_failed);
  EXPECT_EQ(rt::last_failure_reason(), rt::written_meanwhile);
  EXPECT_EQ(contents("model.pdb"), "theirs\n");
  EXPECT_EQ(folder_names(), (std::vector<std::string>{"model.pdb", "run.log"}));
}

// Where a lock taken through one name of a file is not met through another (so the check of each
// folder finds it here, by the test's fault), the folder counts as one without locks: lock_support
// and create_locked give no_lock with the reason locks_stay_behind, and results are written all the
// same. The clean-up removes no new file there (an unlocked one may be another run's), only the old
// empty first name of a killed run's new file, whose lock is taken under that very name. The check
// leaves nothing in the folder. Once the folder is found to keep its locks, the new file goes.
// Whether locks follow names is found by locking a new file and locking it again through its names:
// a lock that fails on the way (EIO at the second or the third lock) is a lock failure, told with
// its reason before anything takes the name (it was taken for locks that do not follow names, or
// passed over: korvel6 then ran on without a word), and nothing about the folder is kept.
TEST(FileSystemFaults, ALockThatFailsWhileFindingWhetherLocksFollowNamesIsALockFailure) {
  // What earlier tests of this process found is forgotten: the inode of a folder they removed may
  // come back as this test's.
  rt::new_files::set_locks_stay_behind(false);
  for (const int after : {1, 2}) {
    SCOPED_TRACE(after);
    const std::string folder = "f" + std::to_string(after);
    fs::create_directory(folder);
    rt::file_locks::set_error(EIO, 1, after);
    errno = 0;
    EXPECT_EQ(rt::lock_support(folder + "/model.pdb"), rt::LockResult::lock_failed);
    EXPECT_EQ(errno, EIO);
    rt::file_locks::set_error(EIO, 1, after);
    errno = 0;
    EXPECT_EQ(rt::create_locked(folder + "/run.log"), rt::LockResult::lock_failed);
    EXPECT_EQ(errno, EIO);
    rt::file_locks::set_error(0);
    EXPECT_EQ(folder_names(folder), std::vector<std::string>{});
    EXPECT_EQ(rt::new_files::locks_follow_names(folder + "/model.pdb"), 0);
    EXPECT_EQ(rt::create_locked(folder + "/run.log"), rt::LockResult::taken);
    rt::unlock_file(folder + "/run.log");
  }
}

TEST(FileSystemFaults, WhereLocksDoNotFollowAFilesNamesTheFolderCountsAsOneWithoutLocks) {
  fs::create_directory("w");
  write_raw("w/model.pdb", "mine, earlier\n");
  const std::string leftover = rt::new_file_name("w/model.pdb");
  write_raw(leftover, "a killed run's, or a running one's\n");
  const std::string first_name = rt::creating_file_name("w/model.pdb");
  write_raw(first_name, "");
  fs::last_write_time(first_name, fs::file_time_type::clock::now() - std::chrono::hours(1));
  {
    const testkit::LocksStayBehind staying;
    errno = 0;
    EXPECT_EQ(rt::lock_support("w/model.pdb"), rt::LockResult::no_lock);
    EXPECT_EQ(errno, rt::locks_stay_behind);
    EXPECT_EQ(rt::lock_reason(errno), "locks there do not follow a file from one name to another");
    errno = 0;
    EXPECT_EQ(rt::create_locked("w/run.log"), rt::LockResult::no_lock);
    EXPECT_EQ(errno, rt::locks_stay_behind);
    EXPECT_EQ(write_whole("w/model.pdb", "mine, new", true), rt::ok);
    EXPECT_EQ(rt::remove_leftover_new_files("w/model.pdb"), 1);
    EXPECT_EQ(folder_names("w"), (std::vector<std::string>{fs::path(leftover).filename().string(), "model.pdb", "run.log"}));
  }
  EXPECT_EQ(rt::lock_support("w/model.pdb"), rt::LockResult::taken);
  EXPECT_EQ(rt::remove_leftover_new_files("w/model.pdb"), 1);
  EXPECT_EQ(folder_names("w"), (std::vector<std::string>{"model.pdb", "run.log"}));
  EXPECT_EQ(contents("w/model.pdb"), "mine, new\n");
  rt::unlock_file("w/run.log");
}

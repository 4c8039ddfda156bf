// The faults of a file system that a test puts into the run-time layer for its own lifetime (and
// into the child processes it starts meanwhile): locks that the file system does not give, that
// fail, or that do not follow a file from one name to another; flushes to disk that fail; no file
// made without a name; and such faults at one step of a result's writing (the lock of its new file,
// the claim on the file under its name, the flush of its folder once it has the name). For the
// tests of programs that link the run-time layer.
#pragma once

#include <cerrno>
#include <functional>
#include <string>
#include <utility>

#include "directories.hpp"
#include "file_locks.hpp"
#include "new_files.hpp"

namespace testkit {

// Every lock fails with error (ENOLCK: a network mount without a lock service; EIO: a failing one),
// or only the next times locks.
class FailingLocks {
 public:
  explicit FailingLocks(int error, int times = -1) { rt::file_locks::set_error(error, times); }
  ~FailingLocks() { rt::file_locks::set_error(0); }
  FailingLocks(const FailingLocks&) = delete;
  FailingLocks& operator=(const FailingLocks&) = delete;
};

// No file is made without a name (O_TMPFILE refused with EOPNOTSUPP, as on FUSE or bindfs).
class NoUnnamedFiles {
 public:
  NoUnnamedFiles() { rt::new_files::set_unnamed_file_error(EOPNOTSUPP); }
  ~NoUnnamedFiles() { rt::new_files::set_unnamed_file_error(0); }
  NoUnnamedFiles(const NoUnnamedFiles&) = delete;
  NoUnnamedFiles& operator=(const NoUnnamedFiles&) = delete;
};

// A lock taken on a new file is not met through the names the file takes, as on a file system
// whose locks stay with the name they were taken through (when stay); each folder is found anew.
class LocksStayBehind {
 public:
  explicit LocksStayBehind(bool stay = true) { rt::new_files::set_locks_stay_behind(stay); }
  ~LocksStayBehind() { rt::new_files::set_locks_stay_behind(false); }
  LocksStayBehind(const LocksStayBehind&) = delete;
  LocksStayBehind& operator=(const LocksStayBehind&) = delete;
};

// Each flush to disk is first shown to fails_with (with the path of the new file or folder to be
// flushed): a result other than 0 is the errno with which that flush fails.
class FailingFlushes {
 public:
  explicit FailingFlushes(std::function<int(const std::string& path)> fails_with) {
    rt::new_files::set_before_flushing(std::move(fails_with));
  }
  ~FailingFlushes() { rt::new_files::set_before_flushing(nullptr); }
  FailingFlushes(const FailingFlushes&) = delete;
  FailingFlushes& operator=(const FailingFlushes&) = delete;
};

// True when the file name of path is that of a new file of the result name (".NAME." and six
// letters or digits), as a flush sees it; with separator ',', the name under which such a file is
// made where no file is made without a name, as the hook before its lock sees it.
inline bool is_new_file_of(const std::string& path, const std::string& name, char separator = '.') {
  const std::size_t slash = path.rfind('/');
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string start = "." + name + separator;
  return file.size() == start.size() + 6 && file.compare(0, start.size(), start) == 0;
}

// The flush of the folder once a new file of the result name has taken it fails with error (the
// first flush after that of the new file), for the first times such takings (-1: every one).
class FailingFolderFlushes {
 public:
  FailingFolderFlushes(std::string name, int error, int times = 1)
      : flushes_([name = std::move(name), error, times, taken = false](const std::string& path) mutable {
          if (is_new_file_of(path, name)) {
            taken = times != 0;
            return 0;
          }
          if (!taken) return 0;
          taken = false;
          if (times > 0) --times;
          return error;
        }) {}

 private:
  FailingFlushes flushes_;
};

// The lock of the claim on the file under the result name, as a new file of it takes the name,
// fails with error (the first lock after the new file's flush), for the first times takings over a
// file (a taking over nothing claims nothing).
class FailingClaims {
 public:
  FailingClaims(std::string name, int error, int times = 1)
      : flushes_([name = std::move(name), error, times](const std::string& path) mutable {
          if (times == 0 || !is_new_file_of(path, name)) return 0;
          const std::size_t slash = path.rfind('/');
          if (!rt::is_regular_file(slash == std::string::npos ? name : path.substr(0, slash + 1) + name)) return 0;
          if (times > 0) --times;
          rt::file_locks::set_error(error, 1);
          return 0;
        }) {}
  ~FailingClaims() { rt::file_locks::set_error(0); }
  FailingClaims(const FailingClaims&) = delete;
  FailingClaims& operator=(const FailingClaims&) = delete;

 private:
  FailingFlushes flushes_;
};

// Once this process has taken its first lock from now on by lock_file, create_locked or
// wait_for_lock (a run's: that of its folder), the next lock fails with error (a run's: the check
// of its log name).
class FailingLockAfterTheFirst {
 public:
  explicit FailingLockAfterTheFirst(int error) {
    rt::set_after_locking([error, first = true](const std::string&) mutable {
      if (first) rt::file_locks::set_error(error, 1);
      first = false;
    });
  }
  ~FailingLockAfterTheFirst() {
    rt::set_after_locking(nullptr);
    rt::file_locks::set_error(0);
  }
  FailingLockAfterTheFirst(const FailingLockAfterTheFirst&) = delete;
  FailingLockAfterTheFirst& operator=(const FailingLockAfterTheFirst&) = delete;
};

// Where no file is made without a name, the lock of the first new file of the result name that is
// made (the check of the name at a run's start makes one, then the write) fails with error.
class FailingNewFileLock {
 public:
  FailingNewFileLock(std::string name, int error) {
    rt::new_files::set_before_locking([name = std::move(name), error, left = 1](const std::string& path) mutable {
      if (left > 0 && is_new_file_of(path, name, ',')) {
        --left;
        rt::file_locks::set_error(error, 1);
      }
    });
  }
  ~FailingNewFileLock() {
    rt::new_files::set_before_locking(nullptr);
    rt::file_locks::set_error(0);
  }
  FailingNewFileLock(const FailingNewFileLock&) = delete;
  FailingNewFileLock& operator=(const FailingNewFileLock&) = delete;

 private:
  NoUnnamedFiles no_unnamed_files_;
};

}  // namespace testkit

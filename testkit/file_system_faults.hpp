// The faults of a file system that a test puts into the run-time layer for its own lifetime (and
// into the child processes it starts meanwhile): locks that the file system does not give, that
// fail, or that do not follow a file from one name to another; flushes to disk that fail; no file
// made without a name. For the tests of programs that link the run-time layer.
#pragma once

#include <cerrno>
#include <functional>
#include <string>
#include <utility>

#include "file_locks.hpp"
#include "new_files.hpp"

namespace testkit {

// Every lock fails with error (ENOLCK: a network mount without a lock service; EIO: a failing one).
class FailingLocks {
 public:
  explicit FailingLocks(int error) { rt::file_locks::set_error(error); }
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
// letters or digits), as a flush sees it.
inline bool is_new_file_of(const std::string& path, const std::string& name) {
  const std::size_t slash = path.rfind('/');
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string start = "." + name + ".";
  return file.size() == start.size() + 6 && file.compare(0, start.size(), start) == 0;
}

}  // namespace testkit

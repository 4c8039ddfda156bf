// The one flock call of the run-time layer and the failures that mean "no lock here".
#include "file_locks.hpp"

#include <sys/file.h>

#include <cerrno>

namespace rt::file_locks {
namespace {

int failing_with = 0;  // set by tests
int failures_left = -1;  // how many more locks fail with it (-1: every one)
int passes_left = 0;     // how many locks are taken before they fail

}  // namespace

int lock(int fd, bool wait) {
  if (failing_with != 0 && failures_left != 0) {
    if (passes_left > 0) {
      --passes_left;
    } else {
      if (failures_left > 0) --failures_left;
      return failing_with;
    }
  }
  while (::flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB) != 0)
    if (errno != EINTR) return errno;
  return 0;
}

bool takes_none(int error) {
  return error == ENOLCK || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL;
}

void set_error(int error, int times, int after) {
  failing_with = error;
  failures_left = times;
  passes_left = after;
}

}  // namespace rt::file_locks

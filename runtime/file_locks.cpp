// The one flock call of the run-time layer and the failures that mean "no lock here".
#include "file_locks.hpp"

#include <sys/file.h>

#include <cerrno>

namespace rt::file_locks {
namespace {

int failing_with = 0;  // set by tests

}  // namespace

int lock(int fd, bool wait) {
  if (failing_with != 0) return failing_with;
  while (::flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB) != 0)
    if (errno != EINTR) return errno;
  return 0;
}

bool takes_none(int error) {
  return error == ENOLCK || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL;
}

void set_error(int error) { failing_with = error; }

}  // namespace rt::file_locks

// The advisory locks (flock) of the run-time layer, taken in one call: what a failure of one means
// (the file system takes no lock there, or the lock failed), and a test's way to make them fail.
#pragma once

namespace rt::file_locks {

// Takes the exclusive lock of the open file fd, waiting until another process gives it up when
// wait is set: 0, or the errno of the failure (EWOULDBLOCK: another process holds it).
int lock(int fd, bool wait);

// True when a lock failed with error because the file system takes no lock there: a network mount
// without a lock service (ENOLCK), a mount or file system without flock (ENOSYS, EOPNOTSUPP, and
// EINVAL, the layer's lock calls being valid ones). Any other failure (EIO) is the lock's own.
bool takes_none(int error);

// For tests: every lock the layer takes from now on fails with error, as on a file system that
// takes none or fails (0: locks are taken again); with times of 0 or more, only the next times
// locks fail, and those after them are taken again; after: so many locks are taken first.
void set_error(int error, int times = -1, int after = 0);

}  // namespace rt::file_locks

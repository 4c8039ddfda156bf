// Whole runs in a child process, for what a test cannot do to its own process: a file-size limit
// (a full disk, SIGXFSZ ignored so that a write fails instead of killing the run) and a signal that
// ends the run while it works; a standard input that cannot be read; and a second process holding a
// file's lock, as another run does.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

namespace testkit {

// Runs run in a child whose files may grow to limit bytes at most; what it returns is the child's
// exit status, and the text said() gives after the run (with the limit lifted) goes to the file
// said_path. Gives waitpid's status.
inline int run_with_file_size_limit(rlim_t limit, const std::function<int(std::string& said)>& run,
                                    const std::string& said_path) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    limited.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &limited);
    std::string said;
    const int status = run(said);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::ofstream(said_path) << said;
    ::_exit(status);
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child ? status : -1;
}

// Runs run in a child whose standard output comes back through a pipe; once it has shown the text
// shown, the child gets signal_number. Gives waitpid's status, and in screen what it showed.
inline int signal_when_shown(const std::function<int()>& run, const std::string& shown, int signal_number,
                             std::string& screen) {
  int out[2];
  if (::pipe(out) != 0) return -1;
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    ::close(out[0]);
    ::dup2(out[1], 1);
    std::cout << std::unitbuf;
    ::_exit(run());
  }
  ::close(out[1]);
  char buffer[4096];
  for (ssize_t n; screen.find(shown) == std::string::npos && (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
    screen.append(buffer, static_cast<std::size_t>(n));
  ::kill(child, signal_number);
  ::close(out[0]);
  int status = 0;
  return ::waitpid(child, &status, 0) == child ? status : -1;
}

// Runs run in a child whose standard input is a folder, so that every read of it fails (EISDIR) as
// a read error, not as the end of the input; what it returns is the child's exit status. Gives
// waitpid's status.
inline int run_reading_a_folder(const std::function<int()>& run) {
  std::cout.flush();
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    const int folder = ::open("/", O_RDONLY | O_DIRECTORY);
    if (folder < 0 || ::dup2(folder, STDIN_FILENO) < 0) ::_exit(99);
    const int status = run();
    std::cout.flush();
    ::_exit(status);
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child ? status : -1;
}

// A child process that holds the advisory exclusive lock (flock) of the file at path, as another
// run writing that file does, until release() or the end of the object.
class LockHolder {
 public:
  explicit LockHolder(const std::string& path) {
    int ready[2];
    if (::pipe(ready) != 0 || ::pipe(release_) != 0) return;
    child_ = ::fork();
    if (child_ < 0) return;
    if (child_ == 0) {
      ::close(ready[0]);
      ::close(release_[1]);
      const int fd = ::open(path.c_str(), O_RDONLY);
      const char taken = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? '1' : '0';
      if (::write(ready[1], &taken, 1) != 1) ::_exit(1);
      char byte;
      while (::read(release_[0], &byte, 1) > 0) {
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release_[0]);
    char taken = '0';
    holding_ = ::read(ready[0], &taken, 1) == 1 && taken == '1';
    ::close(ready[0]);
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  ~LockHolder() { release(); }

  // True once the child holds the lock.
  bool holding() const { return holding_; }
  // Ends the child, and with it the lock.
  void release() {
    if (child_ <= 0) return;
    ::close(release_[1]);
    int status = 0;
    ::waitpid(child_, &status, 0);
    child_ = -1;
    holding_ = false;
  }

 private:
  pid_t child_ = -1;
  int release_[2] = {-1, -1};
  bool holding_ = false;
};

}  // namespace testkit

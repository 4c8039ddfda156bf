// Whole runs in a child process, for what a test cannot do to its own process: a file-size limit
// (a full disk, as a batch system sets it), a signal that ends the run while it works, runs started
// at one instant, a run waiting at a question while another starts, a standard input that cannot be
// read; and a second process holding a file's lock, as another run does. Every wait on such a child
// has a time limit (time_limit.hpp): a child that never ends or never shows what is awaited is
// ended and the test fails.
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
#include <vector>

#include "file_contents.hpp"
#include "time_limit.hpp"

namespace testkit {

// Runs run in a child whose files may grow to limit bytes at most, with SIGXFSZ at its default
// action (which ends the process) as a batch system leaves it: the program's main must make the
// limit a write error itself. What run returns is the child's exit status, and the text said()
// gives after the run (with the limit lifted) goes to the file said_path. Gives waitpid's status.
inline int run_with_file_size_limit(rlim_t limit, const std::function<int(std::string& said)>& run,
                                    const std::string& said_path) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_DFL);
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
  return wait_child(child);
}

// Runs run in a child whose standard output comes back through a pipe; once it has shown the text
// shown, the child gets signal_number. Gives waitpid's status, and in screen what it showed. The
// text comes after some of a run's annealing, seconds of work under the sanitizers on a loaded
// machine: the limit is three times that of a wait on a handshake.
inline int signal_when_shown(const std::function<int()>& run, const std::string& shown, int signal_number,
                             std::string& screen, std::chrono::milliseconds limit = 3 * wait_limit) {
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
  const WaitClock::time_point deadline = deadline_after(limit);
  read_within(out[0], screen, deadline,
              [&shown](const std::string& text) { return text.find(shown) != std::string::npos; });
  ::kill(child, signal_number);
  ::close(out[0]);
  return wait_child(child, deadline);
}

// How a program run by its path ended: its exit status (-1 when it did not exit) and what it
// wrote on standard output and standard error.
struct ProgramRun {
  int status = -1;
  std::string out, err;
};

// Runs the program at path with the arguments as a user runs it from a shell: in folder, standard
// input from the file input, standard output and error into out.txt and err.txt of the current
// folder (the test's), read back once it has ended. A program still running at limit is ended
// and the test fails.
inline ProgramRun run_program(const std::string& path, const std::vector<std::string>& arguments,
                              const std::string& folder, const std::string& input = "/dev/null",
                              std::chrono::milliseconds limit = wait_limit) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int in = ::open(input.c_str(), O_RDONLY);
    const int out = ::open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
        ::chdir(folder.c_str()) != 0)
      ::_exit(127);
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    ::_exit(127);
  }
  ProgramRun run;
  if (const int status = wait_child(child, deadline_after(limit)); status >= 0 && WIFEXITED(status))
    run.status = WEXITSTATUS(status);
  run.out = contents("out.txt");
  run.err = contents("err.txt");
  return run;
}

// How a run in a child process ended: waitpid's status and what it wrote on standard error.
struct ChildOutcome {
  int status = -1;
  std::string said;
};

// Runs each of runs in a child process of its own, all released at one instant (as GNU parallel
// or a job array starts them), standard input at its end, standard output thrown away. Gives how
// each ended, in order; those still running after limit are ended (status -1, a test failure).
inline std::vector<ChildOutcome> run_together(const std::vector<std::function<int()>>& runs,
                                              std::chrono::milliseconds limit = wait_limit) {
  int go[2];
  if (::pipe(go) != 0) return {};
  std::vector<pid_t> children;
  std::vector<int> said;
  for (const std::function<int()>& run : runs) {
    int err[2];
    if (::pipe(err) != 0) break;
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(go[1]);
      ::close(err[0]);
      for (int earlier : said) ::close(earlier);
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(err[1], 2);
      char byte;
      while (::read(go[0], &byte, 1) > 0) {
      }
      ::_exit(run());
    }
    ::close(err[1]);
    children.push_back(child);
    said.push_back(err[0]);
  }
  ::close(go[0]);
  ::close(go[1]);  // every child goes now
  std::vector<ChildOutcome> outcomes(children.size());
  const WaitClock::time_point deadline = deadline_after(limit);
  for (std::size_t k = 0; k < children.size(); ++k) {
    read_within(said[k], outcomes[k].said, deadline);
    ::close(said[k]);
    outcomes[k].status = wait_child(children[k], deadline);
  }
  return outcomes;
}

// Of runs that ended, the one that exited with status 0 when exactly that one did and every other
// exited with status 1 (a run refused before it wrote anything); -1 otherwise.
inline int the_one_that_ran(const std::vector<ChildOutcome>& ended) {
  int ran = -1;
  for (std::size_t k = 0; k < ended.size(); ++k) {
    const int status = ended[k].status;
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return -1;
    if (WEXITSTATUS(status) == 0) {
      if (ran >= 0) return -1;
      ran = static_cast<int>(k);
    }
  }
  return ran;
}

// A run in a child process whose standard input is a pipe that the test types into (a run waits at
// its question on the console until then) and whose standard output comes back through a pipe;
// ended by a signal from the test.
class WaitingRun {
 public:
  explicit WaitingRun(const std::function<int()>& run) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      ::close(in[1]);
      ::close(out[0]);
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      std::cout << std::unitbuf;
      ::_exit(run());
    }
    ::close(in[0]);
    ::close(out[1]);
    input_ = in[1];
    output_ = out[0];
  }
  WaitingRun(const WaitingRun&) = delete;
  WaitingRun& operator=(const WaitingRun&) = delete;
  ~WaitingRun() { end(SIGKILL); }

  // Reads what the run shows until text appears; false when the run ended, or the time limit
  // passed, without showing it.
  bool shown(const std::string& text) {
    read_within(output_, screen_, deadline_after(),
                [&text](const std::string& screen) { return screen.find(text) != std::string::npos; });
    return screen_.find(text) != std::string::npos;
  }
  const std::string& screen() const { return screen_; }
  // Types text on the run's standard input.
  bool type(const std::string& text) {
    return ::write(input_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }
  // Sends the signal and gives waitpid's status (-1 when the run was still going at the limit).
  int end(int signal_number) {
    if (child_ <= 0) return status_;
    ::kill(child_, signal_number);
    ::close(input_);
    ::close(output_);
    status_ = wait_child(child_);
    child_ = -1;
    return status_;
  }

 private:
  pid_t child_ = -1;
  int input_ = -1, output_ = -1, status_ = -1;
  std::string screen_;
};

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
  return wait_child(child);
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
    std::string taken;
    read_within(ready[0], taken, deadline_after(), [](const std::string& said) { return !said.empty(); });
    holding_ = taken == "1";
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
    wait_child(child_);
    child_ = -1;
    holding_ = false;
  }

 private:
  pid_t child_ = -1;
  int release_[2] = {-1, -1};
  bool holding_ = false;
};

}  // namespace testkit

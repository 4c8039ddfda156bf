// Whole runs in a child process, for what a test cannot do to its own process: a file-size limit
// (a full disk, as a batch system sets it), a signal that ends the run while it works, runs started
// at one instant, a run held at a point of its own while another runs, a run waiting at a question
// while another starts, a standard input that cannot be read; a second process holding a file's
// lock, as another run does; and a command of the shell. Every wait on such a child has a time
// limit (time_limit.hpp): a child that never ends or never shows what is awaited is ended and the
// test fails, naming what it waited for.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "file_contents.hpp"
#include "time_limit.hpp"

namespace testkit {

// While it lives, SIGPIPE is ignored: a write to a pipe whose reader (a child) has ended fails
// instead of ending the test program.
class SigpipeIgnored {
 public:
  SigpipeIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &previous_);
  }
  ~SigpipeIgnored() { ::sigaction(SIGPIPE, &previous_, nullptr); }
  SigpipeIgnored(const SigpipeIgnored&) = delete;
  SigpipeIgnored& operator=(const SigpipeIgnored&) = delete;

 private:
  struct sigaction previous_ {};
};

// Writes one byte on fd, the end of a pipe whose reader may have ended already.
inline void write_byte_quietly(int fd, char byte) {
  const SigpipeIgnored quietly;
  if (::write(fd, &byte, 1) != 1) {
  }
}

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
  return wait_child(child, deadline_after(), "a run under a file-size limit");
}

// The standard output (std::cout) of a run in a child process: what the run writes goes on to the
// descriptor fd, and once the text stop_at has gone there the run stops in that write, waiting for
// the signal that the test sends it (at most wait_limit; then it ends with status 124), so that
// the signal meets the run at that point whatever the load of the machine.
class StopWhenShown : public std::streambuf {
 public:
  StopWhenShown(int fd, std::string stop_at) : fd_(fd), stop_at_(std::move(stop_at)) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    xsputn(&byte, 1);
    return c;
  }
  std::streamsize xsputn(const char* text, std::streamsize n) override {
    for (std::streamsize sent = 0; sent < n;) {
      const ssize_t written = ::write(fd_, text + sent, static_cast<std::size_t>(n - sent));
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return sent;
      sent += written;
    }
    seen_.append(text, static_cast<std::size_t>(n));
    if (seen_.find(stop_at_) != std::string::npos) {
      const WaitClock::time_point deadline = deadline_after();
      while (WaitClock::now() < deadline) ::usleep(10000);
      std::fprintf(stderr, "\nthe time limit passed in a run stopped after \"%s\", waiting for a signal\n",
                   stop_at_.c_str());
      ::_exit(124);
    }
    if (seen_.size() > stop_at_.size()) seen_.erase(0, seen_.size() - stop_at_.size());
    return n;
  }

 private:
  int fd_;
  std::string stop_at_;
  std::string seen_;  // the end of what was written, where stop_at may begin
};

// Runs run in a child whose standard output comes back through a pipe; once it has shown the text
// shown, the child stops there (StopWhenShown) and gets signal_number. Gives waitpid's status, and
// in screen what it showed.
inline int signal_when_shown(const std::function<int()>& run, const std::string& shown, int signal_number,
                             std::string& screen, std::chrono::milliseconds limit = wait_limit) {
  int out[2];
  if (::pipe(out) != 0) return -1;
  std::cout.flush();
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    ::close(out[0]);
    StopWhenShown stopping(out[1], shown);
    std::cout.rdbuf(&stopping);
    ::_exit(run());
  }
  ::close(out[1]);
  const WaitClock::time_point deadline = deadline_after(limit);
  read_within(out[0], screen, deadline,
              [&shown](const std::string& text) { return text.find(shown) != std::string::npos; },
              "the run to show \"" + shown + "\"");
  ::kill(child, signal_number);
  ::close(out[0]);
  return wait_child(child, deadline, "a run ended by signal " + std::to_string(signal_number));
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

  // The exit status, -1 when the run did not exit.
  int exit_status() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
};

// Runs each of runs in a child process of its own, all released at one instant (as GNU parallel
// or a job array starts them), standard input at its end, standard output thrown away. Gives how
// each ended, in order; those still running after limit are ended (status -1, a test failure).
// Released at one instant, the runs still need not overlap: on a busy machine one may end before
// another starts. A test of what they do when they meet holds one (ChildRun); a test of runs
// started together accepts what runs one after the other leave as well.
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
      child_waits_for(go[0], "the test to release the runs started together");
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
    const std::string what =
        "run " + std::to_string(k + 1) + " of " + std::to_string(children.size()) + " started together";
    read_within(said[k], outcomes[k].said, deadline, nullptr, "the standard error of " + what);
    ::close(said[k]);
    outcomes[k].status = wait_child(children[k], deadline, what);
  }
  return outcomes;
}

// A run in a child process, which the test may hold at a point of the run's own: run gets hold,
// and calls it there (from a hook of the run-time layer, held_run.hpp: after the run took a lock,
// before a result takes its name). Its first call tells the test and waits until the test lets the
// run go on; later calls return at once. Standard input at its end, standard output thrown away,
// standard error kept. What the test does while the run is held meets the run at that point,
// whatever the load of the machine.
class ChildRun {
 public:
  using HeldAt = std::function<int(const std::function<void()>& hold)>;
  // what: what the run is, for the failures.
  ChildRun(const HeldAt& run, std::string what) : what_(std::move(what)) {
    int held[2], go[2], err[2];
    if (::pipe(held) != 0 || ::pipe(go) != 0 || ::pipe(err) != 0) return;
    std::cout.flush();
    std::cerr.flush();
    child_ = ::fork();
    if (child_ == 0) {
      ::close(held[0]);
      ::close(go[1]);
      ::close(err[0]);
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(err[1], 2);
      bool once = false;
      const int tell = held[1], wait = go[0];
      const std::function<void()> hold = [&once, tell, wait] {
        if (once) return;
        once = true;
        const char byte = 'h';
        if (::write(tell, &byte, 1) != 1) ::_exit(125);
        child_waits_for(wait, "the test to let the held run go on");
      };
      ::_exit(run(hold));
    }
    ::close(held[1]);
    ::close(go[0]);
    ::close(err[1]);
    held_ = held[0];
    go_ = go[1];
    said_ = err[0];
  }
  ChildRun(const std::function<int()>& run, std::string what)
      : ChildRun([run](const std::function<void()>&) { return run(); }, std::move(what)) {}
  ChildRun(const ChildRun&) = delete;
  ChildRun& operator=(const ChildRun&) = delete;
  ~ChildRun() {
    if (child_ > 0) {
      ::kill(child_, SIGKILL);
      finish();
    }
  }

  pid_t pid() const { return child_; }

  // True once the run has ended (it is left for finish to collect).
  bool ended() const {
    siginfo_t info{};
    return child_ > 0 && ::waitid(P_PID, static_cast<id_t>(child_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == child_;
  }

  // Waits until the run is held at its point: false when it ended without coming there, or the time
  // limit passed (the test fails saying so).
  bool held() {
    if (held_ < 0) return false;
    const WaitClock::time_point deadline = deadline_after();
    for (;;) {
      pollfd watch[2] = {{held_, POLLIN, 0}, {said_, POLLIN, 0}};
      const int ready = ::poll(watch, said_ >= 0 ? 2 : 1, left_until(deadline));
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) {
        ADD_FAILURE() << "the time limit passed while waiting for " << what_ << " to be held; it said:\n"
                      << outcome_.said;
        return false;
      }
      if (said_ >= 0 && watch[1].revents != 0) {
        char buffer[4096];
        const ssize_t n = ::read(said_, buffer, sizeof buffer);
        if (n > 0) outcome_.said.append(buffer, static_cast<std::size_t>(n));
        if (n == 0) {
          ::close(said_);
          said_ = -1;
        }
      }
      if (watch[0].revents != 0) {
        char byte;
        const ssize_t n = ::read(held_, &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        ::close(held_);
        held_ = -1;
        if (n == 1) return true;
        ADD_FAILURE() << what_ << " ended without being held; it said:\n" << outcome_.said;
        return false;
      }
    }
  }

  // Lets a held run go on, and waits for its end: how it ended.
  ChildOutcome finish() {
    if (child_ <= 0) return outcome_;
    if (go_ >= 0) {
      write_byte_quietly(go_, 'g');  // a byte, not only the close: a child forked since holds a copy
      ::close(go_);
      go_ = -1;
    }
    const WaitClock::time_point deadline = deadline_after();
    if (said_ >= 0) {
      read_within(said_, outcome_.said, deadline, nullptr, "the standard error of " + what_);
      ::close(said_);
      said_ = -1;
    }
    if (held_ >= 0) {
      ::close(held_);
      held_ = -1;
    }
    outcome_.status = wait_child(child_, deadline, what_);
    child_ = -1;
    return outcome_;
  }

 private:
  std::string what_;
  pid_t child_ = -1;
  int held_ = -1, go_ = -1, said_ = -1;
  ChildOutcome outcome_;
};

// Runs run to its end in a child process (as ChildRun, never held): how it ended.
inline ChildOutcome run_in_child(const std::function<int()>& run, const std::string& what) {
  return ChildRun(run, what).finish();
}

// True when the process pid waits for the lock (flock) of the file now at path, which another
// process holds: the system's table of locks (/proc/locks) lists it as blocked ("->") on that file.
inline bool waits_for_lock(pid_t pid, const std::string& path) {
  struct stat file {};
  if (::stat(path.c_str(), &file) != 0) return false;
  char id[64];
  std::snprintf(id, sizeof id, "%02x:%02x:%llu", ::major(file.st_dev), ::minor(file.st_dev),
                static_cast<unsigned long long>(file.st_ino));
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream words(line);
    std::string number, arrow, kind, mode, access, holder, where;
    words >> number >> arrow >> kind >> mode >> access >> holder >> where;
    if (arrow == "->" && kind == "FLOCK" && holder == std::to_string(pid) && where == id) return true;
  }
  return false;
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
                [&text](const std::string& screen) { return screen.find(text) != std::string::npos; },
                "the waiting run to show \"" + text + "\"");
    return screen_.find(text) != std::string::npos;
  }
  const std::string& screen() const { return screen_; }
  // Types text on the run's standard input: false when the run does not take it all within the
  // time limit (the test fails saying so) or has ended.
  bool type(const std::string& text) {
    const WaitClock::time_point deadline = deadline_after();
    for (std::size_t sent = 0; sent < text.size();) {
      pollfd watch{input_, POLLOUT, 0};
      const int ready = ::poll(&watch, 1, left_until(deadline));
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) {
        ADD_FAILURE() << "the time limit passed while waiting for the waiting run to read what was typed";
        return false;
      }
      const SigpipeIgnored quietly;  // a run that has ended: the write fails, the test goes on
      const ssize_t n = ::write(input_, text.data() + sent, text.size() - sent);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }
  // Sends the signal and gives waitpid's status (-1 when the run was still going at the limit).
  int end(int signal_number) {
    if (child_ <= 0) return status_;
    ::kill(child_, signal_number);
    ::close(input_);
    ::close(output_);
    status_ = wait_child(child_, deadline_after(), "the waiting run ended by signal " + std::to_string(signal_number));
    child_ = -1;
    return status_;
  }

 private:
  pid_t child_ = -1;
  int input_ = -1, output_ = -1, status_ = -1;
  std::string screen_;
};

// Runs run in a child whose standard input is a pipe holding text, its writer kept open by the test
// until the child has ended, as a program that feeds a run its answers and waits for the run to end
// holds it: a run that waits for more never ends, and the time limit fails the test. Gives how it
// ended, with what it wrote on standard output and standard error together. text must fit the
// pipe's buffer (64 KiB).
inline ChildOutcome run_on_open_pipe(const std::function<int()>& run, const std::string& text) {
  ChildOutcome outcome;
  int in[2], said[2];
  if (::pipe(in) != 0) return outcome;
  if (::pipe(said) != 0 || ::write(in[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    ADD_FAILURE() << "the answers do not fit a pipe";
    ::close(in[0]);
    ::close(in[1]);
    return outcome;
  }
  std::cout.flush();
  std::cerr.flush();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(in[1]);
    ::close(said[0]);
    ::dup2(in[0], 0);
    ::dup2(said[1], 1);
    ::dup2(said[1], 2);
    std::clearerr(stdin);
    std::cin.clear();
    const int status = run();
    std::cout.flush();
    std::cerr.flush();
    ::_exit(status);
  }
  ::close(in[0]);
  ::close(said[1]);
  const WaitClock::time_point deadline = deadline_after();
  read_within(said[0], outcome.said, deadline, nullptr, "the output of a run on a pipe its writer keeps open");
  ::close(said[0]);
  outcome.status = wait_child(child, deadline, "a run on a pipe its writer keeps open");
  ::close(in[1]);
  return outcome;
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
  return wait_child(child, deadline_after(), "a run reading a folder as its standard input");
}

// A child process that holds the advisory exclusive lock (flock) of the file at path, as another
// run writing that file does, until release() or the end of the object.
class LockHolder {
 public:
  explicit LockHolder(const std::string& path) : what_("a process holding the lock of " + path) {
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
      child_waits_for(release_[0], "the test to release the lock");
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release_[0]);
    std::string taken;
    read_within(ready[0], taken, deadline_after(), [](const std::string& said) { return !said.empty(); },
                what_ + " to take it");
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
    write_byte_quietly(release_[1], 'r');  // a byte, not only the close: a child forked since holds a copy
    ::close(release_[1]);
    wait_child(child_, deadline_after(), what_);
    child_ = -1;
    holding_ = false;
  }

 private:
  std::string what_;
  pid_t child_ = -1;
  int release_[2] = {-1, -1};
  bool holding_ = false;
};

// text as one word of the shell, whatever it holds (blanks, quotes, any letters).
inline std::string shell_word(const std::string& text) {
  std::string word = "'";
  for (const char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

// Runs command with the shell (/bin/sh -c), standard input at its end: its exit status (-1 when it
// did not exit), and in output its standard output and error together.
inline int run_command(const std::string& command, std::string& output) {
  int out[2];
  if (::pipe(out) != 0) return -1;
  std::cout.flush();
  std::cerr.flush();
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    ::close(out[0]);
    const int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, 0);
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  const WaitClock::time_point deadline = deadline_after();
  read_within(out[0], output, deadline, nullptr, "the output of the command " + command);
  ::close(out[0]);
  const int status = wait_child(child, deadline, "the command " + command);
  return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testkit

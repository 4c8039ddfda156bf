// Time limits of the waits in tests. A test that waits on another process, a pipe, a FIFO or a
// lock fails once a limit of its own has passed, naming what it waited for, instead of blocking
// the test run (a fault that makes a run wait for ever must show as a failure): waits on a child
// process and reads from its pipes take a deadline, a wait for a state another process brings
// about polls it until a deadline, a child waiting on the test's pipe gives up at a limit, and a
// wait in the test's own process (a FIFO that a fault opens) a TimeLimit.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace testkit {

using WaitClock = std::chrono::steady_clock;

// How long a test waits on another process, a pipe or a lock. Only a wait that never ends may meet
// it: the runs the tests make take milliseconds to a few seconds, many times that under the
// sanitizers on a machine that compiles beside the tests (a whole test up to 135 s at a load
// average of 40 on 8 cores). It stays well below CTest's limit of a test (1500 s), so that the
// failure names what was awaited.
inline constexpr std::chrono::seconds wait_limit{300};

inline WaitClock::time_point deadline_after(std::chrono::milliseconds limit = wait_limit) {
  return WaitClock::now() + limit;
}

// The milliseconds left until deadline, for poll (0 once it has passed).
inline int left_until(WaitClock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - WaitClock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, 1 << 30));
}

// Waits for the child (what: what it runs, for the failure) until deadline: waitpid's status. A
// child still running then is ended (SIGKILL), the test fails saying so, and -1 is given.
inline int wait_child(pid_t child, WaitClock::time_point deadline = deadline_after(),
                      const std::string& what = "a child process") {
  if (child <= 0) return -1;
  for (;;) {
    int status = 0;
    const pid_t ended = ::waitpid(child, &status, WNOHANG);
    if (ended == child) return status;
    if (ended < 0 && errno != EINTR) return -1;
    if (WaitClock::now() >= deadline) break;
    ::usleep(2000);
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ADD_FAILURE() << "the time limit passed while waiting for the end of " << what << ": ended";
  return -1;
}

// Reads what comes on fd and appends it to text, until the end of the input, until done(text)
// holds, or until deadline: false when the deadline passed first (the test fails saying so, with
// what: what was awaited there).
inline bool read_within(int fd, std::string& text, WaitClock::time_point deadline,
                        const std::function<bool(const std::string&)>& done = nullptr,
                        const std::string& what = "what another process writes") {
  char buffer[4096];
  while (!done || !done(text)) {
    pollfd watch{fd, POLLIN, 0};
    const int ready = ::poll(&watch, 1, left_until(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      ADD_FAILURE() << "the time limit passed while waiting for " << what << "; read so far:\n" << text;
      return false;
    }
    const ssize_t n = ready < 0 ? -1 : ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

// Polls done until it holds (true) or until deadline: false, the test failing with what, what was
// awaited (a state that another process brings about, such as its wait on a lock).
inline bool wait_until(const std::function<bool()>& done, const std::string& what,
                       WaitClock::time_point deadline = deadline_after()) {
  while (!done()) {
    if (WaitClock::now() >= deadline) {
      ADD_FAILURE() << "the time limit passed while waiting for " << what;
      return false;
    }
    ::usleep(2000);
  }
  return true;
}

// In a child process: waits until the test closes its end of the pipe fd (or writes to it), at most
// wait_limit; past that the child says so on standard error, naming what it waited for, and ends
// with status 124, which no run gives.
inline void child_waits_for(int fd, const char* what) {
  const WaitClock::time_point deadline = deadline_after();
  char byte;
  for (;;) {
    pollfd watch{fd, POLLIN, 0};
    const int ready = ::poll(&watch, 1, left_until(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      std::fprintf(stderr, "\nthe time limit passed in a child process waiting for %s\n", what);
      ::_exit(124);
    }
    if (ready > 0 && ::read(fd, &byte, 1) < 0 && errno == EINTR) continue;
    return;
  }
}

// A limit on what the test waits for in its own process (an open of a FIFO, a lock): when it
// passes, the test program ends (status 1) with a line naming the test, instead of waiting for
// ever. Its timer signal is a real-time one, which no program blocks or takes.
class TimeLimit {
 public:
  // what: what the test may come to wait for meanwhile, for the line.
  explicit TimeLimit(const std::string& what, std::chrono::seconds limit = wait_limit) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "a test";
    const std::string line = "\nThe time limit of " + std::to_string(limit.count()) + " s passed in " + name +
                             ": it waited for " + what + "\n";
    std::snprintf(said(), said_size, "%s", line.c_str());
    struct sigaction action {};
    action.sa_handler = &TimeLimit::passed;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGRTMIN, &action, &previous_);
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGRTMIN;
    armed_ = ::timer_create(CLOCK_MONOTONIC, &event, &timer_) == 0;
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(limit.count());
    if (armed_) ::timer_settime(timer_, 0, &when, nullptr);
  }
  explicit TimeLimit(std::chrono::seconds limit = wait_limit) : TimeLimit("a process, a pipe or a lock", limit) {}
  ~TimeLimit() {
    if (armed_) ::timer_delete(timer_);
    ::sigaction(SIGRTMIN, &previous_, nullptr);
  }
  TimeLimit(const TimeLimit&) = delete;
  TimeLimit& operator=(const TimeLimit&) = delete;

 private:
  static constexpr std::size_t said_size = 512;
  static char* said() {
    static char line[said_size];
    return line;
  }
  static void passed(int) {
    const char* line = said();
    if (::write(STDERR_FILENO, line, std::strlen(line)) < 0) {
    }
    ::_exit(1);
  }

  struct sigaction previous_ {};
  timer_t timer_{};
  bool armed_ = false;
};

}  // namespace testkit

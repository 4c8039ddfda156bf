// Time limits of the waits in tests. A test that waits on another process, a pipe, a FIFO or a
// lock fails once a limit of its own has passed, instead of blocking the test run (a fault that
// makes a run wait for ever must show as a failure): waits on a child process and reads from its
// pipes take a deadline, and a wait in the test's own process (a FIFO that a fault opens) a
// TimeLimit.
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

// How long a test waits on another process, a pipe or a lock: many times what the runs the tests
// make take (milliseconds to a second or two, several times that under the sanitizers).
inline constexpr std::chrono::seconds wait_limit{20};

inline WaitClock::time_point deadline_after(std::chrono::milliseconds limit = wait_limit) {
  return WaitClock::now() + limit;
}

// The milliseconds left until deadline, for poll (0 once it has passed).
inline int left_until(WaitClock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - WaitClock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, 1 << 30));
}

// Waits for the child until deadline: waitpid's status. A child still running then is ended
// (SIGKILL), the test fails saying so, and -1 is given.
inline int wait_child(pid_t child, WaitClock::time_point deadline = deadline_after()) {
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
  ADD_FAILURE() << "a child process was still running when the time limit passed: ended";
  return -1;
}

// Reads what comes on fd and appends it to text, until the end of the input, until done(text)
// holds, or until deadline: false when the deadline passed first (the test fails saying so).
inline bool read_within(int fd, std::string& text, WaitClock::time_point deadline,
                        const std::function<bool(const std::string&)>& done = nullptr) {
  char buffer[4096];
  while (!done || !done(text)) {
    pollfd watch{fd, POLLIN, 0};
    const int ready = ::poll(&watch, 1, left_until(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      ADD_FAILURE() << "the time limit passed while reading from another process; read so far:\n" << text;
      return false;
    }
    const ssize_t n = ready < 0 ? -1 : ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

// A limit on what the test waits for in its own process (an open of a FIFO, a lock): when it
// passes, the test program ends (status 1) with a line naming the test, instead of waiting for
// ever. Its timer signal is a real-time one, which no program blocks or takes.
class TimeLimit {
 public:
  explicit TimeLimit(std::chrono::seconds limit = wait_limit) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "a test";
    const std::string line = "\nThe time limit of " + std::to_string(limit.count()) + " s passed in " + name +
                             ": it waited on a process, a pipe or a lock\n";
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

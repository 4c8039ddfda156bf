// A run at a terminal, as a person has it: the run goes on in a child process whose standard
// input, output and error are a pseudo-terminal (echo off, so the screen holds only what the run
// wrote), and the test types its answers there. A run that reads past what was typed meets the
// terminal's end-of-file character (Ctrl-D) instead of waiting for ever, and a run that never
// ends is ended at the time limit (time_limit.hpp), the test failing.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>

#include "time_limit.hpp"

namespace testkit {

struct TerminalRun {
  int status = -1;     // waitpid's status of the child
  std::string screen;  // everything the run wrote to the terminal (line ends as "\r\n")

  // The child's exit status, -1 when it did not exit.
  int exit_status() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
  // The screen without the terminal's carriage returns.
  std::string screen_lines() const {
    std::string lines = screen;
    lines.erase(std::remove(lines.begin(), lines.end(), '\r'), lines.end());
    return lines;
  }
};

// Runs run in a child at a pseudo-terminal after typing typed there (each line ended by "\n"),
// then Ctrl-D; what run returns is the child's exit status.
inline TerminalRun run_at_terminal(const std::function<int()>& run, const std::string& typed) {
  TerminalRun result;
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return result;
  const std::string slave_name = ::ptsname(master);
  // The child's side of the terminal, echo off before anything is typed.
  const int configured = ::open(slave_name.c_str(), O_RDWR | O_NOCTTY);
  if (configured < 0) {
    ::close(master);
    return result;
  }
  termios mode{};
  ::tcgetattr(configured, &mode);
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  ::tcsetattr(configured, TCSANOW, &mode);
  std::cout.flush();
  std::cerr.flush();
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(configured);
    ::close(master);
    return result;
  }
  if (child == 0) {
    ::close(master);
    ::setsid();
    ::ioctl(configured, TIOCSCTTY, 0);
    for (int fd = 0; fd <= 2; ++fd) ::dup2(configured, fd);
    if (configured > 2) ::close(configured);
    std::clearerr(stdin);
    std::cin.clear();
    const int status = run();
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    ::_exit(status);
  }
  ::close(configured);
  // Type the answers while reading what the run shows, so that neither side waits on a full buffer.
  const std::string input = typed + "\x04";
  std::size_t sent = 0;
  char buffer[4096];
  const WaitClock::time_point deadline = deadline_after();
  for (;;) {
    pollfd watch{master, static_cast<short>(POLLIN | (sent < input.size() ? POLLOUT : 0)), 0};
    const int ready = ::poll(&watch, 1, left_until(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;  // the time limit passed: the child is ended below
    if (watch.revents & POLLIN) {
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n <= 0) break;  // EIO: the child has closed the terminal
      result.screen.append(buffer, static_cast<std::size_t>(n));
    } else if ((watch.revents & POLLOUT) && sent < input.size()) {
      // One line at a time: the terminal's line buffer holds a few kilobytes only.
      std::size_t end = input.find('\n', sent);
      end = end == std::string::npos ? input.size() : end + 1;
      const ssize_t n = ::write(master, input.data() + sent, end - sent);
      if (n > 0) sent += static_cast<std::size_t>(n);
    } else if (watch.revents & (POLLHUP | POLLERR)) {
      break;
    }
  }
  ::close(master);
  result.status = wait_child(child, deadline, "the run at a terminal");
  return result;
}

}  // namespace testkit

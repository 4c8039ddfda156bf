// What standard input still holds once a run has answered its last question: the first line that
// holds an answer, numbered in the input, from a test's stream, a regular file and a pipe whose
// writer keeps it open (looked at without waiting for it, the buffer of the stream and the pipe
// alike); nothing at a terminal. The lines passed over are read again as empty lines.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "child_process.hpp"
#include "status.hpp"
#include "terminal.hpp"
#include "text.hpp"
#include "units.hpp"

namespace {

// The number and text of the line unread_input_line gives, {0, ""} for none.
std::pair<long, std::string> unread() {
  const std::optional<rt::UnreadLine> line = rt::unread_input_line();
  return line ? std::pair(line->number, line->text) : std::pair(0L, std::string());
}

// Reads count lines of standard input: false when one does not read.
bool read_lines(int count) {
  std::string line;
  for (int k = 0; k < count; ++k)
    if (rt::read_line(rt::input_unit, line) != rt::ok) return false;
  return true;
}

// Runs body in a child whose standard input is the descriptor in (its reads as the program's own),
// standard output thrown away: the child's exit status, which body gives (0 when all went well).
int in_child_reading(int in, const std::function<int()>& body) {
  std::cout.flush();
  const pid_t child = ::fork();
  if (child == 0) {
    if (::dup2(in, STDIN_FILENO) < 0) ::_exit(100);
    std::clearerr(stdin);
    std::cin.clear();
    rt::set_standard_input(nullptr);
    ::_exit(body());
  }
  const int status = testkit::wait_child(child, testkit::deadline_after(), "a child reading its standard input");
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(UnreadInput, TheFirstLineThatHoldsAnAnswerIsNamedWithItsNumber) {
  const std::string long_line(600, 'x');
  struct Case {
    std::string input;
    int read;     // the lines the run read
    long number;  // the unread line's, 0 for none
    std::string text;
  };
  const Case cases[] = {
      {"a\nb\n", 2, 0, ""},
      {"a\nb\nc\n", 2, 3, "c"},
      {"a\n\n \t\n\r\n! note\n  # note\n\t!\n", 1, 0, ""},  // empty, blank and comment lines
      {"a\n\n\n  c d \t\r\n", 1, 4, "c d"},
      {"a\n\nlast", 1, 3, "last"},                    // a last line without LF
      {"a\n \t" + long_line + "\n", 1, 2, long_line.substr(0, rt::unread_text_length)},
      {"a\n! x\n\x01\n", 1, 3, "\x01"},                // a control character is no blank
      {"a!\nb # c\n", 1, 2, "b # c"},                   // a comment after an answer
      {"a\nb\n", 0, 0, ""},                             // nothing read: nothing looked at
  };
  for (const Case& c : cases) {
    std::istringstream in(c.input);
    rt::set_standard_input(&in);
    ASSERT_TRUE(read_lines(c.read)) << c.input;
    EXPECT_EQ(unread(), std::pair(c.number, c.text)) << c.input;
    rt::set_standard_input(nullptr);
  }
  EXPECT_EQ(rt::unread_answer_line(7, "initial"),
            " Answer line 7 is left unread: \"initial\": the answers do not match the questions");
  EXPECT_EQ(rt::unread_answer_line(2, std::string(90, 'y') + "\t\x02"),
            " Answer line 2 is left unread: \"" + std::string(80, 'y') + "...\": the answers do not match the questions");
}

TEST(UnreadInput, TheLinesPassedOverAreReadAgainAsEmptyLines) {
  std::istringstream in("a\n\n! note\n  \n");
  rt::set_standard_input(&in);
  ASSERT_TRUE(read_lines(1));
  EXPECT_EQ(unread(), std::pair(0L, std::string()));
  std::string line = "x";
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(rt::read_line(rt::input_unit, line), rt::ok);
    EXPECT_EQ(line, "");
  }
  EXPECT_EQ(rt::read_line(rt::input_unit, line), rt::end_of_file);
  rt::set_standard_input(nullptr);
}

TEST(UnreadInput, ARegularFileIsReadOnToItsFirstAnswerLine) {
  std::ofstream("answers.txt") << "one\n" << std::string(10000, '\n') << "\t ! note\nlast\n";
  const int file = ::open("answers.txt", O_RDONLY);
  ASSERT_GE(file, 0);
  const int status = in_child_reading(file, [] {
    if (!read_lines(1)) return 1;
    return unread() == std::pair(10003L, std::string("last")) ? 0 : 2;
  });
  ::close(file);
  EXPECT_EQ(status, 0);
}

// The writer keeps its end open until the end: what the pipe holds is looked at, first in the
// stream's buffer, then what the writer gave after the last read; nothing more is waited for, and a
// later read waits for the writer as before, its close the end of the input.
TEST(UnreadInput, APipeIsLookedAtWithoutWaitingForItsWriter) {
  int in[2], go[2], checked[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(go), 0);
  ASSERT_EQ(::pipe(checked), 0);
  const std::string first = "one\n\ntwo\n";  // the first read takes it all into the buffer
  ASSERT_EQ(::write(in[1], first.data(), first.size()), static_cast<ssize_t>(first.size()));
  std::cout.flush();
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(in[1]);
    if (::dup2(in[0], STDIN_FILENO) < 0) ::_exit(100);
    std::clearerr(stdin);
    std::cin.clear();
    rt::set_standard_input(nullptr);
    if (!read_lines(1)) ::_exit(1);
    if (unread() != std::pair(3L, std::string("two"))) ::_exit(2);
    if (unread() != std::pair(0L, std::string())) ::_exit(3);
    if (::write(checked[1], "c", 1) != 1) ::_exit(101);
    testkit::child_waits_for(go[0], "the test to write more");
    if (unread() != std::pair(6L, std::string("three"))) ::_exit(4);
    if (::write(checked[1], "c", 1) != 1) ::_exit(101);
    std::string line;
    if (rt::read_line(rt::input_unit, line) != rt::ok || line != "late") ::_exit(5);
    // Nothing there was no error of the stream: the writer's close is the end of the input.
    if (rt::read_line(rt::input_unit, line) != rt::end_of_file) ::_exit(6);
    ::_exit(0);
  }
  ::close(in[0]);
  std::string said;
  const testkit::WaitClock::time_point deadline = testkit::deadline_after();
  testkit::read_within(checked[0], said, deadline, [](const std::string& s) { return s.size() == 1; },
                       "the child to look at the pipe");
  const std::string more = "\n# note\nthree\n";
  ASSERT_EQ(::write(in[1], more.data(), more.size()), static_cast<ssize_t>(more.size()));
  testkit::write_byte_quietly(go[1], 'g');
  testkit::read_within(checked[0], said, deadline, [](const std::string& s) { return s.size() == 2; },
                       "the child to look at the pipe again");
  const std::string late = "late\n";
  ASSERT_EQ(::write(in[1], late.data(), late.size()), static_cast<ssize_t>(late.size()));
  ::close(in[1]);
  const int status = testkit::wait_child(child, deadline, "a child reading a pipe");
  for (const int fd : {go[0], go[1], checked[0], checked[1]}) ::close(fd);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(UnreadInput, AtATerminalNothingIsLookedAt) {
  const testkit::TerminalRun run = testkit::run_at_terminal(
      [] {
        if (!read_lines(1)) return 1;
        if (rt::unread_input_line()) return 2;
        std::string line;
        return rt::read_line(rt::input_unit, line) == rt::ok && line == "two" ? 0 : 3;
      },
      "one\ntwo\n");
  EXPECT_EQ(run.exit_status(), 0);
}

// Units, record files, fixed-length texts and the stop.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "status.hpp"
#include "stop.hpp"
#include "terminal.hpp"
#include "text.hpp"
#include "units.hpp"

namespace {

// Binary mode keeps each byte as given, the CRs included; the unnamed stream closes at the end of
// the statement, so the file is whole before the next line opens it.
void write_raw(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Reads every byte with no newline translation; a file that cannot be opened reads as an empty
// string.
std::string read_raw(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Units, LinesStripLfAndOneCrAndReadALastLineWithoutLf) {
  const std::string path = "crlf.txt";
  // Traced: "one\r\n" gives "one" (LF and one CR go), "two\r\r\n" gives "two\r" (only one CR
  // goes), the lone "\n" gives "", and "last" is read without an LF; the next read is the end of
  // the file.
  write_raw(path, "one\r\ntwo\r\r\n\nlast");
  ASSERT_EQ(rt::open_unit(11, path, {rt::FileStatus::old, rt::Action::read}), rt::ok);
  std::string line;
  const char* expected[] = {"one", "two\r", "", "last"};
  for (const char* e : expected) {
    ASSERT_EQ(rt::read_line(11, line), rt::ok);
    EXPECT_EQ(line, e);
  }
  EXPECT_EQ(rt::read_line(11, line), rt::end_of_file);
  EXPECT_EQ(rt::close_unit(11), rt::ok);
}

TEST(Units, BackspaceRereadsAndRewindStartsOver) {
  const std::string path = "back.txt";
  write_raw(path, "a\nb\nc\n");
  ASSERT_EQ(rt::open_unit(12, path, {rt::FileStatus::old, rt::Action::read}), rt::ok);
  std::string line;
  rt::read_line(12, line);
  rt::read_line(12, line);
  // After two reads the unit stands after "b"; one backspace steps back one line, so the next read
  // gives "b" again.
  ASSERT_EQ(rt::backspace_unit(12), rt::ok);
  rt::read_line(12, line);
  EXPECT_EQ(line, "b");
  ASSERT_EQ(rt::rewind_unit(12), rt::ok);
  rt::read_line(12, line);
  EXPECT_EQ(line, "a");
  rt::close_unit(12);
}

TEST(Units, WritingAfterBackspaceEndsTheFileThere) {
  const std::string path = "trunc.txt";
  ASSERT_EQ(rt::open_unit(13, path, {rt::FileStatus::replace, rt::Action::readwrite}), rt::ok);
  rt::write_line(13, "first");
  rt::write_line(13, "second");
  // The backspace leaves the unit before "second", and the write that follows makes the file end
  // after "new", so "second" is gone.
  rt::backspace_unit(13);
  rt::write_line(13, "new");
  rt::close_unit(13);
  EXPECT_EQ(read_raw(path), "first\nnew\n");
}

TEST(Units, OpenStatusesAndClosedUnits) {
  const std::string path = "status.txt";
  std::remove(path.c_str());
  // Each round first fails on a directory, then opens a missing file, so the ENOENT reason must
  // replace whatever the directory open left.
  for (rt::Action action : {rt::Action::read, rt::Action::readwrite}) {  // a missing file says so, whatever failed before
    EXPECT_EQ(rt::open_unit(14, ::testing::TempDir(), {rt::FileStatus::old, action}), rt::open_failed);
    EXPECT_EQ(rt::open_unit(14, path, {rt::FileStatus::old, action}), rt::file_missing);
    EXPECT_EQ(rt::last_failure_reason(), std::strerror(ENOENT));
  }
  ASSERT_EQ(rt::open_unit(14, path, {rt::FileStatus::new_file, rt::Action::write}), rt::ok);
  rt::write_line(14, "x");
  rt::close_unit(14);
  EXPECT_TRUE(rt::file_exists(path));
  // With only a status given, the open of an existing file as a new one is refused.
  EXPECT_EQ(rt::open_unit(14, path, {rt::FileStatus::new_file}), rt::already_exists);
  EXPECT_EQ(rt::open_unit(14, "/nonexistent-dir/x.txt", {rt::FileStatus::unknown, rt::Action::write}),
            rt::open_failed);
  std::string line;
  // None of the failed opens left unit 14 connected, so reads and writes on it are refused.
  EXPECT_EQ(rt::read_line(14, line), rt::not_connected);
  EXPECT_EQ(rt::write_line(14, "y"), rt::not_connected);
  // Unit 6 is the standard output's unit, which open_unit refuses to connect to a file.
  EXPECT_EQ(rt::open_unit(6, path), rt::bad_unit);
  for (rt::Action action : {rt::Action::read, rt::Action::readwrite})  // a directory is no file
    EXPECT_EQ(rt::open_unit(14, ::testing::TempDir(), {rt::FileStatus::old, action}), rt::open_failed);
  EXPECT_FALSE(rt::unit_is_open(14));
  // Append keeps the "x\n" written earlier and puts "z" after it.
  ASSERT_EQ(rt::open_unit(14, path, {rt::FileStatus::unknown, rt::Action::write, rt::Form::formatted,
                                     rt::Position::append}),
            rt::ok);
  rt::write_line(14, "z");
  rt::close_unit(14);
  EXPECT_EQ(read_raw(path), "x\nz\n");
}

TEST(Units, StandardStreamsAreRedirectableAndPromptsStayOnTheLine) {
  std::ostringstream out;
  std::istringstream in("answer\r\nsecond");
  // Units 5, 6 and 0 go to these streams until a null pointer restores the process's own.
  rt::set_standard_output(&out);
  rt::set_standard_input(&in);
  std::string line;
  rt::write_prompt(6, "Question: ");
  ASSERT_EQ(rt::read_line(5, line), rt::ok);
  EXPECT_EQ(line, "answer");
  // Backspace works on standard input too: the CRLF line is read again as "answer".
  rt::backspace_unit(5);
  rt::read_line(5, line);
  EXPECT_EQ(line, "answer");
  rt::read_line(5, line);
  EXPECT_EQ(line, "second");
  EXPECT_EQ(rt::read_line(5, line), rt::end_of_file);
  // The answer from the stream is not echoed, so "screen" goes on the prompt's line: "Question:
  // screen\n".
  rt::write_line(0, "screen");
  rt::set_standard_output(nullptr);
  rt::set_standard_input(nullptr);
  EXPECT_EQ(out.str(), "Question: screen\n");
}

// A prompt whose answer comes from a pipe leaves its line open (the answer is not echoed): the end
// of a run ends it, so that nothing follows it on that line; a line already ended gets no more. A
// stop's text stands on a line of its own (once per stop ended).
TEST(Units, TheEndOfARunEndsALineThatAPromptLeftOpen) {
  // A stop with status 2 whose text finish_stop writes.
  const auto stopped = [] { rt::finish_stop(rt::Stop(" End of input at the question: Output name", 2)); };
  struct Case {
    std::function<void()> end;
    const char* prompt;
    const char* shown;
  } const cases[] = {
      {rt::close_all_units, "Output name: ", "Output name: \n"},
      {rt::abandon_all_units, "Output name: ", "Output name: \n"},
      {rt::close_all_units, "Line\n", "Line\n"},
      {stopped, "Output name: ",
       "Output name: \n End of input at the question: Output name\n End of input at the question: Output name\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    std::istringstream in("run.pdb\n");
    rt::set_standard_output(&out);
    rt::set_standard_input(&in);
    rt::write_prompt(6, c.prompt);
    std::string line;
    rt::read_line(5, line);
    // Each way of ending runs twice: the open line is ended only once, but the stop writes its
    // text each time, as the last case's expected text shows.
    c.end();
    c.end();
    rt::set_standard_output(nullptr);
    rt::set_standard_input(nullptr);
    EXPECT_EQ(out.str(), c.shown) << c.prompt;
  }
}

TEST(Units, OnlyTheProcesssOwnTerminalCountsAsATerminal) {
  // At a terminal the typed lines are read one by one, then Ctrl-D ends the input.
  const testkit::TerminalRun run = testkit::run_at_terminal(
      [] {
        if (!rt::standard_input_is_terminal()) return 1;
        std::string first, second, third;
        if (rt::read_line(rt::input_unit, first) != rt::ok || first != "one") return 2;
        if (rt::read_line(rt::input_unit, second) != rt::ok || second != "two") return 3;
        if (rt::read_line(rt::input_unit, third) != rt::end_of_file) return 4;
        rt::write_line(rt::output_unit, "read " + first + " and " + second);
        // A redirected stream is not a terminal, even while the process's own input is one.
        std::istringstream answers("1\n");
        rt::set_standard_input(&answers);
        const bool redirected_counts = rt::standard_input_is_terminal();
        rt::set_standard_input(nullptr);
        return redirected_counts ? 5 : 0;
      },
      "one\ntwo\n");
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 0);
  // The terminal turns the written LF into CRLF on the screen.
  EXPECT_EQ(run.screen, "read one and two\r\n");
  // A pipe is not a terminal.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child puts a pipe's read end on its standard input; 10 means the setup failed and 1 that
  // the pipe was taken for a terminal.
  if (child == 0) {
    int ends[2];
    if (::pipe(ends) != 0 || ::dup2(ends[0], STDIN_FILENO) < 0) ::_exit(10);
    ::_exit(rt::standard_input_is_terminal() ? 1 : 0);
  }
  // wait_child bounds the wait with a deadline, so a hung child cannot stall the test.
  const int status = testkit::wait_child(child, testkit::deadline_after(), "a process reading a pipe");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Units, AStandardInputThatCannotBeReadIsAReadErrorNotTheEndOfTheInput) {
  // A child whose standard input is a folder: every read fails with EISDIR.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Reading the root directory as standard input fails with EISDIR, which must come back as
    // read_failed and not as the end of the input.
    const int folder = ::open("/", O_RDONLY);
    if (folder < 0 || ::dup2(folder, STDIN_FILENO) < 0) ::_exit(10);
    std::string line;
    if (rt::read_line(rt::input_unit, line) != rt::read_failed) ::_exit(1);
    if (rt::last_failure_reason() != std::strerror(EISDIR)) ::_exit(2);
    ::_exit(0);
  }
  const int status = testkit::wait_child(child, testkit::deadline_after(), "a process reading a folder");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(RecordFiles, RoundTripFramesEachRecordByItsLength) {
  const std::string path = "rec.bin";
  ASSERT_EQ(rt::open_unit(15, path, {rt::FileStatus::replace, rt::Action::write, rt::Form::unformatted}),
            rt::ok);
  const int values[2] = {7, -1};
  ASSERT_EQ(rt::write_record(15, values, sizeof values), rt::ok);
  ASSERT_EQ(rt::write_record(15, "", 0), rt::ok);
  rt::close_unit(15);
  const std::string raw = read_raw(path);
  // Each record is framed by a 4-byte little-endian length before and after it: 4+8+4 bytes for
  // the two ints and 4+0+4 for the empty record, 24 in all.
  ASSERT_EQ(raw.size(), 8u + 8u + 8u);
  EXPECT_EQ(raw.substr(0, 4), std::string("\x08\0\0\0", 4));
  // The first record's trailer starts at 4+8 = 12 and repeats its length, 8.
  EXPECT_EQ(raw.substr(12, 4), std::string("\x08\0\0\0", 4));

  ASSERT_EQ(rt::open_unit(15, path, {rt::FileStatus::old, rt::Action::read, rt::Form::unformatted}), rt::ok);
  std::vector<unsigned char> rec;
  ASSERT_EQ(rt::read_record(15, rec), rt::ok);
  ASSERT_EQ(rec.size(), sizeof values);
  int back[2];
  std::memcpy(back, rec.data(), sizeof back);
  EXPECT_EQ(back[0], 7);
  EXPECT_EQ(back[1], -1);
  ASSERT_EQ(rt::read_record(15, rec), rt::ok);
  EXPECT_TRUE(rec.empty());
  // After the second record the file is exhausted, so the third read reports the end of the file.
  EXPECT_EQ(rt::read_record(15, rec), rt::end_of_file);
  std::string line;
  // A unit opened unformatted refuses line reads.
  EXPECT_EQ(rt::read_line(15, line), rt::wrong_access);
  rt::close_unit(15);
}

TEST(RecordFiles, TruncatedOrInconsistentRecordsAreRefused) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The lengths read: 2 of its 4 bytes; 8 with only 4 data bytes; 2 with no trailer; 2 with a
  // trailer of 3; 0x7fffffff with 2 bytes behind it.
  const Case cases[] = {
      {"partial length", std::string("\x04\0", 2)},
      {"data cut short", std::string("\x08\0\0\0abcd", 8)},
      {"no trailer", std::string("\x02\0\0\0ab", 6)},
      {"trailer differs", std::string("\x02\0\0\0ab\x03\0\0\0", 10)},
      {"hostile length", std::string("\xff\xff\xff\x7f" "ab", 6)},
  };
  for (const Case& c : cases) {
    const std::string path = "bad.bin";
    write_raw(path, c.bytes);
    ASSERT_EQ(rt::open_unit(16, path, {rt::FileStatus::old, rt::Action::read, rt::Form::unformatted}),
              rt::ok);
    std::vector<unsigned char> rec;
    EXPECT_EQ(rt::read_record(16, rec), rt::bad_record) << c.name;
    // A refused record leaves the vector empty, not holding part of the bytes.
    EXPECT_TRUE(rec.empty()) << c.name;
    rt::close_unit(16);
  }
}

TEST(FixedText, AssignmentAndSubstringsKeepTheDeclaredLength) {
  std::string t = rt::blank_text(5);
  // Assignment keeps the length of 5: a longer text is cut ("abcde"), a shorter one is padded with
  // blanks ("xy   ").
  rt::assign(t, "abcdefg");
  EXPECT_EQ(t, "abcde");
  rt::assign(t, "xy");
  EXPECT_EQ(t, "xy   ");
  // Positions count from 1 and include both ends: 2..4 take "QRS" from "QRSTU", giving "xQRS ".
  rt::substr_put(t, 2, 4, "QRSTU");
  EXPECT_EQ(t, "xQRS ");
  // The end 9 is clipped to 5; positions 4..5 take "1" padded with a blank, giving "xQR1 ".
  rt::substr_put(t, 4, 9, "1");
  EXPECT_EQ(t, "xQR1 ");
  EXPECT_EQ(rt::substr_get(t, 2, 3), "QR");
  // A start past the end (4..3) gives an empty text, and an end past the length is clipped.
  EXPECT_EQ(rt::substr_get(t, 4, 99), "1 ");
  EXPECT_EQ(rt::substr_get(t, 4, 3), "");
  EXPECT_EQ(rt::fixed_text(3, "a"), "a  ");
}

TEST(Characters, UTF8TextsCountLettersAndOtherTextsBytes) {
  const struct {
    std::string text;
    bool valid;
    std::size_t count, first_three;
  } cases[] = {
      {"complex", true, 7, 3},
      {"a\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", true, 5, 5},  // a and four e-acute
      {"\xE2\x82\xAC\xF0\x9F\x98\x80x", true, 3, 8},       // euro sign, a four-byte emoji, x
      {"a\xC3", false, 2, 2},                                  // cut inside a letter
      {"\xC0\xAFxy", false, 4, 3},                             // overlong form
      {"\xED\xA0\x80", false, 3, 3},                          // surrogate
      {"", true, 0, 0},
  };
  // A valid UTF-8 text counts its code points and an invalid one its bytes; leading_characters
  // gives the bytes of the first three, e.g. 3+4+1 = 8 for the euro sign, the emoji and x.
  for (const auto& c : cases) {
    EXPECT_EQ(rt::is_valid_utf8(c.text), c.valid) << c.text;
    EXPECT_EQ(rt::character_count(c.text), c.count) << c.text;
    EXPECT_EQ(rt::leading_characters(c.text, 3), c.first_three) << c.text;
  }
  EXPECT_EQ(rt::shown_text(std::string(80, 'x')), std::string(80, 'x'));
  // The default limit is 80 characters; a longer text is cut there and "..." is added.
  EXPECT_EQ(rt::shown_text(std::string(81, 'x')), std::string(80, 'x') + "...");
  // A limit of 2 cuts after two e-acute, that is four bytes.
  EXPECT_EQ(rt::shown_text("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9...");
  EXPECT_EQ(rt::refused_answer_line("11", "Input total number of subunits"),
            " Refused answer \"11\" at the question: Input total number of subunits");
}

// Control characters (a tab aside) are found, and shown as \0 and \xHH so that nothing cuts the line
// that quotes them; the cut at the limit counts the text's own characters.
TEST(Characters, ControlCharactersAreShownVisibly) {
  const struct {
    std::string text;
    bool control;
    const char* shown;
  } cases[] = {
      {std::string("3\0x", 3), true, "3\\0x"},
      {"\x01", true, "\\x01"},
      {"a\x1f\x7f\rb", true, "a\\x1f\\x7f\\x0db"},
      {"a\tb", false, "a\tb"},
      {"\xC3\xA9t\xC3\xA9", false, "\xC3\xA9t\xC3\xA9"},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::holds_control_character(c.text), c.control) << c.shown;
    EXPECT_EQ(rt::shown_text(c.text), c.shown);
  }
  // 79 x and two NULs are 81 characters: the cut at 80 keeps one NUL, shown as the two bytes "\0",
  // so the limit counts the text's characters, not the shown bytes.
  EXPECT_EQ(rt::shown_text(std::string(79, 'x') + std::string("\0\0", 2)), std::string(79, 'x') + "\\0...");
  EXPECT_EQ(rt::refused_answer_line(std::string("3\0x", 3), "Input total number of subunits"),
            " Refused answer \"3\\0x\" at the question: Input total number of subunits");
  // Only blanks and tabs at the two ends go; the blank inside stays.
  EXPECT_EQ(rt::trim_blanks_and_tabs(" \t a b\t \t"), "a b");
  EXPECT_EQ(rt::trim_blanks_and_tabs(" \t "), "");
}

TEST(Stop, CarriesTextAndStatusAndMainWritesTheText) {
  std::ostringstream out;
  rt::set_standard_output(&out);
  int status = 0;
  try {
    // stop throws an rt::Stop carrying its text and status; finish_stop writes the text on a line
    // of its own and returns the status.
    rt::stop(" FATAL ERROR", 3);
  } catch (const rt::Stop& s) {
    status = rt::finish_stop(s);
  }
  rt::set_standard_output(nullptr);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(out.str(), " FATAL ERROR\n");
}

}  // namespace

namespace {

TEST(Units, ErrorLinesGoToStandardErrorAfterTheOutputIsFlushed) {
  std::ostringstream out, err;
  rt::set_standard_output(&out);
  rt::set_standard_error(&err);
  rt::write_prompt(6, "pending");
  // The error line goes only to the error stream; the pending prompt stays in the output as it
  // was, with no line end added.
  EXPECT_EQ(rt::write_error_line("error: x"), rt::ok);
  rt::set_standard_output(nullptr);
  rt::set_standard_error(nullptr);
  EXPECT_EQ(out.str(), "pending");
  EXPECT_EQ(err.str(), "error: x\n");
}

}  // namespace

// The fatal path of a run and its error file. Before every step that can end the run the
// program puts that step's text into the message buffer (80 characters, or the whole text when
// longer); when the step fails, the error file is written anew with the program's fatal line and
// the buffer, the same two lines go to standard error, and the run stops with status 1. A
// completed run writes " Normal termination" and an empty record there instead. An error file
// that cannot be written is reported on standard error; at the end of a completed run that ends
// the run with status 1. An error file that takes its name while its folder cannot be flushed to
// disk after ends the run with status 1 too: the line that says so goes to standard error and, the
// report written once more, after its lines in the error file (a completed run's report that cannot
// take that line goes). The error file replaces only the file that stood under its name when the
// run started or named it (an earlier run's report, until the run removes it), the run's own
// report or an empty file: a file that another program put there during the run stays, and the
// error file is then not written.
// korvel6 (korvel.err, "KorVel") and trelk8e (pandor.err, "Pandor") share it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "directories.hpp"

#include "stop.hpp"

namespace cmdfile {

inline constexpr int message_length = 80;
inline constexpr int error_unit = 50;

// The stop the fatal path throws once the error file is written (status 1, no screen text).
struct FatalStop : rt::Stop {
  FatalStop() : rt::Stop("", 1) {}
};

class FatalPath {
 public:
  // error_file: the error file's name; program: the word of the fatal line ("KorVel", "Pandor");
  // log: the run's log unit, where a stop at a console answer writes its lines too, when the log is
  // open by then.
  FatalPath(std::string error_file, std::string program, std::optional<int> log = std::nullopt);

  // The buffer: the whole text, however long (a line names its files whole, and an answer and its
  // question), blank-filled to 80 characters when shorter.
  void set_message(std::string_view text);
  // The buffer as it stands (at least 80 characters).
  const std::string& message() const { return buffer_; }

  // Writes the error file with the fatal line and the buffer (and both on standard error), then
  // throws FatalStop.
  [[noreturn]] void stop() const;
  // Sets the buffer and takes the fatal path.
  [[noreturn]] void stop(std::string_view text) {
    set_message(text);
    stop();
  }
  // Writes the error file of a completed run; when it cannot be written (said on standard error),
  // throws FatalStop.
  void write_normal_termination() const;
  // Removes the error file of an earlier run, so that a run that ends in any other way than the
  // two above never leaves a stale report behind: the file that stood there when the run started
  // or named it, or an empty one; a file another program wrote there since stays.
  void remove_error_file();

  // Runs body and gives the exit status: 0 when it returns or stops with status 0; 1 after the
  // fatal path; 1 after any other stop or failure, which takes the fatal path first: the buffer
  // gets the stop's own text when it has one (a library routine's message; the whole line of a
  // refused console answer, a read error of standard input or a command-file record that cannot be
  // used), and otherwise keeps the step that was running (also at the end of the answers, where it
  // names the question). The log, when open, ends with the refusal's reason and the stop's line of a
  // stop at an answer (AnswerStop).
  // The units are closed in every case.
  int run(const std::function<void()>& body);

  const std::string& error_file() const { return error_file_; }
  // Names the error file anew: the run's folder is known only once its first files are.
  void set_error_file(std::string error_file);

 private:
  void write_fatal_file() const;
  // Notes the file under the error file's name now (device and inode), which the run may replace.
  void note_found() const;
  // Opens the error file anew; false (said on standard error) when it cannot be written.
  bool open_error_file() const;
  // Writes the lines as the error file: the status of its close (open_failed when it did not open),
  // a failure said on standard error, the file under the name left as it was.
  int write_lines(const std::vector<std::string>& lines) const;
  // Writes the lines as the error file: true when it took its name and its folder is on disk. When
  // only the folder's flush failed, that is said on standard error and the report is written once
  // more with that line after its own; a normal end (normal_end) whose report could not take it
  // loses its report, which never tells of a normal end without it.
  bool write_error_file(std::vector<std::string> lines, bool normal_end) const;

  std::string error_file_;
  mutable rt::FileIdentity found_;  // noted again whenever the run writes its report
  std::string program_;
  std::optional<int> log_;
  std::string buffer_;
};

}  // namespace cmdfile

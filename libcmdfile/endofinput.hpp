// What the end of standard input at a console question does in a run of korvel6 or trelk8e.
// Without a command file every answer is the user's: the run stops (AnswerStop, which the run frame
// writes into the error file, on standard error, on the screen and, when open, into the log) with
// " End of input at the question: <question>", the question at which the input ended, and so it
// does in a command-file run at a question without a default (a file name it needs, a question
// asked again after a refused answer). Otherwise, in a command-file run, the console questions that
// remain take their defaults: at the first one the line defaults_line goes to the screen and to the
// log (held back until the log is open).
#pragma once

#include "askans.hpp"

namespace cmdfile {

inline constexpr const char* defaults_line = " End of input: the remaining questions take their defaults";

class EndOfInput {
 public:
  // Handles the end of input of the questions asked while it lives; log: the run's log unit.
  EndOfInput(bool command_file_run, int log);
  ~EndOfInput();
  EndOfInput(const EndOfInput&) = delete;
  EndOfInput& operator=(const EndOfInput&) = delete;

  // Writes the line held back for want of an open log, now that the log is open.
  void log_opened();

 private:
  void handle(std::string_view question, bool has_default);

  bool command_file_run_;
  int log_;
  bool told_ = false;      // the defaults line was written to the screen
  bool held_back_ = false;  // and waits for the log
  EndOfInputHandler replaced_;
};

}  // namespace cmdfile

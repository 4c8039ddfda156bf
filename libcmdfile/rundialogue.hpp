// What the dialogues of korvel6 and trelk8e share: the run's fatal path and message buffer, the
// command file of a command-file run (nullptr in a run without one), what the end of standard
// input does at a console question (see EndOfInput), and the questions both put alike.
#pragma once

#include <string>

#include "cmdfile.hpp"
#include "endofinput.hpp"
#include "fatal.hpp"

namespace cmdfile {

inline constexpr int description_length = 50;

class RunDialogue {
 public:
  // log: the run's log unit (the end-of-input line goes there too).
  RunDialogue(FatalPath& fatal, CommandFile* command, int log);

  bool interactive() const { return command_ == nullptr; }

  // Sets the message buffer.
  void set_message(const std::string& text) { fatal_.set_message(text); }
  // Sets the buffer to text and takes the fatal path.
  [[noreturn]] void fatal(const std::string& text) { fatal_.stop(text); }
  // The fatal path itself, for the checks of the libraries.
  FatalPath& fatal_path() { return fatal_; }
  // A question asked again after an answer that cannot be used: at the end of input it would ask
  // for ever, so the run ends on the fatal path instead, naming the question.
  void end_of_input_guard(const std::string& question);
  // The log is open: the end-of-input line held back for it is written there.
  void log_opened() { end_of_input_.log_opened(); }

 protected:
  // The project description, one console line of at most 50 characters, trailing blanks dropped
  // (asked only in an interactive run; blank otherwise).
  std::string description_answer();

  FatalPath& fatal_;
  CommandFile* command_;

 private:
  EndOfInput end_of_input_;
};

}  // namespace cmdfile

// The Alms file name of a body (a korvel6 subunit, a trelk8e domain) while its files are loaded:
// the command file's record or the console's answer at first, then the console's when the files
// it names cannot be used.
#pragma once

#include <string>

#include "rundialogue.hpp"

namespace cmdfile {

class BodyFileName {
 public:
  // name: the first name, from the command file in a command-file run, else the answer to question.
  BodyFileName(RunDialogue& dialogue, std::string question, std::string name);

  const std::string& name() const { return name_; }
  // True when the name was typed on the console.
  bool from_console() const { return from_console_; }
  // The files of the name cannot be used: a name from the console is a refused answer (reason_line
  // says why, refuse_answer); then the console asks for another Alms file under question, also in a
  // command-file run.
  void ask_again(const std::string& reason_line, const std::string& question);

 private:
  RunDialogue& dialogue_;
  std::string question_;
  std::string name_;
  bool from_console_;
};

}  // namespace cmdfile

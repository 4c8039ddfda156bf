// The Alms file name of a body while its files are loaded.
#include "bodyfile.hpp"

#include "askans.hpp"
#include "textlengths.hpp"

namespace cmdfile {

BodyFileName::BodyFileName(RunDialogue& dialogue, std::string question, std::string name)
    : dialogue_(dialogue), question_(std::move(question)), name_(std::move(name)),
      from_console_(dialogue.interactive()) {}

void BodyFileName::ask_again(const std::string& reason_line, const std::string& question) {
  if (from_console_) refuse_answer(question_, taken_answer(), reason_line);
  question_ = question;
  name_ = dialogue_.ask_name(question_, "alm", alms_name_length);
  from_console_ = true;
}

}  // namespace cmdfile

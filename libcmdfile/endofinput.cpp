// The end of standard input at a console question of a run.
#include "endofinput.hpp"

#include "freeform.hpp"
#include "text.hpp"
#include "units.hpp"

namespace cmdfile {

EndOfInput::EndOfInput(bool command_file_run, int log) : command_file_run_(command_file_run), log_(log) {
  replaced_ = set_end_of_input_handler(
      [this](std::string_view question, bool has_default) { handle(question, has_default); });
}

EndOfInput::~EndOfInput() { set_end_of_input_handler(std::move(replaced_)); }

void EndOfInput::handle(std::string_view question, bool has_default) {
  // The run frame writes the line whole into the error file, on standard error, on the screen and,
  // when it is open, into the log.
  if (!command_file_run_ || !has_default) throw AnswerStop(rt::end_of_input_line(question));
  if (told_) return;
  told_ = true;
  rt::write_list(rt::output_unit, {defaults_line});
  held_back_ = true;
  log_opened();
}

void EndOfInput::log_opened() {
  if (!held_back_ || !rt::unit_is_open(log_)) return;
  rt::write_list(log_, {defaults_line});
  held_back_ = false;
}

}  // namespace cmdfile

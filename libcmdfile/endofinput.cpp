// The end of standard input at a console question of a run.
#include "endofinput.hpp"

#include "freeform.hpp"
#include "text.hpp"
#include "units.hpp"

namespace cmdfile {

EndOfInput::EndOfInput(FatalPath& fatal, bool command_file_run, int log)
    : fatal_(fatal), command_file_run_(command_file_run), log_(log) {
  replaced_ = set_end_of_input_handler(
      [this](std::string_view question, bool has_default) { handle(question, has_default); });
}

EndOfInput::~EndOfInput() { set_end_of_input_handler(std::move(replaced_)); }

void EndOfInput::handle(std::string_view question, bool has_default) {
  if (!command_file_run_ || !has_default) {
    // The log, when it is open, ends with the reason as the error file does.
    const std::string message = rt::end_of_input_line(question);
    if (rt::unit_is_open(log_)) rt::write_list(log_, {message});
    fatal_.stop(message);
  }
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

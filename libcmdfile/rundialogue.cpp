// What the dialogues of korvel6 and trelk8e share.
#include "rundialogue.hpp"

#include "askans.hpp"
#include "status.hpp"
#include "text.hpp"
#include "units.hpp"

namespace cmdfile {

RunDialogue::RunDialogue(FatalPath& fatal, CommandFile* command, int log)
    : fatal_(fatal), command_(command), end_of_input_(fatal, command != nullptr, log) {}

void RunDialogue::end_of_input_guard(const std::string& question) {
  if (answer_input_ended()) fatal(end_of_input_message(rt::trim(question)));
}

std::string RunDialogue::description_answer() {
  if (!interactive()) return "";
  rt::write_prompt(rt::output_unit, " Enter project description .............. : ");
  std::string line;
  if (rt::read_line(rt::input_unit, line) != rt::ok) {
    report_end_of_input("Enter project description");
    return "";
  }
  return std::string(rt::trim_right(rt::fixed_text(description_length, line)));
}

}  // namespace cmdfile

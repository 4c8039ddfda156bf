// The computation mode and the log file name of a run.
#include "runanswers.hpp"

#include "askans.hpp"
#include "asknam.hpp"
#include "directories.hpp"
#include "freeform.hpp"
#include "logfiles.hpp"
#include "realanswers.hpp"
#include "status.hpp"
#include "text.hpp"
#include "units.hpp"

namespace cmdfile {

bool computation_mode_answer(CommandFile* command, FatalPath& fatal) {
  if (command) return true;
  std::string answer = rt::blank_text(8);
  fatal.set_message(" Computation mode (User or Expert)");
  ASKANS("Computation mode (User or Expert)", "User", answer);
  UPCASE(answer, answer);
  return answer[0] == 'E';
}

std::string log_name_answer(CommandFile* command, FatalPath& fatal, std::string_view start_text, int unit) {
  for (;;) {
    std::string name;
    if (command) {
      name = command->read_name(log_name_length, " Error reading output file name in command file ",
                                NamePart::command_file);
    } else {
      name = rt::blank_text(log_name_length);
      fatal.set_message(" End of input at the question: Log file name");
      ask_required_name("Log file name", "log", name);
      name = std::string(rt::trim_right(name));
    }
    const std::string refusal = log_name_refusal(name, start_text, unit);
    if (refusal.empty()) return name;
    if (command) fatal.stop(refusal);
    rt::write_list(rt::output_unit, {refusal});
  }
}

int count_answer(CommandFile* command, FatalPath& fatal, const std::string& question, const std::string& what,
                 int max) {
  const std::string exceed = "Number of " + what + " should not exceed";
  const std::string at_least = "Number of " + what + " should be at least";
  const std::vector<rt::Arg> too_many{exceed, max};  // the texts outlive the values that view them
  const std::vector<rt::Arg> too_few{at_least, 1};
  int count = 1;
  if (command) {
    command->read(count, " Error reading number of " + what + " in command file ", NamePart::command_file);
    if (count > max) fatal.stop(rt::list_record(too_many));
    if (count < 1) fatal.stop(rt::list_record(too_few));
    return count;
  }
  for (;;) {
    fatal.set_message(" " + question);
    ASKINUM(question, count);
    if (count >= 1 && count <= max) return count;
    rt::write_list(rt::output_unit, count > max ? too_many : too_few);
    if (answer_input_ended()) fatal.stop(" End of input at the question: " + question);
  }
}

void temperature_answer(FatalPath& fatal, std::string_view question, double& T) {
  const std::string asked(rt::trim_right(question));
  for (;;) {
    fatal.set_message(" End of input at the question: " + asked);
    ASKDNUM(question, T);
    if (T >= 0.0) return;
    rt::write_list(rt::output_unit, {"Annealing temperature should not be negative"});
    if (answer_input_ended()) fatal.stop(" End of input at the question: " + asked);
  }
}

void schedule_factor_answer(FatalPath& fatal, std::string_view question, double& factor) {
  fatal.set_message(" End of input at the question: " + std::string(rt::trim_right(question)));
  ask_real_in_range(question, factor, schedule_factor_range);
}

}  // namespace cmdfile

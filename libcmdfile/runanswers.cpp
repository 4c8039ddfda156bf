// The computation mode and the log file name of a run.
#include "runanswers.hpp"

#include "askans.hpp"
#include "asknam.hpp"
#include "text.hpp"

namespace cmdfile {

bool computation_mode_answer(CommandFile* command, FatalPath& fatal) {
  if (command) return true;
  std::string answer = rt::blank_text(8);
  fatal.set_message(" Computation mode (User or Expert)");
  ASKANS("Computation mode (User or Expert)", "User", answer);
  UPCASE(answer, answer);
  return answer[0] == 'E';
}

std::string log_name_answer(CommandFile* command, FatalPath& fatal) {
  if (command)
    return command->read_name(log_name_length, " Error reading output file name in command file ",
                              NamePart::command_file);
  std::string name = rt::blank_text(log_name_length);
  fatal.set_message(" End of input at the question: Log file name");
  ask_required_name("Log file name", "log", name);
  return std::string(rt::trim_right(name));
}

}  // namespace cmdfile

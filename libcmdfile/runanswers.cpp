// The computation mode and the log file name of a run.
#include "runanswers.hpp"

#include "askans.hpp"
#include "asknam.hpp"
#include "directories.hpp"
#include "freeform.hpp"
#include "identificator.hpp"
#include "logfiles.hpp"
#include "realanswers.hpp"
#include "results.hpp"
#include "runfolder.hpp"
#include "status.hpp"
#include "symbol.hpp"
#include "text.hpp"
#include "units.hpp"

namespace cmdfile {

bool computation_mode_answer(CommandFile* command, FatalPath& fatal) {
  // A command-file run is always Expert and reads nothing here.
  if (command) return true;
  // The message is set before asking, so the end of input at this question names it.
  fatal.set_message(" Computation mode (User or Expert)");
  const ChoiceOf user_or_expert = [](std::string_view answer) { return first_letter_choice(answer, "UE"); };
  // first_letter_choice maps the first letter to its position in "UE"; position 1, E, means
  // Expert.
  return ASKCHOICE("Computation mode (User or Expert)", "User", "User, Expert", user_or_expert) == 1;
}

std::string symmetry_answer(bool special_groups) {
  std::string symbol;
  // The check returns -1 to refuse an answer and 0 to take it, storing the taken symbol in the
  // captured string; the orders it computes are only used to test the symbol.
  const ChoiceOf valid = [&](std::string_view answer) {
    int nfold = 0, ndih = 0, ntot = 0;
    const bool special = special_groups && (answer == "P23" || answer == "P432" || answer == "PICO");
    if (!special && !symmetry_orders(answer, nfold, ndih, ntot)) return -1;
    symbol = answer;
    return 0;
  };
  // This list is what a refusal shows as the valid forms.
  std::string forms = "P1 to P19, Pn2 (n = 2 to 12), P222";
  if (special_groups) forms += ", P23, P432, PICO";
  ASKCHOICE("Symmetry: P1...19 or Pn2 (n=1,..,12)", "P1", forms, valid);
  return symbol;
}

std::string log_name_answer(CommandFile* command, FatalPath& fatal, std::string_view start_text, int unit,
                            const std::optional<std::string>& folder) {
  for (;;) {
    std::string name;
    if (command) {
      // The command-file record is read again on each pass, but a refusal there ends the run, so
      // it never loops.
      name = command->read_name(log_name_length, " Error reading output file name in command file");
    } else {
      fatal.set_message(rt::end_of_input_line("Log file name"));
      name = ask_required_name("Log file name", "log", log_name_length);
    }
    // With no folder known, a name that carries its own folder is kept unchecked; a bare name
    // falls through and is checked in "", the working folder.
    if (!folder && !log_folder(name).empty()) return name;  // looked at where the log goes, once known
    const std::string refusal = log_name_taken(name, start_text, unit, folder.value_or(""));
    if (refusal.empty()) return name;
    // From a command file a refusal is fatal; on the console it is refused and the question is
    // asked again.
    if (command) fatal.stop(refusal);
    refuse_answer("Log file name", taken_answer(), refusal);
  }
}

std::string log_name_taken(const std::string& name, std::string_view start_text, int unit, const std::string& folder) {
  // The folder must be held first; its refusal wins, so the logs in the folder are examined only
  // once the folder is held.
  const std::string busy = take_results_folder(folder, name);
  return !busy.empty() ? busy : log_name_refusal(name, start_text, unit, folder);
}

int count_answer(CommandFile* command, FatalPath& fatal, const std::string& question, const std::string& what,
                 int max) {
  const std::string exceed = "Number of " + what + " should not exceed";
  const std::string at_least = "Number of " + what + " should be at least";
  const std::vector<rt::Arg> too_many{exceed, max};  // the texts outlive the values that view them
  const std::vector<rt::Arg> too_few{at_least, 1};
  int count = 1;
  if (command) {
    command->read(count, " Error reading number of " + what + " in command file");
    // For example, with max 10 a record of 12 stops at that record with "Number of <what> should
    // not exceed 10".
    if (count > max) command->refuse(rt::list_record(too_many));
    if (count < 1) command->refuse(rt::list_record(too_few));
    return count;
  }
  fatal.set_message(" " + question);
  for (;;) {
    // ASKINUM overwrites count with the refused value, so the earlier one is kept to become the
    // default when the question is asked again.
    const int earlier = count;
    ASKINUM(question, count);
    if (count >= 1 && count <= max) return count;
    const std::string reason = rt::list_record(count > max ? too_many : too_few);
    count = earlier;
    refuse_answer(question, taken_answer(), reason_naming(reason, taken_answer()));
  }
}

void construct_answer(CommandFile* command, FatalPath& fatal, const std::string& question, const std::string& message,
                      const std::string& bodies, int& first, int& last, int n) {
  if (command) {
    command->read(first, last, message);
    // For example, n 5, first 3, last 2 is refused because first exceeds last.
    if (first < 1 || first > last || last > n) command->refuse(message);
    return;
  }
  fatal.set_message(" " + question);
  const std::string reason = " The first and the last must hold 1 <= first <= last <= " + std::to_string(n);
  for (;;) {
    // As in count_answer, the previous pair is restored after a refusal, so it is the default when
    // asked again.
    const int earlier_first = first, earlier_last = last;
    ASKINUM2(question, first, last, bodies);
    if (first >= 1 && first <= last && last <= n) return;
    first = earlier_first;
    last = earlier_last;
    refuse_answer(question, taken_answer(), reason_naming(reason, taken_answer()));
  }
}

std::string conditions_file_answer(int length, const std::function<std::string(const std::string&)>& read) {
  const char* question = "File name, contacts conditions, CR for none";
  for (;;) {
    const std::string taken = ask_file_name(question, "cnd", static_cast<std::size_t>(length));
    // A blank answer means no conditions file, and read is not called.
    if (taken.empty()) return taken;
    const std::string refusal = read(taken);
    if (refusal.empty()) return taken;
    refuse_answer(question, taken_answer(), refusal);
  }
}

// A run without a conditions file still logs the label, with "none" as its value.
void log_no_conditions(int log) { OUTCSTR(log, "Contacts conditions file name", "none"); }

}  // namespace cmdfile

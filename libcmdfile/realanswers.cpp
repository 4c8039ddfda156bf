// Real answers that must lie in a range or pass a check.
#include "realanswers.hpp"

#include "askans.hpp"
#include "freeform.hpp"
#include "results.hpp"
#include "text.hpp"
#include "units.hpp"

namespace cmdfile {

std::string range_refusal(std::string_view question, RealRange range) {
  const std::string text = std::string(rt::trim_right(question)) + " must lie between";
  // The question is trimmed on the right before " must lie between" is added, so its trailing
  // blanks do not end up inside the refusal line.
  return rt::list_record({text, range.low, "and", range.high});
}

RealCheck range_check(std::string_view question, RealRange range) {
  // The question is copied into the closure, because the view it came from may not outlive the
  // returned check.
  return [question = std::string(question), range](double value) {
    return range.holds(value) ? std::string() : range_refusal(question, range);
  };
}

void ask_checked_real(std::string_view question, double& value, const RealCheck& check) {
  for (;;) {
    // This is kept so that a refused answer is undone and the question is asked again with the
    // value it had before.
    const double earlier = value;
    ASKDNUM(question, value);
    const std::string refusal = check(value);
    if (refusal.empty()) return;
    stop_at_end_of_answers("ASKDNUM");  // a default the check refuses would be kept for ever
    value = earlier;
    refuse_answer(question, taken_answer(), reason_naming(refusal, taken_answer()));
  }
}

void ask_real_in_range(std::string_view question, double& value, RealRange range) {
  ask_checked_real(question, value, range_check(question, range));
}

void read_checked_real(CommandFile& command, double& value, std::string_view message, const RealCheck& check) {
  command.read(value, message);
  // Unlike on the console, nothing is asked again here: a refused value goes straight to
  // CommandFile::refuse with the check's line.
  const std::string refusal = check(value);
  if (!refusal.empty()) command.refuse(refusal);
}

void read_real_in_range(CommandFile& command, std::string_view question, double& value, std::string_view message,
                        RealRange range) {
  read_checked_real(command, value, message, range_check(question, range));
}

void expert_parameter(bool ask, std::string_view label, double& value, int screen, int log) {
  // Only the console path checks the range, and a value that is not asked is shown as it stands;
  // the log gets the final value either way.
  if (ask) ask_real_in_range(label, value, parameter_range);
  else OUTDNUM(screen, label, value);
  OUTDNUM(log, label, value);
}

}  // namespace cmdfile

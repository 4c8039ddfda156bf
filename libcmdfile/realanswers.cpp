// Real answers that must lie in a range.
#include "realanswers.hpp"

#include "askans.hpp"
#include "freeform.hpp"
#include "text.hpp"
#include "units.hpp"

namespace cmdfile {

std::string range_refusal(std::string_view question, RealRange range) {
  const std::string text = std::string(rt::trim_right(question)) + " must lie between";
  return rt::list_record({text, range.low, "and", range.high});
}

void ask_real_in_range(std::string_view question, double& value, RealRange range) {
  for (;;) {
    const double previous = value;
    ASKDNUM(question, value);
    if (range.holds(value)) return;
    rt::write_line(rt::output_unit, range_refusal(question, range));
    stop_at_end_of_answers("ASKDNUM");  // a default outside the range would be kept for ever
    value = previous;
  }
}

void read_real_in_range(CommandFile& command, FatalPath& fatal, std::string_view question, double& value,
                        std::string_view message, RealRange range) {
  command.read(value, message);
  if (!range.holds(value)) fatal.stop(range_refusal(question, range));
}

}  // namespace cmdfile

// The stop of the run: thrown by library code, turned into an exit status by each program's main.
#include "stop.hpp"

#include "units.hpp"

namespace rt {

void stop(const std::string& text, int exit_status) { throw Stop(text, exit_status); }

int finish_stop(const Stop& s) {
  // A result the run was writing when it stopped in error is not whole: it never takes its name.
  // Closing ends the screen line a prompt left open, so that the text stands on a line of its own.
  if (s.status != 0) abandon_all_units();
  else close_all_units();
  if (!s.text().empty()) write_line(output_unit, s.text());
  flush_all_units();
  return s.status;
}

}  // namespace rt

// The one stop of the whole system: library code that must end the run throws rt::Stop;
// each program's main catches it, flushes its units and exits with the carried status.
#pragma once

#include <stdexcept>
#include <string>

namespace rt {

struct Stop : std::runtime_error {
  int status;  // the process exit status the program's main returns
  Stop(const std::string& stop_text, int exit_status)
      : std::runtime_error(stop_text), status(exit_status) {}
  // The stop text ("" for none); main writes it as one record on standard output when not empty.
  std::string text() const { return what(); }
};

// Throws rt::Stop with the text and status (1 unless given).
[[noreturn]] void stop(const std::string& text = "", int exit_status = 1);

// What a program's main does with a caught stop: closes every unit (after a stop in error, a file
// still being written whole is discarded and the earlier file under its name stays), writes the
// stop text (if any) as one record on standard output, on a line of its own, and returns the status
// to exit with.
int finish_stop(const Stop& s);

}  // namespace rt

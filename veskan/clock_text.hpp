// veskan's clocks and its date and time texts for the log: "dd-Mon-yyyy" (11 characters) and
// "hh:mm:ss" (8 characters), read afresh from the local clock at every call. Every clock reading
// of veskan (the log's stamps, the CPU times of the progress lines, the default random seed) goes
// through one replaceable clock source, so that a test can run the program on a fixed clock.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace veskan {

// The two clocks veskan reads: wall-clock milliseconds since the epoch and the CPU seconds the
// process has used.
struct clock_source {
  std::int64_t (*wall_milliseconds)();
  double (*cpu_seconds)();
};

// Installs the clock source (kept by pointer); nullptr restores the system clocks.
void set_clock_source(const clock_source* source);
// Milliseconds since the epoch on the wall clock.
std::int64_t wall_clock_milliseconds();
// CPU time of the process in seconds.
double process_cpu_seconds();

// The date text of a broken-down local time, e.g. 05-Mar-2014.
std::string date_text(const std::tm& when);
// The time text of a broken-down local time, e.g. 09:41:07 (no hundredths).
std::string time_text(const std::tm& when);
// The local date and time now.
std::tm local_time_now();

}  // namespace veskan

// Clocks, and date and time texts from the local clock.
#include "clock_text.hpp"

#include <chrono>
#include <cstdio>

namespace veskan {

namespace {

std::int64_t system_wall_milliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

double system_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

const clock_source system_clocks{system_wall_milliseconds, system_cpu_seconds};
// Every reading goes through this pointer, which starts at the system clocks; set_clock_source
// keeps the caller's pointer, so that source must outlive the readings.
const clock_source* installed = &system_clocks;

}  // namespace

void set_clock_source(const clock_source* source) { installed = source != nullptr ? source : &system_clocks; }

std::int64_t wall_clock_milliseconds() { return installed->wall_milliseconds(); }

double process_cpu_seconds() { return installed->cpu_seconds(); }

std::string date_text(const std::tm& when) {
  static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  // A month outside 0..11 falls back to January, so the pointer into months never leaves the
  // table; tm_mon 2 gives offset 6 and "%.3s" takes "Mar".
  const int month = (when.tm_mon >= 0 && when.tm_mon < 12) ? when.tm_mon : 0;
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%.3s-%04d", when.tm_mday, months + 3 * month,
                when.tm_year + 1900);
  return text;
}

std::string time_text(const std::tm& when) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", when.tm_hour, when.tm_min, when.tm_sec);
  return text;
}

std::tm local_time_now() {
  // The seconds come from the installed source (milliseconds divided by 1000, truncated), so a
  // fixed test clock also fixes the date and time texts.
  const std::time_t now = static_cast<std::time_t>(wall_clock_milliseconds() / 1000);
  std::tm when{};
  localtime_r(&now, &when);
  return when;
}

}  // namespace veskan

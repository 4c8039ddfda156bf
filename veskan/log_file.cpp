// The run log: entry and plain lines to the screen (unless quiet) and to the open log file.
#include "log_file.hpp"

#include <cerrno>

#include "clock_text.hpp"
#include "directories.hpp"
#include "format.hpp"
#include "libutil.hpp"
#include "status.hpp"
#include "stop.hpp"
#include "text.hpp"
#include "units.hpp"

namespace veskan {

namespace {

constexpr std::size_t composed_length = 500;
constexpr std::size_t leader_end = 49;  // key + blank + dots end in column 50

using rt::trim_right;

std::string trim_both(const std::string& text) { return std::string(rt::trim(text)); }

// A log line that cannot reach the file stops the run naming the log and the system's reason.
void write_to_file(log_file& log, std::string_view line) {
  if (log.unit != -1 && (rt::write_line(log.unit, line) != rt::ok || rt::flush_unit(log.unit) != rt::ok))
    die_output(log.file_name);
}

void write_both(log_file& log, std::string_view line) {
  if (!log.quiet) rt::write_line(rt::output_unit, line);
  write_to_file(log, line);
  rt::flush_all_units();
}

}  // namespace

std::string log_entry_line(std::string_view key, std::string_view value) {
  // A key of more than 49 characters gets no dots rather than a negative leader.
  const std::size_t dots = key.size() < leader_end ? leader_end - key.size() : 0;
  std::string line;
  line.reserve(key.size() + dots + 4 + value.size());
  line.append(key).append(1, ' ').append(dots, '.').append(" : ").append(value);
  if (line.size() > composed_length) line.resize(composed_length);
  return std::string(trim_right(line));
}

std::string log_date_time() {
  const std::tm now = local_time_now();
  return date_text(now) + ", " + time_text(now);
}

rt::LockResult log_open(log_file& log, std::string_view file_name, bool quiet, const rt::ReplaceCheck& may_replace) {
  rt::assign(log.file_name, file_name);
  log.quiet = quiet;
  log.unit = -1;
  const std::string name(trim_right(log.file_name));
  const rt::LockResult created = rt::create_locked(name, may_replace);
  if (created == rt::LockResult::held_elsewhere) return created;
  const int reason = errno;
  if (created == rt::LockResult::taken || created == rt::LockResult::no_lock) {
    // Written in place, so that it can be read while the run writes it.
    rt::OpenOptions options;
    options.status = rt::FileStatus::old;
    options.action = rt::Action::write;
    options.position = rt::Position::append;
    log.unit = getunit();
    if (rt::open_unit(log.unit, name, options) != rt::ok) log.unit = -1;
  }
  log_opened_stamp(log);
  errno = reason;
  return created;
}

void log_close(log_file& log) {
  log_closed_stamp(log);
  const int unit = log.unit;
  log.unit = -1;
  if (unit != -1 && rt::close_unit(unit) != rt::ok) die_output(log.file_name);
}

void log_entry(log_file& log, std::string_view key, std::string_view value) {
  write_both(log, log_entry_line(key, value));
}

void log_int(log_file& log, std::string_view key, int value) {
  log_entry(log, key, trim_both(rt::field_i(value, 12)));
}

void log_real8(log_file& log, std::string_view key, double value) {
  log_entry(log, key, trim_both(rt::field_g(value, 12, 3)));
}

void log_real4(log_file& log, std::string_view key, float value) {
  log_real8(log, key, static_cast<double>(value));
}

void log_bool(log_file& log, std::string_view key, bool value) {
  log_entry(log, key, value ? "yes" : "no");
}

void log_text(log_file& log, std::string_view text) { write_both(log, trim_right(text)); }

void log_file_text(log_file& log, std::string_view text) { write_to_file(log, trim_right(text)); }

void log_opened_stamp(log_file& log) {
  log_entry(log, "veskan", "r3709");
  log_entry(log, "Log opened", log_date_time());
}

void log_closed_stamp(log_file& log) { log_entry(log, "Log closed", log_date_time()); }

}  // namespace veskan

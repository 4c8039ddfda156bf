// Process utilities of veskan: fatal stops, free units and file predicates.
#include "libutil.hpp"

#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "freeform.hpp"
#include "status.hpp"
#include "stop.hpp"
#include "text.hpp"
#include "units.hpp"

namespace veskan {

namespace {

bool is_blank(std::string_view text) { return rt::trim_right(text).empty(); }

}  // namespace

void die(std::string_view message) {
  rt::write_error_line(rt::list_record({rt::trim_right(message)}));
  rt::stop("", 1);
}

void die_detail(std::string_view message, std::string_view detail) {
  std::string line(rt::trim_right(message));
  line += ": ";
  line += rt::trim_right(detail);
  die(line);
}

void die_output(std::string_view file_name, int status) {
  if (status == rt::folder_not_flushed) die("error: " + rt::folder_not_flushed_text(rt::trim_right(file_name)));
  const std::string reason = rt::last_failure_reason();
  die_detail("error: cannot write " + std::string(rt::trim_right(file_name)), reason.empty() ? "write failed" : reason);
}

void pause() { die("internal error"); }

void pause(std::string_view text) { die_detail("internal error", text); }

int getunit() {
  int unit = 11;
  while (rt::unit_is_open(unit)) ++unit;
  return unit;
}

bool util_is_readable(std::string_view name) {
  // A folder exists and may be readable, but no reader can take it as a file.
  std::string path(name);
  struct stat info {};
  return rt::file_exists(path) && access(path.c_str(), R_OK) == 0 && stat(path.c_str(), &info) == 0 &&
         !S_ISDIR(info.st_mode);
}

bool util_is_writeable(std::string_view name) {
  if (is_blank(name)) return true;
  // A result is written as a new file beside its name and renamed over it: the check makes that
  // move (the new file, of the same length of name, is created and removed) and never opens,
  // creates or truncates the name itself.
  return rt::check_whole_write(std::string(name)) == rt::ok;
}

bool util_false_predicate(std::string_view) { return false; }

}  // namespace veskan

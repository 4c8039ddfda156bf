// Process utilities of veskan: fatal stops, the pause prompt, free units and file predicates.
#include "libutil.hpp"

#include <string>

#include <unistd.h>

#include "freeform.hpp"
#include "status.hpp"
#include "stop.hpp"
#include "text.hpp"
#include "units.hpp"

namespace veskan {

namespace {


bool is_blank(std::string_view text) { return rt::trim_right(text).empty(); }

// Both pause forms after their first line.
void pause_answer() {
  rt::write_list(rt::output_unit, {"To resume execution, type go. Other input will terminate the job."});
  std::string answer = rt::blank_text(2);
  int status = rt::read_list(rt::input_unit, {&answer});
  if (status != rt::ok) rt::stop("", 2);
  answer = rt::fixed_text(2, answer);
  if (is_blank(answer) || answer == "go") return;
  rt::stop("", 1);
}

}  // namespace

void die(std::string_view message) {
  rt::write_list(rt::output_unit, {rt::trim_right(message)});
  rt::stop("", 1);
}

void die_detail(std::string_view message, std::string_view detail) {
  std::string line(rt::trim_right(message));
  line += ": ";
  line += rt::trim_right(detail);
  rt::write_list(rt::output_unit, {line});
  rt::stop("", 1);
}

void pause() {
  rt::write_list(rt::output_unit, {"PAUSE"});
  pause_answer();
}

void pause(std::string_view text) {
  std::string line = "PAUSE ";
  line += rt::trim_right(text);
  rt::write_list(rt::output_unit, {line});
  pause_answer();
}

int getunit() {
  int unit = 11;
  while (rt::unit_is_open(unit)) ++unit;
  return unit;
}

bool util_is_readable(std::string_view name) {
  std::string path(name);
  return rt::file_exists(path) && access(path.c_str(), R_OK) == 0;
}

bool util_is_writeable(std::string_view name) {
  if (is_blank(name)) return true;
  std::string path(name);
  if (rt::file_exists(path)) return access(path.c_str(), W_OK) == 0;
  // A probe on unit 123: create the file, then close it deleting it again.
  constexpr int probe_unit = 123;
  int status = rt::open_unit(probe_unit, path);
  if (rt::unit_is_open(probe_unit)) rt::close_unit(probe_unit, true);
  return status == rt::ok;
}

bool util_false_predicate(std::string_view) { return false; }

}  // namespace veskan

// The contacts conditions file.
#include "conditions_file.hpp"

#include <climits>
#include <cmath>

#include "askans.hpp"
#include "freeform.hpp"
#include "results.hpp"
#include "status.hpp"
#include "text.hpp"
#include "units.hpp"

namespace cmdfile {

namespace {

bool blank(std::string_view line) { return line.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos; }

// The alternative of a line, or false when it does not read or a side lies out of range.
bool read_alternative(std::string_view line, const SideCheck& side, std::array<int, 6>& alt) {
  // INT_MIN marks every value as unset, so a line with fewer than six numbers is caught below.
  alt.fill(INT_MIN);
  if (rt::read_list_text(line, {&alt[0], &alt[1], &alt[2], &alt[3], &alt[4], &alt[5]}) != 0) return false;
  for (int v : alt)
    if (v == INT_MIN) return false;  // a value left empty
  // side may replace a bound of 0 through its reference, so alt holds the checked bounds. Both
  // sides must pass.
  return side(alt[0], alt[1], alt[2]) && side(alt[3], alt[4], alt[5]);
}

// The distance of a DIST line: the text after its first blank.
bool read_distance(std::string_view line, double& distance) {
  const std::size_t blank_at = line.find(' ');
  if (blank_at == std::string_view::npos) return false;
  // NaN stays when the list read takes no value, so "DIST " with nothing after it is refused.
  distance = std::nan("");
  if (rt::read_list_text(line.substr(blank_at + 1), {&distance}) != 0) return false;
  return !std::isnan(distance);
}

}  // namespace

ConditionsRead read_conditions_file(const std::string& name, const ConditionsLimits& limits, const SideCheck& side,
                                    std::vector<ConditionRecord>& out) {
  // out is emptied first, so every failure returns with no conditions. The records are gathered
  // locally and moved in only at the end.
  out.clear();
  rt::OpenOptions options;
  options.status = rt::FileStatus::old;
  options.action = rt::Action::read;
  if (rt::open_unit(limits.unit, name, options) != 0) return ConditionsRead::not_opened;
  auto format_error = [&](std::string_view line) {
    rt::write_list(limits.screen, {" - E -- Wrong format of conditions file"});
    rt::write_list(limits.screen, {rt::trim_right(line)});
  };
  std::vector<ConditionRecord> conditions;
  std::string raw;
  ConditionsRead result = ConditionsRead::read;
  for (;;) {
    const int status = rt::read_line(limits.unit, raw);
    if (status == rt::end_of_file) break;
    std::string line = rt::fixed_text(limits.line_length, raw);
    // A failed read other than end of file ends the reading as a format error at that line.
    if (status != 0) {
      format_error(line);
      result = ConditionsRead::format_error;
      break;
    }
    // Upper-casing lets "dist" open a condition too. UPCASE is given a copy of the line as its
    // input.
    UPCASE(std::string(line), line);
    if (blank(line)) continue;
    // Only the first four characters are compared, so "DISTANCE 3" also opens a condition; its
    // distance is read after the first blank.
    if (line.compare(0, 4, "DIST") == 0) {
      // The first DIST line past max_conditions stops the reading with a warning. result stays
      // read, so the conditions gathered so far are kept.
      if (static_cast<int>(conditions.size()) == limits.max_conditions) {
        rt::write_list(limits.screen, {" - W -- Too many conditions further input ignored"});
        rt::write_list(limits.screen, {rt::trim_right(line)});
        break;
      }
      ConditionRecord condition;
      if (!read_distance(line, condition.distance)) {
        format_error(line);
        result = ConditionsRead::format_error;
        break;
      }
      conditions.push_back(condition);
      continue;
    }
    if (conditions.empty()) {  // an alternative of no condition
      format_error(line);
      result = ConditionsRead::format_error;
      break;
    }
    ConditionRecord& condition = conditions.back();
    // An alternative beyond max_alternatives is reported and skipped, and the reading goes on with
    // the next line.
    if (static_cast<int>(condition.alternatives.size()) == limits.max_alternatives) {
      rt::write_list(limits.screen, {" - W -- line ignored:"});
      rt::write_list(limits.screen, {rt::trim_right(line)});
      continue;
    }
    std::array<int, 6> alt;
    if (!read_alternative(line, side, alt)) {
      format_error(line);
      result = ConditionsRead::format_error;
      break;
    }
    condition.alternatives.push_back(alt);
  }
  // The unit is closed on every way out of the loop, before any result is returned.
  rt::close_unit(limits.unit);
  if (result != ConditionsRead::read) return result;
  // Without any condition the penalty would divide by zero; a condition without alternatives
  // could never be met.
  bool usable = !conditions.empty();
  // One condition without alternatives makes the whole file unusable.
  for (const ConditionRecord& c : conditions) usable = usable && !c.alternatives.empty();
  if (!usable) {
    rt::write_list(limits.screen, {" - E -- Wrong format of conditions file"});
    rt::write_list(limits.screen, {conditions.empty() ? " No DIST line" : " A DIST line without alternatives"});
    return ConditionsRead::format_error;
  }
  out = std::move(conditions);
  // The name is logged only after a file has been read and is usable.
  OUTCSTR(limits.log, "Contacts conditions file name", name);
  return ConditionsRead::read;
}

std::string wrong_conditions_line(const std::string& name) {
  // Uses the same text as the screen's format error, with the file's name added.
  return reason_naming(" Wrong format of conditions file", name);
}

}  // namespace cmdfile

// Contacts conditions file, echo and penalty.
#include "conditions.hpp"

#include <climits>
#include <cmath>

#include "askans.hpp"
#include "asknam.hpp"
#include "filedialog.hpp"
#include "format.hpp"
#include "freeform.hpp"
#include "loading.hpp"
#include "results.hpp"
#include "slots.hpp"
#include "status.hpp"
#include "text.hpp"
#include "units.hpp"

namespace korvel {

namespace {

constexpr const char* dialog_title = "          ***  PLEASE SELECT THE CONTACTS CONDITIONS FILE  ***";
constexpr const char* dialog_filter = "Contacts conditions files (*.cnd),*.cnd;";
constexpr const char* console_question = "File name, contacts conditions, CR for none";

int subunit_of_copy(const RunState& state, int copy) {
  const int nsub = static_cast<int>(state.subunits.size());
  return (copy - 1) % nsub + 1;
}

bool blank(std::string_view line) { return line.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos; }

// The alternative of a line, or false when it does not read or lies out of range.
bool read_alternative(const RunState& state, std::string_view line, std::array<int, 6>& alt) {
  alt.fill(INT_MIN);
  if (rt::read_list_text(line, {&alt[0], &alt[1], &alt[2], &alt[3], &alt[4], &alt[5]}) != 0) return false;
  for (int v : alt)
    if (v == INT_MIN) return false;  // a value left empty
  for (int side = 0; side < 2; ++side) {
    int& copy = alt[3 * side];
    int& first = alt[3 * side + 1];
    int& last = alt[3 * side + 2];
    if (copy < 1 || copy > state.nnodes) return false;
    const int nref = state.node_atoms[copy - 1];
    if (first == 0) first = nref;
    if (last == 0) last = nref;
    if (first < 1 || last > nref || first > last) return false;
  }
  return true;
}

// The distance of a DIST line: the text after its first blank.
bool read_distance(std::string_view line, double& distance) {
  const std::size_t blank_at = line.find(' ');
  if (blank_at == std::string_view::npos) return false;
  distance = std::nan("");
  if (rt::read_list_text(line.substr(blank_at + 1), {&distance}) != 0) return false;
  return !std::isnan(distance);
}

void format_error(std::string_view line) {
  rt::write_list(screen_unit, {" - E -- Wrong format of conditions file"});
  rt::write_list(screen_unit, {rt::trim_right(line)});
}

void both(const std::string& record) {
  rt::write_line(screen_unit, record);
  rt::write_line(log_unit, record);
}

std::string name_block(const RunState& state, int copy, int atom) {
  const Subunit& subunit = state.subunits[subunit_of_copy(state, copy) - 1];
  return rt::fixed_text(atom_name_length, subunit.atom_names[subunit.reference_atoms[atom - 1] - 1]);
}

}  // namespace

ConditionsRead read_conditions(RunState& state, const std::string& name) {
  state.conditions.clear();
  rt::OpenOptions options;
  options.status = rt::FileStatus::old;
  options.action = rt::Action::read;
  if (rt::open_unit(conditions_unit, name, options) != 0) return ConditionsRead::not_opened;
  std::vector<Condition> conditions;
  std::string raw;
  ConditionsRead result = ConditionsRead::read;
  for (;;) {
    const int status = rt::read_line(conditions_unit, raw);
    if (status == rt::end_of_file) break;
    std::string line = rt::fixed_text(conditions_line_length, raw);
    if (status != 0) {
      format_error(line);
      result = ConditionsRead::format_error;
      break;
    }
    UPCASE(std::string(line), line);
    if (blank(line)) continue;
    if (line.compare(0, 4, "DIST") == 0) {
      if (static_cast<int>(conditions.size()) == max_conditions) {
        rt::write_list(screen_unit, {" - W -- Too many conditions further input ignored"});
        rt::write_list(screen_unit, {rt::trim_right(line)});
        break;
      }
      Condition condition;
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
    Condition& condition = conditions.back();
    if (static_cast<int>(condition.alternatives.size()) == max_alternatives) {
      rt::write_list(screen_unit, {" - W -- line ignored:"});
      rt::write_list(screen_unit, {rt::trim_right(line)});
      continue;
    }
    std::array<int, 6> alt;
    if (!read_alternative(state, line, alt)) {
      format_error(line);
      result = ConditionsRead::format_error;
      break;
    }
    condition.alternatives.push_back(alt);
  }
  rt::close_unit(conditions_unit);
  if (result == ConditionsRead::read) {
    // Without any condition the penalty would divide by zero; a condition without alternatives
    // could never be met.
    bool usable = !conditions.empty();
    for (const Condition& c : conditions) usable = usable && !c.alternatives.empty();
    if (!usable) {
      rt::write_list(screen_unit, {" - E -- Wrong format of conditions file"});
      rt::write_list(screen_unit, {conditions.empty() ? " No DIST line" : " A DIST line without alternatives"});
      return ConditionsRead::format_error;
    }
    state.conditions = std::move(conditions);
    OUTCSTR(log_unit, "Contacts conditions file name", name);
  }
  return result;
}

void choose_conditions(RunState& state) {
  std::string dir = rt::blank_text(255), name = rt::blank_text(255);
  ASKNAMQW(conditions_unit, "korvel6", dialog_title, dialog_filter, dir, name);
  std::string chosen(rt::trim_right(name));
  state.conditions.clear();
  while (!chosen.empty()) {
    if (read_conditions(state, chosen) == ConditionsRead::read) {
      state.conditions_file = chosen;
      echo_conditions(state);
      return;
    }
    std::string answer = rt::blank_text(255);
    ASKNAM(console_question, "cnd", answer);
    chosen = std::string(rt::trim_right(answer));
  }
  state.conditions_file.clear();
}

void echo_conditions(const RunState& state) {
  for (std::size_t c = 0; c < state.conditions.size(); ++c) {
    const Condition& condition = state.conditions[c];
    both(rt::format("(A,I3,A,F8.3)", {"Condition #", static_cast<int>(c + 1), ": Distance", condition.distance}));
    for (std::size_t a = 0; a < condition.alternatives.size(); ++a) {
      const auto& alt = condition.alternatives[a];
      both(rt::format("(A,I3,4A)", {a == 0 ? "   Between subunit #" : "or Between subunit #", alt[0],
                                    ", Residues from", name_block(state, alt[0], alt[1]), " to",
                                    name_block(state, alt[0], alt[2])}));
      both(rt::format("(A,I3,4A)", {"       and subunit #", alt[3], ", Residues from", name_block(state, alt[3], alt[4]),
                                    " to", name_block(state, alt[3], alt[5])}));
    }
  }
}

NearestPair nearest_pair(const RunState& state, const Condition& condition) {
  NearestPair nearest;
  double best = 1e20;
  for (const auto& alt : condition.alternatives) {
    const double* xyz1 = slot_start(state.node_xyz.data(), alt[0]);
    const double* xyz2 = slot_start(state.node_xyz.data(), alt[3]);
    for (int a = alt[1]; a <= alt[2]; ++a)
      for (int b = alt[4]; b <= alt[5]; ++b) {
        const double* p = xyz1 + 3 * (a - 1);
        const double* q = xyz2 + 3 * (b - 1);
        const double dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
        const double d2 = dx * dx + dy * dy + dz * dz;
        if (d2 < best) {
          best = d2;
          nearest = {alt[0], a, alt[3], b, 0.0};
        }
      }
  }
  nearest.distance = std::sqrt(best);
  return nearest;
}

double contacts_penalty(const RunState& state, std::vector<double>& penalties) {
  penalties.assign(state.conditions.size(), 0.0);
  if (state.conditions.empty()) return 0.0;
  double sum = 0.0;
  for (std::size_t c = 0; c < state.conditions.size(); ++c) {
    const double dmin = nearest_pair(state, state.conditions[c]).distance;
    const double d = state.conditions[c].distance;
    penalties[c] = dmin > d ? (dmin - d) * (dmin - d) : 0.0;
    sum += penalties[c];
  }
  return std::sqrt(sum / static_cast<double>(state.conditions.size()));
}

}  // namespace korvel

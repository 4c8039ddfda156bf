// The contacts conditions of trelk8e.
#include "conditions.hpp"

#include "conditions_file.hpp"
#include "dialogue.hpp"
#include "format.hpp"
#include "freeform.hpp"
#include "units.hpp"

namespace trelk {

cmdfile::ConditionsRead read_conditions(RunState& state, const std::string& name) {
  state.conditions.clear();
  const cmdfile::ConditionsLimits limits{
      .unit = conditions_unit, .line_length = conditions_line_length, .screen = screen_unit, .log = log_unit};
  const int n = state.ca.n;
  // Checks one side of an alternative: copy 1..nsym, a bound of 0 becomes n (so 0, 0 means residue
  // n only), and first <= last within 1..n.
  const cmdfile::SideCheck side = [&](int copy, int& first, int& last) {
    if (copy < 1 || copy > state.nsym) return false;
    if (first == 0) first = n;
    if (last == 0) last = n;
    return first >= 1 && last <= n && first <= last;
  };
  std::vector<cmdfile::ConditionRecord> records;
  const cmdfile::ConditionsRead read = cmdfile::read_conditions_file(name, limits, side, records);
  // On any outcome but read the conditions stay cleared.
  if (read != cmdfile::ConditionsRead::read) return read;
  for (const cmdfile::ConditionRecord& r : records) {
    Condition condition;
    condition.distance = r.distance;
    condition.alternatives = r.alternatives;
    state.conditions.push_back(condition);
  }
  echo_conditions(state);
  return read;
}

void echo_conditions(const RunState& state) {
  auto record = [&](const std::string& text) {
    rt::write_line(screen_unit, text);
    rt::write_line(log_unit, text);
  };
  const auto name = [&](int residue) { return state.ca.name[residue - 1]; };
  for (std::size_t c = 0; c < state.conditions.size(); ++c) {
    const Condition& condition = state.conditions[c];
    record(rt::format("(A,I3,A,F8.3)", {"Condition #", static_cast<int>(c + 1), ": Distance", condition.distance}));
    for (std::size_t a = 0; a < condition.alternatives.size(); ++a) {
      const std::array<int, 6>& alt = condition.alternatives[a];
      for (int side = 0; side < 2; ++side) {
        // The first alternative opens with Between, later ones with or Between; the second side of
        // each with and.
        const char* head = side == 1 ? "       and chain #" : a == 0 ? "   Between chain #" : "or Between chain #";
        // Each alternative holds copy, first and last residue of side one, then of side two.
        const int copy = alt[3 * side], first = alt[3 * side + 1], last = alt[3 * side + 2];
        record(rt::format("(A,I3,3A,I5,3A,I5)",
                          {head, copy, ", Residues from ", name(first), " ", first, " to ", name(last), " ", last}));
      }
    }
  }
}

}  // namespace trelk

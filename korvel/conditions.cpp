// Contacts conditions file, echo and penalty.
#include "conditions.hpp"

#include <cmath>

#include "askans.hpp"
#include "asknam.hpp"
#include "conditions_file.hpp"
#include "dialogue.hpp"
#include "format.hpp"
#include "freeform.hpp"
#include "loading.hpp"
#include "result_names.hpp"
#include "runanswers.hpp"
#include "slots.hpp"
#include "status.hpp"
#include "text.hpp"
#include "units.hpp"

namespace korvel {

namespace {

constexpr const char* dialog_title = "          ***  PLEASE SELECT THE CONTACTS CONDITIONS FILE  ***";
constexpr const char* dialog_filter = "Contacts conditions files (*.cnd),*.cnd;";

// Copies are numbered cyclically over the subunits; with 3 subunits, copy 4 is subunit 1 and copy
// 6 is subunit 3.
int subunit_of_copy(const RunState& state, int copy) {
  const int nsub = static_cast<int>(state.subunits.size());
  return (copy - 1) % nsub + 1;
}

void both(const std::string& record) {
  rt::write_line(screen_unit, record);
  rt::write_line(log_unit, record);
}

// The name of the atom-th reference atom of the subunit behind copy, padded or cut to
// atom_name_length for the echo's columns.
std::string name_block(const RunState& state, int copy, int atom) {
  const Subunit& subunit = state.subunits[subunit_of_copy(state, copy) - 1];
  return rt::fixed_text(atom_name_length, subunit.atom_names[subunit.reference_atoms[atom - 1] - 1]);
}

}  // namespace

ConditionsRead read_conditions(RunState& state, const std::string& name) {
  // Clearing first means a file that is not opened or is badly formed leaves no conditions.
  state.conditions.clear();
  const cmdfile::ConditionsLimits limits{.unit = conditions_unit, .line_length = conditions_line_length,
                                         .max_conditions = max_conditions, .max_alternatives = max_alternatives,
                                         .screen = screen_unit, .log = log_unit};
  // A copy is a subunit copy (node); its items are the node's reference atoms.
  const cmdfile::SideCheck side = [&](int copy, int& first, int& last) {
    if (copy < 1 || copy > state.nnodes) return false;
    const int nref = state.node_atoms[copy - 1];
    if (first == 0) first = nref;
    if (last == 0) last = nref;
    return first >= 1 && last <= nref && first <= last;
  };
  std::vector<cmdfile::ConditionRecord> records;
  const cmdfile::ConditionsRead read = cmdfile::read_conditions_file(name, limits, side, records);
  if (read == cmdfile::ConditionsRead::not_opened) return ConditionsRead::not_opened;
  if (read == cmdfile::ConditionsRead::format_error) return ConditionsRead::format_error;
  // Only a fully read file reaches this point, and only distances and alternatives are kept; each
  // penalty starts at its default.
  for (const cmdfile::ConditionRecord& r : records) {
    Condition condition;
    condition.distance = r.distance;
    condition.alternatives = r.alternatives;
    state.conditions.push_back(condition);
  }
  return ConditionsRead::read;
}

void choose_conditions(Dialogue& dialogue, RunState& state) {
  state.conditions.clear();
  // Both are cleared so that a chooser closed without a choice leaves the run with no conditions.
  state.conditions_file.clear();
  // "" when the file is read, else the line that refuses it.
  const auto take = [&](const std::string& name) {
    const ConditionsRead read = read_conditions(state, name);
    if (read == ConditionsRead::not_opened) return unopened_file_line(name);
    if (read != ConditionsRead::read) return cmdfile::wrong_conditions_line(name);
    state.conditions_file = name;
    state.input_paths.push_back(cmdfile::absolute_path(name));
    echo_conditions(state);
    return std::string();
  };
  std::string chosen;
  FileChoice choice = FileChoice::refused;
  const char* question = "Contacts conditions file";
  {
    const QuestionName name(question);
    // The chooser is asked again for as long as it refuses; only chosen goes on to reading.
    while (choice == FileChoice::refused)
      choice = dialogue.dialog_file_name(dialog_title, dialog_filter, conditions_name_length, chosen);
  }
  if (choice == FileChoice::chosen) {
    // When the chosen file cannot be taken, the answer is refused and the name is asked on the
    // console instead.
    if (const std::string refusal = take(std::string(rt::trim_right(chosen))); !refusal.empty()) {
      refuse_answer(question, taken_answer(), refusal);
      // A name typed on the console is taken in the working folder, where the chooser moved.
      cmdfile::conditions_file_answer(conditions_name_length, [&](const std::string& name) {
        // The dialogue's own refusal of a typed name is checked first; the file is read only when
        // there is none.
        const std::string twice = dialogue.typed_name_refusal(name);
        return twice.empty() ? take(name) : twice;
      });
    }
  }
  // This covers every path that took no file: the chooser closed, or every answer refused.
  if (state.conditions_file.empty()) cmdfile::log_no_conditions(log_unit);
}

void echo_conditions(const RunState& state) {
  for (std::size_t c = 0; c < state.conditions.size(); ++c) {
    const Condition& condition = state.conditions[c];
    both(rt::format("(A,I3,A,F8.3)", {"Condition #", static_cast<int>(c + 1), ": Distance", condition.distance}));
    for (std::size_t a = 0; a < condition.alternatives.size(); ++a) {
      const auto& alt = condition.alternatives[a];
      // The first alternative of a condition is written as "Between", each later one as "or
      // Between".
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
  // Squared distances are compared and the root is taken once at the end; with no alternatives the
  // result is the default pair at sqrt(1e20).
  double best = 1e20;
  for (const auto& alt : condition.alternatives) {
    const double* xyz1 = slot_start(state.node_xyz.data(), alt[0]);
    const double* xyz2 = slot_start(state.node_xyz.data(), alt[3]);
    for (int a = alt[1]; a <= alt[2]; ++a)
      for (int b = alt[4]; b <= alt[5]; ++b) {
        // Atom a of a node's slot starts at offset 3(a−1): x, y, z in turn.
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

// Only a nearest distance above the allowed one is penalised, by its square; the result is the
// root mean square. For example, nearest distances 12 and 9 against 10 give 4 and 0, so sqrt(4/2)
// ≈ 1.414.
double contacts_penalty(const RunState& state, std::vector<double>& penalties) {
  penalties.assign(state.conditions.size(), 0.0);
  // With no conditions, penalties is left empty and the penalty is 0.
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

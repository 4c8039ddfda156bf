// The dialogue of trelk8e.
#include "dialogue.hpp"

#include <algorithm>

#include "askans.hpp"
#include "asknam.hpp"
#include "runanswers.hpp"
#include "schedule.hpp"
#include "freeform.hpp"
#include "logfiles.hpp"
#include "ordinals.hpp"
#include "random.hpp"
#include "realanswers.hpp"
#include "result_names.hpp"
#include "results.hpp"
#include "symbol.hpp"
#include "text.hpp"
#include "status.hpp"
#include "runfolder.hpp"
#include "units.hpp"

namespace trelk {

namespace {

// Open options for a file that must already exist, opened for reading only; initial_structure
// tests each answered name with them before handing it to read.
rt::OpenOptions existing_for_reading() {
  rt::OpenOptions options;
  options.status = rt::FileStatus::old;
  options.action = rt::Action::read;
  return options;
}

}  // namespace

// One slot per domain plus one per pair of domains, held to max_curves: 3 domains give 3·2/2 + 3 =
// 6; 1 domain gives 1.
int max_curves_of(int nsub) { return std::min(nsub * (nsub - 1) / 2 + nsub, max_curves); }

Dialogue::Dialogue(RunState& state, cmdfile::FatalPath& fatal, cmdfile::CommandFile* command)
    : RunDialogue(fatal, command, log_unit, state, log_start_text), state_(state) {
  // Ordinal words are filled only when the state has none, so a state that already holds them
  // keeps its own.
  if (state_.ordinals.empty()) state_.ordinals = cmdfile::ordinal_words();
}

// A non-empty refusal from opening the new log stops the run on the fatal path before anything is
// written. After that come the start line with the start date, the folder warnings and the mode.
// The flush puts them in the log file before the next question.
void Dialogue::log_named() {
  if (const std::string refusal =
          cmdfile::open_new_log(log_unit, state_.log_name, state_.log_name, cmdfile::trelk_program);
      !refusal.empty())
    fatal_.stop(refusal);
  rt::write_list(log_unit, {log_start_text, state_.start_date});
  cmdfile::log_folder_warnings(log_unit);
  OUTCSTR(log_unit, "Computation mode     ", state_.mode);
  cmdfile::flush_log(log_unit, state_.log_name);
}

// The annealing draws from where this first deviate leaves the sequence.
void Dialogue::random_seeded() { RAN1(state_.idum); }

// Loops until a name both opens as an existing file and is accepted by read. Each failure goes
// through refuse_answer and asks again. The state and the log change only once the name is taken.
std::string Dialogue::initial_structure(const std::function<std::string(const std::string&)>& read) {
  const std::string question = "Initial structure";
  for (;;) {
    const std::string name = ask_name(question, "pdb", structure_name_length);
    if (rt::open_unit(file_unit, name, existing_for_reading()) != rt::ok) {
      refuse_answer(question, taken_answer(), unopened_file_line(name));
      continue;
    }
    // The test unit is closed at once, so read opens the file itself and the unit is free again.
    rt::close_unit(file_unit);
    if (const std::string refusal = read(name); !refusal.empty()) {
      refuse_answer(question, taken_answer(), refusal);
      continue;
    }
    state_.structure_name = name;
    OUTCSTR(log_unit, "Initial coordinates file name", name);
    return name;
  }
}

// The buffer is set first so that a stop raised inside cmdfile::expert_parameter reports this
// label.
void Dialogue::expert_parameter(const std::string& label, double& value) {
  fatal_.set_message(" " + label);
  cmdfile::expert_parameter(state_.expert, label, value, screen_unit, log_unit);
}

// The default 1.0 is kept unless an Expert run answers, within multiplier_range. Otherwise the
// value is only shown on the screen.
double Dialogue::form_factor_multiplier() {
  const char* question = "DR formfactor multiplier (negative for individual ff)";
  double multiplier = 1.0;
  if (state_.expert) {
    fatal_.set_message(" DR formfactor multiplier");
    const QuestionName name("DR formfactor multiplier");
    cmdfile::ask_real_in_range(question, multiplier, cmdfile::multiplier_range);
  } else {
    OUTDNUM(screen_unit, question, multiplier);
  }
  return multiplier;
}

// j is 1-based, so its ordinal word is element j - 1. Both values keep their current contents as
// defaults.
void Dialogue::loop_target(int j) {
  Loop& loop = state_.loops[j - 1];
  expert_parameter("Target Rg of the " + ordinals()[j - 1] + " loop", loop.target);
  expert_parameter("Rg penalty weight for the " + ordinals()[j - 1] + " loop", loop.weight);
}

void Dialogue::symmetry() {
  fatal_.set_message(" Symmetry: P1...19 or Pn2 (n=1,..,12)");
  std::string answer = cmdfile::symmetry_answer(false);
  // SYMIND derives the fold, the dihedral flag and the count of equivalent positions from the
  // answer. The text is stored and logged only after that call.
  SYMIND(answer, state_.nfold, state_.ndih, state_.nsym);
  state_.symmetry = answer;
  OUTCSTR(log_unit, "Point symmetry of the particle ", state_.symmetry);
  OUTINUM(log_unit, "Number of equivalent positions ", state_.nsym);
}

void Dialogue::shift_weight() {
  // The 0 default for ndih == 2 matches shift_penalty, which returns 0 for that case whatever the
  // weight.
  state_.weights.shift = state_.ndih == 2 ? 0.0 : 1.0;
  expert_parameter("Shift penalty weight", state_.weights.shift);
}

void Dialogue::conditions_file(const std::function<std::string(const std::string&)>& read) {
  fatal_.set_message(" File name, contacts conditions, CR for none");
  state_.conditions_file = cmdfile::conditions_file_answer(conditions_name_length, read);
  // A blank answer leaves the name empty; only then is the absence of conditions written to the
  // log.
  if (state_.conditions_file.empty()) cmdfile::log_no_conditions(log_unit);
}

void Dialogue::contacts_weight() {
  if (state_.expert) {
    fatal_.set_message(" Contacts penalty weight");
    cmdfile::ask_real_in_range("Contacts penalty weight", state_.weights.contacts, cmdfile::parameter_range);
  }
  // Logged in every run; outside Expert runs the value already held in the state is the one
  // logged.
  OUTDNUM(log_unit, "Contacts penalty weight", state_.weights.contacts);
}

void Dialogue::number_of_curves() {
  // The cap comes from the domains already found, e.g. 2 domains allow 3 curves.
  const int nmax = max_curves_of(static_cast<int>(state_.domains.size()));
  const int ncurves = cmdfile::count_answer(command_, fatal_, "Input total number of scattering curves", "curves", nmax);
  // Replaces any earlier curves with ncurves default curves, so later steps index curves
  // 1..ncurves afresh.
  state_.curves.assign(ncurves, Curve());
  OUTINUM(log_unit, "Total number of scattering curves", ncurves);
}

void Dialogue::construct(int i) {
  Curve& curve = state_.curves[i - 1];
  const int n = state_.ca.n;
  // The whole chain, 1..n, is the default construct; n is also passed as the upper bound of the
  // answer.
  int first = 1, last = n;
  cmdfile::construct_answer(command_, fatal_, "Input first & last residues in " + ordinals()[i - 1] + " construct",
                            "Error reading first & last residues in " + ordinals()[i - 1] + " costruct", "residues", first,
                            last, n);
  curve.first_residue = first;
  curve.last_residue = last;
  OUTINUM2(log_unit, ordinals()[i - 1] + " costruct, the first and the last residues", first, last, "   and ");
}

void Dialogue::data_file(int i, const std::function<CurveLoad(const std::string&)>& load) {
  Curve& curve = state_.curves[i - 1];
  const std::string question = "Enter file name, " + ordinals()[i - 1] + " experimental data";
  for (;;) {
    if (!interactive())
      curve.file_name = command_->read_name(data_name_length, " Error reading data file name in command file");
    else
      curve.file_name = ask_name(question, "dat", data_name_length);
    fatal_.set_message(" Error opening data file " + curve.file_name);
    // load may rewrite the message buffer, which is why the refusal below is read from the buffer
    // after the call.
    const CurveLoad loaded = load(curve.file_name);
    if (loaded == CurveLoad::loaded) break;
    // The buffer names the file and why it was not taken.
    const std::string refusal(rt::trim_right(fatal_.message()));
    if (!interactive())
      fatal_.stop(loaded == CurveLoad::not_opened
                      ? refusal + command_record("the data file of the " + ordinals()[i - 1] + " curve")
                      : refusal);
    // At the console the refusal is reported and the loop asks for another name.
    refuse_answer(question, taken_answer(), refusal);
  }
  OUTCSTR(log_unit, "File name, " + ordinals()[i - 1] + " experimental data", curve.file_name);
}

std::string Dialogue::alms_file_name(int k) {
  if (!interactive())
    return command_->read_name(alms_name_length, " Error reading amplitudes file name in command file");
  return ask_name("Amplitudes, " + ordinals()[k - 1] + " subunit", "alm", alms_name_length);
}

// Default N; only an answer beginning with an uppercase Y fixes the domain. The domain number is
// not used.
bool Dialogue::fix_domain(int) {
  std::string answer = rt::blank_text(1);
  fatal_.set_message(" Fix the subunit at this position?");
  ASKYON("Fix the subunit at this position?", "N", answer);
  return answer[0] == 'Y';
}

void Dialogue::angular_step() {
  const char* question = "Angular step in degrees";
  const cmdfile::RealCheck in_range = cmdfile::range_check(question, cmdfile::angular_step_range);
  // Wraps the range check: its refusal wins when there is one. A value in range is refused only
  // when it is exactly 0.
  const cmdfile::RealCheck check = [&](double degrees) {
    const std::string refusal = in_range(degrees);
    if (!refusal.empty() || degrees != 0.0) return refusal;
    return rt::list_record({"Angular step of 0 degrees: the moves turn the chain, and nothing would move"});
  };
  double degrees = default_angular_step;
  if (!interactive()) {
    cmdfile::read_checked_real(*command_, degrees, "Error reading angular step in command file", check);
  } else {
    fatal_.set_message(std::string(" ") + question);
    cmdfile::ask_checked_real(question, degrees, check);
  }
  // Kept in radians but logged in degrees as answered, e.g. 10 degrees is stored as 10 ·
  // degrees_to_radians.
  state_.angular_step = degrees * degrees_to_radians;
  OUTDNUM(log_unit, question, degrees);
}

void Dialogue::schedule() {
  // The default schedule is built from the run mode and the domain count. It is asked only in an
  // interactive Expert run, otherwise only shown.
  state_.schedule = cmdfile::default_schedule(interactive(), static_cast<int>(state_.domains.size()), 1.0);
  cmdfile::schedule_answers(state_.schedule, interactive() && state_.expert, screen_unit, log_unit);
}

}  // namespace trelk

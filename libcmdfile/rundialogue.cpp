// What the dialogues of korvel6 and trelk8e share.
#include "rundialogue.hpp"

#include "askans.hpp"
#include "asknam.hpp"
#include "factorials.hpp"
#include "fibgrid.hpp"
#include "identificator.hpp"
#include "ordinals.hpp"
#include "results.hpp"
#include "runanswers.hpp"
#include "status.hpp"
#include "text.hpp"
#include "timeseed.hpp"
#include "units.hpp"

namespace cmdfile {

RunDialogue::RunDialogue(FatalPath& fatal, CommandFile* command, int log, RunOpening& opening,
                         const char* log_start_text)
    : fatal_(fatal), command_(command), log_(log), opening_(opening), log_start_text_(log_start_text),
      end_of_input_(command != nullptr, log) {
  // The opening records whether the run is interactive, taken from the null command file as
  // interactive() does.
  opening_.interactive = command_ == nullptr;
}

bool RunDialogue::log_is_open() const { return rt::unit_is_open(log_); }

int RunDialogue::angular_units(int i) {
  const int code = angular_units_answer(command_, fatal_, log_);
  if (command_) {
    // Curves are numbered from 1; the vector grows to i entries so slot i-1 exists, even if curves
    // are answered out of order.
    if (unit_code_records_.size() < static_cast<std::size_t>(i)) unit_code_records_.resize(i);
    // The place of the record holding this code is kept so that refuse_curves_off_grid can point
    // at it later.
    unit_code_records_[i - 1] = command_->last_record();
  }
  return code;
}

void RunDialogue::refuse_curves_off_grid(int ncurves, const std::function<CurveOffGrid(int)>& on_grid,
                                         const std::function<void(int)>& ask_again) {
  for (int i = 1; i <= ncurves; ++i) {
    // on_grid is called again after each ask_again, so a curve is asked for until the cut leaves
    // at least its fewest points.
    for (CurveOffGrid curve = on_grid(i); curve.inside < curve.fewest; curve = on_grid(i)) {
      const std::string reason = curve_off_grid_reason(curve);
      // From a command file the refusal is made at the record stored by angular_units(i).
      if (command_) command_->refuse_at(unit_code_records_.at(i - 1), reason);
      const std::string line = reason + " " + std::to_string(curve.unit_code);
      refuse_answer("Enter file name, " + ordinal(i) + " experimental data", curve.data_file, line);
      // The log holds the curve as it was taken: it says why the curve is given again.
      if (log_is_open()) rt::write_line(log_, line);
      ask_again(i);
    }
  }
}

// The curve number is not used here; the answer depends only on the current value and the check.
double RunDialogue::fitting_range(int, double current, const RealCheck& check) {
  return fitting_range_answer(command_, fatal_, current, check);
}

std::string RunDialogue::ask_name(const std::string& question, const char* extension, int length) {
  // The trimmed question goes into the end-of-input line before the loop, so every attempt is
  // covered.
  fatal_.set_message(rt::end_of_input_line(rt::trim(question)));
  for (;;) {
    std::string name = ask_required_name(question, extension, static_cast<std::size_t>(length));
    const std::string refusal = typed_name_refusal(name);
    if (refusal.empty()) return name;
    refuse_answer(question, taken_answer(), refusal);
  }
}

std::string RunDialogue::file_refused(const std::string& question, const std::string& fatal_message,
                                      const std::string& reason_line, const char* extension, int length) {
  if (!interactive()) {
    rt::write_line(rt::output_unit, reason_line);
    // Without a console there is no one to ask, so the reason is shown first and then the run ends
    // with the full fatal message.
    fatal_.stop(fatal_message);
  }
  refuse_answer(question, taken_answer(), reason_line);
  // A console answer is refused and then asked for again under ask_name's rules.
  return ask_name(question, extension, length);
}

void RunDialogue::computation_mode() {
  opening_.expert = computation_mode_answer(command_, fatal_);
  // The mode text is kept beside the flag for the log and the screen.
  opening_.mode = opening_.expert ? "Expert" : "User";
}

void RunDialogue::log_file() {
  before_question(OpeningQuestion::log_file);
  opening_.log_name = log_name_answer(command_, fatal_, log_start_text_, log_, log_folder());
  // The identificator is derived from the answered name before log_named, so a log opened in that
  // hook can already write it.
  opening_.identificator = project_identificator(opening_.log_name);
  log_named();
  OUTCSTR(rt::output_unit, "Project identificator", opening_.identificator);
  // Written after log_named, this reaches trelk8e's log, which opens in that hook; korvel6's log
  // is not open yet.
  if (log_is_open()) OUTCSTR(log_, "Project identificator", opening_.identificator);
}

void RunDialogue::project_description() {
  // Cleared first, so a command-file run logs a blank description.
  opening_.description.clear();
  if (interactive()) {
    before_question(OpeningQuestion::project_description);
    const char* question = "Enter project description";
    for (;;) {
      rt::write_prompt(rt::output_unit, " Enter project description .............. : ");
      std::string line;
      const int read = rt::read_line(rt::input_unit, line);
      if (read == rt::end_of_file) {
        report_end_of_input(question);
      } else if (read != rt::ok) {
        stop_at_read_error(question);
      } else if (refuse_control_characters(question, line)) {
        // A line refused for control characters asks the question again.
        continue;
      } else if (const std::string_view said = rt::trim_right(line); said.size() > static_cast<std::size_t>(description_length)) {
        // The model's REMARK line holds the description in 50 columns: a longer one is not cut there.
        refuse_answer(question, said,
                      reason_naming(" Longer than the " + std::to_string(description_length) +
                                        " characters the model's REMARK line holds (a letter outside ASCII takes 2 to 4)",
                                    said));
        continue;
      } else {
        opening_.description = said;
        note_answer(opening_.description);
      }
      // The break ends the loop after an accepted answer and after the end-of-input and read-error
      // handlers.
      break;
    }
  }
  if (log_is_open()) OUTCSTR(log_, "Project decsription", opening_.description);
}

void RunDialogue::start_random_and_tables() {
  opening_.seed_hhmmss = time_of_day_seed();
  // idum is the negated seed: for example, seed 134502 gives idum -134502.
  opening_.idum = -opening_.seed_hhmmss;
  // The hook runs after idum is set, so trelk8e's first deviate uses the new seed.
  random_seeded();
  OUTINUM(rt::output_unit, "Random sequence initialized from", opening_.seed_hhmmss);
  if (log_is_open()) OUTINUM(log_, "Random sequence initialized from", opening_.seed_hhmmss);
  CFACT();
  opening_.theta.assign(max_directions, 0.0);
  opening_.phi.assign(max_directions, 0.0);
  // theta and phi are sized to max_directions before FIBGRD writes through their data pointers
  // with that bound.
  FIBGRD(fibonacci_order, opening_.ndirections, opening_.theta.data(), opening_.phi.data(), max_directions);
}

}  // namespace cmdfile

// The dialogue of korvel6.
#include "dialogue.hpp"

#include <algorithm>

#include "answers.hpp"
#include "askans.hpp"
#include "asknam.hpp"
#include "directories.hpp"
#include "filedialog.hpp"
#include "freeform.hpp"
#include "helpbox.hpp"
#include "loading.hpp"
#include "outputs.hpp"
#include "ordinals.hpp"
#include "realanswers.hpp"
#include "results.hpp"
#include "runanswers.hpp"
#include "status.hpp"
#include "strings.hpp"
#include "text.hpp"
#include "units.hpp"

namespace korvel {

namespace {

// Unit passed as the screen to expert_parameter alongside the log unit.
constexpr int screen = 6;
constexpr int file_dialog_unit = 4;  // the last-directory file

}  // namespace

// A construct is a range first..last of subunits, and there are nsub(nsub-1)/2 + nsub such ranges;
// e.g. 3 subunits give 3 + 3 = 6 possible curves, capped at max_curves.
int max_curves_of(int nsub) { return std::min(nsub * (nsub - 1) / 2 + nsub, max_curves); }

// directory_ starts as 512 blanks and is handed by reference to the file chooser, which fills it
// between questions.
Dialogue::Dialogue(RunState& state, cmdfile::FatalPath& fatal, cmdfile::CommandFile* command)
    : RunDialogue(fatal, command, log_unit, state, log_start_text), state_(state),
      ordinals_(cmdfile::ordinal_words()), directory_(rt::blank_text(512)) {}

void Dialogue::before_question(OpeningQuestion question) {
  show_help_box(question == OpeningQuestion::log_file ? HelpBox::project_identificator
                                                      : HelpBox::project_description);
}

// The answer sizes state_.subunits, so every later per-subunit question indexes that vector and
// must come after this one.
void Dialogue::number_of_subunits() {
  show_help_box(HelpBox::number_of_subunits);
  const int nsub = cmdfile::count_answer(command_, fatal_, "Input total number of subunits", "subunits", max_subunits);
  state_.subunits.assign(nsub, Subunit());
}

void Dialogue::symmetry() {
  show_help_box(HelpBox::symmetry);
  fatal_.set_message(" Symmetry: P1...19 or Pn2 (n=1,..,12)");
  state_.symmetry = ask_symmetry();
}

void Dialogue::number_of_curves() {
  show_help_box(HelpBox::number_of_curves);
  // The curve limit depends on the subunit count, so number_of_subunits has to run first.
  const int nmax = max_curves_of(static_cast<int>(state_.subunits.size()));
  const int ncurves = cmdfile::count_answer(command_, fatal_, "Input total number of scattering curves", "curves", nmax);
  state_.curves.assign(ncurves, Curve());
}

void Dialogue::construct(int i) {
  Curve& curve = state_.curves[i - 1];
  const int nsub = static_cast<int>(state_.subunits.size());
  int first = 1, last = nsub;
  if (i == 1) show_help_box(HelpBox::constructs);
  cmdfile::construct_answer(command_, fatal_, "Input first & last subunits in " + ordinals_[i - 1] + " construct",
                            "Error reading first & last subunits in " + ordinals_[i - 1] + " construct", "subunits",
                            first, last, nsub);
  curve.first_subunit = first;
  curve.last_subunit = last;
  // The construct mask is cleared before marking, so only subunits first..last hold 1; e.g. first
  // 2, last 3 gives 0 1 1 0... for four subunits.
  curve.construct.fill(0);
  for (int k = first; k <= last; ++k) curve.construct[k - 1] = 1;
}

void Dialogue::initial_placement(int k) {
  Subunit& subunit = state_.subunits[k - 1];
  double angles[3] = {0.0, 0.0, 0.0};
  // Rotation starts at zero and the shift at the subunit's old centre; each value is passed by
  // reference to the reading or asking call.
  double shift[3] = {subunit.old_centre[0], subunit.old_centre[1], subunit.old_centre[2]};
  if (!interactive()) {
    command_->read(angles[0], " Error reading Alpha in command file");
    command_->read(angles[1], " Error reading Beta in command file");
    command_->read(angles[2], " Error reading Gamma in command file");
    const char* axes[3] = {"X", "Y", "Z"};
    for (int c = 0; c < 3; ++c)
      cmdfile::read_real_in_range(*command_, std::string("Initial shift along ") + axes[c], shift[c],
                                  std::string(" Error reading ") + axes[c] + " in command file",
                                  cmdfile::position_range);
  } else {
    fatal_.set_message(" Initial rotation and shift of the " + ordinals_[k - 1] + " subunit");
    ASKDNUM("Initial rotation by alpha", angles[0]);
    ASKDNUM("Initial rotation by beta", angles[1]);
    ASKDNUM("Initial rotation by gamma", angles[2]);
    cmdfile::ask_real_in_range("Initial shift along X", shift[0], cmdfile::position_range);
    cmdfile::ask_real_in_range("Initial shift along Y", shift[1], cmdfile::position_range);
    cmdfile::ask_real_in_range("Initial shift along Z", shift[2], cmdfile::position_range);
  }
  // Angles are kept in radians, while the shift is stored exactly as given.
  for (int c = 0; c < 3; ++c) {
    subunit.orientation[c] = angles[c] * degrees_to_radians;
    subunit.position[c] = shift[c];
  }
}

void Dialogue::fixed_and_steps(int k) {
  Subunit& subunit = state_.subunits[k - 1];
  // From a command file the record is read as a choice among the letters Y and N; index 0 is Y.
  if (!interactive()) {
    const ChoiceOf yes_or_no = [](std::string_view answer) { return first_letter_choice(answer, "YN"); };
    const std::string remedy =
        "; the record says whether the " + ordinals_[k - 1] + " subunit is fixed at its position: give Y or N";
    subunit.fixed = command_->read_choice(yes_or_no, " Error reading answer in command file", remedy) == 0;
  } else {
    std::string answer = rt::blank_text(1);
    fatal_.set_message(" Fix the subunit at this position?");
    ASKYON("Fix the subunit at this position?", "N", answer);
    // The answer is one character long, preset to N, and only Y fixes the subunit.
    subunit.fixed = answer[0] == 'Y';
  }
  // A fixed subunit gets both steps zero and raises state_.nfixed, which shift_weight reads later,
  // so this question must come before that one.
  if (subunit.fixed) {
    subunit.spatial_step = 0.0;
    subunit.angular_step = 0.0;
    ++state_.nfixed;
    rt::write_list(log_unit, {" Subunit was fixed"});
    return;
  }
  // Defaults of 5 angstroems and 20 degrees; an interactive run that is not in expert mode keeps
  // them without asking.
  double spatial = 5.0, angular = 20.0;
  const std::string still = " Spatial and angular steps are both 0: the free " + ordinals_[k - 1] +
                            " subunit could not move";
  if (!interactive()) {
    cmdfile::read_real_in_range(*command_, "Spatial step in angstroems", spatial,
                                "Error reading spatial step in command file", cmdfile::spatial_step_range);
    cmdfile::read_real_in_range(*command_, "Angular step in degrees", angular,
                                "Error reading angular step in command file", cmdfile::angular_step_range);
    // Both steps zero would leave a free subunit unable to move, so the command file record is
    // refused.
    if (spatial == 0.0 && angular == 0.0) command_->refuse(still);
  } else if (state_.expert) {
    fatal_.set_message(" Steps of the " + ordinals_[k - 1] + " subunit");
    for (;;) {
      // Each round remembers the values held before it, so a refused pair is asked again with
      // those values.
      const double earlier_spatial = spatial, earlier_angular = angular;
      cmdfile::ask_real_in_range("Spatial step in angstroems", spatial, cmdfile::spatial_step_range);
      cmdfile::ask_real_in_range("Angular step in degrees", angular, cmdfile::angular_step_range);
      if (spatial != 0.0 || angular != 0.0) break;
      // Both steps are asked again, each with the value it held before.
      spatial = earlier_spatial;
      angular = earlier_angular;
      // The refusal names the angular step, the second of the two answers taken.
      refuse_answer("Angular step in degrees", taken_answer(), reason_naming(still, taken_answer()));
    }
  }
  subunit.spatial_step = spatial;
  // The step is stored in radians but logged below in degrees, as the user gave it.
  subunit.angular_step = angular * degrees_to_radians;
  OUTDNUM(log_unit, "Spatial step in angstroems", spatial);
  OUTDNUM(log_unit, "Angular step in degrees", angular);
}

// The fatal message is set first so that a failure while reading the weight names the parameter
// being asked.
void Dialogue::weight(const char* label, double& value) {
  fatal_.set_message(std::string(" ") + label);
  cmdfile::expert_parameter(state_.expert, label, value, screen, log_unit);
}

void Dialogue::cross_and_disconnectivity_weights() {
  weight("Cross penalty weight", state_.weights.cross);
  weight("Disconnectivity penalty weight", state_.weights.disconnectivity);
}

void Dialogue::contacts_weight() { weight("Contacts penalty weight", state_.weights.contacts); }

void Dialogue::expected_shape() {
  fatal_.set_message(" Expected particle shape");
  {
    const QuestionName name("Expected particle shape");
    const QuestionLines above({" Expected particle shape: <P>rolate, <O>blate,"});
    const Shape shapes[] = {Shape::prolate, Shape::oblate, Shape::unknown};
    const ChoiceOf shape = [](std::string_view answer) { return first_letter_choice(answer, "POU"); };
    // The chosen letter's index picks from shapes: P gives prolate, O oblate, U unknown, with
    // Unknown as the default answer.
    state_.shape = shapes[ASKCHOICE(" or <U>nknown  ", "Unknown", "Prolate, Oblate, Unknown", shape)];
  }
  // The direction is reset here, so it stays unknown unless the P2 question below is put.
  state_.direction = Direction::unknown;
  OUTCSTR(log_unit, "Expected particle anisometry ",
          state_.shape == Shape::prolate ? "Prolate" : state_.shape == Shape::oblate ? "Oblate" : "Unknown");
  // Without an expected shape the anisometry weight is zero and not asked; otherwise 1.0 is
  // offered as its default.
  if (state_.shape == Shape::unknown) {
    state_.weights.anisometry = 0.0;
    return;
  }
  state_.weights.anisometry = 1.0;
  weight("Anisometry penalty weight", state_.weights.anisometry);
  // The direction of anisometry is asked only under P2 symmetry.
  if (state_.symmetry.symbol != "P2") return;
  {
    const QuestionName name("Expected direction of anisometry");
    const QuestionLines above({" Expected  direction of anisometry: "});
    // L or C as the first or the second letter (aLong, aCross), U first.
    const ChoiceOf direction = [](std::string_view answer) {
      // Accepts L or C as the first or second letter; e.g. ALONG gives 0 by its L second, ACROSS
      // gives 1 by its C second, UNKNOWN gives 2 by its leading U, and anything else gives -1.
      const auto at = [&](std::size_t i, char letter) { return answer.size() > i && answer[i] == letter; };
      if (at(0, 'L') || at(1, 'L')) return 0;
      if (at(0, 'C') || at(1, 'C')) return 1;
      return at(0, 'U') ? 2 : -1;
    };
    const Direction directions[] = {Direction::along_z, Direction::across_z, Direction::unknown};
    state_.direction = directions[ASKCHOICE("a<L>ong Z, a<C>ross Z, or <U>nknown", "Unknown", "Along, Across, Unknown",
                                            direction)];
  }
  OUTCSTR(log_unit, "Expected direction of anisometry",
          state_.direction == Direction::along_z    ? "Along"
          : state_.direction == Direction::across_z ? "Across"
                                                    : "Unknown");
}

void Dialogue::shift_weight() {
  // The default shift weight is 0 when ndih is 2 or any subunit was fixed, else 1; the expert
  // question may still change it.
  state_.weights.shift = state_.symmetry.ndih == 2 || state_.nfixed > 0 ? 0.0 : 1.0;
  weight("Shift penalty weight", state_.weights.shift);
}

FileChoice Dialogue::dialog_file_name(const std::string& title, const char* filter, int length, std::string& name) {
  // The name is blanked to the field length before the chooser writes into it.
  name = rt::blank_text(length);
  return choose_file(file_dialog_unit, "korvel", title, filter, directory_, name, state_.start_directory,
                     &choosers_);
}

std::string Dialogue::typed_name_refusal(const std::string& name) const {
  return namesake_line(name, rt::current_directory(), "in the working folder", state_.start_directory);
}

// Gives the last-directory file only when the chooser remembered a folder, the answer is not an
// absolute path, and folder is that same remembered folder; otherwise an empty string.
std::string Dialogue::remembered_in(const std::string& folder) const {
  // The console question after a cancelled dialog takes its name in the dialog's directory too.
  const std::string& answer = taken_answer();
  const std::string& remembered = choosers_.opened_remembered;
  if (remembered.empty() || (!answer.empty() && answer.front() == '/') || !rt::same_file(folder, remembered))
    return "";
  return last_directory_file("korvel");
}

std::optional<std::string> Dialogue::log_folder() const {
  // An interactive run with no data directory yet has no log folder; otherwise the output folder
  // of the state is used.
  if (interactive() && state_.data_directory.empty()) return std::nullopt;
  return output_folder(state_);
}

std::string Dialogue::input_file_name(const std::string& what, const char* filter, const char* extension, int length) {
  const QuestionName name_of_question(what);
  std::string name;
  // An answer the chooser refuses at a terminal puts the chooser again, where the number from its
  // list or the whole path that its refusal offers can be given; a cancel goes to the console.
  while (dialog_file_name("          ***  " + what + "  ***", filter, length, name) == FileChoice::refused) {
  }
  // An empty name after the chooser, from a cancel or a blank answer, falls back to the console
  // question with the default extension.
  if (R02LEN(name) == 0) return ask_name(what, extension, length);
  return std::string(rt::trim_right(name));
}

std::string Dialogue::alms_file_name(int k) {
  if (k == 1) show_help_box(HelpBox::amplitudes);
  // A command file gives the amplitudes file name directly, with no chooser.
  if (!interactive())
    return command_->read_name(alms_name_length, " Error reading amplitudes file name in command file");
  return input_file_name("Amplitudes, " + ordinals_[k - 1] + " subunit", "Partial scattering amplitudes (*.alm),*.alm;",
                     "alm", alms_name_length);
}

std::string Dialogue::data_file_name(int i) {
  if (!interactive())
    return command_->read_name(data_name_length, " Error reading data file name in command file");
  return input_file_name("Enter file name, " + ordinals_[i - 1] + " experimental data",
                     "Experimental data files (*.dat),*.dat;", "dat", data_name_length);
}

}  // namespace korvel

// The dialogue of trelk8e: its questions in order. The core answers (log name, curves, their
// constructs, data files, units and ranges, the Alms files and the angular step) come from the
// command file in a command-file run; every other question is put on the console in both modes.
// A console answer that cannot be used is refused by the one rule of the console questions
// (refuse_answer: asked again at a terminal, the run stopped from a file or a pipe); from the
// command file it ends the run on the fatal path with the step's message naming the record
// (cmdfile::CommandFile). The message buffer holds the text of the step that is running, so a stop
// raised inside a library routine reports it too. The end of standard input at a console question
// ends an interactive run naming the question; in a command-file run the console questions then
// take their defaults, but for one without a default (cmdfile::EndOfInput).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cmdfile.hpp"
#include "fatal.hpp"
#include "realanswers.hpp"
#include "rundialogue.hpp"
#include "state.hpp"

namespace trelk {

inline constexpr int log_unit = 3;
inline constexpr int file_unit = 4;
inline constexpr int screen_unit = 6;

// The log's first record is this text and the start date; it tells an earlier log of trelk8e.
inline constexpr const char* log_start_text = "  === TRELK08  started at         ";

// The most curves a protein of nsub domains may be fitted against: n(n - 1)/2 + n, at most the
// curve slots.
int max_curves_of(int nsub);

class Dialogue : public cmdfile::RunDialogue {
 public:
  // command: the opened command file of a command-file run, nullptr in an interactive run.
  Dialogue(RunState& state, cmdfile::FatalPath& fatal, cmdfile::CommandFile* command);

  // The opening steps are RunDialogue's: the log is opened anew as it is named, with its start
  // line and the computation mode, and the answers from the identificator on go there too; the
  // random sequence draws its first deviate as it is seeded.
  // The initial structure file, a name needed (in both modes): one that does not open as an
  // existing file is refused, and so is one that read refuses (read is given the name and gives
  // "" when it takes the structure, else the line that refuses it). Logged once taken.
  std::string initial_structure(const std::function<std::string(const std::string&)>& read);
  // The dummy-residue form-factor multiplier as answered (sign included, at most 10^6 in
  // magnitude); in a User run its default is shown on the screen instead.
  double form_factor_multiplier();
  // The target Rg and the Rg penalty weight of loop j (1-based).
  void loop_target(int j);
  // The symmetry (on the console in both modes): a symbol that SYMIND does not take is refused.
  void symmetry();
  // The shift penalty weight, 0 by default for a dihedral group.
  void shift_weight();
  // The contacts conditions file, asked until read accepts it or the answer is blank (no
  // conditions, said in the log). read is given the name and gives "" when the file is read, else
  // the line that refuses it.
  void conditions_file(const std::function<std::string(const std::string&)>& read);
  // The contacts penalty weight (when conditions were read), within the parameter range.
  void contacts_weight();
  // The number of curves (1..max_curves_of the domains found).
  void number_of_curves();
  // The construct of curve i (1-based): residues first..last of the N of the CA model.
  void construct(int i);
  // The data file of curve i, taken when load accepts it (load is given the name): a name from the
  // console that load refuses is a refused answer, one from the command file is fatal (naming the
  // record too when the file did not open). Logged once taken.
  void data_file(int i, const std::function<CurveLoad(const std::string&)>& load);
  // The Alms file name of domain k (the name alone; the caller loads it).
  std::string alms_file_name(int k);
  // Whether domain k is fixed at its place.
  bool fix_domain(int k);
  // The angular step of the moves (above 0, at most 360 degrees answered, kept in radians): every
  // move is a turn, so a step of 0 would move nothing.
  void angular_step();
  // The annealing schedule: asked in an interactive Expert run, shown otherwise; logged.
  void schedule();

  // A penalty weight or the loop target Rg: asked in an Expert run (within the parameter range),
  // shown on the screen otherwise; then in the log.
  void expert_parameter(const std::string& label, double& value);

  const std::vector<std::string>& ordinals() const { return state_.ordinals; }

 private:
  void log_named() override;
  void random_seeded() override;

  RunState& state_;
};

}  // namespace trelk

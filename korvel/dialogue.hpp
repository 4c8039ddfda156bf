// The dialogue of korvel6: its questions in order, each put on the console in an interactive run
// or, for the core answers, read from the command file in a command-file run. A console answer that
// cannot be used is refused by the one rule of the console questions (refuse_answer: asked again
// at a terminal, the run stopped from a file or a pipe); from the command file it ends the run on
// the fatal path with the step's message naming the record (cmdfile::CommandFile). The message
// buffer always holds the text of the step that is running, so a stop raised inside a library
// routine reports it too. The end of standard input at a console question ends an interactive run
// naming the question; in a command-file run the console questions then take their defaults, but
// for one without a default (cmdfile::EndOfInput).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cmdfile.hpp"
#include "fatal.hpp"
#include "filedialog.hpp"
#include "realanswers.hpp"
#include "rundialogue.hpp"
#include "runresults.hpp"
#include "state.hpp"

namespace korvel {

class Dialogue : public cmdfile::RunDialogue {
 public:
  // command: the opened command file of a command-file run, nullptr in an interactive run.
  Dialogue(RunState& state, cmdfile::FatalPath& fatal, cmdfile::CommandFile* command);

  // The opening steps are RunDialogue's, with korvel6's help boxes before the log file and
  // project description questions; the log opens later (open_log) and writes them in its head.
  // The number of subunits (1..10).
  void number_of_subunits();
  // The symmetry (on the console in both modes).
  void symmetry();
  // The number of curves (1..min(n(n+1)/2, 45)).
  void number_of_curves();
  // The construct of curve i (1-based): its first and last subunits.
  void construct(int i);
  // The initial rotation (degrees) and shift of subunit k (each coordinate within the position
  // range).
  void initial_placement(int k);
  // Whether subunit k is fixed and, for a free subunit, its spatial and angular steps within their
  // ranges, not both 0 (both refused then, each asked again with its earlier value; echoed in the
  // log once taken).
  void fixed_and_steps(int k);
  // The Alms file name of subunit k (the name alone; the caller loads it): from the command file,
  // or from the file dialog with the console question when it gives none.
  std::string alms_file_name(int k);
  // The data file name of curve i, as the Alms file name.
  std::string data_file_name(int i);
  // The file dialog with its title and filter, started from the run's one dialog directory (the
  // program's last-directory file read at the run's first dialog only) and saving the directory
  // chosen there for the next run: what the answer was, and the chosen name (at most length
  // characters) in name, blank unless a file was chosen. It tells the folder it opens from the
  // one the run started in (choose_file).
  FileChoice dialog_file_name(const std::string& title, const char* filter, int length, std::string& name);
  // The refusal of a file name typed on the console (after a file dialog, which may have moved the
  // working folder) that names one file in the working folder and another in the folder the run
  // started in (namesake_line); "" to take it.
  std::string typed_name_refusal(const std::string& name) const override;
  // The last-directory file when the run's folder came from it: the file dialog of the first data
  // file started in the directory remembered from the last run, folder is that directory, and the
  // answer gave the file without a folder of its own (a number from the list, a name without a
  // leading "/"); "" otherwise. The refusal of a folder that another run holds then says so.
  std::string remembered_in(const std::string& folder) const;

  // The cross and disconnectivity penalty weights.
  void cross_and_disconnectivity_weights();
  // The contacts penalty weight (when conditions were read).
  void contacts_weight();
  // The expected shape (on the console in both modes), for a prolate or oblate one its anisometry
  // weight and, with the symmetry P2, the direction of its anisometry.
  void expected_shape();
  // The shift penalty weight, 0 by default for a dihedral group or any fixed subunit.
  void shift_weight();
  // A weight: asked in an Expert run (within the parameter range), shown on the screen otherwise;
  // then in the log.
  void weight(const char* label, double& value);

  // Takes the fatal path naming the first chi^2 of the curves, or else the goal, that is not finite.
  void refuse_non_finite_goal(const std::vector<double>& chi2, double goal) {
    cmdfile::refuse_non_finite_goal(fatal_, chi2, goal, ordinals_);
  }

  const std::vector<std::string>& ordinals() const { return ordinals_; }

 private:
  void before_question(OpeningQuestion question) override;
  // The run's folder (the command-file run's); none in a console run until its first data file.
  std::optional<std::string> log_folder() const override;

  RunState& state_;
  std::vector<std::string> ordinals_;
  std::string directory_;  // the file dialog's directory, 512 characters
  RunChoosers choosers_;    // what the run's file dialogs share: the last-directory file read once
  // The file dialog with its title and filter, put again while it refuses an answer, then the
  // console question when it gives no name.
  std::string input_file_name(const std::string& what, const char* filter, const char* extension, int length);
};

// Largest number of curves of nsub subunits: nsub(nsub - 1)/2 + nsub, at most the 45 curve slots.
int max_curves_of(int nsub);

}  // namespace korvel

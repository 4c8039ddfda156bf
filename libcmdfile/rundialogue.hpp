// What the dialogues of korvel6 and trelk8e share: the run's fatal path and message buffer, the
// command file of a command-file run (nullptr in a run without one), what the end of standard
// input does at a console question (see EndOfInput), the questions both put alike and the opening
// steps of the run, which fill the run's RunOpening.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cmdfile.hpp"
#include "curveanswers.hpp"
#include "endofinput.hpp"
#include "fatal.hpp"
#include "runopening.hpp"
#include "textlengths.hpp"

namespace cmdfile {

class RunDialogue {
 public:
  // log: the run's log unit (the end-of-input line goes there too); opening: the run's opening
  // fields; log_start_text: the log's first record before the start date, which tells an earlier
  // log of the program.
  RunDialogue(FatalPath& fatal, CommandFile* command, int log, RunOpening& opening, const char* log_start_text);
  virtual ~RunDialogue() = default;
  RunDialogue(const RunDialogue&) = delete;
  RunDialogue& operator=(const RunDialogue&) = delete;

  bool interactive() const { return command_ == nullptr; }

  // Sets the message buffer.
  void set_message(const std::string& text) { fatal_.set_message(text); }
  // Sets the buffer to text and takes the fatal path.
  [[noreturn]] void fatal(const std::string& text) { fatal_.stop(text); }
  // The fatal path itself, for the checks of the libraries.
  FatalPath& fatal_path() { return fatal_; }
  // The log is open: the end-of-input line held back for it is written there.
  void log_opened() { end_of_input_.log_opened(); }
  // A file name the run needs, asked on the console (in both modes) with its default extension and
  // at most length characters: a blank answer is refused, and so is a name that typed_name_refusal
  // refuses; the end of input ends the run naming the question.
  std::string ask_name(const std::string& question, const char* extension, int length);
  // A file named in answer to question that cannot be used (the files it names do not load):
  // reason_line, which says why naming it, goes to the screen; from the command file the run then
  // ends with fatal_message, whole however long (it names the files at fault); typed on the console
  // the answer is refused (refuse_answer) and the question asked again as ask_name asks it. Gives
  // the new name.
  std::string file_refused(const std::string& question, const std::string& fatal_message,
                           const std::string& reason_line, const char* extension, int length);
  // In a command-file run, where the record read last stands and what it was read as (what: "the
  // data file of the 1-st curve"), to follow a fatal line about the file it names
  // (CommandFile::record_read_as); "" in a run without one.
  std::string command_record(const std::string& what) const {
    return command_ ? command_->record_read_as(what) : std::string();
  }
  // The angular-unit code of curve i, logged once taken (angular_units_answer).
  int angular_units(int i);
  // The curves 1..ncurves against the amplitudes' s range, once the first body's Alms file gives it:
  // on_grid(i) tells what the cut to that range leaves of curve i. A curve left with fewer points
  // than it needs is refused (curve_off_grid_reason says why). From the command file the run ends
  // with the reason at the record of the curve's angular-unit code; on the console its data file is
  // refused (refuse_answer) with the reason and the code, which go into the log too, and at a
  // terminal ask_again(i) asks for the curve again, from its data file on, until it is taken.
  void refuse_curves_off_grid(int ncurves, const std::function<CurveOffGrid(int)>& on_grid,
                              const std::function<void(int)>& ask_again);
  // The fitting range of curve i, held to check (the line that refuses a range, "" for one taken).
  double fitting_range(int i, double current, const RealCheck& check);
  // The command file's last record is read: a record after it that is not blank ends the run
  // (CommandFile::refuse_unread_records). Nothing in a run without a command file.
  void refuse_unread_records() {
    if (command_) command_->refuse_unread_records();
  }

  // The opening steps, in this order. Each answer goes to the log too when the log is open by then
  // (trelk8e opens it as it is named; korvel6 opens it later and writes the answers in its head).
  // The computation mode (Expert without a question in a command-file run).
  void computation_mode();
  // The log file name and the project identificator (shown on the screen). A name that would
  // replace a file other than an earlier log of the program is asked again, or ends the run.
  void log_file();
  // The project description, one console line of at most 50 characters (bytes: the columns of the
  // model's REMARK line), trailing blanks dropped (interactive only; blank otherwise); a longer line,
  // or one with a control character (a tab aside), is refused.
  void project_description();
  // The random sequence seeded from the time of day (shown on the screen), the factorial table and
  // the direction grid.
  void start_random_and_tables();

 protected:
  enum class OpeningQuestion { log_file, project_description };
  // Before an opening question is put on the console (the log file's also from a command file):
  // korvel6 shows its help box here.
  virtual void before_question(OpeningQuestion) {}
  // The reason line refusing a file name typed on the console before any file is opened by it, ""
  // to take it: korvel6 refuses a name that names different files in its working folder (where a
  // file chooser may have moved) and in the folder the run started in.
  virtual std::string typed_name_refusal(const std::string&) const { return ""; }
  // The log and the identificator are named: trelk8e opens its log here, with its start line and
  // the computation mode.
  virtual void log_named() {}
  // The random sequence is seeded (idum is minus the seed): trelk8e draws its first deviate here.
  virtual void random_seeded() {}
  // Where the log goes ("" the working folder), where the log name is checked; none while the run
  // does not know it yet (korvel6's console run before its first data file: log_name_answer).
  virtual std::optional<std::string> log_folder() const { return std::string(); }

  FatalPath& fatal_;
  CommandFile* command_;

 private:
  // The log is open: the opening answers go there as they come.
  bool log_is_open() const;

  int log_;
  RunOpening& opening_;
  const char* log_start_text_;
  EndOfInput end_of_input_;
  std::vector<CommandFile::Place> unit_code_records_;  // per curve, from the command file
};

}  // namespace cmdfile

// The command file of korvel6 and trelk8e: the core answers of the dialogue, one record per
// answer in dialogue order, read on unit 11. Every read starts at a new record; blank records
// are skipped. A file name is the record without the blanks and tabs around it, and one longer
// than its n characters (a UTF-8 name counts its characters) is refused; a number is read as the
// console reads it (whole_number_answer, real_number_answer: "2," and "2;" are 2, a decimal comma
// as in "2,5" is no number, a whole number may be "2." or "3e0" but not "2.5") from the record up
// to its first blank or tab, the rest of the record ignored ("2 7" is 2); the two numbers of a
// range are read as the console reads them (whole_pair_answer) and must both stand on the record,
// without a third (a decimal comma: "1,5 67");
// an answer from a list is judged as the console judges it. A record that cannot be used stops
// the run (AnswerStop, which the run frame writes whole into the error file, on standard error, on
// the screen and into the log) with one line that says what and where:
//   MESSAGE in command file NAME, line N: "RECORD"
// MESSAGE is the step's text when the record does not read as its value (" Error reading angular
// units in command file"), the refusal's reason when it reads but is not taken (" Number of
// subunits should not exceed 10"), " File name longer than 30 characters", " Control character",
// or unread_record_message for a record after the last one (refuse_unread_records);
// the record is shown as rt::shown_text shows it, and "end of file" stands in its place when the
// file ends where a record is needed. What to write instead may follow the line: a number with a
// decimal comma ("4,0") is told to be written with a point (decimal_comma_remedy), a choice what
// the record answers and how.
#pragma once

#include <string>
#include <string_view>

#include "askans.hpp"
#include "fatal.hpp"

namespace cmdfile {

inline constexpr int command_unit = 11;
// The first command-line argument is read whole, so that a refusal names it whole; a command-file
// name may have name_length characters.
inline constexpr int argument_length = 1024;
inline constexpr int name_length = 72;
inline constexpr const char* unread_record_message =
    " Record left unread (the records do not match the questions)";

class CommandFile {
 public:
  // Where a record stands: its line and the record as a stop's line shows it.
  struct Place {
    int line = 0;
    std::string shown;
  };

  explicit CommandFile(FatalPath& fatal) : fatal_(fatal) {}

  // Opens the file named by the first command-line argument as an existing file; the buffer gets
  // " Error opening command file " and the name first, and a file that does not open (or a name
  // longer than the 72 characters that hold it, or one with a control character) takes the fatal
  // path.
  void open(std::string_view argument);
  const std::string& name() const { return name_; }

  // Each read puts message, the step's text, into the buffer and stops the run with it at a record
  // that does not read as the value.
  // The next record as the answer to a question with a list (judged_choice): the index that
  // choice_of gives it; a record that is none of the list is refused with remedy after the line.
  int read_choice(const ChoiceOf& choice_of, std::string_view message, std::string_view remedy = "");
  // A file name: the next record without the blanks and tabs around it; a name longer than `length`
  // characters is refused.
  std::string read_name(int length, std::string_view message);
  // Numbers read from the next record (see above); a record that is not taken leaves the value.
  void read(int& value, std::string_view message);
  void read(int& first, int& second, std::string_view message);
  void read(double& value, std::string_view message);

  // Stops the run at the record read last, which read but lies outside its accepted range: message
  // is the refusal's reason, remedy (what to write instead) follows the line.
  [[noreturn]] void refuse(std::string_view message, std::string_view remedy = "") const;
  // The record read last, for a refusal that only later records or files can tell (refuse_at).
  Place last_record() const { return {line_, where_}; }
  // Stops the run at the record at place, which read but cannot be used: message is the reason.
  [[noreturn]] void refuse_at(const Place& place, std::string_view message) const;
  // Where the record read last stands and what the run took it for, for a line that refuses the
  // file it names: '; command file NAME, line N: "RECORD", read as WHAT', WHAT such as "the data
  // file of the 1-st curve". A record meant for another question shows here as what it is.
  std::string record_read_as(std::string_view what) const;

  // The run has read its last record: a record after it that is not blank (a line typed twice
  // upstream, or one too many) stops the run, naming the record (see above):
  //   unread_record_message in command file NAME, line N: "RECORD"
  void refuse_unread_records();

  // Closes the file.
  void close();

 private:
  // The line that stops the run at the record at place (see above).
  std::string record_line(std::string_view message, const Place& place) const;
  // Reads the next line into record, its trailing CRs dropped, and notes it for the stop's line:
  // ok, end_of_file, or the status of a read that failed.
  int next_line(std::string& record);
  // The next record that is not blank, message (the step's text) put into the buffer first; the end
  // of the file stops the run with message.
  std::string next_record(std::string_view message);

  FatalPath& fatal_;
  std::string name_;
  int line_ = 0;        // the number of the line read last, or of the one the end of the file met
  std::string where_;   // the record read last as the stop's line shows it, or why there is none
};

}  // namespace cmdfile

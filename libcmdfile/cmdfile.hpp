// The command file of korvel6 and trelk8e: the core answers of the dialogue, one record per
// answer in dialogue order, read on unit 11. Every read starts at a new record; blank records
// are skipped. A file name is the record without the blanks and tabs around it, and one longer
// than its n characters (a UTF-8 name counts its characters) is refused; a number is read
// free-form from its record and the rest of the record is ignored; an answer from a list is judged
// as the console judges it. A read that meets the end of the file, or a record that does not read
// as the value, takes the fatal path with the step's message in the buffer; a record that holds a
// control character (a tab aside) takes it with " Control character in command file record:" and
// the record, such bytes shown.
#pragma once

#include <string>
#include <string_view>

#include "askans.hpp"
#include "fatal.hpp"

namespace cmdfile {

inline constexpr int command_unit = 11;
inline constexpr int argument_length = 80;  // the first command-line argument as read
inline constexpr int name_length = 72;      // the part of it kept as the command-file name

// How a failed read words its buffer: the step's text alone, or followed by the leading part of
// the command-file name that fits into the buffer.
enum class NamePart { none, command_file };

class CommandFile {
 public:
  explicit CommandFile(FatalPath& fatal) : fatal_(fatal) {}

  // Opens the file named by the first command-line argument as an existing file; the buffer gets
  // " Error opening command file " and the name first, and a file that does not open (or a name
  // longer than the 72 characters that hold it, or one with a control character) takes the fatal
  // path.
  void open(std::string_view argument);
  const std::string& name() const { return name_; }

  // The next record as the answer to a question with a list (judged_choice): the index that
  // choice_of gives it; a record that is none of the list takes the fatal path.
  int read_choice(const ChoiceOf& choice_of, std::string_view message, NamePart part = NamePart::none);
  // A file name: the next record without the blanks and tabs around it; a name longer than `length`
  // characters takes the fatal path.
  std::string read_name(int length, std::string_view message, NamePart part = NamePart::none);
  // Numbers read free-form from the next record; a value left empty ("/" or ",,") keeps its value.
  void read(int& value, std::string_view message, NamePart part = NamePart::none);
  void read(int& first, int& second, std::string_view message, NamePart part = NamePart::none);
  void read(double& value, std::string_view message, NamePart part = NamePart::none);

  // Sets the buffer as a read of that step would and takes the fatal path (an answer that read
  // but lies outside its accepted range).
  [[noreturn]] void refuse(std::string_view message, NamePart part = NamePart::none);

  // Closes the file.
  void close();

 private:
  void set_message(std::string_view message, NamePart part);
  std::string next_record();

  FatalPath& fatal_;
  std::string name_;
};

}  // namespace cmdfile

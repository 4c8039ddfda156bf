// The command file of korvel6 and trelk8e.
#include "cmdfile.hpp"

#include "freeform.hpp"
#include "status.hpp"
#include "strings.hpp"
#include "text.hpp"
#include "units.hpp"

namespace cmdfile {

void CommandFile::open(std::string_view argument) {
  const std::string as_read = rt::fixed_text(argument_length, argument);
  name_ = as_read.substr(0, name_length);
  name_.resize(R02LEN(name_));
  fatal_.set_message(" Error opening command file ", name_);
  // A cut name would open some other file, and so would a name that a NUL cuts: refuse them.
  if (R02LEN(argument) > name_length || rt::holds_control_character(name_)) fatal_.stop();
  rt::OpenOptions options;
  options.status = rt::FileStatus::old;
  options.action = rt::Action::read;
  if (name_.empty() || rt::open_unit(command_unit, name_, options) != rt::ok) fatal_.stop();
}

void CommandFile::close() { rt::close_unit(command_unit); }

void CommandFile::set_message(std::string_view message, NamePart part) {
  if (part == NamePart::command_file) fatal_.set_message(message, name_);
  else fatal_.set_message(message);
}

void CommandFile::refuse(std::string_view message, NamePart part) {
  set_message(message, part);
  fatal_.stop();
}

std::string CommandFile::next_record() {
  std::string record;
  for (;;) {
    if (rt::read_line(command_unit, record) != rt::ok) fatal_.stop();
    while (!record.empty() && record.back() == '\r') record.pop_back();
    if (rt::holds_control_character(record)) {
      fatal_.set_whole_message(" Control character in command file record: \"" + rt::shown_text(record) + "\"");
      fatal_.stop();
    }
    if (R02LEN(record) > 0) return record;
  }
}

int CommandFile::read_choice(const ChoiceOf& choice_of, std::string_view message, NamePart part) {
  set_message(message, part);
  const int choice = judged_choice(next_record(), choice_of);
  if (choice < 0) fatal_.stop();
  return choice;
}

std::string CommandFile::read_name(int length, std::string_view message, NamePart part) {
  set_message(message, part);
  const std::string name(rt::trim_blanks_and_tabs(next_record()));
  if (rt::character_count(name) > static_cast<std::size_t>(length)) {
    fatal_.set_message(" File name longer than " + std::to_string(length) + " characters in command file: ", name);
    fatal_.stop();
  }
  return name;
}

void CommandFile::read(int& value, std::string_view message, NamePart part) {
  set_message(message, part);
  if (rt::read_list_text(next_record(), {&value}) != rt::ok) fatal_.stop();
}

void CommandFile::read(int& first, int& second, std::string_view message, NamePart part) {
  set_message(message, part);
  if (rt::read_list_text(next_record(), {&first, &second}) != rt::ok) fatal_.stop();
}

void CommandFile::read(double& value, std::string_view message, NamePart part) {
  set_message(message, part);
  if (rt::read_list_text(next_record(), {&value}) != rt::ok) fatal_.stop();
}

}  // namespace cmdfile

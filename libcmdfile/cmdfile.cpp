// The command file of korvel6 and trelk8e.
#include "cmdfile.hpp"

#include "status.hpp"
#include "strings.hpp"
#include "text.hpp"
#include "textnumber.hpp"
#include "units.hpp"

namespace cmdfile {

void CommandFile::open(std::string_view argument) {
  // The name keeps only the first R02LEN(argument) characters of the argument.
  name_ = std::string(argument.substr(0, R02LEN(argument)));
  const std::string refusal = " Error opening command file " + rt::shown_text(name_, name_.size());
  // The message is set before any check, so it is in place for every stop below, including the
  // bare stop on an empty name.
  fatal_.set_message(refusal);
  // A name longer than its text would open some other file once cut, and so would a name that a
  // NUL cuts: refuse them, naming them whole.
  if (rt::character_count(name_) > name_length)
    fatal_.stop(refusal + ": the name is longer than " + std::to_string(name_length) + " characters");
  // Names holding control characters are refused before any open is tried.
  if (rt::holds_control_character(name_)) fatal_.stop(refusal + ": the name holds a control character");
  rt::OpenOptions options;
  options.status = rt::FileStatus::old;
  options.action = rt::Action::read;
  if (name_.empty()) fatal_.stop();
  if (rt::open_unit(command_unit, name_, options) != rt::ok) fatal_.stop(refusal + ": " + rt::last_failure_reason());
  line_ = 0;
  where_.clear();
}

void CommandFile::close() { rt::close_unit(command_unit); }

std::string CommandFile::record_line(std::string_view message, const Place& place) const {
  std::string line(rt::trim_right(message));
  if (!line.ends_with("in command file")) line += " in command file";
  return line + " " + name_ + ", line " + std::to_string(place.line) + ": " + place.shown;
}

// Uses line_ and where_ from the last next_line, so it names the record read last.
std::string CommandFile::record_read_as(std::string_view what) const {
  return "; command file " + name_ + ", line " + std::to_string(line_) + ": " + where_ + ", read as " +
         std::string(what);
}

void CommandFile::refuse(std::string_view message, std::string_view remedy) const {
  throw AnswerStop(record_line(message, last_record()) + std::string(remedy));
}

void CommandFile::refuse_at(const Place& place, std::string_view message) const {
  throw AnswerStop(record_line(message, place));
}

int CommandFile::next_line(std::string& record) {
  // line_ is counted even when the read fails, so the line number names the end of file or the
  // failing line.
  ++line_;
  const int status = rt::read_line(command_unit, record);
  if (status != rt::ok) {
    where_ = status == rt::end_of_file ? "end of file" : "cannot be read: " + rt::last_failure_reason();
    return status;
  }
  while (!record.empty() && record.back() == '\r') record.pop_back();
  where_ = "\"" + rt::shown_text(record) + "\"";
  return rt::ok;
}

// Records of zero R02LEN are skipped. End of file or an unreadable line refuses with message, and
// a control character is refused even on an otherwise blank line.
std::string CommandFile::next_record(std::string_view message) {
  fatal_.set_message(message);
  std::string record;
  for (;;) {
    if (next_line(record) != rt::ok) refuse(message);
    if (rt::holds_control_character(record)) refuse(" Control character");
    if (R02LEN(record) > 0) return record;
  }
}

// Blank lines are allowed up to end of file; any other record, or a line that cannot be read, is
// refused.
void CommandFile::refuse_unread_records() {
  std::string record;
  for (int status; (status = next_line(record)) != rt::end_of_file;)
    if (status != rt::ok || rt::holds_control_character(record) || R02LEN(record) > 0) refuse(unread_record_message);
}

int CommandFile::read_choice(const ChoiceOf& choice_of, std::string_view message, std::string_view remedy) {
  // judged_choice returns a negative value for an answer that matches no choice.
  const int choice = judged_choice(next_record(message), choice_of);
  if (choice < 0) refuse(message, remedy);
  return choice;
}

std::string CommandFile::read_name(int length, std::string_view message) {
  // Blanks and tabs are trimmed before the length is counted in characters.
  const std::string name(rt::trim_blanks_and_tabs(next_record(message)));
  if (rt::character_count(name) > static_cast<std::size_t>(length))
    refuse(" File name longer than " + std::to_string(length) + " characters");
  return name;
}

namespace {

// The word of a record that a number is read from: a number ends at its first blank or tab, and the
// rest of the record is ignored.
std::string_view number_word(std::string_view record) {
  // For example "  12.5 extra" gives "12.5", and a record of only blanks gives an empty view.
  const std::size_t start = record.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  record.remove_prefix(start);
  return record.substr(0, record.find_first_of(" \t"));
}

}  // namespace

void CommandFile::read(int& value, std::string_view message) {
  const std::string record = next_record(message);
  const std::string_view word = number_word(record);
  if (whole_number_answer(word, value) != NumberRefusal::none) refuse(message, decimal_comma_remedy(word));
}

void CommandFile::read(int& first, int& second, std::string_view message) {
  const std::string record = next_record(message);
  // Reading into copies means first and second are written only after both numbers are found.
  int read_first = first, read_second = second;
  const PairAnswer pair = whole_pair_answer(rt::trim_blanks_and_tabs(record), read_first, read_second);
  if (pair.third_number) refuse(message, "; a range is two whole numbers, first and last: a decimal comma parts a number in two");
  if (!pair.taken() || !pair.first_given || !pair.last_given) refuse(message);
  first = read_first;
  second = read_second;
}

void CommandFile::read(double& value, std::string_view message) {
  const std::string record = next_record(message);
  const std::string_view word = number_word(record);
  if (real_number_answer(word, value) != NumberRefusal::none) refuse(message, decimal_comma_remedy(word));
}

}  // namespace cmdfile

// File-name question. The name is the whole answer typed, without the blanks and tabs around it,
// so that a name that does not fit is seen and refused instead of being cut by the reader.
#include "asknam.hpp"

#include <algorithm>

#include "answers.hpp"
#include "askans.hpp"
#include "filespec.hpp"
#include "hostdesc.hpp"
#include "strings.hpp"
#include "text.hpp"
#include "units.hpp"

namespace {

constexpr std::size_t prompt_columns = 256;
constexpr int least_prompt_width = 57;
constexpr int least_default_width = 16;
constexpr std::size_t default_length = 12;

void write_prompt(std::string_view QUESTION, std::string_view shown_default) {
  std::string line = rt::blank_text(prompt_columns);
  R02MPLF(QUESTION, shown_default, line, least_prompt_width, least_default_width);
  std::string prompt = " ";
  prompt.append(line, 0, static_cast<std::size_t>(R02LEN(line))).append(": ");
  rt::write_prompt(rt::output_unit, prompt);
}

// Reads one answer to QUESTION (a comment-only line is read again) into name: the answer without
// its comment and the blanks and tabs around it. False when it was refused at a terminal (a control
// character in it). The end of input is reported for QUESTION; a read error stops the run.
bool read_answer(std::string_view QUESTION, std::string& name) {
  int L = 0, ierr = 0;
  std::string answer;
  do {
    answer = rt::blank_text(1);
    I05RSLD(rt::input_unit, answer, L, "!", ierr);
  } while (ierr == 2 && !earlier_dialogue());
  note_answer_status(ierr);
  if (ierr == -1) stop_at_read_error(QUESTION);
  if (ierr == 1) report_end_of_input(QUESTION);
  if (refused_read_answer(QUESTION)) return false;
  note_answer_read("");  // "" at the end of input: its record is empty
  name = taken_answer();
  return true;
}

// True when name does not fit: more than characters characters (a UTF-8 name counts its
// characters, any other its bytes) or more than bytes bytes.
bool too_long(std::string_view name, std::size_t characters, std::size_t bytes) {
  return rt::character_count(name) > characters || name.size() > bytes;
}

// Refuses a name that does not fit, saying how many characters it may have (with the extension that
// would be appended, when that is what does not fit).
void refuse_too_long(std::string_view QUESTION, std::size_t characters, std::string_view extension = "") {
  std::string reason = " File name longer than " + std::to_string(characters) + " characters";
  if (!extension.empty()) reason += " with the extension " + std::string(extension);
  refuse_answer(QUESTION, taken_answer(), reason_naming(reason, taken_answer()));
}

void write_screen_line(std::string_view text) { rt::write_line(rt::output_unit, text); }

// The file-name question: the name typed, with "." and EXT appended when it names no extension, of
// at most characters characters and bytes bytes; "" when the answer is empty.
std::string ask_name_within(std::string_view QUESTION, std::string_view EXT, std::size_t characters,
                            std::size_t bytes) {
  fill_host_description(earlier_dialogue() ? "MS_DOS" : compiled_operating_system);
  const std::string D = rt::fixed_text(default_length, "." + std::string(EXT));
  const std::size_t LD = static_cast<std::size_t>(R02LEN(D));
  if (characters == 0 || bytes == 0) return "";
  const std::string_view shown = LD > 1 ? std::string_view(D).substr(0, LD) : "";
  for (;;) {
    write_prompt(QUESTION, shown);
    std::string name;
    if (!read_answer(QUESTION, name)) continue;
    if (name.empty()) return name;
    if (too_long(name, characters, bytes)) {
      refuse_too_long(QUESTION, std::min(characters, bytes));
      continue;
    }
    if (LD <= 1) return name;
    std::string extension(8, ' ');
    int LX = 0, status = 0;
    R02FSE(extension, name, "EXTENSION", name_file_system, LX, status);
    if (status != 0) {
      write_screen_line(" ASKNAM --W-: Error parsing file name:");
      write_screen_line(" \"" + name + "\"");
    }
    if (LX != 0) return name;
    if (characters < LD || bytes < LD || too_long(name, characters - LD, bytes - LD)) {
      refuse_too_long(QUESTION, std::min(characters, bytes), shown);
      continue;
    }
    return name + D.substr(0, LD);
  }
}

}  // namespace

void ASKNAM(std::string_view QUESTION, std::string_view EXT, std::string& FNAME) {
  R02CLEAR(FNAME);  // a refused name is not kept
  rt::assign(FNAME, ask_name_within(QUESTION, EXT, FNAME.size(), FNAME.size()));
}

std::string ask_file_name(std::string_view QUESTION, std::string_view EXT, std::size_t characters) {
  return ask_name_within(QUESTION, EXT, characters, std::string::npos);
}

std::string ask_required_name(std::string_view QUESTION, std::string_view EXT, std::size_t characters) {
  const AnswerNeeded needed;
  for (;;) {
    std::string name = ask_file_name(QUESTION, EXT, characters);
    if (!name.empty() || characters == 0) return name;
    stop_at_end_of_answers("ASKNAM");
    refuse_answer(QUESTION, "", reason_naming(" A file name is needed", ""));
  }
}

// File-name question. The answer is read into a text one character longer than FNAME, so that a
// name that does not fit is seen and refused instead of being cut by the reader.
#include "asknam.hpp"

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

// Reads one answer to QUESTION (a comment-only line is read again) into a text of LEN(FNAME) + 1
// characters; the answer's significant length. The end of input is reported for QUESTION; a read
// error stops the run.
int read_answer(std::string_view QUESTION, std::string& answer, std::size_t length) {
  int L = 0, ierr = 0;
  for (;;) {
    answer = rt::blank_text(length + 1);
    I05RSLD(rt::input_unit, answer, L, "!", ierr);
    if (ierr != 2) break;
    if (earlier_dialogue()) {
      R02CLEAR(answer);
      break;
    }
  }
  note_answer_status(ierr);
  if (ierr == -1) stop_at_read_error(QUESTION);
  if (ierr == 1) report_end_of_input(QUESTION);
  note_answer_read("");  // "" at the end of input: its record is empty
  return R02LEN(answer);
}

// Refuses a name that does not fit FNAME.
void refuse_too_long(std::string_view QUESTION) {
  refuse_answer(QUESTION, taken_answer(), reason_naming(" ASKNAM -E- File name too long.", taken_answer()));
}

void write_screen_line(std::string_view text) { rt::write_line(rt::output_unit, text); }

}  // namespace

void ASKNAM(std::string_view QUESTION, std::string_view EXT, std::string& FNAME) {
  fill_host_description(earlier_dialogue() ? "MS_DOS" : compiled_operating_system);
  const std::string D = rt::fixed_text(default_length, "." + std::string(EXT));
  const int LD = R02LEN(D);
  R02CLEAR(FNAME);
  if (FNAME.empty()) return;
  const std::string_view shown = LD > 1 ? std::string_view(D).substr(0, static_cast<std::size_t>(LD)) : "";
  std::string answer;
  for (;;) {
    write_prompt(QUESTION, shown);
    const int N = read_answer(QUESTION, answer, FNAME.size());
    if (N == 0) return;
    if (static_cast<std::size_t>(N) > FNAME.size()) {
      refuse_too_long(QUESTION);
      continue;
    }
    rt::assign(FNAME, answer);
    if (LD <= 1) return;
    std::string extension(8, ' ');
    int LX = 0, status = 0;
    R02FSE(extension, FNAME, "EXTENSION", name_file_system, LX, status);
    if (status != 0) {
      write_screen_line(" ASKNAM --W-: Error parsing file name:");
      write_screen_line(" \"" + FNAME.substr(0, static_cast<std::size_t>(N)) + "\"");
    }
    if (LX != 0) return;
    if (static_cast<std::size_t>(N + LD) > FNAME.size()) {
      R02CLEAR(FNAME);  // a refused name is not kept
      refuse_too_long(QUESTION);
      continue;
    }
    rt::substr_put(FNAME, static_cast<std::size_t>(N + 1), static_cast<std::size_t>(N + LD), D);
    return;
  }
}

void ask_required_name(std::string_view QUESTION, std::string_view EXT, std::string& FNAME) {
  const AnswerNeeded needed;
  for (;;) {
    ASKNAM(QUESTION, EXT, FNAME);
    if (R02LEN(FNAME) > 0 || FNAME.empty()) return;
    stop_at_end_of_answers("ASKNAM");
    refuse_answer(QUESTION, "", reason_naming(" A file name is needed", ""));
  }
}

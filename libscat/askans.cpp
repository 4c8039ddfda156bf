// Console questions and the text helpers of the scattering library. The prompt goes to standard
// output (not to the host description's unit) and stays on the screen line; the answer is read
// from unit 5 with "!" as the comment character.
#include "askans.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "answers.hpp"
#include "freeform.hpp"
#include "inttext.hpp"
#include "messages.hpp"
#include "realtext.hpp"
#include "stop.hpp"
#include "strings.hpp"
#include "text.hpp"
#include "textnumber.hpp"
#include "units.hpp"

namespace {

constexpr int prompt_columns = 75;
constexpr int least_prompt_width = 57;
constexpr int least_default_width = 16;
constexpr std::size_t number_text_length = 16;
constexpr std::size_t pair_text_length = 25;
constexpr std::size_t pair_field_width = 12;

// The reader's status of the last answer read by ASKANS.
int last_answer_status = 0;
bool earlier_dialogue_on = false;
EndOfInputHandler end_of_input_handler;
std::string question_name;  // the QuestionName in force, "" when none
std::string last_taken;     // taken_answer
bool asking_again = false;  // an answer was refused at a terminal and not yet followed by another
std::vector<std::string> question_lines;  // the QuestionLines in force, none when empty
bool question_lines_prompted = false;     // its prompt has been shown once
int answers_needed = 0;     // AnswerNeeded objects alive

bool status_ended(int IERR) { return IERR == 1 || IERR == -1; }

// The name a question is reported by: the QuestionName in force, else its own significant part.
std::string name_of(std::string_view question) {
  return question_name.empty() ? std::string(rt::trim(question)) : question_name;
}

}  // namespace

void ASKANS(std::string_view QUESTION, std::string_view DEFAULT, std::string& ANSWER) {
  std::string line = rt::blank_text(prompt_columns);
  R02MPLF(QUESTION, DEFAULT, line, least_prompt_width, least_default_width);
  std::string prompt = " ";
  prompt.append(line, 0, static_cast<std::size_t>(R02LEN(line))).append(": ");
  for (;;) {
    // A question asked again shows its whole text, the lines above its prompt too.
    if (!question_lines.empty()) {
      if (question_lines_prompted && asking_again)
        for (const std::string& text : question_lines) rt::write_list(rt::output_unit, {text});
      question_lines_prompted = true;
    }
    rt::write_prompt(rt::output_unit, prompt);
    int L = 0;
    do {
      rt::assign(ANSWER, DEFAULT);
      I05RSLD(rt::input_unit, ANSWER, L, "!", last_answer_status);
      if (last_answer_status == -1) stop_at_read_error(QUESTION);
    } while (last_answer_status == 2 && !earlier_dialogue_on);  // a comment-only line: read again
    if (last_answer_status == 1) report_end_of_input(QUESTION);
    // The end of input and a comment-only line in an earlier dialogue take the default (the record
    // read is then empty or a comment, so the default is the answer noted too).
    if (last_answer_status == 1 || last_answer_status == 2) rt::assign(ANSWER, DEFAULT);
    if (refused_read_answer(QUESTION)) continue;
    note_answer_read(DEFAULT);
    return;
  }
}

void set_earlier_dialogue(bool on) { earlier_dialogue_on = on; }
bool earlier_dialogue() { return earlier_dialogue_on; }

bool answer_input_ended() { return status_ended(last_answer_status); }

void note_answer_status(int IERR) { last_answer_status = IERR; }

void stop_at_end_of_answers(std::string_view NAME) {
  if (!answer_input_ended()) return;
  throw EndOfAnswers(" " + std::string(NAME.substr(0, R02LEN(NAME))) + " -E- End of input while waiting for an answer.");
}

const std::string& taken_answer() { return last_taken; }

void note_answer(std::string_view answer) {
  last_taken = std::string(answer);
  asking_again = false;
}

bool refuse_control_characters(std::string_view QUESTION, std::string_view answer) {
  if (!rt::holds_control_character(answer)) return false;
  const std::string_view shown = rt::trim_blanks_and_tabs(answer);
  refuse_answer(QUESTION, shown, reason_naming(" The answer holds a control character", shown));
  return true;
}

bool refused_read_answer(std::string_view QUESTION) {
  const std::string_view typed = last_answer_record();
  return refuse_control_characters(QUESTION, typed.substr(0, typed.find('!')));
}

void note_answer_read(std::string_view DEFAULT) {
  // The whole answer as typed: the reader cut it to the length of its text.
  std::string_view typed = last_answer_record();
  // A control character, which the reader would count as a blank at the end, has been refused.
  typed = rt::trim_blanks_and_tabs(typed.substr(0, typed.find('!')));
  note_answer(typed.empty() ? rt::trim_blanks_and_tabs(DEFAULT) : typed);
}

std::string reason_naming(std::string_view reason, std::string_view answer) {
  std::string_view said = rt::trim_right(reason);
  if (!said.empty() && said.back() == '.') said.remove_suffix(1);
  return std::string(said) + ": \"" + rt::shown_text(answer) + "\"";
}

std::string no_such_file_line(std::string_view name) { return " No such file: " + rt::shown_text(name); }

std::string unopened_file_line(std::string_view name) {
  if (!rt::file_exists(std::string(name))) return no_such_file_line(name);
  return " Cannot open the file " + rt::shown_text(name) + ": " + rt::last_failure_reason();
}

void refuse_answer(std::string_view QUESTION, std::string_view answer, std::string_view reason_line) {
  rt::write_line(rt::output_unit, reason_line);
  if (!rt::standard_input_is_terminal())
    throw AnswerStop(rt::refused_answer_line(answer, name_of(QUESTION)), std::string(reason_line));
  asking_again = true;
}

void stop_at_read_error(std::string_view QUESTION) {
  throw AnswerStop(rt::read_error_line(name_of(QUESTION), rt::last_failure_reason()));
}

void stop_at_unread_answers() {
  if (const std::optional<rt::UnreadLine> unread = rt::unread_input_line())
    throw AnswerStop(rt::unread_answer_line(unread->number, unread->text));
}

EndOfInputHandler set_end_of_input_handler(EndOfInputHandler handler) {
  std::swap(handler, end_of_input_handler);
  return handler;
}

void report_end_of_input(std::string_view question) {
  last_answer_status = 1;
  const bool has_default = !asking_again && answers_needed == 0;
  if (end_of_input_handler) end_of_input_handler(name_of(question), has_default);
}

AnswerNeeded::AnswerNeeded() { ++answers_needed; }
AnswerNeeded::~AnswerNeeded() { --answers_needed; }

QuestionName::QuestionName(std::string_view name) {
  if (!question_name.empty()) return;
  question_name = std::string(rt::trim(name));
  set_ = true;
}

QuestionName::~QuestionName() {
  if (set_) question_name.clear();
}

QuestionLines::QuestionLines(std::vector<std::string> lines) {
  for (const std::string& text : lines) rt::write_list(rt::output_unit, {text});
  question_lines = std::move(lines);
  question_lines_prompted = false;
}

QuestionLines::~QuestionLines() { question_lines.clear(); }

namespace {

// The answer to judge: the whole answer typed (the reader cut it to the length of its text), or the
// default's text for an empty answer; "" when the answer repeats the default (same text, blanks
// around it aside), which keeps the value as it is.
std::string judged_answer(std::string_view default_text) {
  const std::string& answer = taken_answer();
  return answer == rt::trim(default_text) ? std::string() : answer;
}

// Asks with default_text until the answer is the default or read (whole_number_answer or
// real_number_answer) takes it into value; reason gives the refusal's reason.
template <typename Value, typename Read, typename Reason>
void ask_number(std::string_view QUESTION, std::string_view default_text, Value& value, Read read, Reason reason) {
  for (;;) {
    std::string answer = rt::blank_text(number_text_length);
    ASKANS(QUESTION, default_text, answer);
    answer = judged_answer(default_text);
    if (answer.empty()) return;
    const NumberRefusal refusal = read(answer, value);
    if (refusal == NumberRefusal::none) return;
    refuse_answer(QUESTION, taken_answer(),
                  reason_naming(reason(refusal), taken_answer()) + decimal_comma_remedy(taken_answer()));
  }
}

// The reason line of a range answer that is not two numbers, reason naming the answer, then what to
// give instead.
std::string range_answer_reason(std::string_view reason, std::string_view answer, std::string_view WHAT) {
  const std::string what = WHAT.empty() ? std::string() : " " + std::string(WHAT);
  return reason_naming(reason, answer) + "; give the first and the last" + what + " as two whole numbers, such as \"1 3\"";
}

}  // namespace

void ASKINUM(std::string_view QUESTION, int& I) {
  ask_number(QUESTION, integer_text(I), I, whole_number_answer, whole_number_reason);
}

void ASKDNUM(std::string_view QUESTION, double& X) {
  std::string default_text = rt::blank_text(number_text_length);
  int L = 0, status = 0;
  constexpr int double_precision = 2;
  R02R2C1(X, default_text, 1, 3, L, double_precision, 1, status);
  ask_number(QUESTION, default_text, X, real_number_answer, real_number_reason);
}

void ASKINUM2(std::string_view QUESTION, int& I1, int& I2, std::string_view WHAT) {
  std::string default_text = rt::blank_text(pair_text_length);
  const std::string first = integer_text(I1), second = integer_text(I2);
  const std::size_t l1 = static_cast<std::size_t>(R02LEN(first)), l2 = static_cast<std::size_t>(R02LEN(second));
  rt::substr_put(default_text, pair_field_width - l1 + 1, pair_field_width, first);
  default_text[pair_field_width] = ',';
  rt::substr_put(default_text, pair_text_length - l2 + 1, pair_text_length, second);
  for (;;) {
    std::string answer = rt::blank_text(pair_text_length);
    ASKANS(QUESTION, default_text, answer);
    answer = judged_answer(default_text);
    if (answer.empty()) return;
    // The values change only once the whole answer is taken.
    const PairAnswer pair = whole_pair_answer(answer, I1, I2);
    if (pair.taken()) return;
    // A word that is no number at all (a range typed as 1-3 or 1 to 3), or a third number (a decimal
    // comma such as 1,5 67), is told what to give; a number that is not whole is refused as at the
    // other whole-number questions.
    refuse_answer(QUESTION, taken_answer(),
                  pair.third_number ? range_answer_reason(" A range of three numbers (a decimal comma parts a number in two)",
                                                          taken_answer(), WHAT)
                  : pair.refusal == NumberRefusal::not_a_number
                      ? range_answer_reason(" ASKINUM2 -E- Please repeat the load", taken_answer(), WHAT)
                      : reason_naming(whole_number_reason(pair.refusal), pair.refused));
  }
}

void ASKYON(std::string_view QUESTION, std::string_view DEFAULT, std::string& ANSWER) {
  std::string shown = "    ";
  const char first = DEFAULT.empty() ? ' ' : DEFAULT[0];
  if (first == 'Y' || first == 'y')
    shown = "Yes ";
  else if (first == 'N' || first == 'n')
    shown = "No  ";
  const int LQ = R02LEN(QUESTION);
  const std::string question = rt::fixed_text(
      80, LQ > 0 ? std::string(QUESTION.substr(0, LQ)) + " [ Y / N ]" : std::string("[ Y / N ]"));
  // The answer is judged from its first character that is not a blank or a tab, in the whole
  // answer typed (the text ANSWER may be too short to hold what comes before it).
  std::string answer = rt::blank_text(std::max<std::size_t>(ANSWER.size(), 1));
  const QuestionName name(QUESTION);
  std::optional<AnswerNeeded> needed;
  if (shown == "    ") needed.emplace();  // no default to take at the end of input
  for (;;) {
    ASKANS(question, shown, answer);
    std::string judged = taken_answer().empty() ? std::string(" ") : taken_answer();
    UPCASE(judged, judged);
    if (judged[0] == 'Y' || judged[0] == 'N') {
      rt::assign(ANSWER, judged);
      return;
    }
    stop_at_end_of_answers("ASKYON");
    refuse_answer(question, taken_answer(),
                  reason_naming(" Please answer by Yes, No, or CR for default.", taken_answer()));
  }
}

int judged_choice(std::string_view answer, const ChoiceOf& choice_of) {
  std::string judged(rt::trim_blanks_and_tabs(answer));
  UPCASE(judged, judged);
  return choice_of(judged);
}

int first_letter_choice(std::string_view answer, std::string_view LETTERS) {
  if (answer.empty()) return -1;
  const std::size_t at = LETTERS.find(answer[0]);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

int ASKCHOICE(std::string_view QUESTION, std::string_view DEFAULT, std::string_view LISTED, const ChoiceOf& choice_of) {
  constexpr std::size_t answer_length = 80;
  std::string answer = rt::blank_text(answer_length);
  const std::string reason = " Please answer by " + std::string(LISTED) + ", or CR for default";
  for (;;) {
    ASKANS(QUESTION, DEFAULT, answer);
    // The whole answer typed counts, not the part of it that the text above holds.
    const int choice = judged_choice(taken_answer(), choice_of);
    if (choice >= 0) return choice;
    stop_at_end_of_answers("ASKCHOICE");  // a default outside the list would be refused for ever
    refuse_answer(QUESTION, taken_answer(), reason_naming(reason, taken_answer()));
  }
}

void UPCASE(std::string_view IN, std::string& OUT) {
  const std::size_t n = std::min(IN.size(), OUT.size());
  bool quoted = false;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = IN[i];
    if (c == '\'') quoted = !quoted;
    OUT[i] = (!quoted && c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
}

int LENCS(std::string_view STR) { return R02LEN(STR); }

void SIGCHA(std::string_view STR, int& IFIRST, int& ILAST) {
  IFIRST = 0;
  ILAST = R02LEN(STR);
  if (ILAST == 0) return;
  IFIRST = 1;
  while (R02ISSP(STR[IFIRST - 1])) ++IFIRST;
}

int NWORDS(std::string_view STR) {
  int first = 0, last = 0;
  SIGCHA(STR, first, last);
  if (first == 0) return 0;
  int words = 0;
  bool in_word = false;
  for (int i = first; i <= last; ++i) {
    const char c = STR[i - 1];
    const bool separator = c == ',' || R02ISSP(c);
    if (!separator && !in_word) ++words;
    in_word = !separator;
  }
  return words;
}

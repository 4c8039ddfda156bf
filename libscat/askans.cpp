// Console questions and the text helpers of the scattering library. The prompt goes to standard
// output (not to the host description's unit) and stays on the screen line; the answer is read
// from unit 5 with "!" as the comment character.
#include "askans.hpp"

#include <algorithm>

#include "answers.hpp"
#include "inttext.hpp"
#include "lexer.hpp"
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

bool status_ended(int IERR) { return IERR == 1 || IERR == -1; }

}  // namespace

void ASKANS(std::string_view QUESTION, std::string_view DEFAULT, std::string& ANSWER) {
  std::string line = rt::blank_text(prompt_columns);
  R02MPLF(QUESTION, DEFAULT, line, least_prompt_width, least_default_width);
  std::string prompt = " ";
  prompt.append(line, 0, static_cast<std::size_t>(R02LEN(line))).append(": ");
  rt::write_prompt(rt::output_unit, prompt);
  int L = 0;
  for (;;) {
    rt::assign(ANSWER, DEFAULT);
    I05RSLD(rt::input_unit, ANSWER, L, "!", last_answer_status);
    if (status_ended(last_answer_status)) {
      report_end_of_input(QUESTION);
      rt::assign(ANSWER, DEFAULT);
      return;
    }
    if (last_answer_status != 2) return;
    if (earlier_dialogue_on) {
      rt::assign(ANSWER, DEFAULT);
      return;
    }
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

EndOfInputHandler set_end_of_input_handler(EndOfInputHandler handler) {
  std::swap(handler, end_of_input_handler);
  return handler;
}

void report_end_of_input(std::string_view question) {
  last_answer_status = 1;
  if (end_of_input_handler) end_of_input_handler(question_name.empty() ? rt::trim(question) : question_name);
}

QuestionName::QuestionName(std::string_view name) {
  if (!question_name.empty()) return;
  question_name = std::string(rt::trim(name));
  set_ = true;
}

QuestionName::~QuestionName() {
  if (set_) question_name.clear();
}

namespace {

// True when the answer is the default text itself (same significant length, same start).
bool repeats_default(std::string_view answer, std::string_view default_text) {
  const int LD = R02LEN(default_text);
  return R02LEN(answer) == LD && answer.substr(0, LD) == default_text.substr(0, LD);
}

// Asks with default_text until the answer is the default or converts (status >= 0); convert
// stores the value and gives the status.
template <typename Convert>
void ask_number(std::string_view QUESTION, std::string_view default_text, Convert convert) {
  for (;;) {
    std::string answer = rt::blank_text(number_text_length);
    ASKANS(QUESTION, default_text, answer);
    if (repeats_default(answer, default_text)) return;
    int L = 0;
    R02RMCH(answer, ",;", -4, L);
    if (convert(answer) >= 0) return;
  }
}

}  // namespace

void ASKINUM(std::string_view QUESTION, int& I) {
  ask_number(QUESTION, integer_text(I), [&I](std::string_view answer) {
    int status = 0;
    const int value = R02C2I1(answer, status);
    if (status >= 0) I = value;
    return status;
  });
}

void ASKDNUM(std::string_view QUESTION, double& X) {
  std::string default_text = rt::blank_text(number_text_length);
  int L = 0, status = 0;
  constexpr int double_precision = 2;
  R02R2C1(X, default_text, 1, 3, L, double_precision, 1, status);
  ask_number(QUESTION, default_text, [&X](std::string_view answer) {
    int status = 0;
    const double value = R02C2R1(answer, status);
    if (status >= 0) X = value;
    return status;
  });
}

void ASKINUM2(std::string_view QUESTION, int& I1, int& I2) {
  std::string default_text = rt::blank_text(pair_text_length);
  const std::string first = integer_text(I1), second = integer_text(I2);
  const std::size_t l1 = static_cast<std::size_t>(R02LEN(first)), l2 = static_cast<std::size_t>(R02LEN(second));
  rt::substr_put(default_text, pair_field_width - l1 + 1, pair_field_width, first);
  default_text[pair_field_width] = ',';
  rt::substr_put(default_text, pair_text_length - l2 + 1, pair_text_length, second);
  for (;;) {
    std::string answer = rt::blank_text(pair_text_length);
    ASKANS(QUESTION, default_text, answer);
    if (repeats_default(answer, default_text)) return;
    int save[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    bool converted = true;
    for (int* value : {&I1, &I2}) {
      std::string word = rt::blank_text(pair_text_length);
      int LW = 0, ierr = 0;
      R02TNW(answer, -1, " ,;", word, LW, save, ierr);
      if (ierr < 0 && ierr != -2) break;
      if (LW > 0) {
        int status = 0;
        const int v = R02C2I1(word, status);
        if (status != 0) {
          converted = false;
          break;
        }
        *value = v;
      }
      if (ierr == 1 || ierr == 3) break;
    }
    if (converted) return;
    rt::write_line(rt::output_unit, " ASKINUM2 -E- Please repeat the load");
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
  // The answer is judged in a text of at least one character, so a zero-length ANSWER cannot
  // make the question repeat for ever.
  std::string answer = rt::blank_text(std::max<std::size_t>(ANSWER.size(), 1));
  const QuestionName name(QUESTION);
  for (;;) {
    ASKANS(question, shown, answer);
    UPCASE(answer, answer);
    if (answer[0] == 'Y' || answer[0] == 'N') break;
    rt::write_line(rt::output_unit, " Please answer by Yes, No, or CR for default.");
    stop_at_end_of_answers("ASKYON");
  }
  rt::assign(ANSWER, answer);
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

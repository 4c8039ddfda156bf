// Console questions and the text helpers of the scattering library. The prompt goes to standard
// output (not to the host description's unit) and stays on the screen line; the answer is read
// from unit 5 with "!" as the comment character.
#include "askans.hpp"

#include <algorithm>

#include "answers.hpp"
#include "messages.hpp"
#include "stop.hpp"
#include "strings.hpp"
#include "text.hpp"
#include "units.hpp"

namespace {

constexpr int prompt_columns = 75;
constexpr int least_prompt_width = 57;
constexpr int least_default_width = 16;

// The reader's status of the last answer read by ASKANS.
int last_answer_status = 0;
bool earlier_dialogue_on = false;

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
    if (last_answer_status != 2) return;
    if (earlier_dialogue_on) {
      rt::assign(ANSWER, DEFAULT);
      return;
    }
  }
}

void set_earlier_dialogue(bool on) { earlier_dialogue_on = on; }
bool earlier_dialogue() { return earlier_dialogue_on; }

bool answer_input_ended() { return last_answer_status == 1 || last_answer_status == -1; }

void note_answer_status(int IERR) { last_answer_status = IERR; }

void stop_at_end_of_answers(std::string_view NAME) {
  if (!answer_input_ended()) return;
  rt::stop(" " + std::string(NAME.substr(0, R02LEN(NAME))) + " -E- End of input while waiting for an answer.", 2);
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

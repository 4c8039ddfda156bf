// Console questions: one question on one screen line (the question, a dot leader, the default in
// "< ... >" and ": "), the answer read from standard input after it. An empty answer keeps the
// default, text from "!" on is a comment and a comment-only line is read again. Also the small
// text helpers the scattering library uses everywhere.
// An answer that holds a NUL or another control character (a tab aside) is refused at every
// question, whatever it asks for.
// One rule for an answer a question refuses (refuse_answer): the question says why; at a terminal
// it is asked again, the value held before the refusal its default; from a file or a pipe the run
// stops at once, naming the answer and the question, so that no answer drifts onto the questions
// after it. The end of standard input at a question goes to the end-of-input handler, when one is
// set, with the question's name; when the handler returns, the question takes its default. A
// question that must ask again while its answer is refused stops the run (status 2) once standard
// input has ended, instead of asking for ever. A read error of standard input stops the run.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "stop.hpp"

// ANSWER = the answer to QUESTION, or DEFAULT (cut or blank-filled) when the answer is empty.
void ASKANS(std::string_view QUESTION, std::string_view DEFAULT, std::string& ANSWER);
// True when the last answer read by ASKANS (or the file-name question) met the end of standard
// input or a read error.
bool answer_input_ended();
// Records the answer reader's status of a question that reads its answer itself (the file-name
// question), for answer_input_ended.
void note_answer_status(int IERR);
// The stop at the end of standard input while a question waits for its answer (status 2): its
// own type, so that a run frame can tell it from the stop of a failing routine.
struct EndOfAnswers : rt::Stop {
  explicit EndOfAnswers(const std::string& text) : rt::Stop(text, 2) {}
};
// Throws EndOfAnswers with " NAME -E- End of input while waiting for an answer." when standard
// input has ended; for callers that would otherwise ask again for ever.
void stop_at_end_of_answers(std::string_view NAME);

// The stop of a run at an answer (status 1): a console answer refused from a file or a pipe, its
// text the refused-answer line, standard input that cannot be read, an answer line left unread, or
// a command-file record that cannot be used or is left unread. A run frame writes the whole line as
// its fatal message.
struct AnswerStop : rt::Stop {
  explicit AnswerStop(const std::string& line, std::string reason_line = "")
      : rt::Stop(line, 1), reason(std::move(reason_line)) {}
  std::string reason;  // the line that said why the answer was refused, as the screen shows it ("" for none)
};

// The answer the last question took: what was typed, its comment cut and the blanks and tabs
// around it dropped, or the default when nothing was typed ("" when there is none).
const std::string& taken_answer();
// Records the answer of a question that reads its line itself (a file chooser, the project
// description), as taken_answer gives it.
void note_answer(std::string_view answer);
// Records the answer of the line the answer reader read last (I05RSL): its comment cut, or
// DEFAULT when it holds none.
void note_answer_read(std::string_view DEFAULT);
// Refuses (refuse_answer) an answer to QUESTION that holds a NUL or another control character (a
// tab aside), naming it with such bytes shown (rt::shown_text): true when it was refused at a
// terminal, where the question is asked again. answer: what was typed, its comment cut.
bool refuse_control_characters(std::string_view QUESTION, std::string_view answer);
// refuse_control_characters for the line the answer reader read last, cut at its comment.
bool refused_read_answer(std::string_view QUESTION);

// An answer that QUESTION refuses (the QuestionName in force names the question): the one rule of
// every question. reason_line, which names the answer, goes to the screen. At a terminal
// (rt::standard_input_is_terminal) the caller then asks again with the value held before the
// refusal as its default; the end of input there has no default. From a file or a pipe the run
// stops at once: AnswerStop with ' Refused answer "ANSWER" at the question: QUESTION'.
void refuse_answer(std::string_view QUESTION, std::string_view answer, std::string_view reason_line);
// The reason line of a reason that does not name the answer itself: reason, without a final ".",
// then ': "ANSWER"', the answer cut to 80 characters with "..." when longer.
std::string reason_naming(std::string_view reason, std::string_view answer);
// The reason line of a file named in answer that is not there: " No such file: NAME", the name cut
// as reason_naming cuts an answer.
std::string no_such_file_line(std::string_view name);
// The reason line of a file named in answer whose open failed: no_such_file_line when it is not
// there, else " Cannot open the file NAME: " and the system's reason of the failed open.
std::string unopened_file_line(std::string_view name);
// Stops the run (AnswerStop) at a read error of standard input while QUESTION waits for its answer:
// " Read error on standard input at the question: QUESTION: " and the system's reason.
[[noreturn]] void stop_at_read_error(std::string_view QUESTION);
// Stops the run (AnswerStop) when the answers came from a file or a pipe and a line that holds an
// answer is left after the last question (rt::unread_input_line): a line typed twice or one too
// many has shifted the answers onto the wrong questions. The line: rt::unread_answer_line.
void stop_at_unread_answers();

// Told the name of the question at which standard input has ended, and whether the question has a
// default to take (a question asked again after a refused answer has none, nor a question whose
// answer is needed); it may throw to stop the run, and when it returns the question takes its
// default. No handler: the default, silently.
using EndOfInputHandler = std::function<void(std::string_view question, bool has_default)>;
// Sets the handler of the questions asked from now on; gives the one it replaces.
EndOfInputHandler set_end_of_input_handler(EndOfInputHandler handler);
// Reports the end of standard input at question (its significant part, or the QuestionName in
// force) to the handler; for questions that read their answer themselves.
void report_end_of_input(std::string_view question);
// While it lives, the questions asked have no default at the end of input: a name they need (a
// file to read), or a yes/no question without a default.
class AnswerNeeded {
 public:
  AnswerNeeded();
  ~AnswerNeeded();
  AnswerNeeded(const AnswerNeeded&) = delete;
  AnswerNeeded& operator=(const AnswerNeeded&) = delete;
};
// While it lives, the questions asked are reported under name: for a question whose prompt is not
// its name (a prompt that continues lines written before it, a yes/no question's "[ Y / N ]", a
// file chooser's title). An outer name holds over an inner one.
class QuestionName {
 public:
  explicit QuestionName(std::string_view name);
  ~QuestionName();
  QuestionName(const QuestionName&) = delete;
  QuestionName& operator=(const QuestionName&) = delete;

 private:
  bool set_ = false;
};

// While it lives, the question asked is one whose text begins on lines above its prompt line: the
// lines are written now, and written again above the prompt each time the question is asked again
// after a refused answer, so that the whole question stands on the screen.
class QuestionLines {
 public:
  explicit QuestionLines(std::vector<std::string> lines);
  ~QuestionLines();
  QuestionLines(const QuestionLines&) = delete;
  QuestionLines& operator=(const QuestionLines&) = delete;
};

// Asks for an integer with I as the default; I is kept when the answer is empty or repeats the
// default. The answer is read by whole_number_answer, the rule of command files too: commas and
// semicolons after it dropped (a lone comma reads 0), a fraction such as 2.5 refused (3.0 is 3),
// an answer longer than the 32 characters a whole number is read from refused; a decimal comma is
// told to be written as a point (decimal_comma_remedy).
void ASKINUM(std::string_view QUESTION, int& I);
// Asks for two integers, the first and the last of a range of WHAT ("subunits"), default "I1,I2"
// in 25 columns; read by whole_pair_answer (words at blanks, tabs, commas and semicolons, a missing
// word keeping its value); both values stay as they were when the answer is refused. A word that is
// no number (a range typed as 1-3, 1..3 or 1 to 3) is refused with " ASKINUM2 -E- Please repeat the
// load" naming the answer, and a third number (1,5 67: a decimal comma) with " A range of three
// numbers (a decimal comma parts a number in two)", then what to give: the first and the last WHAT
// as two whole numbers; a word with a fraction, too large or too long, with the reason of ASKINUM
// naming the word.
void ASKINUM2(std::string_view QUESTION, int& I1, int& I2, std::string_view WHAT = "");
// As ASKINUM for a real (real_number_answer: 256 characters read), the default shown with four
// significant digits. A number too large for a double is refused.
void ASKDNUM(std::string_view QUESTION, double& X);

// pre_trelk's earlier dialogue, for the rest of the process: an answer line whose first character
// is "!" is an empty answer (the default applies) instead of a comment line read again, and the
// file-name question describes the host by the "MS_DOS" row of the platform table.
void set_earlier_dialogue(bool on);
bool earlier_dialogue();

// Asks a yes/no question; ANSWER upper-cased, its first character "Y" or "N". The answer is judged
// by its first character that is not a blank or a tab; any other refuses it ("Please answer by
// Yes, No, or CR for default." naming it).
void ASKYON(std::string_view QUESTION, std::string_view DEFAULT, std::string& ANSWER);

// The choice an answer makes among the answers a question lists: its index in the list, -1 when it
// is none of them. The answer comes without the blanks and tabs around it, upper-cased.
using ChoiceOf = std::function<int(std::string_view answer)>;
// The index that choice_of gives answer, judged as a question with a list judges it: without the
// blanks and tabs around it, upper-cased (outside apostrophe-quoted parts).
int judged_choice(std::string_view answer, const ChoiceOf& choice_of);
// The index in LETTERS of the first character of answer; -1 when it is none of them (or empty).
int first_letter_choice(std::string_view answer, std::string_view LETTERS);
// Asks a question whose answer is one of a list, with DEFAULT (an answer of the list) taken for an
// empty answer, until choice_of takes the answer typed (judged_choice); gives its index. Any other
// answer is refused (" Please answer by LISTED, or CR for default" naming it), never taken for one
// of the list, and asked again with DEFAULT.
int ASKCHOICE(std::string_view QUESTION, std::string_view DEFAULT, std::string_view LISTED, const ChoiceOf& choice_of);

// OUT(1:n) = IN(1:n) with a-z upper-cased outside apostrophe-quoted parts, n = min(LEN(IN), LEN(OUT)).
void UPCASE(std::string_view IN, std::string& OUT);
// The significant length of STR.
int LENCS(std::string_view STR);
// The first and last positions of STR that hold no space character (both 0 when none).
void SIGCHA(std::string_view STR, int& IFIRST, int& ILAST);
// The number of words of STR: runs of characters that are neither space characters nor commas.
int NWORDS(std::string_view STR);

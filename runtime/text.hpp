// Fixed-length texts: a std::string whose size is its declared length, blank-filled. A routine
// never changes the size of a text it is given. Positions are 1-based, ranges inclusive.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// A blank text of the declared length.
inline std::string blank_text(std::size_t length) { return std::string(length, ' '); }
// A text of the declared length holding src, cut or blank-filled (Fortran assignment).
std::string fixed_text(std::size_t length, std::string_view src);
// Fortran assignment into an existing text: dst keeps its size; src is cut or blank-filled.
void assign(std::string& dst, std::string_view src);
// The substring from position first to last (1-based, inclusive), clipped to the text.
std::string_view substr_get(std::string_view text, std::size_t first, std::size_t last);
// Assigns src to the positions first..last of dst (cut or blank-filled to that range, clipped to dst).
void substr_put(std::string& dst, std::size_t first, std::size_t last, std::string_view src);

// The text without its trailing blanks (a view into text).
inline std::string_view trim_right(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}
// The text without its leading and trailing blanks (a view into text).
inline std::string_view trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : trim_right(text.substr(first));
}

// The text without the blanks and tabs around it (a view into text): an answer as it is taken.
inline std::string_view trim_blanks_and_tabs(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// True when text holds a control character other than a tab (bytes 0 to 31 and 127): a NUL, for
// one, would cut the name a file is opened by and the lines that show it.
bool holds_control_character(std::string_view text);

// Characters of names and answers: a text that is valid UTF-8 counts its characters, any other text
// its bytes, so that a cut never splits a letter of a UTF-8 name.
bool is_valid_utf8(std::string_view text);
// The number of characters of text.
std::size_t character_count(std::string_view text);
// The byte length of the first `characters` characters of text (all of it when it has fewer).
std::size_t leading_characters(std::string_view text, std::size_t characters);
// text as a message quotes it: whole up to limit characters, else its first limit characters and
// "..."; a control character other than a tab is shown as \0 (NUL) or \xHH, so that every
// byte is seen and nothing cuts the line.
std::string shown_text(std::string_view text, std::size_t limit = 80);
// The line that stops a run whose answer, read from a file or a pipe, was refused:
// ' Refused answer "ANSWER" at the question: QUESTION', the answer shown as shown_text shows it.
std::string refused_answer_line(std::string_view answer, std::string_view question);
// The line that stops a run at the end of standard input while question waits for its answer:
// ' End of input at the question: QUESTION'.
std::string end_of_input_line(std::string_view question);
// The line that stops a run at a read error of standard input while question waits for its answer:
// ' Read error on standard input at the question: QUESTION: REASON', reason the system's.
std::string read_error_line(std::string_view question, std::string_view reason);
// The line that stops a run whose answers, read from a file or a pipe, leave an answer line
// unread (unread_input_line): ' Answer line N is left unread: "TEXT": the answers do not match the
// questions', the text shown as shown_text shows it.
std::string unread_answer_line(long number, std::string_view text);

}  // namespace rt

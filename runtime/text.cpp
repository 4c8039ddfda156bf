// Fixed-length texts: Fortran assignment and substrings on blank-filled std::strings.
#include "text.hpp"

#include <algorithm>

namespace rt {

// Starts from a blank text so that assign does the cutting or filling; e.g. length 5 with "ab"
// gives "ab   ", and length 2 with "abcd" gives "ab".
std::string fixed_text(std::size_t length, std::string_view src) {
  std::string t(length, ' ');
  assign(t, src);
  return t;
}

void assign(std::string& dst, std::string_view src) {
  // n is the overlap: src past dst's size is dropped and dst past n is blanked, so dst keeps its
  // size.
  const std::size_t n = std::min(dst.size(), src.size());
  std::copy_n(src.begin(), n, dst.begin());
  std::fill(dst.begin() + static_cast<std::ptrdiff_t>(n), dst.end(), ' ');
}

std::string_view substr_get(std::string_view text, std::size_t first, std::size_t last) {
  // Bounds out of range are clipped rather than refused: first 0 acts as 1 and last stops at the
  // end; e.g. "hello" with 0..9 yields "hello", and 4..2 yields an empty view.
  if (first < 1) first = 1;
  if (last > text.size()) last = text.size();
  if (first > last) return {};
  return text.substr(first - 1, last - first + 1);
}

void substr_put(std::string& dst, std::size_t first, std::size_t last, std::string_view src) {
  if (first < 1) first = 1;
  if (last > dst.size()) last = dst.size();
  if (first > last) return;
  // width is the clipped range; src fills its first n positions, the rest of the range is blanked,
  // and dst outside first..last stays as it was; e.g. dst "abcdef", 2..4, "X" gives "aX  ef".
  const std::size_t width = last - first + 1;
  const std::size_t n = std::min(width, src.size());
  std::copy_n(src.begin(), n, dst.begin() + static_cast<std::ptrdiff_t>(first - 1));
  std::fill_n(dst.begin() + static_cast<std::ptrdiff_t>(first - 1 + n), width - n, ' ');
}

namespace {

// The byte length of the UTF-8 character at the start of text, 0 when it is not a valid one
// (overlong forms, surrogates and code points above U+10FFFF are not).
std::size_t utf8_length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length;
  unsigned code;
  if (lead < 0x80) return 1;
  // The lead ranges leave out C0, C1 and F5 upward, and code starts from the payload bits of the
  // lead byte.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = lead & 0x1Fu;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = lead & 0x0Fu;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = lead & 0x07u;
  else return 0;
  // A sequence cut short by the end of text is invalid.
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (byte(i) & 0x3Fu);
  }
  // Overlong three- and four-byte forms are refused here; overlong two-byte forms were already
  // refused by the lead range.
  if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF))) return 0;
  if (code >= 0xD800 && code <= 0xDFFF) return 0;
  return length;
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = utf8_length(text.substr(i));
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::size_t character_count(std::string_view text) {
  // Invalid UTF-8 counts bytes, as leading_characters does, so the two agree on any text.
  if (!is_valid_utf8(text)) return text.size();
  std::size_t count = 0;
  // The text was validated just above, so utf8_length does not return 0 here and i always
  // advances.
  for (std::size_t i = 0; i < text.size(); i += utf8_length(text.substr(i))) ++count;
  return count;
}

std::size_t leading_characters(std::string_view text, std::size_t characters) {
  if (!is_valid_utf8(text)) return std::min(characters, text.size());
  std::size_t i = 0;
  for (std::size_t n = 0; n < characters && i < text.size(); ++n) i += utf8_length(text.substr(i));
  return i;
}

namespace {

bool is_control_character(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // Tab is the only byte below 0x20 that is let through; DEL (0x7F) counts as a control character
  // too.
  return (byte < 0x20 && c != '\t') || byte == 0x7F;
}

}  // namespace

bool holds_control_character(std::string_view text) {
  return std::any_of(text.begin(), text.end(), is_control_character);
}

std::string shown_text(std::string_view text, std::size_t limit) {
  // Counting and cutting go by characters, so a letter of valid UTF-8 is not split; "..." is added
  // after escaping, so it is not escaped itself.
  const bool cut = character_count(text) > limit;
  if (cut) text = text.substr(0, leading_characters(text, limit));
  std::string shown;
  shown.reserve(text.size() + 3);
  for (const char c : text) {
    if (!is_control_character(c)) {
      shown += c;
    } else if (c == '\0') {
      shown += "\\0";
    } else {
      // Any other control byte becomes \x and two lowercase hex digits; e.g. byte 0x1B becomes
      // \x1b.
      static constexpr char hex[] = "0123456789abcdef";
      const auto byte = static_cast<unsigned char>(c);
      shown.append("\\x").append(1, hex[byte >> 4]).append(1, hex[byte & 0xFu]);
    }
  }
  if (cut) shown += "...";
  return shown;
}

std::string refused_answer_line(std::string_view answer, std::string_view question) {
  // Only the answer goes through shown_text; the question is put in as it is given.
  return " Refused answer \"" + shown_text(answer) + "\" at the question: " + std::string(question);
}

std::string end_of_input_line(std::string_view question) {
  return " End of input at the question: " + std::string(question);
}

std::string read_error_line(std::string_view question, std::string_view reason) {
  return " Read error on standard input at the question: " + std::string(question) + ": " + std::string(reason);
}

std::string unread_answer_line(long number, std::string_view text) {
  // The text is escaped and cut at 80 characters by the default limit of shown_text.
  return " Answer line " + std::to_string(number) + " is left unread: \"" + shown_text(text) +
         "\": the answers do not match the questions";
}

}  // namespace rt

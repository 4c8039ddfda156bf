// Numbers read from text: a double, an integer, one digit, and the integral part of a double with
// a check that it is still exact. Every space character inside the text is ignored; malformed
// input gets its own status and, on a verbose request (IERR below -9 on entry), its own message.
// Also the numbers of answers, one rule for the console questions and the command files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The characters of its text that R02C2R1 reads: a longer text is cut.
inline constexpr std::size_t real_text_length = 256;

// The value 0 to 9 of a digit character, -1 for any other character.
int R02C2D1(char CH);

// The double that STR(1:256) holds. An exponent may come after "E" or "D" or after a sign alone
// (1.5-3 is 1.5E-3); the value is built by repeated multiplication by 10 or 0.1, so it is not
// always the nearest double. IERR 0 read, 2 empty (value 0), -1 malformed or out of range, -2 a
// lone sign; the value is 0 unless IERR is 0.
double R02C2R1(std::string_view STR, int& IERR);

// The integer that STR(1:32) holds. Real syntax is accepted with IERR = 1: the value rounded to ten
// significant digits and truncated toward zero. IERR 0 read, 2 empty, -1 a character not allowed,
// -2 too many digits or beyond 2147483647 in magnitude, -3 no digits, -4 real syntax below 1.
int R02C2I1(std::string_view STR, int& IERR);

// The integer that STR holds as R02C2I1 reads it (3, +3, 03, 3., 3.0 and 3e0 are 3), except that a
// number with a fraction (2.5, 1.9) is refused with IERR = -5 and the value 0. No message.
int whole_number(std::string_view STR, int& IERR);

// Numbers given as answers, typed at a console question or standing on a command-file record:
// the one rule of both. The answer comes without the blanks and tabs around it. Commas and
// semicolons after the number are dropped ("3," and "3;" are 3, a lone "," is empty and reads 0),
// blanks inside it are dropped (as the readers above drop them); a comma or semicolon inside a
// number makes it no number ("2,5" is refused, never read as 2). A whole number is read as
// whole_number reads it ("3.", "3.0" and "3e0" are 3, "2.5" is refused), from at most
// whole_answer_length characters; a real as R02C2R1 reads it, from at most real_text_length
// characters: a longer answer is refused, never cut. The value is set only when the answer is
// taken.
inline constexpr std::size_t whole_answer_length = 32;
enum class NumberRefusal { none, not_a_number, fraction, too_large, too_long };
NumberRefusal whole_number_answer(std::string_view answer, int& value);
NumberRefusal real_number_answer(std::string_view answer, double& value);
// The reason a question gives for a refused whole number or real (" Not a whole number", " Too
// large for a whole number", " Not a number, or too large for one", " Longer than the 32 characters
// a number is read from"); "" for none.
std::string whole_number_reason(NumberRefusal refusal);
std::string real_number_reason(NumberRefusal refusal);
// What a refused number answer should be written as when it holds a comma between two digits
// ("1,5", a decimal comma): "; write a decimal point, not a comma", to follow the reason line;
// "" for any other answer.
std::string decimal_comma_remedy(std::string_view answer);

// The first and the last of a range given as one answer: words parted by blanks, commas and
// semicolons, each a whole number as whole_number_answer reads it; an empty word (",2") gives no
// value. A third word that is a number (real_number_answer) refuses the answer: a decimal comma
// parts a number in two, so "1,5 67" and "1 3,0" hold three numbers and "1,2 3" is no range of 1
// to 2; a third word that is no number is ignored ("1 3 x" is 1, 3). first and last are set for the
// words given, and only when the answer is taken.
struct PairAnswer {
  NumberRefusal refusal = NumberRefusal::none;
  std::string refused;          // the word refused (the third number too)
  bool first_given = false;     // a word gave the first
  bool last_given = false;      // a word gave the last
  bool third_number = false;    // a third word is a number
  bool taken() const { return refusal == NumberRefusal::none && !third_number; }
};
PairAnswer whole_pair_answer(std::string_view answer, int& first, int& last);

// The integral part of X, nudged up by a few units of the last place against representation
// error. IERR 0, or -1 when X is too large for the double to resolve units (the result is then X
// truncated without the nudge).
double A01DINT(double X, int& IERR);

// Number fields of formatted records, as a formatted writer fills them: the value right-justified
// after blanks, or asterisks across the whole field when the value is too wide for it. Beyond
// these, a reader of records may take the forms it names here.
struct NumberFieldForms {
  bool digit_before_point = false;  // a finite value needs a digit before its point (Ew.d: the 0)
  bool not_finite = false;          // NaN, Inf, Infinity, the infinities also after a minus
  bool minus_nan = false;           // with not_finite: -NaN too
  bool stars_after_blanks = false;  // asterisks after leading blanks
};

// True when field is an Fw.d field of d = decimals: blanks, an optional minus, digits (none
// before the point allowed unless forms.digit_before_point), the point and exactly d digits, at
// least one digit in all; or asterisks or a form of forms.
bool is_fixed_field(std::string_view field, int decimals, const NumberFieldForms& forms = {});

// True when field is an Ew.d field of d = digits: blanks, an optional minus, 0 (which may be left
// out unless forms.digit_before_point), the point, exactly d digits and the exponent, E with a sign
// and two digits or a sign and three digits, at least one digit before the exponent; or asterisks
// or a form of forms.
bool is_exponent_field(std::string_view field, int digits, const NumberFieldForms& forms = {});

// True when field is an Iw field of a value that is never negative: blanks and digits; or
// asterisks or a form of forms.
bool is_unsigned_field(std::string_view field, const NumberFieldForms& forms = {});

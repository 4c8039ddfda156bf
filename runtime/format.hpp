// Formatted records: the field notation (Iw, Iw.m, I0, Fw.d, F0.d, Ew.d, Gw.d, Aw, A, nX, quoted
// texts, repeat counts, parenthesised groups, "/" for a new record) as C++ calls and as a format
// text read at run time such as "(F6.2)" or "('ATOM  ',I5,3F8.3)". Case and blanks in a format
// text are ignored and commas between items are optional.
// Output: a value that does not fit its field is w asterisks; Ew.d writes 0.d1..ddE+xx and, for
// exponents of three digits, 0.d1..dd+xxx (the letter dropped); Gw.d is F(w-4).(d-k) and four
// blanks when the value rounded to d digits lies in [0.1, 10^d) (and for zero), else Ew.d; blanks
// of a trailing nX are not written. When values remain at the end of the format a new record
// begins and the format resumes at its last top-level group (with that group's repeat count), or
// at its start; output stops at the first data field for which no value remains. An integer under
// F/E/G, a real under I, or a text under a numeric field (and the reverse) is bad_format.
// Input: a field of w columns, blank-padded when the record is shorter; blanks inside a numeric
// field are ignored and a blank field reads 0; Fw.d (Ew.d, Gw.d) without a decimal point takes
// the last d digits as the fraction; the exponent may be E, D or Q, or a sign right after the
// digits ("1.0+5"). A and Aw read into a text of fixed length (its size): Aw with w >= length
// takes the last length columns, else w columns blank-filled; A alone is A(length).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rt {

// One value written by a format: an integer, a real or a text.
class Arg {
 public:
  Arg(int v) : v_(static_cast<long long>(v)) {}
  Arg(long v) : v_(static_cast<long long>(v)) {}
  Arg(long long v) : v_(v) {}
  Arg(unsigned v) : v_(static_cast<long long>(v)) {}
  Arg(std::size_t v) : v_(static_cast<long long>(v)) {}
  Arg(double v) : v_(v) {}
  Arg(float v) : v_(static_cast<double>(v)) {}
  Arg(const char* v) : v_(std::string_view(v)) {}
  Arg(const std::string& v) : v_(std::string_view(v)) {}
  Arg(std::string_view v) : v_(v) {}
  const std::variant<long long, double, std::string_view>& value() const { return v_; }

 private:
  std::variant<long long, double, std::string_view> v_;
};

// One place a format reads into (a text target keeps its size: its declared length).
using Target = std::variant<int*, long long*, double*, float*, std::string*>;

// Single fields. w = 0 in field_i and field_f is I0 and F0.d (as many columns as needed).
std::string field_i(long long value, int w, int m = -1);
std::string field_f(double value, int w, int d);
std::string field_e(double value, int w, int d);
std::string field_g(double value, int w, int d);
// Aw (w < 0: A, the text at full length).
std::string field_a(std::string_view text, int w = -1);
// Fw.d shown whole: the field when the value fits it, else the value with d decimals in the width
// it needs (F0.d), never asterisks.
std::string field_f_whole(double value, int w, int d);
// Fw.d shown whole and apart, for values written one after another: the field when it begins with
// a blank (as Fw.d writes every value with room to spare), else one blank and the value with d
// decimals in the width it needs; never asterisks, and never two values run together.
std::string field_f_apart(double value, int w, int d);

// Replaces records by the records of the values under the format (one more per "/" or reversion).
// Returns 0, or bad_format when the format text cannot be parsed or does not suit a value.
int format_records(std::string_view format, std::initializer_list<Arg> values,
                   std::vector<std::string>& records);
int format_records(std::string_view format, const std::vector<Arg>& values,
                   std::vector<std::string>& records);
// The records of the format joined by LF; throws rt::Stop (status 2) on a bad format (a program fault).
std::string format(std::string_view format, std::initializer_list<Arg> values);
std::string format(std::string_view format, const std::vector<Arg>& values);
// Writes the records of the format on a unit (nothing when the format is bad: bad_format).
int write_formatted(int unit, std::string_view format, std::initializer_list<Arg> values);
int write_formatted(int unit, std::string_view format, const std::vector<Arg>& values);

// Reads one whole number token as an input field of its width reads it (Fw.0, Iw), but strictly:
// surrounding blanks are dropped, an empty token or any blank or other character inside is
// bad_value; the target is left unchanged unless the status is 0.
int read_number(std::string_view token, double& value);
int read_number(std::string_view token, long long& value);

// Reads fields of one record under the format; end_of_file when the format asks for a further
// record ("/" or reversion), bad_value when a field does not parse, bad_format as for writing.
int read_fields(std::string_view record, std::string_view format, std::initializer_list<Target> targets);
int read_fields(std::string_view record, std::string_view format, const std::vector<Target>& targets);
// Reads records from a unit under the format: one, and one more for every "/" or reversion.
int read_formatted(int unit, std::string_view format, std::initializer_list<Target> targets);
int read_formatted(int unit, std::string_view format, const std::vector<Target>& targets);

}  // namespace rt

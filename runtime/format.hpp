// Formatted records: the field notation (Iw, Iw.m, I0, Fw.d, F0.d, Ew.d, Gw.d, Aw, A, nX, quoted
// texts, repeat counts, parenthesised groups, "/" for a new record) as C++ calls and as a format
// text read at run time such as "(F6.2)" or "('ATOM  ',I5,3F8.3)". A value that does not fit its
// field is written as w asterisks. Input takes the same notation: Fw.d without a decimal point
// takes the last d digits as the fraction, blanks inside a numeric field are ignored and a blank
// field reads as 0.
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

// One place a format reads into.
using Target = std::variant<int*, long long*, double*, float*, std::string*>;

// Single fields. w = 0 in field_i and field_f is I0 and F0.d (as many columns as needed).
std::string field_i(long long value, int w, int m = -1);
std::string field_f(double value, int w, int d);
std::string field_e(double value, int w, int d);
std::string field_g(double value, int w, int d);
// Aw (w < 0: A, the text at full length).
std::string field_a(std::string_view text, int w = -1);

// Writes values under the format text into records (one per "/" or format reversion).
// Returns 0, or bad_format when the format text cannot be parsed or does not suit a value.
int format_records(std::string_view format, std::initializer_list<Arg> values,
                   std::vector<std::string>& records);
int format_records(std::string_view format, const std::vector<Arg>& values,
                   std::vector<std::string>& records);
// The records of the format joined by LF; throws rt::Stop on a bad format text (a program fault).
std::string format(std::string_view format, std::initializer_list<Arg> values);
// Writes the records of the format on a unit.
int write_formatted(int unit, std::string_view format, std::initializer_list<Arg> values);
int write_formatted(int unit, std::string_view format, const std::vector<Arg>& values);

// Reads fields of one record under the format (a "/" in it is an error here).
int read_fields(std::string_view record, std::string_view format, std::initializer_list<Target> targets);
// Reads records from a unit under the format, one more for every "/" or format reversion.
int read_formatted(int unit, std::string_view format, std::initializer_list<Target> targets);

}  // namespace rt

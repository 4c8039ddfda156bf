// Free-form (list-directed) records: writing a list of values as one record, and reading values
// separated by blanks or commas across as many records as the targets need.
#include "freeform.hpp"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "format_fields.hpp"
#include "status.hpp"
#include "text.hpp"
#include "units.hpp"

namespace rt {

namespace {

// The fewest significant digits (as "d.ddde+x" from %e) that read back to the same value: to
// the same single-precision value inside its range, to the same double outside it.
std::string_view shortest(char (&buf)[40], double a) {
  bool single = a >= FLT_MIN && a <= FLT_MAX;
  int n = 0;
  for (int digits = 1; digits <= 17; ++digits) {
    n = std::snprintf(buf, sizeof buf, "%.*e", digits - 1, a);
    if (single ? std::strtof(buf, nullptr) == static_cast<float>(a) : std::strtod(buf, nullptr) == a) break;
  }
  return {buf, static_cast<std::size_t>(n)};
}

void put_real(std::string& out, double v) {
  if (!std::isfinite(v) || v == 0) {
    out += std::isnan(v) ? "NaN" : std::signbit(v) ? (v == 0 ? "-0.0" : "-Infinity") : (v == 0 ? "0.0" : "Infinity");
    return;
  }
  char buf[40];
  std::string_view s = shortest(buf, std::fabs(v));
  std::size_t e = s.find('e');
  int x = 0;
  std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), x);
  // The significant digits without the point and trailing zeros.
  char digits[20];
  std::size_t n = 0;
  for (std::size_t i = 0; i < e; ++i) {
    if (s[i] != '.') digits[n++] = s[i];
  }
  while (n > 1 && digits[n - 1] == '0') --n;
  if (v < 0) out += '-';
  if (x >= -3 && x <= 6) {  // 0.001 <= |v| < 10^7: fixed, at least one decimal
    if (x < 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-x - 1), '0');
      out.append(digits, n);
      return;
    }
    std::size_t whole = static_cast<std::size_t>(x) + 1;
    for (std::size_t i = 0; i < whole; ++i) out += i < n ? digits[i] : '0';
    out += '.';
    if (n > whole) out.append(digits + whole, n - whole);
    else out += '0';
    return;
  }
  out += "0.";  // 0.dddE+xx, as an E field writes it
  out.append(digits, n);
  out += 'E';
  int e10 = x + 1;
  out += e10 < 0 ? '-' : '+';
  int mag = std::abs(e10);
  if (mag > 99) out += static_cast<char>('0' + mag / 100);
  out += static_cast<char>('0' + mag / 10 % 10);
  out += static_cast<char>('0' + mag % 10);
}

std::string record_of(std::span<const Arg> values) {
  std::string out = " ";
  for (std::size_t i = 0; i < values.size(); ++i) {
    const auto& v = values[i].value();
    // Two texts in a row join as they stand; a number is set off from its neighbours by a blank.
    const auto is_text = [](const Arg& a) { return std::holds_alternative<std::string_view>(a.value()); };
    if (i > 0 && !(is_text(values[i - 1]) && is_text(values[i]))) out += ' ';
    if (const long long* n = std::get_if<long long>(&v)) fmt::put_i(out, *n, 0, -1);
    else if (const double* r = std::get_if<double>(&v)) put_real(out, *r);
    else out += std::get<std::string_view>(v);
  }
  return out;
}

// Stores one value in a target: integers take integer text, reals take integer or real text,
// texts take any value (quoted or not) by fixed-length assignment.
int store(const Target& t, std::string_view value, bool quoted) {
  if (std::string* const* s = std::get_if<std::string*>(&t)) {
    assign(**s, value);
    return ok;
  }
  if (quoted || value.empty()) return bad_value;
  if (double* const* d = std::get_if<double*>(&t)) return fmt::real_text(value, 0, **d);
  if (float* const* f = std::get_if<float*>(&t)) return fmt::real_text(value, 0, **f);
  long long n = 0;
  if (fmt::integer_text(value, n) != ok) return bad_value;
  if (int* const* i = std::get_if<int*>(&t)) {
    if (n < INT_MIN || n > INT_MAX) return bad_value;
    **i = static_cast<int>(n);
  } else {
    *std::get<long long*>(t) = n;
  }
  return ok;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

class ListReader {
 public:
  ListReader(int unit, std::string_view text) : unit_(unit), record_(text) {}

  static constexpr int no_unit = INT_MIN;

  int next_record() {
    pos_ = 0;
    if (unit_ == no_unit) return end_of_file;
    int st = read_line(unit_, line_);
    record_ = line_;
    return st;
  }

  int read(std::span<const Target> targets) {
    std::size_t i = 0;
    bool after_value = false;  // a value was read and its separator not yet seen
    while (i < targets.size()) {
      while (pos_ < record_.size() && is_blank(record_[pos_])) ++pos_;
      if (pos_ >= record_.size()) {  // the end of a record separates like a blank
        if (int st = next_record()) return st;
        continue;
      }
      char c = record_[pos_];
      if (c == ',') {
        ++pos_;
        if (!after_value) ++i;  // a null value: the target keeps its value
        after_value = false;
        continue;
      }
      if (c == '/') return ok;
      std::size_t repeat = 1;
      std::size_t p = pos_;
      while (p < record_.size() && record_[p] >= '0' && record_[p] <= '9') ++p;
      if (p > pos_ && p < record_.size() && record_[p] == '*') {
        unsigned long r = 0;
        auto res = std::from_chars(record_.data() + pos_, record_.data() + p, r);
        if (res.ec != std::errc() || r == 0) return bad_value;
        repeat = r;
        pos_ = p + 1;
        if (pos_ >= record_.size() || is_blank(record_[pos_]) || record_[pos_] == ',' || record_[pos_] == '/') {
          i += std::min(repeat, targets.size() - i);  // r* : r null values
          after_value = true;
          continue;
        }
      }
      std::string_view value;
      bool quoted = record_[pos_] == '\'' || record_[pos_] == '"';
      if (quoted) {
        if (int st = quoted_value(value)) return st;
      } else {
        value = word(std::holds_alternative<std::string*>(targets[i]));
      }
      for (std::size_t k = 0; k < repeat && i < targets.size(); ++k, ++i) {
        if (int st = store(targets[i], value, quoted)) return st;
      }
      after_value = true;
    }
    return ok;
  }

 private:
  int unit_;
  std::string line_;
  std::string_view record_;
  std::size_t pos_ = 0;
  std::string quoted_;

  // An unquoted value: up to a blank or comma, and for numbers also up to a "/" (a text word may
  // hold "/", as file names do).
  std::string_view word(bool text) {
    std::size_t first = pos_;
    while (pos_ < record_.size() && !is_blank(record_[pos_]) && record_[pos_] != ',' && (text || record_[pos_] != '/')) ++pos_;
    return record_.substr(first, pos_ - first);
  }

  // A quoted text, the quote doubled inside; it may go on in the next record.
  int quoted_value(std::string_view& value) {
    char q = record_[pos_++];
    quoted_.clear();
    for (;;) {
      if (pos_ >= record_.size()) {
        if (int st = next_record()) return st;
        continue;
      }
      char c = record_[pos_++];
      if (c != q) {
        quoted_ += c;
      } else if (pos_ < record_.size() && record_[pos_] == q) {
        quoted_ += q;
        ++pos_;
      } else {
        break;
      }
    }
    if (pos_ < record_.size() && !is_blank(record_[pos_]) && record_[pos_] != ',' && record_[pos_] != '/') return bad_value;
    value = quoted_;
    return ok;
  }
};

}  // namespace

std::string list_record(std::initializer_list<Arg> values) { return record_of(std::span<const Arg>(values.begin(), values.size())); }
std::string list_record(const std::vector<Arg>& values) { return record_of(values); }

int write_list(int unit, std::initializer_list<Arg> values) { return write_line(unit, list_record(values)); }
int write_list(int unit, const std::vector<Arg>& values) { return write_line(unit, list_record(values)); }

int read_list(int unit, std::initializer_list<Target> targets) {
  ListReader reader(unit, {});
  if (int st = reader.next_record()) return st;
  return reader.read(std::span<const Target>(targets.begin(), targets.size()));
}

int read_list(int unit, const std::vector<Target>& targets) {
  ListReader reader(unit, {});
  if (int st = reader.next_record()) return st;
  return reader.read(targets);
}

int read_list_text(std::string_view text, std::initializer_list<Target> targets) {
  return ListReader(ListReader::no_unit, text).read(std::span<const Target>(targets.begin(), targets.size()));
}

int read_list_text(std::string_view text, const std::vector<Target>& targets) {
  return ListReader(ListReader::no_unit, text).read(targets);
}

}  // namespace rt

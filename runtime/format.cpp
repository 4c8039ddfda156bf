// Formatted records: values written and targets read under a format text, record by record.
// Writing appends the fields straight into the record strings; reading takes each field's
// columns from the record, blank-padded when the record is shorter.
#include "format.hpp"

#include <climits>
#include <span>

#include "format_fields.hpp"
#include "format_parse.hpp"
#include "status.hpp"
#include "stop.hpp"
#include "units.hpp"

namespace rt {

namespace {

// Feeds fmt::run: each data item takes the next value in order and appends it to the last record,
// and each record break starts a new record string.
class Writer final : public fmt::Driver {
 public:
  Writer(std::span<const Arg> values, std::vector<std::string>& records)
      : next_(values.data()), end_(values.data() + values.size()), records_(records) {
    // The caller's vector becomes one empty record, so records[0] exists even when the format
    // writes nothing.
    records_.assign(1, std::string());
  }

  bool more() const override { return next_ != end_; }

  // The value is consumed even when its type does not match the edit kind. The mismatch gives
  // bad_format without writing anything into the record.
  int data(const fmt::Item& f) override {
    const auto& v = (next_++)->value();
    std::string& out = records_.back();
    if (f.kind == fmt::Kind::A) {
      if (!std::holds_alternative<std::string_view>(v)) return bad_format;
      // Blanks from earlier nX are written only now. With "2X,I3" and 5, the record gets two
      // blanks and then put_i's three columns.
      fill();
      fmt::put_a(out, std::get<std::string_view>(v), f.w);
    } else if (f.kind == fmt::Kind::I) {
      if (!std::holds_alternative<long long>(v)) return bad_format;
      fill();
      fmt::put_i(out, std::get<long long>(v), f.w, f.d);
    } else {
      if (!std::holds_alternative<double>(v)) return bad_format;
      fill();
      double x = std::get<double>(v);
      if (f.kind == fmt::Kind::F) fmt::put_f(out, x, f.w, f.d);
      else if (f.kind == fmt::Kind::E) fmt::put_e(out, x, f.w, f.d);
      else fmt::put_g(out, x, f.w, f.d);
    }
    return ok;
  }

  int text(std::string_view literal) override {
    fill();
    records_.back() += literal;
    return ok;
  }

  // Blanks of nX are written only when something follows them in the record.
  void skip(int columns) override { pending_ += static_cast<std::size_t>(columns); }

  // Pending blanks are dropped, so an nX at the end of a record never reaches it. With "I2,3X/",
  // the first record holds only the two integer columns.
  int next_record() override {
    pending_ = 0;
    records_.emplace_back();
    return ok;
  }

 private:
  const Arg* next_;
  const Arg* end_;
  std::vector<std::string>& records_;
  std::size_t pending_ = 0;

  void fill() {
    records_.back().append(pending_, ' ');
    pending_ = 0;
  }
};

// Where a reader's records come from: one given record, or the lines of a unit.
class Reader final : public fmt::Driver {
 public:
  Reader(std::span<const Target> targets, int unit)
      : next_(targets.data()), end_(targets.data() + targets.size()), unit_(unit) {}

  // Starts on a given record (no unit: a further record is the end of the file).
  void start(std::string_view record) { record_ = record; }

  bool more() const override { return next_ != end_; }

  // An A item reads text into a string target. Other kinds read their w columns with the blanks
  // removed and convert them to an int, long long, double or float target.
  int data(const fmt::Item& f) override {
    const Target& t = *next_++;
    if (f.kind == fmt::Kind::A) {
      std::string* const* s = std::get_if<std::string*>(&t);
      if (s == nullptr) return bad_format;
      read_text(**s, f.w);
      return ok;
    }
    if (f.w == 0) return bad_format;  // I0 and F0.d have no input width
    std::string_view field = compact(static_cast<std::size_t>(f.w));
    if (f.kind == fmt::Kind::I) {
      long long v = 0;
      if (std::holds_alternative<int*>(t)) {
        // An int target takes only values from INT_MIN to INT_MAX. For example, "3000000000" under
        // I10 gives bad_value and leaves the int unchanged.
        if (fmt::integer_text(field, v) != ok || v < INT_MIN || v > INT_MAX) return bad_value;
        *std::get<int*>(t) = static_cast<int>(v);
        return ok;
      }
      if (!std::holds_alternative<long long*>(t)) return bad_format;
      if (fmt::integer_text(field, v) != ok) return bad_value;
      *std::get<long long*>(t) = v;
      return ok;
    }
    // A negative d counts as no implied decimal digits.
    int implied = f.d < 0 ? 0 : f.d;
    if (double* const* d = std::get_if<double*>(&t)) return fmt::real_text(field, implied, **d);
    if (float* const* r = std::get_if<float*>(&t)) return fmt::real_text(field, implied, **r);
    return bad_format;
  }

  // Literal text in a reading format is an error; nothing in the record is matched against it.
  int text(std::string_view) override { return bad_format; }

  // Skipping past the record's end is allowed, because at() and compact read those columns as
  // blanks.
  void skip(int columns) override { pos_ += static_cast<std::size_t>(columns); }

  // Without a unit, a further record is end_of_file. Otherwise record_ is pointed at line_
  // whatever read_line returns, and its status goes back to fmt::run.
  int next_record() override {
    pos_ = 0;
    if (unit_ == no_unit) return end_of_file;
    int st = read_line(unit_, line_);
    record_ = line_;
    return st;
  }

  // INT_MIN serves as the unit number that marks a reader with a single given record.
  static constexpr int no_unit = INT_MIN;

 private:
  const Target* next_;
  const Target* end_;
  int unit_;
  std::string line_;
  // Views either the caller's record (read_one) or line_, so it is only valid while that string is
  // unchanged.
  std::string_view record_;
  std::size_t pos_ = 0;
  // The view that compact returns points into buf_, or into spill_ for fields wider than 64
  // columns. Each call to compact overwrites it.
  char buf_[64];
  std::string spill_;

  char at(std::size_t i) const { return i < record_.size() ? record_[i] : ' '; }

  // The next w columns without their blanks (Fortran ignores blanks in numeric input).
  std::string_view compact(std::size_t w) {
    // first is clamped to the record's end, but pos_ still advances by the full w. For record "12"
    // at column 0 with w 5, the field is "12" and pos_ becomes 5.
    std::size_t first = std::min(pos_, record_.size());
    std::string_view cols = record_.substr(first, std::min(w, record_.size() - first));
    pos_ += w;
    char* out = buf_;
    if (cols.size() > sizeof buf_) {
      spill_.resize(cols.size());
      out = spill_.data();
    }
    std::size_t n = 0;
    for (char c : cols) {
      if (c != ' ') out[n++] = c;
    }
    return {out, n};
  }

  // Aw into a text of length len: the last len columns when w >= len, else w columns blank-filled.
  void read_text(std::string& s, int w) {
    std::size_t len = s.size();
    std::size_t width = w < 0 ? len : static_cast<std::size_t>(w);
    std::size_t from = width >= len ? pos_ + width - len : pos_;
    for (std::size_t i = 0; i < len; ++i) s[i] = i < width ? at(from + i) : ' ';
    pos_ += width;
  }
};

std::string describe(std::string_view format) { return "Bad format or value for format " + std::string(format); }

// The vector is cleared first, so a format that does not parse leaves it empty.
int records_of(std::string_view format, std::span<const Arg> values, std::vector<std::string>& records) {
  records.clear();
  fmt::Format f;
  if (!fmt::parse(format, f)) return bad_format;
  Writer writer(values, records);
  return fmt::run(f, writer);
}

std::string text_of(std::string_view format, std::span<const Arg> values) {
  std::vector<std::string> records;
  // A bad format or value stops the program with status 2. Otherwise the records are joined with
  // newlines and no newline is added at the end.
  if (records_of(format, values, records) != ok) stop(describe(format), 2);
  std::string text = records[0];
  for (std::size_t i = 1; i < records.size(); ++i) {
    text += '\n';
    text += records[i];
  }
  return text;
}

int write_records(int unit, std::string_view format, std::span<const Arg> values) {
  std::vector<std::string> records;
  // Nothing is written unless every record was formatted. A failing write_line stops the loop, but
  // the records before it stay written.
  if (int st = records_of(format, values, records)) return st;
  for (const std::string& r : records) {
    if (int st = write_line(unit, r)) return st;
  }
  return ok;
}

// Reading starts on the given record. A record break in the format then ends with end_of_file.
int read_one(std::string_view record, std::string_view format, std::span<const Target> targets) {
  fmt::Format f;
  if (!fmt::parse(format, f)) return bad_format;
  Reader reader(targets, Reader::no_unit);
  reader.start(record);
  return fmt::run(f, reader);
}

int read_unit(int unit, std::string_view format, std::span<const Target> targets) {
  fmt::Format f;
  if (!fmt::parse(format, f)) return bad_format;
  Reader reader(targets, unit);
  // The reader holds no record until this first read. Its failure or end_of_file comes back before
  // any target is set.
  if (int st = reader.next_record()) return st;
  return fmt::run(f, reader);
}

}  // namespace

int format_records(std::string_view format, std::initializer_list<Arg> values, std::vector<std::string>& records) {
  return records_of(format, std::span<const Arg>(values.begin(), values.size()), records);
}

int format_records(std::string_view format, const std::vector<Arg>& values, std::vector<std::string>& records) {
  return records_of(format, std::span<const Arg>(values), records);
}

std::string format(std::string_view format, std::initializer_list<Arg> values) {
  return text_of(format, std::span<const Arg>(values.begin(), values.size()));
}

std::string format(std::string_view format, const std::vector<Arg>& values) {
  return text_of(format, std::span<const Arg>(values));
}

int write_formatted(int unit, std::string_view format, std::initializer_list<Arg> values) {
  return write_records(unit, format, std::span<const Arg>(values.begin(), values.size()));
}

int write_formatted(int unit, std::string_view format, const std::vector<Arg>& values) {
  return write_records(unit, format, std::span<const Arg>(values));
}

int read_fields(std::string_view record, std::string_view format, std::initializer_list<Target> targets) {
  return read_one(record, format, std::span<const Target>(targets.begin(), targets.size()));
}

int read_fields(std::string_view record, std::string_view format, const std::vector<Target>& targets) {
  return read_one(record, format, std::span<const Target>(targets));
}

int read_formatted(int unit, std::string_view format, std::initializer_list<Target> targets) {
  return read_unit(unit, format, std::span<const Target>(targets.begin(), targets.size()));
}

int read_formatted(int unit, std::string_view format, const std::vector<Target>& targets) {
  return read_unit(unit, format, std::span<const Target>(targets));
}

namespace {

// Only leading and trailing blanks go, and blanks inside stay: "  42 " gives "42". An all-blank
// token gives an empty view, which read_number turns into bad_value.
std::string_view trimmed_token(std::string_view token) {
  const auto first = token.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return token.substr(first, token.find_last_not_of(' ') - first + 1);
}

}  // namespace

int read_number(std::string_view token, double& value) {
  const std::string_view t = trimmed_token(token);
  if (t.empty()) return bad_value;
  return fmt::real_text(t, 0, value);
}

int read_number(std::string_view token, long long& value) {
  const std::string_view t = trimmed_token(token);
  if (t.empty()) return bad_value;
  return fmt::integer_text(t, value);
}

}  // namespace rt

// Format texts read at run time, inside the run-time layer: the parser that turns "(I5,3F8.3)"
// into a tree of items, and the walker that runs the items against values or targets with the
// rules of repeat counts, nested groups, "/" and format reversion. Used by the formatted writers
// and readers; not a public call of the layer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt::fmt {

enum class Kind : char { I, F, E, G, A, X, text, slash, group };

// One item of a format: a field (w columns, d decimals or m digits; -1 when absent), n blanks
// (X, w = n), a quoted text, a "/" or a parenthesised group; each with its repeat count.
struct Item {
  Kind kind = Kind::text;
  int repeat = 1;
  int w = -1;
  int d = -1;
  std::string text;
  std::vector<Item> items;
};

struct Format {
  std::vector<Item> items;
  std::size_t reversion = 0;        // top-level item where the format resumes: its last group
  bool reversion_has_data = false;  // a data field lies at or after the reversion point
};

// True for the items that take a value (I, F, E, G, A).
inline bool is_data(Kind k) { return k == Kind::I || k == Kind::F || k == Kind::E || k == Kind::G || k == Kind::A; }

// Parses a format text such as "(I5,3F8.3)" (case and blanks ignored); false when malformed.
bool parse(std::string_view text, Format& out);

// What the walker drives: a writer of values or a reader into targets.
class Driver {
 public:
  virtual ~Driver() = default;
  virtual bool more() const = 0;                  // values or targets remain
  virtual int data(const Item& field) = 0;        // one data field; returns a status
  virtual int text(std::string_view literal) = 0;  // a quoted text
  virtual void skip(int columns) = 0;             // nX
  virtual int next_record() = 0;                  // "/" or format reversion
};

// Runs the format: stops at the first data field with no value left, or at the end of the
// format when none is left; otherwise begins a new record and resumes at the reversion point.
// Returns 0 or the first failing status (bad_format when values remain and no field takes them).
int run(const Format& format, Driver& driver);

}  // namespace rt::fmt

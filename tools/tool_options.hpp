// The command line of the test-data tools: each tool declares its options (--name=VALUE, or --name
// for a switch) and its positional arguments once, with their ranges and defaults, and the one
// parser here reads them, answers --help with the usage (a line per option with its range and
// default) and refuses an unknown or malformed option, or a number outside its range, with a line
// naming it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "status.hpp"

namespace toolopt {

// What a value must read as.
enum class Kind {
  text,    // any non-empty text
  real,    // a finite number
  whole,   // an integer
  choice,  // one of the words of the placeholder, split at "|" ("sphere|ellipsoid")
  flag     // a switch without a value (--nm)
};

// The values a number may take, both ends included, written as the usage shows them ("1", "1e6"),
// or each number of a list the tool reads itself (--axes=A,B,C); both empty for a value without a
// range of its own.
struct Range {
  std::string low, high;
};

// True when the range is empty or holds the value (a NaN it never holds).
bool within(const Range& range, double value);
// "LOW to HIGH".
std::string range_text(const Range& range);

// An option (name without "--") or a positional argument (name in capitals, as shown).
struct Entry {
  Entry(std::string name_, Kind kind_, std::string placeholder_, std::string fallback_, std::string help_,
        Range range_ = {}, bool required_ = false, std::string shown_default_ = "")
      : name(std::move(name_)), kind(kind_), placeholder(std::move(placeholder_)), fallback(std::move(fallback_)),
        help(std::move(help_)), range(std::move(range_)), required(required_),
        shown_default(std::move(shown_default_)) {}
  std::string name;
  Kind kind;
  std::string placeholder;    // the value as the usage shows it (FILE, N); the words of a choice
  std::string fallback;       // the value taken when it is not given ("" for none)
  std::string help;           // what it sets, a few words
  Range range;                // the values a real or whole number may take
  bool required;              // no fallback: the command line must give it
  std::string shown_default;  // the default as the usage says it, when it is not the fallback itself
};

struct Usage {
  std::string program;                // make_prax
  std::string synopsis;               // the command line after the program's name
  std::vector<std::string> purpose;   // what the tool writes, a line each
  std::vector<Entry> options;
  std::vector<Entry> arguments;       // in their order on the command line
};

// The values of a command line that parsed: as given, else the entry's fallback. A name that the
// usage does not declare is a fault of the tool (std::logic_error).
class Values {
 public:
  explicit Values(const Usage& usage) : usage_(&usage) {}
  // True when the option or argument was given on the command line.
  bool given(const std::string& name) const { return find(name) && given_.count(name) > 0; }
  std::string text(const std::string& name) const;
  double real(const std::string& name) const;
  long long whole(const std::string& name) const;
  // The refusal of a value that parsed but that the tool cannot use, as parse() refuses one: the
  // line "PROGRAM: malformed option --name=VALUE: REASON" (or the argument's) on standard error.
  // Gives the exit status 1.
  int refuse(const std::string& name, const std::string& reason) const;
  // The refusal of a command line whose values do not go together: "PROGRAM: TEXT" on standard
  // error, as parse() refuses one. Gives the exit status 1.
  int misuse(const std::string& text) const;

 private:
  friend std::optional<Values> parse(const Usage& usage, int argc, const char* const* argv, int& status);
  const Entry* find(const std::string& name) const;
  const Usage* usage_;
  std::map<std::string, std::string> given_;
};

// The failure of a tool at its work (a file it cannot open or write): "PROGRAM: TEXT" on standard
// error. Gives the exit status 1.
int fail(const Usage& usage, const std::string& text);
// The failure to write the file at path: "PROGRAM: cannot write PATH: REASON", the reason the
// system gave for the run-time layer's last failed open, write or close; after a close whose
// status was rt::folder_not_flushed, "PROGRAM: PATH is written, but its folder could not be flushed
// to disk: REASON; after a power cut it may hold the earlier file". Gives the exit status 1.
int cannot_write(const Usage& usage, const std::string& path, int status = rt::write_failed);

// The usage text, one record a line: the synopsis, the purpose, then a line per option and per
// argument with what it sets, its range and its default.
std::vector<std::string> usage_lines(const Usage& usage);

// Reads the command line argv[1..argc-1]. --help (or -h) anywhere writes the usage on standard
// output and gives nullopt with status 0. An unknown option, an option given twice, a value that
// does not read as its kind or lies outside its range (or a switch given one, or an option without
// its value), a missing required option or argument and a word more than the arguments give
// nullopt with status 1, after one line on standard error naming it. A word that starts with "-"
// and a letter is an option; "-90" is an argument.
std::optional<Values> parse(const Usage& usage, int argc, const char* const* argv, int& status);

}  // namespace toolopt

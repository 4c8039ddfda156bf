// The command line of the test-data tools.
#include "tool_options.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "format.hpp"
#include "status.hpp"
#include "units.hpp"

namespace toolopt {

namespace {

// A bound of a range as a number; a bound that does not read is a fault of the tool.
double bound(const std::string& text) {
  double v = 0.0;
  // Bounds come from the tool's own declarations, so a bound that does not read throws
  // std::logic_error instead of refusing the user's input.
  if (rt::read_number(text, v) != rt::ok) throw std::logic_error("a range bound that is not a number: " + text);
  return v;
}

// The words of a choice's placeholder.
std::vector<std::string> choices_of(const Entry& entry) {
  std::vector<std::string> words;
  std::size_t start = 0;
  // Splits at each '|': "sphere|ellipsoid" finds a bar at 6, keeps "sphere", resumes at 7 and
  // keeps "ellipsoid" after the loop; a placeholder without a bar gives one word.
  for (std::size_t bar; (bar = entry.placeholder.find('|', start)) != std::string::npos; start = bar + 1)
    words.push_back(entry.placeholder.substr(start, bar - start));
  words.push_back(entry.placeholder.substr(start));
  return words;
}

// Why value cannot be the entry's ("" when it can).
std::string value_fault(const Entry& entry, const std::string& value) {
  // An empty value is refused before its kind is looked at, so even text must be non-empty; the
  // flag case is reached only for an argument entry, since parse never passes a switch's value
  // here.
  if (value.empty()) return "the value is empty";
  switch (entry.kind) {
    case Kind::text:
    case Kind::flag:
      return "";
    case Kind::real: {
      double v = 0.0;
      // Infinities and NaN are refused even when they read, so the range check below sees only
      // finite numbers.
      if (rt::read_number(value, v) != rt::ok || !std::isfinite(v)) return "not a number";
      if (!within(entry.range, v)) return "a number from " + range_text(entry.range) + " expected";
      return "";
    }
    case Kind::whole: {
      long long v = 0;
      if (rt::read_number(value, v) != rt::ok) return "not a whole number";
      // The bounds are far inside the doubles' exact integers; a value beyond them stays beyond.
      if (!within(entry.range, static_cast<double>(v)))
        return "a whole number from " + range_text(entry.range) + " expected";
      return "";
    }
    case Kind::choice: {
      const std::vector<std::string> words = choices_of(entry);
      if (std::find(words.begin(), words.end(), value) != words.end()) return "";
      std::string list;
      for (const std::string& w : words) list += (list.empty() ? "" : ", ") + w;
      return "not one of " + list;
    }
  }
  return "";
}

// The command-line form of an option with its value, or of an argument.
std::string shown_word(const Entry& entry, bool option, const std::string& value) {
  // An argument shows as "NAME value", an option as --name=value, and a switch as --name alone.
  if (!option) return entry.name + " " + value;
  return "--" + entry.name + (entry.kind == Kind::flag ? "" : "=" + value);
}

int refusal(const Usage& usage, const std::string& text) {
  // Every refusal points the user to --help and returns 1, the exit status parse and the tools
  // pass on.
  rt::write_error_line(usage.program + ": " + text + " (" + usage.program + " --help lists the options)");
  return 1;
}

// The words of a choice as a sentence: "a, b or c".
std::string choices_text(const Entry& entry) {
  const std::vector<std::string> words = choices_of(entry);
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i)
    text += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
  return text;
}

// The word an entry is given by, as the usage shows it: --name=PLACEHOLDER, --name, or the
// argument's name; a choice shows its name in capitals, its words going with the help.
std::string usage_word(const Entry& entry, bool option) {
  if (!option) return entry.name;
  if (entry.kind == Kind::flag) return "--" + entry.name;
  std::string value = entry.placeholder;
  if (entry.kind == Kind::choice) {
    // A choice shows its upper-cased name, so a choice named shape reads --shape=SHAPE, and
    // entry_line lists the words after its help.
    value = entry.name;
    for (char& c : value) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return "--" + entry.name + "=" + value;
}

std::string entry_line(const Entry& entry, bool option, std::size_t width) {
  std::string word = usage_word(entry, option);
  // Padding to the widest word lines every help text up in one column.
  if (word.size() < width) word.resize(width, ' ');
  std::string line = "  " + word + "  " + entry.help;
  if (entry.kind == Kind::choice) line += ": " + choices_text(entry);
  if (!entry.range.low.empty()) line += ", " + range_text(entry.range);
  if (entry.required) return line + " (required)";
  // The default shown is, in order, shown_default, "off" for a switch, "none" for an empty
  // fallback, then the fallback itself; a required entry shows "(required)" instead.
  const std::string value = !entry.shown_default.empty() ? entry.shown_default
                            : entry.kind == Kind::flag    ? "off"
                            : entry.fallback.empty()      ? "none"
                                                          : entry.fallback;
  return line + " (default: " + value + ")";
}

}  // namespace

bool within(const Range& range, double value) {
  if (range.low.empty() && range.high.empty()) return true;
  // With a non-empty range a NaN fails both comparisons, so it is never within.
  return value >= bound(range.low) && value <= bound(range.high);
}

std::string range_text(const Range& range) { return range.low + " to " + range.high; }

const Entry* Values::find(const std::string& name) const {
  // Options are searched before arguments, so an option and an argument sharing a name resolve to
  // the option.
  for (const auto* list : {&usage_->options, &usage_->arguments})
    for (const Entry& e : *list)
      if (e.name == name) return &e;
  // Every value a tool reads is declared, so that --help lists it.
  throw std::logic_error(usage_->program + " reads an option it does not declare: " + name);
}

std::string Values::text(const std::string& name) const {
  const Entry* entry = find(name);
  const auto it = given_.find(name);
  // A value not given falls back to the entry's fallback, which may be empty.
  return it != given_.end() ? it->second : entry->fallback;
}

double Values::real(const std::string& name) const {
  double v = 0.0;
  // The read status is not checked; a given value was checked against its entry's kind by parse.
  rt::read_number(text(name), v);
  return v;
}

long long Values::whole(const std::string& name) const {
  long long v = 0;
  rt::read_number(text(name), v);
  return v;
}

int Values::refuse(const std::string& name, const std::string& reason) const {
  const Entry* entry = find(name);
  // find returns a pointer into the usage's vectors, so identity with an element of options tells
  // an option from an argument.
  const bool option = std::any_of(usage_->options.begin(), usage_->options.end(),
                                  [&](const Entry& e) { return &e == entry; });
  const std::string word = shown_word(*entry, option, text(name));
  return refusal(*usage_, std::string("malformed ") + (option ? "option " : "argument ") + word + ": " + reason);
}

int Values::misuse(const std::string& text) const { return refusal(*usage_, text); }

int fail(const Usage& usage, const std::string& text) {
  rt::write_error_line(usage.program + ": " + text);
  return 1;
}

int cannot_write(const Usage& usage, const std::string& path, int status) {
  // An unflushed folder has its own message from rt; otherwise the system's last failure reason,
  // or "write failed" when there is none.
  if (status == rt::folder_not_flushed) return fail(usage, rt::folder_not_flushed_text(path));
  const std::string reason = rt::last_failure_reason();
  return fail(usage, "cannot write " + path + ": " + (reason.empty() ? "write failed" : reason));
}

std::vector<std::string> usage_lines(const Usage& usage) {
  // The width starts at 6, the length of "--help", so the --help line padded by width - 6 aligns
  // with the rest.
  std::size_t width = 6;  // --help
  for (const Entry& e : usage.arguments) width = std::max(width, usage_word(e, false).size());
  for (const Entry& e : usage.options) width = std::max(width, usage_word(e, true).size());
  std::vector<std::string> lines{"usage: " + usage.program + " " + usage.synopsis};
  lines.insert(lines.end(), usage.purpose.begin(), usage.purpose.end());
  // The arguments heading appears only when there are arguments; options always has a heading
  // because --help is listed under it.
  if (!usage.arguments.empty()) lines.push_back("arguments:");
  for (const Entry& e : usage.arguments) lines.push_back(entry_line(e, false, width));
  lines.push_back("options:");
  for (const Entry& e : usage.options) lines.push_back(entry_line(e, true, width));
  lines.push_back("  " + std::string("--help").append(width - 6, ' ') + "  this text");
  return lines;
}

std::optional<Values> parse(const Usage& usage, int argc, const char* const* argv, int& status) {
  status = 0;
  // --help is looked for in every word before anything is checked, so "--bogus --help" still
  // prints the usage and gives status 0.
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--help" || word == "-h") {
      for (const std::string& line : usage_lines(usage)) rt::write_line(rt::output_unit, line);
      return std::nullopt;
    }
  }
  Values values(usage);
  std::size_t next_argument = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    // An option word has at least two characters, '-' then '-' or a letter; "-" and "-90" are
    // arguments, and "-x" is an option word whose name stays empty, so it is refused as unknown.
    const bool option_word =
        word.size() >= 2 && word[0] == '-' && (word[1] == '-' || std::isalpha(static_cast<unsigned char>(word[1])));
    if (!option_word) {
      if (next_argument >= usage.arguments.size()) {
        status = refusal(usage, "unexpected argument " + word);
        return std::nullopt;
      }
      const Entry& entry = usage.arguments[next_argument++];
      if (const std::string fault = value_fault(entry, word); !fault.empty()) {
        status = refusal(usage, "malformed argument " + entry.name + " " + word + ": " + fault);
        return std::nullopt;
      }
      values.given_[entry.name] = word;
      continue;
    }
    const std::size_t eq = word.find('=');
    // The name lies between "--" and '=': in "--size=5" eq is 6, giving substr(2, 4), "size";
    // without '=' npos takes the rest, and "--=3" gives an empty name that matches nothing.
    const std::string name = word.rfind("--", 0) == 0 ? word.substr(2, eq == std::string::npos ? eq : eq - 2) : "";
    const auto entry = std::find_if(usage.options.begin(), usage.options.end(),
                                    [&](const Entry& e) { return !name.empty() && e.name == name; });
    if (entry == usage.options.end()) {
      status = refusal(usage, "unknown option " + word);
      return std::nullopt;
    }
    if (values.given_.count(name)) {
      status = refusal(usage, "option --" + name + " given twice");
      return std::nullopt;
    }
    std::string fault;
    // A switch with '=' and a valued option without one are refused before any value is read.
    if (entry->kind == Kind::flag && eq != std::string::npos) fault = "a switch takes no value";
    else if (entry->kind != Kind::flag && eq == std::string::npos) fault = "a value must follow: --" + name + "=" + entry->placeholder;
    else if (entry->kind != Kind::flag) fault = value_fault(*entry, word.substr(eq + 1));
    if (!fault.empty()) {
      status = refusal(usage, "malformed option " + word + ": " + fault);
      return std::nullopt;
    }
    // A switch is stored as "on", so text() of a given switch is "on" and of an absent one its
    // fallback.
    values.given_[name] = entry->kind == Kind::flag ? "on" : word.substr(eq + 1);
  }
  // Required entries are checked only after every word is read, options before arguments, so the
  // first one missing in declaration order is named.
  for (const auto* list : {&usage.options, &usage.arguments})
    for (const Entry& e : *list)
      if (e.required && !values.given(e.name)) {
        status = refusal(usage, list == &usage.options ? "option --" + e.name + "=" + e.placeholder + " is required"
                                                       : "argument " + e.name + " is missing");
        return std::nullopt;
      }
  return values;
}

}  // namespace toolopt

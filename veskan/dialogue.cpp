// Console questions and answers, the general dialogue, the data defaults and the presets.
#include "dialogue.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "amplitudes.hpp"
#include "clock_text.hpp"
#include "format.hpp"
#include "libutil.hpp"
#include "status.hpp"
#include "stop.hpp"
#include "text.hpp"
#include "units.hpp"

namespace veskan {

namespace {

constexpr std::size_t composed_length = 500;
constexpr double pi = 3.141592653589793;

using rt::trim;
using rt::trim_right;

std::string cut_to_composed(std::string text) {
  if (text.size() > composed_length) text.resize(composed_length);
  return text;
}

bool is_blank(std::string_view text) { return trim_right(text).empty(); }

// max(2 Nsh, 20) without overflow.
int knots_default(int shannon_channels) {
  // Twice the channels, held within int: a huge channel count must not wrap to a negative grid.
  if (shannon_channels <= 10) return 20;
  return static_cast<int>(std::min<long long>(2LL * shannon_channels, INT_MAX));
}

// The text folded to lower case (outside single quotes), trailing blanks removed.
std::string folded(std::string_view text) {
  std::string out(text.size(), ' ');
  to_lower(out, text);
  return std::string(trim_right(out));
}

// True while the screen line of the last prompt is open: until the answer's Enter at a terminal;
// an answer read from a file or a pipe is not shown, so the line stays open.
bool prompt_line_open = false;

// The question being answered, as a refusal and the end of input name it: without its default.
std::string asked_question;
// The last answer as read, never cut: comments dropped, tabs turned into blanks, leading and
// trailing blanks removed; empty for an answer that took the default.
std::string typed_answer;

// The answer as typed, or the default it took.
std::string_view given_answer(const std::string& answer) {
  return typed_answer.empty() ? trim(answer) : std::string_view(typed_answer);
}

// Why the answer typed cannot be taken whatever the question, "" when it can: longer than the
// answer text holds (it would be cut), or with a control character (a tab aside).
std::string answer_fault(std::size_t length) {
  if (rt::character_count(typed_answer) > length)
    return "the answer is longer than " + std::to_string(length) + " characters";
  if (rt::holds_control_character(typed_answer)) return "the answer holds a control character";
  return "";
}

// Ends the prompt's line, so that a line that stops the run stands on its own.
void end_prompt_line() {
  if (prompt_line_open) rt::write_line(rt::output_unit, "");
  prompt_line_open = false;
}

// Asks until fault() finds nothing to refuse in the answer (fault stores an accepted answer and
// gives "" for it, else the rule the answer broke). A refused answer sets nothing and is named with
// the rule it broke: at a terminal on the screen beside the question, which is then asked again
// showing its earlier default; from a file or a pipe on standard error, as every refusal that stops
// the run, followed by the line naming the answer and the question (question as shown, without its
// default).
void ask_until_accepted(const std::string& answer, std::string_view question, const std::function<void()>& ask,
                        const std::function<std::string()>& fault) {
  for (;;) {
    ask();
    std::string rule = answer_fault(answer.size());
    if (rule.empty()) rule = fault();
    if (rule.empty()) return;
    const std::string_view given = given_answer(answer);
    end_prompt_line();
    const std::string refused = " Refused answer \"" + rt::shown_text(given) + "\": " + rule;
    if (rt::standard_input_is_terminal()) {
      rt::write_line(rt::output_unit, refused);
      continue;
    }
    rt::write_error_line(refused);
    rt::write_error_line(rt::refused_answer_line(given, question));
    rt::stop("", 1);
  }
}

// The same for an answer that accept() stores or refuses by one rule.
void ask_until_accepted(const std::string& answer, std::string_view question, const std::function<void()>& ask,
                        const std::string& rule, const std::function<bool()>& accept) {
  ask_until_accepted(answer, question, ask, [&] { return accept() ? std::string() : rule; });
}

// The question of a choice as a refusal and the end of input name it: with its choices, without
// its default.
std::string choice_question(std::string_view question, std::string_view choices) {
  return std::string(trim_right(question)) + " Select one of: " + std::string(trim_right(choices));
}

// ask_choice until accept() takes the answer; a refusal names the question with its choices.
void choose(std::string& answer, std::string_view question, std::string_view choices, std::string_view default_text,
            const std::function<bool()>& accept) {
  ask_until_accepted(answer, choice_question(question, choices),
                     [&] { ask_choice(answer, question, choices, default_text); },
                     "not one of: " + std::string(trim_right(choices)), accept);
}

}  // namespace

void print_prompt(std::string_view question, int width) {
  const std::string_view text = trim_right(question);
  const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 1;
  std::size_t start = 0;
  while (start + w < text.size()) {
    // The last blank inside the window, else the first blank beyond it.
    std::size_t blank = text.substr(start, w).find_last_of(' ');
    if (blank == std::string_view::npos) {
      blank = text.find(' ', start + w);
      if (blank == std::string_view::npos) break;
    } else {
      blank += start;
    }
    rt::write_line(rt::output_unit, text.substr(start, blank - start + 1));
    start = blank + 1;
  }
  const std::string_view rest = trim_right(text.substr(start));
  std::string tail(rest);
  tail += ' ';
  if (w > rest.size() + 1) tail.append(w - rest.size() - 1, '.').append(1, ' ');
  tail += ": ";
  rt::write_prompt(rt::output_unit, tail);
  prompt_line_open = true;
  asked_question = std::string(text);
}

void read_answer(std::string& answer, std::optional<std::string_view> default_text) {
  std::string line;
  const int status = rt::read_line(rt::input_unit, line);
  if (status == rt::end_of_file) {
    end_prompt_line();
    rt::stop(rt::end_of_input_line(asked_question), 2);
  }
  if (status != rt::ok) {
    const std::string reason = rt::last_failure_reason();
    end_prompt_line();
    rt::stop(rt::read_error_line(asked_question, reason.empty() ? "read failed" : reason), 1);
  }
  // The Enter typed at a terminal ended the prompt's line.
  if (rt::standard_input_is_terminal()) prompt_line_open = false;
  for (const char mark : {'#', '!'}) {
    const auto at = line.find(mark);
    if (at != std::string::npos) line.resize(at);
  }
  typed_answer = rt::trim_blanks_and_tabs(line);
  std::replace(typed_answer.begin(), typed_answer.end(), '\t', ' ');
  line = typed_answer.empty() && default_text ? std::string(*default_text) : typed_answer;
  rt::assign(answer, line);
}

void ask_text(std::string& answer, std::string_view question) {
  print_prompt(question);
  read_answer(answer);
}

void ask_with_default(std::string& answer, std::string_view question, std::string_view default_text) {
  std::string composed(question);
  composed.append(" (default: ").append(trim(default_text)).append(")");
  print_prompt(cut_to_composed(composed));
  asked_question = std::string(trim_right(question));
  read_answer(answer, default_text);
}

void ask_choice(std::string& answer, std::string_view question, std::string_view choices,
                std::string_view default_text) {
  const std::string named = choice_question(question, choices);
  print_prompt(cut_to_composed(named + " (default: " + std::string(trim_right(default_text)) + ")"));
  asked_question = named;
  read_answer(answer, default_text);
}

void ask_integer(std::string& answer, std::string_view question, int default_value) {
  ask_with_default(answer, question, rt::field_i(default_value, 0));
}

void ask_real(std::string& answer, std::string_view question, double default_value) {
  ask_with_default(answer, question, trim(rt::field_g(default_value, 10, 3)));
}

bool parse_logical(std::string_view text, bool& flag) {
  const std::string word = folded(text);
  for (const char* no : {"f", "false", "n", "no"})
    if (word == no) return flag = false, true;
  for (const char* yes : {"t", "true", "y", "ye", "yes"})
    if (word == yes) return flag = true, true;
  return false;
}

namespace {

// The text read as one finite real; nothing for a number that overflows, or that underflows to
// zero though its digits are not all zero.
std::optional<double> finite_real(std::string_view text) {
  double read = 0.0;
  if (rt::read_number(trim(text), read) != rt::ok || !std::isfinite(read)) return std::nullopt;
  if (read == 0.0) {
    const std::string_view number = trim(text);
    const std::size_t sign = number.find_first_not_of("+-");
    const std::string_view digits = number.substr(0, number.find_first_not_of("0123456789.", sign));
    if (digits.find_first_of("123456789") != std::string_view::npos) return std::nullopt;
  }
  return read;
}

// True when the log's G12.3 field shows the value as it is: 0, or a size from 1E-100 to 9.99E+98
// (a larger or smaller one would lose its exponent's E, 0.100+257).
bool log_can_show(double value) { return value == 0.0 || rt::field_e(value, 12, 3).find('E') != std::string::npos; }

}  // namespace

std::string integer_fault(std::string_view text, int& value, std::optional<int> lower, std::optional<int> upper,
                          std::string_view rule) {
  constexpr double int_min = std::numeric_limits<int>::min(), int_max = std::numeric_limits<int>::max();
  long long whole = 0;
  double read = 0.0;
  if (rt::read_number(trim(text), whole) == rt::ok) {
    read = static_cast<double>(whole);
  } else {
    // A whole number written as a real (3., 3.0, 3e0) is that number; one with a fraction is refused.
    const std::optional<double> real = finite_real(text);
    if (!real) return std::string(rule);
    if (*real != std::trunc(*real)) return "not a whole number";
    read = *real;
  }
  if (read > int_max && (!upper || *upper == int_max)) return "too large for a whole number (at most 2147483647)";
  if (read < int_min || read > int_max || (lower && read < *lower) || (upper && read > *upper))
    return std::string(rule);
  value = static_cast<int>(read);
  return "";
}

std::string real_fault(std::string_view text, double& value, std::optional<double> lower,
                       std::optional<double> upper, std::string_view rule) {
  const std::optional<double> read = finite_real(text);
  if (!read || (lower && *read < *lower) || (upper && *read > *upper)) return std::string(rule);
  if (!log_can_show(*read)) return std::string(log_range_rule);
  value = *read;
  return "";
}

bool parse_integer(std::string_view text, int& value, std::optional<int> lower, std::optional<int> upper) {
  return integer_fault(text, value, lower, upper, "refused").empty();
}

bool parse_real(std::string_view text, double& value, std::optional<double> lower, std::optional<double> upper) {
  return real_fault(text, value, lower, upper, "refused").empty();
}

bool parse_readable_file(std::string_view text, std::string& file_name) {
  const std::string name(trim_right(text));
  if (name.empty() || !util_is_readable(name) || util_false_predicate(name)) return false;
  rt::assign(file_name, text);
  return true;
}

std::string prax_file_fault(std::string_view text) {
  const std::string name(trim_right(text));
  if (name.empty()) return "no file name given";
  if (util_is_readable(name) && !util_false_predicate(name)) return "";
  std::error_code error;
  const auto kind = std::filesystem::status(name, error).type();
  if (kind == std::filesystem::file_type::not_found) return "no such file";
  if (kind == std::filesystem::file_type::directory) return "a folder, not a file";
  return "the file cannot be read";
}

namespace {

// code := from_string(text) when the spelling is valid; code is left otherwise.
template <typename Code>
bool parse_word(std::string_view text, Code& code, Code (*from_string)(std::string_view),
                bool (*is_valid)(std::string_view)) {
  if (!is_valid(text)) return false;
  code = from_string(text);
  return true;
}

}  // namespace

bool parse_unit(std::string_view text, angular_unit& code) {
  return parse_word(text, code, angular_unit_from_string, angular_unit_string_is_valid);
}

bool parse_mode(std::string_view text, annealing_mode& code) {
  return parse_word(text, code, annealing_mode_from_string, annealing_mode_string_is_valid);
}

bool parse_symmetry(std::string_view text, symmetry_code& code) {
  return parse_word(text, code, symmetry_from_string, symmetry_string_is_valid);
}

bool parse_anisometry(std::string_view text, anisometry_code& code) {
  return parse_word(text, code, anisometry_from_string, anisometry_string_is_valid);
}

bool parse_weighting(std::string_view text, weighting_function& code) {
  return parse_word(text, code, weighting_from_string, weighting_string_is_valid);
}

std::string_view prefix_fault(std::string_view text) {
  const std::string_view name = rt::trim_blanks_and_tabs(text);
  if (name.empty()) return "is empty";
  if (rt::holds_control_character(name)) return "holds a control character";
  if (name.back() == '/') return "ends in a folder separator";
  const std::string_view file_part = name.substr(name.find_last_of('/') + 1);
  if (file_part == "." || file_part == "..") return "names a folder";
  if (file_part.front() == ' ' || file_part.front() == '\t') return "names files that start with a blank";
  return "";
}

bool parse_prefix(std::string_view text, std::string& prefix) {
  if (!prefix_fault(text).empty()) return false;
  rt::assign(prefix, rt::trim_blanks_and_tabs(text));
  return true;
}

double default_radius(double max_diameter, int atom_count) {
  const double half = max_diameter / 2.0;
  const double volume_per_atom = 4.1887902047863905 * half * half * half / atom_count;
  const double r = std::pow(volume_per_atom * 0.74 * (3.0 / 12.566370614359172), 1.0 / 3.0);
  const double rounded = std::round(10.0 * r) / 10.0;
  return rounded >= 1.0 ? rounded : 1.0;
}

int ceiling_count(double x) {
  if (!(x > 0.0)) return 0;
  const double up = std::ceil(x);
  return up >= 2147483647.0 ? 2147483647 : static_cast<int>(up);
}

void veskan_application_ask_general(application_settings& application, annealing_settings& settings) {
  std::string answer(general_answer_length, ' ');
  const std::string_view prax_question = "PRAX output file?";
  // File names are taken whole (at most 255 characters, which may need more bytes), blanks inside kept.
  ask_until_accepted(answer, prax_question, [&] { ask_text(answer, prax_question); }, [&] {
    std::string fault = prax_file_fault(given_answer(answer));
    if (fault.empty()) parse_readable_file(given_answer(answer), application.prax_file_name);
    return fault;
  });
  choose(answer, "Angular unit?", "inverse [a]ngstrom, inverse [n]anometer, [u]nknown", "unknown",
         [&] { return parse_unit(answer, application.requested_unit); });
  const std::string_view prefix_question = "Output file prefix?";
  ask_until_accepted(answer, prefix_question, [&] { ask_with_default(answer, prefix_question, "veskan"); }, [&] {
    const std::string_view fault = prefix_fault(given_answer(answer));
    if (!fault.empty()) return "the prefix " + std::string(fault);
    parse_prefix(given_answer(answer), application.prefix);
    return std::string();
  });
  choose(answer, "Omit output of solvent in PREFIX-0.pdb?", "[n]o, [y]es", "yes",
         [&] { return parse_logical(answer, application.omit_solvent); });
  choose(answer, "Create pseudo chains in PDB output?", "[n]o, [y]es", "no",
         [&] { return parse_logical(answer, application.chained); });
  choose(answer, "Expected particle symmetry?", "Pn (n=1,..,19), Pn2 (n=2,..,12)", "P1",
         [&] { return parse_symmetry(answer, settings.symmetry); });
  choose(answer, "Expected particle anisometry?", "[o]blate, [p]rolate, [u]nknown", "unknown",
         [&] { return parse_anisometry(answer, settings.anisometry); });
  const std::string_view constant_question =
      "Constant to subtract? 0 to disable constant subtraction, undefined for automatic (default)?";
  ask_until_accepted(answer, constant_question, [&] { ask_text(answer, constant_question); }, [&] {
    return is_blank(answer) ? std::string()
                            : real_fault(answer, settings.constant, std::nullopt, std::nullopt,
                                         "not a number (an empty answer: automatic)");
  });
  choose(answer, "Simulated annealing setup?", "[f]ast, [s]low, [i]nteractive", "slow",
         [&] { return parse_mode(answer, application.mode); });
}

void veskan_application_configure_from_data(annealing_settings& settings, double max_diameter,
                                            const std::vector<double>& s_values) {
  settings.radius = 1.0;
  settings.weight_rg = static_cast<double>(0.001f);
  settings.weight_centre = static_cast<double>(1e-5f);
  settings.weight_looseness = static_cast<double>(0.01f);
  settings.weight_anisometry = settings.anisometry != anisometry_unknown ? 0.5 : 0.0;
  settings.max_diameter = max_diameter;
  settings.s_min = std::numeric_limits<double>::max();
  settings.s_max = -std::numeric_limits<double>::max();
  for (const double s : s_values) {
    if (std::isnan(s)) continue;
    if (s < settings.s_min) settings.s_min = s;
    if (s > settings.s_max) settings.s_max = s;
  }
  settings.proportion = 1.0;
  settings.shannon_channels = ceiling_count(max_diameter * (settings.s_max - settings.s_min) / pi);
  settings.knots = knots_default(settings.shannon_channels);
  settings.seed = static_cast<std::int32_t>(wall_clock_milliseconds() % 2147483647LL);
}

namespace {

struct preset {
  int atoms, max_order, max_steps, max_iterations, min_successes, max_successes;
  float temperature_factor;
};

void apply_preset(annealing_settings& settings, const preset& p) {
  settings.radius = default_radius(settings.max_diameter, p.atoms);
  settings.max_order = p.max_order;
  settings.max_steps = p.max_steps;
  settings.max_iterations = p.max_iterations;
  settings.min_successes = p.min_successes;
  settings.max_successes = p.max_successes;
  settings.temperature_factor = static_cast<double>(p.temperature_factor);
  settings.weighting = weighting_emphasised_porod;
}

}  // namespace

void veskan_application_configure_fast(annealing_settings& settings) {
  apply_preset(settings, {2000, 15, 200, 20000, 20, 2000, 0.9f});
}

void veskan_application_configure_slow(annealing_settings& settings) {
  apply_preset(settings, {10000, 20, 400, 100000, 50, 10000, 0.95f});
}

void veskan_application_configure_interactive(annealing_settings& settings) {
  std::string answer(annealing_answer_length, ' ');
  constexpr int int_max = std::numeric_limits<int>::max();
  const double real_max = std::numeric_limits<double>::max();
  // A question of one number: the default shown is the one it had before any refused answer.
  auto ask_int = [&](std::string_view question, const std::function<int()>& default_value, int& setting,
                     int lower, int upper) {
    const std::string rule = "not an integer " + (upper < int_max ? "from " + std::to_string(lower) + " to " +
                                                                        std::to_string(upper)
                                                                  : "of at least " + std::to_string(lower));
    ask_until_accepted(answer, question, [&] { ask_integer(answer, question, default_value()); },
                       [&] { return integer_fault(answer, setting, lower, upper, rule); });
  };
  auto ask_number = [&](std::string_view question, double default_value, double& setting, double lower,
                        double upper, const std::string& rule) {
    ask_until_accepted(answer, question, [&] { ask_real(answer, question, default_value); },
                       [&] { return real_fault(answer, setting, lower, upper, rule); });
  };

  // The largest radius the Bessel tables serve for the data's s range; at least 1.0, so that the
  // question has an answer (a run whose tables cannot serve even that is refused before it starts).
  const double largest_radius = std::max(largest_dummy_atom_radius(settings.s_min, settings.s_max), 1.0);
  const bool radius_bounded = largest_radius < real_max;
  const std::string largest_text = rt::field_f(largest_radius, 0, 1);
  ask_number("Dummy atom radius? " + (radius_bounded ? "[1.0-" + largest_text + "]" : std::string("[1.0-?]")) +
                 " [Angstrom]",
             std::min(default_radius(settings.max_diameter, 10000), largest_radius), settings.radius, 1.0,
             largest_radius,
             radius_bounded ? "not a number from 1.0 to " + largest_text : std::string("not a number of at least 1.0"));
  ask_int("Maximum number of spherical harmonics to take into account? [1-50]", [] { return 20; }, settings.max_order,
          1, 50);
  ask_number("Proportion of the curve to be fitted? (0.0-1.0]", 1.0, settings.proportion, 2.220446049250313e-16, 1.0,
             "not a number above 0.0 and at most 1.0");

  // Shannon channels of the range smin .. p smax.
  const double a = settings.max_diameter * settings.s_min / pi;
  settings.shannon_channels = ceiling_count((a + settings.shannon_channels) * settings.proportion - a);
  settings.knots = knots_default(settings.shannon_channels);
  // The fit grid needs at least three knots; fewer would divide by zero or leave the grid.
  ask_int("Number of knots in the curve to fit? [3-" + std::to_string(max_knots) + "]",
          [&] { return settings.knots; }, settings.knots, 3, max_knots);

  choose(answer, "Curve weighting function?", "[l]og, [p]orod, [e]mphasised porod, [n]one", "emphasised porod",
         [&] { return parse_weighting(answer, settings.weighting); });
  ask_int("Initial random seed?", [&] { return settings.seed; }, settings.seed, 0, int_max);
  ask_int("Maximum number of temperature steps in annealing procedure? [1-?]", [] { return 200; },
          settings.max_steps, 1, int_max);
  ask_int("Maximum number of iterations within a single temperature step? [1-?]", [] { return 200000; },
          settings.max_iterations, 1, int_max);
  ask_int("Maximum number of successes per temperature step before temperature is decreased? [1-?]",
          [&] { return std::max(1, settings.max_iterations / 10); }, settings.max_successes, 1, int_max);
  ask_int("Minimum number of successes per temperature step to continue? [1-?]",
          [&] { return std::max(1, settings.max_iterations / 1000); }, settings.min_successes, 1, int_max);
  ask_number("Temperature schedule factor? [0.0-1.0)", 0.95, settings.temperature_factor, 0.0, 0.9999999999999998,
             "not a number of at least 0.0 and below 1.0");
  const std::string weight_rule = "not a number of at least 0.0";
  ask_number("Rg penalty weight? [0.0-...)", settings.weight_rg, settings.weight_rg, 0.0, real_max, weight_rule);
  ask_number("Center penalty weight? [0.0-...)", settings.weight_centre, settings.weight_centre, 0.0, real_max,
             weight_rule);
  if (settings.weighting == weighting_log) settings.weight_looseness /= 100.0;
  ask_number("Looseness penalty weight? [0.0-...)", settings.weight_looseness, settings.weight_looseness, 0.0,
             real_max, weight_rule);
  if (settings.anisometry != anisometry_unknown)
    ask_number("Anisometry penalty weight? [0.0-...)", settings.weight_anisometry, settings.weight_anisometry, 0.0,
               real_max, weight_rule);
}

namespace {

// True when line is PREFIX.in's line of the anisometry weight: a value, then "! anisometry penalty
// weight" (write_in_file's layout).
bool in_file_anisometry_line(std::string_view line) {
  const std::size_t mark = line.find('!');
  return mark != std::string_view::npos && rt::trim(line.substr(mark + 1)) == "anisometry penalty weight";
}

}  // namespace

void refuse_unread_answers(bool anisometry_weight_unasked) {
  std::optional<rt::UnreadLine> unread = rt::unread_input_line();
  if (unread && anisometry_weight_unasked && in_file_anisometry_line(unread->text)) unread = rt::unread_input_line();
  if (!unread) return;
  end_prompt_line();
  die(rt::trim(rt::unread_answer_line(unread->number, unread->text)));
}

}  // namespace veskan

// Console questions and answers, the general dialogue, the data defaults and the presets.
#include "dialogue.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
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
}

void read_answer(std::string& answer, std::optional<std::string_view> default_text) {
  std::string line;
  const int status = rt::read_line(rt::input_unit, line);
  if (status == rt::end_of_file)
    rt::stop(" end of input while waiting for an answer", 2);
  if (status != rt::ok) die("error reading an answer from standard input");
  for (char& c : line)
    if (c == '\t') c = ' ';
  const auto first = line.find_first_not_of(' ');
  line.erase(0, first == std::string::npos ? line.size() : first);
  for (const char mark : {'#', '!'}) {
    const auto at = line.find(mark);
    if (at != std::string::npos) line.resize(at);
  }
  if (is_blank(line) && default_text) line = std::string(*default_text);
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
  read_answer(answer, default_text);
}

void ask_choice(std::string& answer, std::string_view question, std::string_view choices,
                std::string_view default_text) {
  std::string composed(trim_right(question));
  composed.append(" Select one of: ").append(trim_right(choices));
  composed.append(" (default: ").append(trim_right(default_text)).append(")");
  print_prompt(cut_to_composed(composed));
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

bool parse_integer(std::string_view text, int& value, std::optional<int> lower, std::optional<int> upper) {
  long long read = 0;
  if (rt::read_number(trim(text), read) != rt::ok || read < std::numeric_limits<int>::min() ||
      read > std::numeric_limits<int>::max())
    return false;
  value = static_cast<int>(read);
  return (!lower || value >= *lower) && (!upper || value <= *upper);
}

bool parse_real(std::string_view text, double& value, std::optional<double> lower, std::optional<double> upper) {
  double read = 0.0;
  if (rt::read_number(trim(text), read) != rt::ok || !std::isfinite(read)) return false;
  value = read;
  return (!lower || value >= *lower) && (!upper || value <= *upper);
}

bool parse_readable_file(std::string_view text, std::string& file_name) {
  const std::string name(trim_right(text));
  if (name.empty() || !util_is_readable(name) || util_false_predicate(name)) return false;
  rt::assign(file_name, text);
  return true;
}

bool parse_unit(std::string_view text, angular_unit& code) {
  code = angular_unit_from_string(text);
  return angular_unit_string_is_valid(text);
}

bool parse_mode(std::string_view text, annealing_mode& code) {
  code = annealing_mode_from_string(text);
  return annealing_mode_string_is_valid(text);
}

bool parse_symmetry(std::string_view text, symmetry_code& code) {
  code = symmetry_from_string(text);
  return symmetry_string_is_valid(text);
}

bool parse_anisometry(std::string_view text, anisometry_code& code) {
  code = anisometry_from_string(text);
  return anisometry_string_is_valid(text);
}

bool parse_weighting(std::string_view text, weighting_function& code) {
  code = weighting_from_string(text);
  return weighting_string_is_valid(text);
}

bool parse_prefix(std::string_view text, std::string& prefix) {
  const std::string_view name = trim_right(text);
  if (name.empty() || name.back() == '/') return false;
  rt::assign(prefix, name);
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
  for (;;) {
    ask_text(answer, "PRAX output file?");
    if (parse_readable_file(answer, application.prax_file_name)) break;
  }
  do {
    ask_choice(answer, "Angular unit?", "inverse [a]ngstrom, inverse [n]anometer, [u]nknown", "unknown");
  } while (!parse_unit(answer, application.requested_unit));
  do {
    ask_with_default(answer, "Output file prefix?", "veskan");
  } while (!parse_prefix(answer, application.prefix));
  do {
    ask_choice(answer, "Omit output of solvent in PREFIX-0.pdb?", "[n]o, [y]es", "yes");
  } while (!parse_logical(answer, application.omit_solvent));
  do {
    ask_choice(answer, "Create pseudo chains in PDB output?", "[n]o, [y]es", "no");
  } while (!parse_logical(answer, application.chained));
  do {
    ask_choice(answer, "Expected particle symmetry?", "Pn (n=1,..,19), Pn2 (n=2,..,12)", "P1");
  } while (!parse_symmetry(answer, settings.symmetry));
  do {
    ask_choice(answer, "Expected particle anisometry?", "[o]blate, [p]rolate, [u]nknown", "unknown");
  } while (!parse_anisometry(answer, settings.anisometry));
  for (;;) {
    ask_text(answer,
             "Constant to subtract? 0 to disable constant subtraction, undefined for automatic (default)?");
    if (is_blank(answer) || parse_real(answer, settings.constant)) break;
  }
  do {
    ask_choice(answer, "Simulated annealing setup?", "[f]ast, [s]low, [i]nteractive", "slow");
  } while (!parse_mode(answer, application.mode));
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

  // The largest radius the Bessel tables serve for the data's s range; at least 1.0, so that the
  // question has an answer (a run whose tables cannot serve even that is refused before it starts).
  const double largest_radius = std::max(largest_dummy_atom_radius(settings.s_min, settings.s_max), 1.0);
  const std::string radius_range =
      largest_radius < real_max ? "[1.0-" + rt::field_f(largest_radius, 0, 1) + "]" : std::string("[1.0-?]");
  do {
    ask_real(answer, "Dummy atom radius? " + radius_range + " [Angstrom]",
             std::min(default_radius(settings.max_diameter, 10000), largest_radius));
  } while (!parse_real(answer, settings.radius, 1.0, largest_radius));
  do {
    ask_integer(answer, "Maximum number of spherical harmonics to take into account? [1-50]", 20);
  } while (!parse_integer(answer, settings.max_order, 1, 50));
  do {
    ask_real(answer, "Proportion of the curve to be fitted? (0.0-1.0]", 1.0);
  } while (!parse_real(answer, settings.proportion, 2.220446049250313e-16, 1.0));

  // Shannon channels of the range smin .. p smax.
  const double a = settings.max_diameter * settings.s_min / pi;
  settings.shannon_channels = ceiling_count((a + settings.shannon_channels) * settings.proportion - a);
  settings.knots = knots_default(settings.shannon_channels);
  // The fit grid needs at least three knots; fewer would divide by zero or leave the grid.
  do {
    ask_integer(answer, "Number of knots in the curve to fit? [3-?]", settings.knots);
  } while (!parse_integer(answer, settings.knots, 3, int_max));

  do {
    ask_choice(answer, "Curve weighting function?", "[l]og, [p]orod, [e]mphasised porod, [n]one",
               "emphasised porod");
  } while (!parse_weighting(answer, settings.weighting));
  do {
    ask_integer(answer, "Initial random seed?", settings.seed);
  } while (!parse_integer(answer, settings.seed, 0, int_max));
  do {
    ask_integer(answer, "Maximum number of temperature steps in annealing procedure? [1-?]", 200);
  } while (!parse_integer(answer, settings.max_steps, 1, int_max));
  do {
    ask_integer(answer, "Maximum number of iterations within a single temperature step? [1-?]", 200000);
  } while (!parse_integer(answer, settings.max_iterations, 1, int_max));
  do {
    ask_integer(answer,
                "Maximum number of successes per temperature step before temperature is decreased? [1-?]",
                std::max(1, settings.max_iterations / 10));
  } while (!parse_integer(answer, settings.max_successes, 1, int_max));
  do {
    ask_integer(answer, "Minimum number of successes per temperature step to continue? [1-?]",
                std::max(1, settings.max_iterations / 1000));
  } while (!parse_integer(answer, settings.min_successes, 1, int_max));
  do {
    ask_real(answer, "Temperature schedule factor? [0.0-1.0)", 0.95);
  } while (!parse_real(answer, settings.temperature_factor, 0.0, 0.9999999999999998));
  do {
    ask_real(answer, "Rg penalty weight? [0.0-...)", settings.weight_rg);
  } while (!parse_real(answer, settings.weight_rg, 0.0, real_max));
  do {
    ask_real(answer, "Center penalty weight? [0.0-...)", settings.weight_centre);
  } while (!parse_real(answer, settings.weight_centre, 0.0, real_max));
  if (settings.weighting == weighting_log) settings.weight_looseness /= 100.0;
  do {
    ask_real(answer, "Looseness penalty weight? [0.0-...)", settings.weight_looseness);
  } while (!parse_real(answer, settings.weight_looseness, 0.0, real_max));
  if (settings.anisometry != anisometry_unknown) {
    do {
      ask_real(answer, "Anisometry penalty weight? [0.0-...)", settings.weight_anisometry);
    } while (!parse_real(answer, settings.weight_anisometry, 0.0, real_max));
  }
}

}  // namespace veskan

// The command-line scanner, the application of options to the settings, usage and version.
#include "options.hpp"

#include "dialogue.hpp"
#include "libutil.hpp"
#include "stop.hpp"
#include "text.hpp"
#include "units.hpp"

namespace veskan {

namespace {

// Scanner state for the whole process.
struct scanner {
  // Arguments as given, with the program name at index 0; next starts at 1 so that the name is
  // never scanned.
  std::vector<std::string> arguments;  // program name first
  std::size_t next = 1;
  // Positional rows used so far; it picks the row whose code the next non-option argument returns.
  std::size_t positionals_taken = 0;
  // Set by "--": every later argument is positional, even one that starts with a dash.
  bool options_ended = false;
  std::string value = std::string(option_value_length, ' ');
};

// One scanner for the process, made on first use; getopt_set_arguments replaces it with a fresh
// one.
scanner& state() {
  static scanner s;
  return s;
}

using rt::trim_right;

// The text as a message shows it: whole (values hold at most 255 characters), control characters
// shown visibly.
std::string shown(std::string_view text) { return rt::shown_text(trim_right(text), option_value_length); }

// Values must fit the scanner's 255 characters; longer ones are refused rather than cut.
void check_length(std::string_view value, std::string_view argument) {
  // Only the length of the value is tested; the argument shown in the message is cut to its first
  // 60 characters.
  if (value.size() > option_value_length) die_detail("getopt error: argument too long", shown(argument.substr(0, 60)));
}

}  // namespace

// A short letter of ' ' gives the row no short form, so omit-solvent and constant are reached only
// by their long names. The codes are the cases of veskan_application_parse_options.
const std::vector<option_row>& option_table() {
  static const std::vector<option_row> rows = {
      {"help", 'h', no_argument, 1},         {"version", 'v', no_argument, 2},
      {"quiet", 'q', no_argument, 3},        {"chained", 'c', no_argument, 4},
      {"unit", 'u', required_argument, 5},   {"prefix", 'p', required_argument, 7},
      {"anisometry", 'a', required_argument, 8}, {"symmetry", 's', required_argument, 10},
      {"mode", 'm', required_argument, 6},   {"omit-solvent", ' ', no_argument, 12},
      {"constant", ' ', required_argument, 11},
  };
  return rows;
}

const std::vector<positional_row>& positional_table() {
  // PRAXFILE is required, so getopt stops the run when the arguments end before it has been taken;
  // its code 15 applies the file name.
  static const std::vector<positional_row> rows = {{"PRAXFILE", true, 15}};
  return rows;
}

void getopt_set_arguments(std::vector<std::string> arguments) {
  scanner& s = state();
  // A fresh scanner resets next to 1, the positional count and the "--" flag, so each call starts
  // the scan again.
  s = scanner{};
  s.arguments = std::move(arguments);
}

const std::string& getopt_value() { return state().value; }

// Only ASCII a to z change; any other byte is copied as it stands.
void to_upper(std::string& out, std::string_view in) {
  rt::assign(out, in);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

int getopt(const std::vector<option_row>& options, const std::vector<positional_row>& positionals) {
  scanner& s = state();
  // Cleared before each scan, so an option that takes no value leaves the value blank.
  rt::assign(s.value, "");
  for (;;) {
    // At the end of the arguments only the next untaken positional row is checked: a required one
    // stops the run with its name in capitals, otherwise -1 ends the scan.
    if (s.next >= s.arguments.size()) {
      if (s.positionals_taken < positionals.size() && positionals[s.positionals_taken].required) {
        // Sized to the name, so that to_upper copies the whole name and adds no padding.
        std::string name(positionals[s.positionals_taken].name.size(), ' ');
        to_upper(name, positionals[s.positionals_taken].name);
        die_detail("error: required argument missing", name);
      }
      return -1;
    }
    const std::string argument = s.arguments[s.next++];

    // A lone "-", an empty argument, any text without a leading dash and everything after "--" are
    // positional.
    if (s.options_ended || argument == "-" || argument.empty() || argument[0] != '-') {
      check_length(argument, argument);
      rt::assign(s.value, argument);
      // A positional argument beyond the last row stops the run rather than being ignored.
      if (s.positionals_taken >= positionals.size()) die("getopt error: too many arguments");
      return positionals[s.positionals_taken++].code;
    }
    if (argument == "--") {
      s.options_ended = true;
      continue;
    }

    // The search for '=' starts after the leading dash; the name is the text before it, so
    // "--unit=nm" gives the name "--unit" and the value "nm".
    const auto equals = argument.find('=', 1);
    const std::string name(equals == std::string::npos ? trim_right(argument)
                                                         : std::string_view(argument).substr(0, equals));
    const option_row* row = nullptr;
    // Rows are tried in table order and the first match wins; a short letter matches only "-u",
    // while a long name matches after one dash or two, so "-unit" and "--unit" both find the unit
    // row.
    for (const auto& candidate : options) {
      const std::string long_name(trim_right(candidate.long_name));
      if ((candidate.short_letter != ' ' && name == std::string("-") + candidate.short_letter) ||
          name == "-" + long_name || name == "--" + long_name) {
        row = &candidate;
        break;
      }
    }
    if (!row) die_detail("getopt error: unknown option", shown(name));

    switch (row->kind) {
      case no_argument:
        return row->code;
      case required_argument:
        // After "=" the value is the rest of the argument without trailing blanks; otherwise the
        // next argument is taken whole, even one that starts with a dash, and a missing or
        // over-long one stops the run.
        if (equals != std::string::npos) {
          const std::string_view value = trim_right(std::string_view(argument).substr(equals + 1));
          check_length(value, name);
          rt::assign(s.value, value);
        } else {
          if (s.next >= s.arguments.size() || s.arguments[s.next].size() > option_value_length)
            die_detail("getopt error: option requires an argument", shown(name));
          rt::assign(s.value, s.arguments[s.next++]);
        }
        return row->code;
      case optional_argument:
        // An optional value is taken only after "="; the next argument is never consumed for it.
        if (equals != std::string::npos) {
          const std::string_view value = trim_right(std::string_view(argument).substr(equals + 1));
          check_length(value, name);
          rt::assign(s.value, value);
        }
        return row->code;
      // A row whose kind is none of the three stops the run.
      default:
        die("getopt error: invalid option specification");
    }
  }
}

// Each pass takes one option or positional argument; the loop ends only through the default case.
void veskan_application_parse_options(application_settings& application, annealing_settings& settings) {
  for (;;) {
    const int code = getopt(option_table(), positional_table());
    const std::string& value = getopt_value();
    switch (code) {
      // Usage and version stop the run with status 0 and never return, so execution does not fall
      // through into the next case.
      case 1:
        veskan_application_usage();
      case 2:
        veskan_application_version();
      case 3:
        application.quiet = true;
        break;
      case 4:
        application.chained = true;
        break;
      case 5:
        if (!parse_unit(value, application.requested_unit))
          die_detail("error: unknown argument to UNIT option", shown(value));
        break;
      case 6:
        if (!parse_mode(value, application.mode))
          die_detail("error: unknown argument to MODE option", shown(value));
        break;
      case 7:
        // When parse_prefix refuses the value, a value that is only blanks and tabs gets its own
        // message; any other value is shown after the text of prefix_fault.
        if (!parse_prefix(value, application.prefix)) {
          const std::string_view prefix = rt::trim_blanks_and_tabs(value);
          if (prefix.empty()) die("error: empty argument to PREFIX option");
          die_detail("error: argument to PREFIX option " + std::string(prefix_fault(prefix)), shown(prefix));
        }
        break;
      case 8:
        if (!parse_anisometry(value, settings.anisometry))
          die_detail("error: unknown argument to ANISOMETRY option", shown(value));
        break;
      case 10:
        if (!parse_symmetry(value, settings.symmetry))
          die_detail("error: unknown argument to SYMMETRY option", shown(value));
        break;
      case 11: {
        // An empty text from real_fault accepts the value; any other text is the reason shown
        // after the value.
        const std::string fault = real_fault(value, settings.constant, std::nullopt, std::nullopt, "not a value");
        if (!fault.empty()) die_detail(shown(value), fault);
        break;
      }
      case 12:
        application.omit_solvent = true;
        break;
      case 15: {
        // A name loses the blanks and tabs around it, as a typed one does.
        const std::string name(rt::trim_blanks_and_tabs(value));
        if (rt::holds_control_character(name)) die_detail(shown(name), "the name holds a control character");
        // util_false_predicate is always false, so util_is_readable alone decides: a missing or
        // unreadable name, or a folder, stops the run with "no such file".
        if (!util_is_readable(name) || util_false_predicate(name)) die_detail(name, "no such file");
        rt::assign(application.prax_file_name, name);
        break;
      }
      // The -1 at the end of the arguments, or any code without a case, ends the parse.
      default:
        return;
    }
  }
}

void veskan_application_usage() {
  static const char* const lines[] = {
      "Usage: veskan [OPTIONS] <FILE>",
      "",
      "VESKAN, a program for rapid ab-initio shape determination",
      "in small-angle scattering",
      "",
      "Mandatory arguments to long options are mandatory for short options too",
      "",
      "Known Options:",
      "  -u, --unit=<UNIT>       where UNIT is one of: ANGSTROM, NANOMETER,",
      "                          or UNKNOWN (default: unknown)",
      "  -m, --mode=<MODE>       where MODE is one of: FAST, SLOW, INTERACTIVE",
      "                          (default: interactive)",
      "  -a, --anisometry=<NAME> where NAME is one of: OBLATE, PROLATE or",
      "                          UNKNOWN (default: unknown)",
      "  -s, --symmetry=<NAME>   where NAME is one of: Pn (n=1, ..., 19)",
      "                          Pn2 (n=2, ..., 12) (default: P1)",
      "  -p, --prefix=<PREFIX>   the PREFIX to prepend to any output filename",
      "                          (default: veskan)",
      "  -q, --quiet             do not print log information to stdout",
      "      --omit-solvent      omit output of solvent in PREFIX-0.pdb",
      "  -c, --chained           enable building of pseudo-chains in PDB output",
      "      --constant=<VALUE>  constant to subtract, 0 to disable constant",
      "                          subtraction (automatic if undefined)",
      "  -v, --version           print version information and exit",
      "  -h, --help              print this help text and exit",
  };
  // rt::stop throws rt::Stop, which main catches to end the process, after every line has gone to
  // standard output.
  for (const char* line : lines) rt::write_line(rt::output_unit, line);
  rt::stop("", 0);
}

void veskan_application_version() {
  rt::write_line(rt::output_unit, "veskan 1.1.2 (r3709)");
  rt::write_line(rt::output_unit, "Ab-initio dummy-atom shapes from small-angle scattering; no warranty of any kind.");
  rt::stop("", 0);
}

}  // namespace veskan

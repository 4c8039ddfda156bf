// veskan's command line: a table-driven scanner of GNU-style options (long names also after a
// single dash, values after "=" or as the next argument, "--" ends the options) and one
// positional argument, the prax result file; the usage and version texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings.hpp"

namespace veskan {

enum option_kind : int { no_argument = 0, required_argument = 1, optional_argument = 2 };

struct option_row {
  std::string long_name;   // without dashes
  char short_letter;       // ' ' for none
  int kind;                // option_kind
  int code;                // what getopt returns for it
};

struct positional_row {
  std::string name;
  bool required;
  int code;
};

inline constexpr std::size_t option_value_length = 255;

// veskan's option rows and its one positional row ("PRAXFILE").
const std::vector<option_row>& option_table();
const std::vector<positional_row>& positional_table();

// Records the process arguments (the program name first) and restarts the scan.
void getopt_set_arguments(std::vector<std::string> arguments);
// The value of the option or positional argument scanned last, blank-padded to 255 characters.
const std::string& getopt_value();
// Scans the next option or positional argument and returns its code, or -1 when all are used.
// Errors end the run through die or die_detail (status 1).
int getopt(const std::vector<option_row>& options, const std::vector<positional_row>& positionals);

// Copies in to out (cut or blank-padded to out's size), a-z turned to A-Z.
void to_upper(std::string& out, std::string_view in);

// Applies every option of the recorded arguments to the settings.
void veskan_application_parse_options(application_settings& application, annealing_settings& settings);
// Write their text to standard output and end the run with status 0.
[[noreturn]] void veskan_application_usage();
[[noreturn]] void veskan_application_version();

}  // namespace veskan

// The veskan run from its settings to the file interface, and its "Run as:" log block.
#include "veskan_application.hpp"

#include <limits>

#include "dialogue.hpp"
#include "options.hpp"
#include "text.hpp"

namespace veskan {

namespace {

// Drops trailing blanks only, which is the padding of the fixed-width text fields; leading blanks
// stay.
std::string trimmed(std::string_view text) { return std::string(rt::trim_right(text)); }

}  // namespace

void veskan_application::run(int& status) { veskan_application_run(*this, status); }
void veskan_application::log_configuration() { veskan_application_log_configuration(*this); }

// The vector is copied into the object first, because the parameter is then moved into the options
// scanner.
void veskan_application_set_arguments(veskan_application& object, std::vector<std::string> arguments) {
  object.arguments = arguments;
  getopt_set_arguments(std::move(arguments));
}

// Only these fields are reset. Every other annealing setting keeps its value until the dialogue,
// the options or the configure steps set it.
void veskan_application_reset(veskan_application& object) {
  object.general = application_settings{};
  object.settings.anisometry = anisometry_unknown;
  object.settings.symmetry = symmetry_p1;
  object.settings.constant = std::numeric_limits<double>::max();
}

void veskan_application_output_names(veskan_application& object) {
  // Each name gets the same trimmed prefix, so padding in the prefix field never reaches a file
  // name.
  const std::string prefix = trimmed(object.general.prefix);
  for (const output_file which : {output_in, output_fir, output_fit, output_pdb0, output_pdb1, output_log})
    object.output_names[which] = rt::fixed_text(file_name_length, output_name(prefix, which));
  // The solvent name is built by the loop and then blanked, so a blank name marks that output as
  // omitted.
  if (object.general.omit_solvent) object.output_names[output_pdb0] = rt::blank_text(file_name_length);
}

void veskan_application_run(veskan_application& object, int& status) {
  status = 0;
  // Resetting first means settings left from an earlier run on the same object cannot leak into
  // this one.
  veskan_application_reset(object);
  // A list holding only the program name means no options were given, so the general questions are
  // asked instead.
  if (object.arguments.size() <= 1)
    veskan_application_ask_general(object.general, object.settings);
  else
    veskan_application_parse_options(object.general, object.settings);
  prax_read(object.prax, trimmed(object.general.prax_file_name), object.general.requested_unit);
  std::vector<double> s_values;
  s_values.reserve(object.prax.curve.size());
  // The s column is copied out before the prax record is deleted, because the data-derived
  // defaults need it.
  for (const prax_curve_point& row : object.prax.curve) s_values.push_back(row.s);
  veskan_application_configure_from_data(object.settings, object.prax.maximum_diameter, s_values);
  prax_delete(object.prax);
  // Any mode other than fast or slow falls through to the interactive questions.
  switch (object.general.mode) {
    case annealing_mode_fast:
      veskan_application_configure_fast(object.settings);
      break;
    case annealing_mode_slow:
      veskan_application_configure_slow(object.settings);
      break;
    default:
      veskan_application_configure_interactive(object.settings);
      break;
  }
  // The interactive questions end with the anisometry weight only when an anisometry is expected,
  // while a PREFIX.in, which answers them, always holds its line.
  refuse_unread_answers(object.general.mode != annealing_mode_fast && object.general.mode != annealing_mode_slow &&
                        object.settings.anisometry == anisometry_unknown);
  // The presets take the knots from the data; the question refuses too many itself.
  check_fit_grid_size(object.settings);
  // The names come after all settings, since they depend only on the prefix and the omit-solvent
  // flag.
  veskan_application_output_names(object);
  veskan_file_interface_run(object, status);
}

std::string veskan_application_command_line(const veskan_application& object) {
  std::string line;
  for (std::size_t i = 0; i < object.arguments.size(); ++i) {
    // Single blanks between arguments; an empty argument list gives an all-blank line of the fixed
    // width.
    if (i > 0) line += ' ';
    line += object.arguments[i];
  }
  return rt::fixed_text(file_name_length, line);
}

void veskan_application_log_configuration(veskan_application& object) {
  log_file& log = object.log;
  const application_settings& g = object.general;
  log_text(log, "Run as:");
  log_entry(log, "Full command line", veskan_application_command_line(object));
  log_entry(log, "Configuration mode", annealing_mode_to_string(g.mode));
  log_entry(log, "Angular units", angular_unit_to_string(g.requested_unit));
  log_entry(log, "Prefix", g.prefix);
  log_bool(log, "Omit output of solvent", g.omit_solvent);
  log_entry(log, "PRAX input file", g.prax_file_name);
  log_entry(log, "Expected particle anisometry", anisometry_to_string(object.settings.anisometry));
  log_entry(log, "Enforced particle symmetry", symmetry_to_string(object.settings.symmetry));
  log_bool(log, "Pseudo-chains in PDB output", g.chained);
  // The file interface's own blocks follow the "Run as:" entries, so they appear after them in the
  // log.
  veskan_file_interface_log_configuration(object);
}

}  // namespace veskan

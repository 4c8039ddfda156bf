// The settings that the dialogue, the presets and the command-line options fill before a run:
// the general ones of the application (file names, flags, mode) and the annealing settings
// that the engine reads. Fixed-length texts are blank-padded to their declared sizes.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "enumerations.hpp"

namespace veskan {

inline constexpr std::size_t file_name_length = 1024;

// The largest fit grid. A scattering curve holds a few hundred independent points at most, so a
// grid of more knots comes from a wrong maximum diameter or s range, or a wrong answer.
inline constexpr std::int32_t max_knots = 4096;

// What the options or the general dialogue set, with the defaults of a fresh run.
struct application_settings {
  std::string prax_file_name = std::string(file_name_length, ' ');  // blank when none
  angular_unit requested_unit = angular_unit_unknown;                // unknown: the reader guesses
  bool quiet = false;
  bool chained = false;
  std::string prefix = "veskan" + std::string(file_name_length - 6, ' ');
  annealing_mode mode = annealing_mode_interactive;
  bool omit_solvent = false;
};

// The annealing settings, in the order the engine keeps them.
struct annealing_settings {
  anisometry_code anisometry = anisometry_unknown;
  symmetry_code symmetry = symmetry_p1;
  double constant = std::numeric_limits<double>::max();  // the largest double: automatic
  std::int32_t max_order = 0;
  double radius = 0.0;            // dummy-atom radius, Angstrom
  double max_diameter = 0.0;      // Angstrom
  double s_min = 0.0, s_max = 0.0;
  double proportion = 0.0;        // fraction of the curve fitted, 0 < p <= 1
  std::int32_t knots = 0;
  std::int32_t shannon_channels = 0;
  double expected_rg = 0.0;
  std::int32_t seed = 0;
  std::int32_t max_steps = 0;
  std::int32_t max_iterations = 0;
  std::int32_t max_successes = 0;
  std::int32_t min_successes = 0;
  double temperature_factor = 0.0;
  weighting_function weighting = weighting_none;
  double weight_rg = 0.0, weight_centre = 0.0, weight_looseness = 0.0, weight_anisometry = 0.0;
};

}  // namespace veskan

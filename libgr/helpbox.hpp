// The HELP boxes shown before the question groups of korvel6's dialogue: framed text lines in a
// quarter-frame graphics window on unit 15, and on standard error.
#pragma once

#include <string>
#include <vector>

enum class HelpBox {
  computation_mode,
  project_identificator,
  project_description,
  number_of_subunits,
  symmetry,
  number_of_curves,
  constructs,
  amplitudes,
};

// The framed lines of a box: "* HELP:" and an empty line, then its text, each line "*", a blank,
// the text, blanks and a closing "*", 49 characters wide (48 for the constructs box).
std::vector<std::string> help_box_lines(HelpBox box);
// Replaces the window on unit 15 by the box, its line n on text row n, centred; the lines also go
// to standard error.
void show_help_box(HelpBox box);

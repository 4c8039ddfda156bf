// The HELP box texts and their display.
#include "helpbox.hpp"

#include <string_view>

#include "grwindows.hpp"
#include "winlayer.hpp"

namespace {

// width counts every character of a framed line, both stars included.
struct BoxText {
  int width;
  std::vector<std::string_view> lines;
};

// Each box has its own width and lines; the constructs box is one character narrower (48) than the
// others (49).
BoxText box_text(HelpBox box) {
  switch (box) {
    case HelpBox::computation_mode:
      return {49,
              {"Type U (for User) or E (for Expert) mode", "The Expert mode permits to modify the",
               "parameters controlling the minimization", "process. In the User mode corresponding",
               "questions are suppressed"}};
    case HelpBox::project_identificator:
      return {49,
              {"Type project identificator <NAME>", "On the output you wil have <NAME>.pdb",
               "and <NAME>-i.fit (i is the number", "of experimental data sets)"}};
    case HelpBox::project_description:
      return {49, {"Type project description that", "will be printed to the output files"}};
    case HelpBox::number_of_subunits:
      return {49, {"Number of independent subunits", "i.e not related by symmetry operations"}};
    case HelpBox::symmetry:
      return {49, {"Symmetry group common for all constructs", "P1-P12, P222 and P32-P62 are acceptable"}};
    case HelpBox::number_of_curves:
      return {49, {"Number of experimental data sets", "corresponding to individual constructs"}};
    case HelpBox::constructs:
      return {48,
              {"Information on constructs and", "experimental data. For example:",
               "if one has three types of subunits and", "two sets of the experimental data",
               "corresponding to the constructs composed", "of subunits of 1st and 2nd types and",
               "of 1st, 2nd and 3rd types, respectively,", "then one should type \"1,2\" for the 1st",
               "curve and \"1,3\" for the second.", "Further, the file names, angular units",
               "and portion of the data to fit have to", "be specified for each exp. data set"}};
    case HelpBox::amplitudes:
      return {49,
              {"File names with partial amplitudes", "of the subunits pre-computed by TORMAL",
               "and initial orientations / positions", "of the subunits are specified in this",
               "section. It is possible to fix them here"}};
  }
  // Any value outside the named cases gives an empty body of width 49.
  return {49, {}};
}

// Pads or cuts "* " plus text to width - 1 characters, then closes with "*". With width 49,
// "HELP:" becomes "* HELP:" followed by 41 blanks and "*", 49 characters in all; a text longer
// than width - 3 loses its end.
std::string framed(std::string_view text, int width) {
  std::string line = "* " + std::string(text);
  line.resize(static_cast<std::size_t>(width - 1), ' ');
  return line + "*";
}

}  // namespace

std::vector<std::string> help_box_lines(HelpBox box) {
  const BoxText text = box_text(box);
  // Every box starts with a "HELP:" line and an empty framed line, so it has two lines more than
  // its text.
  std::vector<std::string> lines{framed("HELP:", text.width), framed("", text.width)};
  for (std::string_view line : text.lines) lines.push_back(framed(line, text.width));
  return lines;
}

void show_help_box(HelpBox box) {
  const std::vector<std::string> lines = help_box_lines(box);
  // The window on unit 15 is closed first, so that OPENGR can open the new one on that unit. It is
  // reopened at quarter size, and " " puts it at the upper left.
  win::close_graphics(15);
  OPENGR("QUART", " ");
  // Line n goes to text row n + 1, so "HELP:" is on row 1; a line past the window's last row is
  // drawn on that row by GTITLE.
  for (std::size_t n = 0; n < lines.size(); ++n) GTITLE(lines[n], static_cast<int>(n) + 1);
  win::show_help_box(lines);
}

// The two answers korvel6 and trelk8e take for every measured curve after its data file: the
// angular-unit code and the fitting range, asked on the console in an interactive run (command
// nullptr) or read from the command file, where an answer that cannot be used ends the run.
#pragma once

#include <string>

#include "cmdfile.hpp"
#include "fatal.hpp"
#include "realanswers.hpp"

namespace cmdfile {

// The four screen lines of the angular units, then the code (default 1), written to the log unit
// once taken. A code other than 1, 2, 3 or 4 (a fraction, a number with more digits) is refused on
// the console and fatal from the command file, with the read's message.
int angular_units_answer(CommandFile* command, FatalPath& fatal, int log);
// The fitting range in fractions of Smax; current is the question's default. check gives the line
// that refuses a range (too few points of the curve in it), "" for a range taken: refused on the
// console by refuse_answer, fatal from the command file (0 or less with the read's message).
double fitting_range_answer(CommandFile* command, FatalPath& fatal, double current, const RealCheck& check);

// A curve whose points, read with its angular-unit code, mostly lie beyond the amplitudes' s range:
// the cut to that range would leave fewer points than its fit needs (data in 1/nm read as
// 1/Angstrom keep about a tenth of them).
struct CurveOffGrid {
  std::string data_file;  // the data file of the curve
  int inside = 0;         // its points the cut to the amplitudes' s range leaves
  int points = 0;         // its points in the fitting range, before the cut
  double grid_last = 0.0;   // the last s of the amplitudes (1/Angstrom)
  double curve_last = 0.0;  // the curve's last s in the fitting range, after the unit code
  int unit_code = 1;        // the angular-unit code the curve was read with
  int fewest = 0;           // the fewest points a curve needs
};
// The reason that refuses the curve, up to the unit code it was read with, which the console and
// the command file name each in its own way (RunDialogue::refuse_curves_off_grid):
// " Data file nm.dat: 4 of its 60 points lie in the amplitudes' s range (up to 0.3), fewer than 10:
// a wrong angular-unit code? Its s reaches 2.82 at the code".
std::string curve_off_grid_reason(const CurveOffGrid& curve);

}  // namespace cmdfile

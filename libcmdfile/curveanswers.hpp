// The two answers korvel6 and trelk8e take for every measured curve after its data file: the
// angular-unit code and the fitting range, asked on the console in an interactive run (command
// nullptr) or read from the command file, where an answer that cannot be used ends the run.
#pragma once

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

}  // namespace cmdfile

// The angular-unit code and the fitting range of a curve.
#include "curveanswers.hpp"

#include <string>
#include <vector>

#include "askans.hpp"
#include "freeform.hpp"
#include "realanswers.hpp"
#include "results.hpp"
#include "text.hpp"
#include "textnumber.hpp"
#include "units.hpp"

namespace cmdfile {

namespace {

constexpr int unit_codes = 4;

// The angular-unit code that a number is, -1 when it is none of the codes. The code is read as a
// real, on the console and from the command file alike (real_number_answer: "2,", "2." and "2.0"
// are 2, "2,5" is no number), and must be one of the codes exactly: 2.5 is none.
int unit_code_of(double value) {
  for (int code = 1; code <= unit_codes; ++code)
    if (value == code) return code;
  return -1;
}

int unit_code_of(std::string_view answer) {
  double value = 0.0;
  return real_number_answer(answer, value) == NumberRefusal::none ? unit_code_of(value) : -1;
}

}  // namespace

int angular_units_answer(CommandFile* command, FatalPath& fatal, int log) {
  const std::vector<std::string> lines = {" Angular units in the input file :   ",
                                          " 4*pi*sin(theta)/lambda [1/angstrom] (1)",
                                          " 4*pi*sin(theta)/lambda [1/nm      ] (2)",
                                          " 2*   sin(theta)/lambda [1/angstrom] (3)"};
  int code = 1;
  if (command) {
    for (const std::string& line : lines) rt::write_list(rt::output_unit, {line});
    const char* message = " Error reading angular units in command file";
    double value = 0.0;
    command->read(value, message);
    code = unit_code_of(value);
    if (code < 0) command->refuse(message);
  } else {
    fatal.set_message(rt::end_of_input_line("Angular units in the input file"));
    const QuestionName name("Angular units in the input file");
    const QuestionLines above(lines);
    const ChoiceOf listed_code = [](std::string_view answer) { return unit_code_of(answer) - 1; };
    code = 1 + ASKCHOICE("2*   sin(theta)/lambda [1/nm      ] (4)", "1", "1, 2, 3, 4", listed_code);
  }
  OUTINUM(log, "Angular units code", code);
  return code;
}

double fitting_range_answer(CommandFile* command, FatalPath& fatal, double current, const RealCheck& check) {
  double f = current;
  if (command) {
    const char* message = " Error reading fitting range in command file";
    command->read(f, message);
    if (f <= 0.0) command->refuse(message);
    if (const std::string refusal = check(f); !refusal.empty()) command->refuse(refusal);
  } else {
    fatal.set_message(rt::end_of_input_line("Fitting range in fractions of Smax"));
    ask_checked_real("Fitting range in fractions of Smax", f, check);
  }
  return f;
}

std::string curve_off_grid_reason(const CurveOffGrid& curve) {
  const auto number = [](rt::Arg value) { return std::string(rt::trim(rt::list_record({value}))); };
  return " Data file " + curve.data_file + ": " + number(curve.inside) + " of its " + number(curve.points) +
         " points lie in the amplitudes' s range (up to " + number(curve.grid_last) + "), fewer than " +
         number(curve.fewest) + ": a wrong angular-unit code? Its s reaches " + number(curve.curve_last) + " at the code";
}

}  // namespace cmdfile

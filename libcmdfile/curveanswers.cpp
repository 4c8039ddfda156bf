// The angular-unit code and the fitting range of a curve.
#include "curveanswers.hpp"

#include "askans.hpp"
#include "freeform.hpp"
#include "realanswers.hpp"
#include "units.hpp"

namespace cmdfile {

int angular_units_answer(CommandFile* command, FatalPath& fatal) {
  for (const char* line : {" Angular units in the input file :   ", " 4*pi*sin(theta)/lambda [1/angstrom] (1)",
                           " 4*pi*sin(theta)/lambda [1/nm      ] (2)", " 2*   sin(theta)/lambda [1/angstrom] (3)"})
    rt::write_list(rt::output_unit, {line});
  int code = 1;
  if (command) {
    const char* message = " Error reading angular units in command file ";
    command->read(code, message);
    if (code <= 0) fatal.stop(message);
  } else {
    fatal.set_message(" End of input at the question: Angular units in the input file");
    const QuestionName name("Angular units in the input file");
    ASKINUM("2*   sin(theta)/lambda [1/nm      ] (4)", code);
  }
  return code;
}

double fitting_range_answer(CommandFile* command, FatalPath& fatal, double current, const RealCheck& check) {
  double f = current;
  if (command) {
    const char* message = " Error reading fitting range in command file ";
    command->read(f, message);
    if (f <= 0.0) fatal.stop(message);
    if (const std::string refusal = check(f); !refusal.empty()) fatal.stop(refusal);
  } else {
    fatal.set_message(" End of input at the question: Fitting range in fractions of Smax");
    ask_checked_real("Fitting range in fractions of Smax", f, check);
  }
  return f;
}

}  // namespace cmdfile

// Runs the veskan program object in-process with given arguments and standard input, capturing
// standard output and standard error; shared by the run tests.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "stop.hpp"
#include "units.hpp"
#include "veskan_application.hpp"

// Answers of the interactive annealing questions for a short run.
inline std::string short_schedule(const std::string& radius, int harmonics, int steps, int iterations, bool anisometry = false,
                           int seed = 7) {
  std::ostringstream a;
  a << radius << "\n" << harmonics << "\n"
    << "\n"        // proportion
    << "\n"        // knots
    << "\n"        // weighting
    << seed << "\n"  // seed
    << steps << "\n" << iterations << "\n"
    << iterations / 10 << "\n"
    << "1\n"       // minimum successes
    << "0.8\n"     // temperature factor
    << "\n\n\n";   // Rg, centre, looseness weights
  if (anisometry) a << "\n";
  return a.str();
}

struct Outcome {
  int status = 0;
  std::string out;
  std::string err;
};

// Runs the program object with the arguments (program name added) and the standard input.
inline Outcome run_veskan(const std::vector<std::string>& args, const std::string& input = "") {
  std::ostringstream out, err;
  std::istringstream in(input);
  rt::set_standard_output(&out);
  rt::set_standard_error(&err);
  rt::set_standard_input(&in);
  Outcome result;
  {
    veskan::veskan_application application;
    std::vector<std::string> all = {"veskan"};
    all.insert(all.end(), args.begin(), args.end());
    veskan::veskan_application_set_arguments(application, all);
    try {
      application.run(result.status);
      application.destroy();
    } catch (const rt::Stop& stop) {
      result.status = rt::finish_stop(stop);
    }
  }
  rt::close_all_units();
  rt::set_standard_output(nullptr);
  rt::set_standard_error(nullptr);
  rt::set_standard_input(nullptr);
  result.out = out.str();
  result.err = err.str();
  return result;
}

// Real answers that must lie in a range: positions, steps, weights, multipliers. The text reader
// gives only finite numbers, but a number near the largest double (1e308) overflows in the
// amplitudes and penalties built from it and leaves the goal NaN. Outside its range an answer is
// refused with the line " <question> must lie between <low> and <high>": on the console before
// the question is asked again (the earlier value its default), from the command file as the
// message of the fatal path.
#pragma once

#include <string>
#include <string_view>

#include "cmdfile.hpp"
#include "fatal.hpp"

namespace cmdfile {

struct RealRange {
  double low;
  double high;
  bool holds(double value) const { return value >= low && value <= high; }
};

// Lengths in angstrom: the model file's coordinate fields hold no more than 4 digits before the
// point, and the amplitude shift is far from overflow there.
inline constexpr double max_length = 1.0e4;
inline constexpr RealRange position_range{-max_length, max_length};
inline constexpr RealRange spatial_step_range{0.0, max_length};
inline constexpr RealRange angular_step_range{0.0, 360.0};  // degrees: larger rotations repeat
// Penalty weights and targets: no meaning below 0; 10^6 times a penalty is far from overflow.
inline constexpr RealRange weight_range{0.0, 1.0e6};
// The schedule factor multiplies the temperature after each step: a negative one would make the
// temperature negative from the second step on, a factor above 1 would heat instead of cool.
inline constexpr RealRange schedule_factor_range{0.0, 1.0};

// The refusal line of an answer to question outside range.
std::string range_refusal(std::string_view question, RealRange range);

// Asks question on the console (value its default) until the answer lies in range, the refusal
// line before every repeat; the end of input there stops the run (status 2).
void ask_real_in_range(std::string_view question, double& value, RealRange range);

// Reads value from the command file's next record (message when it does not read); outside range
// the fatal path with the refusal line.
void read_real_in_range(CommandFile& command, FatalPath& fatal, std::string_view question, double& value,
                        std::string_view message, RealRange range);

}  // namespace cmdfile

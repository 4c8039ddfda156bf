// Real answers that must lie in a range or pass a check: positions, steps, weights, multipliers,
// the annealing schedule. The text reader gives only finite numbers, but a number near the
// largest double (1e308) overflows in the amplitudes and penalties built from it and leaves the
// goal NaN. An answer that is not taken is refused with a line saying why (for a range
// " <question> must lie between <low> and <high>"): on the console by refuse_answer, the line
// naming the answer (asked again with the earlier value as its default at a terminal), from the
// command file as the message of the fatal path.
#pragma once

#include <functional>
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

// Positions in angstrom: korvel6's model file shows them in REMARK fields of 8 columns with 3
// decimals, which hold -999.999 to 9999.999 (a minus sign takes a column).
inline constexpr RealRange position_range{-999.999, 9999.999};
// Steps of a move: a shift in angstrom (far from overflow in the amplitude shift) and a turn in
// degrees (larger turns repeat).
inline constexpr double max_step_length = 1.0e4;
inline constexpr RealRange spatial_step_range{0.0, max_step_length};
inline constexpr RealRange angular_step_range{0.0, 360.0};
// Penalty weights and trelk8e's loop target Rg (a length): no meaning below 0; 10^6 times a
// penalty, and a target of 10^6 angstrom, are far from overflow.
inline constexpr RealRange parameter_range{0.0, 1.0e6};
// trelk8e's dummy-residue form-factor multiplier: its sign chooses the mode, its square scales the
// loops' intensity.
inline constexpr RealRange multiplier_range{-1.0e6, 1.0e6};
// The schedule factor multiplies the temperature after each step: a negative one would make the
// temperature negative from the second step on, a factor above 1 would heat instead of cool.
inline constexpr RealRange schedule_factor_range{0.0, 1.0};

// The line that refuses an answer, "" for an answer that is taken.
using RealCheck = std::function<std::string(double)>;

// The refusal line of an answer to question outside range.
std::string range_refusal(std::string_view question, RealRange range);
// The check of range for question.
RealCheck range_check(std::string_view question, RealRange range);

// Asks question on the console (value its default) until check takes the answer: an answer it
// refuses is refused by refuse_answer (at a terminal: its line, naming the answer, and the question
// again with the earlier value as its default). The end of input is the question's own (the run's
// end-of-input handler); a default the check refuses stops the run (status 2) there.
void ask_checked_real(std::string_view question, double& value, const RealCheck& check);
// ask_checked_real held to range.
void ask_real_in_range(std::string_view question, double& value, RealRange range);

// Reads value from the command file's next record (message when it does not read); an answer that
// check refuses stops the run at that record with its line (CommandFile::refuse).
void read_checked_real(CommandFile& command, double& value, std::string_view message, const RealCheck& check);
// read_checked_real held to range.
void read_real_in_range(CommandFile& command, std::string_view question, double& value, std::string_view message,
                        RealRange range);

// A penalty weight or parameter of an Expert run: asked on the console within parameter_range when
// ask, shown on the screen otherwise; written to the log in both cases.
void expert_parameter(bool ask, std::string_view label, double& value, int screen, int log);

}  // namespace cmdfile

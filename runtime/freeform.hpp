// Free-form (list-directed) records.
// Writing: one blank, then the values, a number set off from its neighbours by one blank and
// two texts in a row joined as they stand; integers as I0, reals in the fewest significant
// digits that read back to the same single-precision value (to the same double when outside
// the single-precision range), written fixed with at least one decimal when
// 0.001 <= |x| < 10^7 (12.5, 100.0, 0.001, -3.1415927) and otherwise as 0.ddddE+xx
// (0.15E-04, 0.60221408E+24); zero is 0.0.
// Reading: values separated by blanks, or by a comma with blanks around it; the end of a record
// separates like a blank and further records are read while targets remain; the rest of the last
// record read is dropped. A "/" ends the list, leaving the remaining targets unchanged; an empty
// value between two commas (or r*, r empty values) leaves its targets unchanged; r*value gives
// value to r targets. Integer targets take integer text, real targets integer or real text (with
// an E, D or Q exponent); text targets (fixed length: assigned cut or blank-filled) take a quoted
// text ('...' or "...", the quote doubled inside, may run on to the next record) or an unquoted
// word up to the next blank or comma (a "/" inside a word belongs to it).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "format.hpp"

namespace rt {

// The free-form record of the values (with its leading blank).
std::string list_record(std::initializer_list<Arg> values);
std::string list_record(const std::vector<Arg>& values);
// Writes the free-form record on a unit.
int write_list(int unit, std::initializer_list<Arg> values);
int write_list(int unit, const std::vector<Arg>& values);
// Reads values from a unit, starting a new record and reading further records while targets
// remain; end_of_file when input ends first, bad_value when a value does not parse.
int read_list(int unit, std::initializer_list<Target> targets);
int read_list(int unit, const std::vector<Target>& targets);
// Reads values from one text (an internal record); end_of_file when it has too few values.
int read_list_text(std::string_view text, std::initializer_list<Target> targets);
int read_list_text(std::string_view text, const std::vector<Target>& targets);

}  // namespace rt

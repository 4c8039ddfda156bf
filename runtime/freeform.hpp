// Free-form (list-directed) records. Writing: one blank, then the values separated by blanks;
// texts as they stand, integers as I0, reals in the shortest G-like form chosen once in
// freeform.cpp. Reading: values separated by blanks or commas (a "/" ends the list, leaving the
// remaining targets unchanged), continuing on further records while values are still missing.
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
// Reads values from a unit, reading further records while targets remain.
// end_of_file when input ends first, bad_value when a value does not parse.
int read_list(int unit, std::initializer_list<Target> targets);
// Reads values from one text (an internal record); end_of_file when it has too few values.
int read_list_text(std::string_view text, std::initializer_list<Target> targets);

}  // namespace rt

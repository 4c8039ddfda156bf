// Host description: three global records that describe the platform (input and output units,
// screen size, file-system kind, name-length limits), filled from a built-in platform table. They
// hold their values from program start, so labelled lines written before the first file question
// reach the screen; the file-name question fills them again on every call.
// SYSINF1: 1 input unit, 2 output unit (the screen), 3 screen columns, 4 screen lines, 5-7 further
// values, 8 the longest file specification, 9 the longest file name.
// SYSINF2: operating system, file-system kind, processor (16 characters each, blank-filled).
// SYSTEM3: a 256-character trailer.
#pragma once

#include <array>
#include <string>
#include <string_view>

extern std::array<int, 9> SYSINF1;
extern std::array<std::string, 3> SYSINF2;
extern std::string SYSTEM3;

// One row of the platform table, chosen by the operating-system word.
struct PlatformRow {
  std::string_view operating_system;
  std::string_view file_system;
  int screen_columns;
  int screen_lines;
  int longest_specification;
  int longest_name;
};

// The row of the operating-system word OS (the whole 16-character word compared); the last row
// for any other word.
const PlatformRow& platform_row(std::string_view OS);
// The operating system compiled in.
inline constexpr std::string_view compiled_operating_system = "WIN_NT";
// Fills the three records for the operating system OS (the row of its word) on an "x86".
void fill_host_description(std::string_view OS = compiled_operating_system);

// The file-system kind under which file names typed on this machine are parsed: its directories
// are separated by "/". The host description keeps its own word for what it prints.
inline constexpr std::string_view name_file_system = "UNIX";

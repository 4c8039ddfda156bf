// The logs and result files of korvel6 and trelk8e as each program knows them: a log by its first
// record (the program's start line), a model file by its REMARK lines, trelk8e's theoretical
// curve file by its exact layout. A run takes a log name only when the log would replace nothing
// but an earlier log of its own program that no other run is writing, and when no other log of
// either program in its folder, and no model file of the other program, shares its results' names.
#pragma once

#include <string>
#include <string_view>

namespace cmdfile {

// What tells one program's files from the other's.
struct ResultProgram {
  std::string_view name;       // "korvel6", "trelk8e"
  std::string_view log_start;  // the start line of its log, leading blanks aside
  std::string_view model_mark; // the start of a REMARK line that only its model file holds
};
inline constexpr ResultProgram korvel_program{"korvel6", "=== KORVEL06  started at", "REMARK Discog:"};
inline constexpr ResultProgram trelk_program{"trelk8e", "=== TRELK08  started at", "REMARK Ang:"};

// The program whose log the regular file at path is, nullptr when it is none of theirs (or cannot
// be read). unit: a free unit for reading.
const ResultProgram* log_program(const std::string& path, int unit);
// The program whose model file the regular file at path is, nullptr when none.
const ResultProgram* model_program(const std::string& path, int unit);
// True when the file at path has the exact layout of trelk8e's theoretical curve file: one or more
// free-form records of exactly two reals (a blank before each, fixed with a decimal point or in
// the 0.ddddE+xx form), nothing else.
bool is_theoretical_curve_file(const std::string& path, int unit);

// Why the log may not be opened under name, "" when it may. name is taken in folder (the working
// folder when empty); the lines name it as given. start_text: the start line of the program's log.
// The log replaces no file but an earlier log of its own program, refused when another run holds
// its lock (that run is writing it); another log of either program in the folder whose
// identificator is the same, or the other program's model file under the results' name, is
// refused too (its results would be replaced).
std::string log_name_refusal(const std::string& name, std::string_view start_text, int unit,
                             const std::string& folder = "");

// Takes the lock of the run's log at path, held until the process ends: "" when taken (or when
// the system takes no lock there), the refusal naming the log as name when another run holds it.
std::string lock_log(const std::string& path, const std::string& name);
// Gives the lock up (at the end of a run: the process may go on, as a test does).
void unlock_log(const std::string& path);

}  // namespace cmdfile

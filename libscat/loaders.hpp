// What the three file loaders of the scattering library share: the action word that selects
// reading or writing, the loader statuses and the line that reports a file that does not open.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Loader statuses: 0 success; -1 the file does not open (or PDB input cut at its capacity);
// -2 a record of an Alms file that is malformed or fails to read or write, or numbers of an Alms or
// data file that are not finite; -3 a wrong action word.
inline constexpr int loader_open_failed = -1;
inline constexpr int loader_bad_record = -2;
inline constexpr int loader_wrong_action = -3;

enum class LoaderAction { read, write, wrong };

// READ... reads and WRITE... writes, letters compared without regard to case and anything after
// the word ignored (READING reads); any other word is wrong.
LoaderAction loader_action(std::string_view ACTION);

// The free-form line " NAME ---E- Error opening data file "FNAME"." (a blank name shows as one blank),
// then the line that says why, calling the file what it is (WHAT: "data file", "Alms file"):
// " Cannot open the WHAT FNAME: " and the system's reason of the failed open, or " Cannot open
// the WHAT: the name is blank".
void report_open_error(std::string_view NAME, std::string_view FNAME, std::string_view WHAT);
// Why the file of the last open error a loader reported did not open: the system's reason ("No
// such file or directory") or "the name is blank"; for the lines of the programs that name the file.
const std::string& loader_open_reason();

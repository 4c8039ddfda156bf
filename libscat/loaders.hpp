// What the three file loaders of the scattering library share: the action word that selects
// reading or writing, the loader statuses and the line that reports a file that does not open.
#pragma once

#include <cstddef>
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

// The free-form line " NAME ---E- Error opening data file "FNAME"." (a blank name shows as one blank).
void report_open_error(std::string_view NAME, std::string_view FNAME);

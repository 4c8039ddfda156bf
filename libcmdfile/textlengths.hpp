// Lengths of the texts korvel6 and trelk8e read alike: the answers both ask for, and the titles
// and atom names of the data, Alms and PDB files both load.
#pragma once

namespace cmdfile {

inline constexpr int log_name_length = 20;
inline constexpr int description_length = 50;
inline constexpr int data_name_length = 30;
inline constexpr int alms_name_length = 30;
inline constexpr int curve_title_length = 80;  // title line of a data file
inline constexpr int alms_title_length = 30;   // title of an Alms file
inline constexpr int atom_name_length = 16;    // PDB columns 12-27

}  // namespace cmdfile

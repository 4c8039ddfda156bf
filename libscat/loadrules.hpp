// Rules korvel6 and trelk8e share around their loaders: the PDB file an Alms title names, the
// comparison of a later body's amplitude grid with the first one's, the loading of a body's Alms
// file against that grid, the angular-unit factor of a
// curve and the points its fitting range keeps.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "amplitudes.hpp"

// The PDB file name of an Alms title: the title up to and including the first "." of its last
// path component, followed by "pdb" ("lyso.abc" and "lyso.pdb" give "lyso.pdb", "./x.pdb" gives
// "./x.pdb", a title without "." gives "pdb"). A name longer than the 30 characters that hold it
// is refused (nullopt).
std::optional<std::string> pdb_name_from_title(std::string_view title);
inline constexpr int pdb_name_length = 30;

// How a later body's grid compares with the first one's: exact comparison of every s value.
enum class GridMatch { same, different_count, different_axes };
GridMatch compare_grid(const std::vector<double>& first, const std::vector<double>& grid);

// What became of a body's Alms file.
enum class AlmsLoad { loaded, not_loaded, different_count, different_axes };
// Reads the Alms file FNAME on unit IUNIT into ALM with its title (TITLE, its field) and order LM.
// The first body (FIRST) sets the common grid GRID and the selection flags SEL (on up to its
// order) and reports its order and points on the screen; a later body's grid must equal GRID
// exactly, or its line goes to the screen.
AlmsLoad load_body_alms(int IUNIT, std::string_view FNAME, bool FIRST, std::string& TITLE, int& LM,
                        AmplitudeArray& ALM, std::vector<double>& GRID, std::vector<int>& SEL);
// The log's lines of a body's Alms file once the file is taken: its points NS and order LM.
void log_body_alms(int LOGUNIT, int NS, int LM);

// Factor on s of an angular-unit code: 0.1 (code 2), 6.2831852 (3), 0.62831852 (4); every other
// code leaves s unchanged (factor 1.0, and no report).
double angular_unit_factor(int code);

// Points kept by the fitting range f of a curve of n points S(1..n): n for f >= 1, otherwise the
// index that LOCATE gives for f x S(n) (the points below f x S(n)). 0 when nothing is left.
int fitting_range_points(const double* S, int n, double f);

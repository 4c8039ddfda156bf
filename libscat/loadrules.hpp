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

// The PDB file name of an Alms title: the title up to and including the last "." of its last
// path component, followed by "pdb" ("b.v2.pdb" gives "b.v2.pdb", "lyso.abc" gives "lyso.pdb",
// "../d.v2/x.pdb" gives "../d.v2/x.pdb"); a last component without "." gets ".pdb" ("b" gives
// "b.pdb"). A title that names no file (blank, or ending in a folder separator) gives nullopt.
std::optional<std::string> pdb_name_from_title(std::string_view title);

// Opens the PDB file PDB_NAME that the title of the Alms file ALMS_NAME names ("" when it names
// none) for reading on IUNIT. "" when it opened, else the line that refuses it, naming both files
// (" No such pdb file b.pdb, named by Alms file b.alm"; for another failure " Cannot read pdb file
// b.pdb, named by Alms file b.alm:" and the system's reason).
std::string open_named_pdb(int IUNIT, std::string_view PDB_NAME, std::string_view ALMS_NAME);

// How a later body's grid compares with the first one's: exact comparison of every s value.
enum class GridMatch { same, different_count, different_axes };
GridMatch compare_grid(const std::vector<double>& first, const std::vector<double>& grid);

// What became of a body's Alms file: not_opened when it did not open (loader_open_reason says
// why), not_loaded when it opened but does not read.
enum class AlmsLoad { loaded, not_opened, not_loaded, different_count, different_axes };
// Reads the Alms file FNAME on unit IUNIT into ALM with its title (TITLE, its field) and order LM.
// The first body (FIRST_FNAME empty) sets the common grid GRID and the selection flags SEL (on up
// to its order) and reports its order and points on the screen. A later body's grid must equal
// GRID, that of the first body's Alms file FIRST_FNAME, exactly: otherwise MISMATCH gets the line
// that says so, naming both files (the first body's count first: "Different number of angular
// points 61 51 in Alms files a.alm and b.alm", "Different angular axes in Alms files a.alm and
// b.alm"), and the line goes to the screen.
AlmsLoad load_body_alms(int IUNIT, std::string_view FNAME, std::string_view FIRST_FNAME, std::string& TITLE, int& LM,
                        AmplitudeArray& ALM, std::vector<double>& GRID, std::vector<int>& SEL, std::string& MISMATCH);
// The log's lines of a body's Alms file once the file is taken: its points NS and order LM.
void log_body_alms(int LOGUNIT, int NS, int LM);
// The log's lines of the files a body is taken from: the Alms title TITLE ("Evaluated from the
// file") and the PDB file PDB_NAME it names, whose atoms the body uses.
void log_body_files(int LOGUNIT, std::string_view TITLE, std::string_view PDB_NAME);

// Factor on s of an angular-unit code: 0.1 (code 2), 6.2831852 (3), 0.62831852 (4); every other
// code leaves s unchanged (factor 1.0, and no report).
double angular_unit_factor(int code);

// Points kept by the fitting range f of a curve of n points S(1..n): n for f >= 1, otherwise the
// index that LOCATE gives for f x S(n) (the points below f x S(n)). 0 when nothing is left.
int fitting_range_points(const double* S, int n, double f);

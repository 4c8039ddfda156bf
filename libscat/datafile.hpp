// Experimental data files: a title line, any lines before the data, then lines of s, I and
// optionally the error of I. Reading drops unusable points, sorts by s and gives every point an
// error (the file's own when every point has one, else estimated from the curve); writing puts
// the curve back in E14.6 fields.
#pragma once

#include <string>
#include <string_view>

// Reads (ACTION READ...) or writes (WRITE...) the data file FNAME on unit IUNIT.
// Reading: TITLE (its length) gets line 1; lines that do not give s >= 0 and I > 0 are passed
// over until the first that does; data lines follow until the end of the file, a line with fewer
// than two words in its first 80 columns, or one that does not read; at most NMAX points. Points
// with I = 0 or a given error 0 are dropped, a negative error taken as its magnitude. S, AI, ERR
// (NMAX values each) and NPTS are filled and RELERR is the relative error level (negative when the
// errors are the 3 % fallback); RELERR is left alone when no point was read.
// Writing: TITLE, then s, I and the error (RELERR > 0) or s and I for each of the NPTS points.
// IERR: 0, -1 the file does not open (line " LOAINT ---E- Error opening data file "name"."), -2 a
// curve read whose values or errors are not all finite, overflowing in the sums of squares or the
// error estimate (line " LOAINT ---E- Values out of range in data file "name"."), -3 a wrong
// action word. A file without its title line, or a failing write, stops the run.
void LOAINT(std::string_view ACTION, int IUNIT, std::string_view FNAME, std::string& TITLE, double* S, double* AI,
            double* ERR, int NMAX, int& NPTS, double& RELERR, int& IERR);

// The line of a curve refused because its values are out of range (IERR -2):
// " LOAINT ---E- Values out of range in data file "name".".
std::string values_out_of_range_message(std::string_view FNAME);

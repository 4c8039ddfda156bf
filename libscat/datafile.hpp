// Experimental data files: a title line, any lines before the data, then one point per line (s,
// I and optionally the error of I, separated by blanks or commas). The reader drops unusable
// points, sorts the points by s and gives every point an error: the file's own, or, when one
// point came without it, errors estimated from the curve for every point.
#pragma once

#include <string>
#include <string_view>

// Reads (ACTION READ...) or writes (WRITE...) the curve of the file FNAME on unit IUNIT.
// Reading fills TITLE (cut or blank-filled to its length), S, AI, ERR (NMAX values each), NPTS
// and RELERR: sqrt(sum ERR^2 / sum AI^2) when every point had its error, else sign(v) sqrt(|v|)
// of ERREST's result v (-0.03 for the 3 % errors). No data line leaves NPTS 0 and RELERR as it
// was. Writing: the title, then s, I and the error as three E14.6 fields when RELERR > 0, else
// s and I. IERR 0, or -1 when FNAME is blank or the file does not open (with the open-error line).
// A wrong action word writes " LOAINT ---E- Called with wrong action." and does nothing. An
// empty file (no title) stops the run.
void LOAINT(std::string_view ACTION, int IUNIT, std::string_view FNAME, std::string& TITLE, double* S, double* AI,
            double* ERR, int NMAX, int& NPTS, double& RELERR, int& IERR);

// Errors of the curve S(1..N) (ascending), AI(1..N) into ERR: the twice-smoothed logarithm of the
// intensity gives residuals; when the runs test takes them for noise (or the curve has fewer than
// 20 points), ERR is their smoothed absolute value and the result sum ERR^2 / sum AI^2; otherwise
// ERR = 3 % of the intensity and the result -0.0009. Every point is handled, however many.
double ERREST(int N, const double* S, const double* AI, double* ERR);

// Alms files: the partial scattering amplitudes A_lm(s) of one body on its s grid, as binary
// records framed by their byte count: the title length; the title, LM and the number of s points;
// the s values (single precision); one record of NS single-precision complex values per packed
// (l, m) entry, l = 0..LM, m = 0..l.
#pragma once

#include <string>
#include <string_view>

#include "amplitudes.hpp"

// Reads (ACTION READ...) or writes (WRITE...) the Alms file FNAME on unit IUNIT.
// Reading fills TITLE (its first NCH characters, cut to the field; the rest kept), LM, NS,
// S(1..NS) (S holds max_s_points values) and ALM (reshaped to LM, NS); orders above 20 and more
// than 256 points are reduced with a warning line. Writing takes them as input and stores the
// title's significant part (a single blank for a blank title).
// IERR: 0 success, -1 the file does not open, -2 a record that is malformed or fails, or an s
// value or amplitude read that is not a finite number (file closed, line " LOALMS ---E-: Fatal
// error in Alms file.", after a line naming the file for a value not finite), -3 a wrong action
// word. A file that ends before its last record stops the run (status 2).
void LOALMS(std::string_view ACTION, int IUNIT, std::string_view FNAME, std::string& TITLE, int& LM, int& NS,
            double* S, AmplitudeArray& ALM, int& IERR);

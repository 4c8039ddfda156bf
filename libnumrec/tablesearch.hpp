// Search in an ordered table (Numerical Recipes' locate and hunt). XX points at XX(1) of a table
// XX(1..N), ascending (XX(N) > XX(1)) or descending; the result J brackets X: for an ascending
// table XX(J) < X <= XX(J+1), with J = 0 below the table and J = N above it.
#pragma once

// J in 0..N by bisection. A table with XX(N) = XX(1) gives 0.
void LOCATE(const double* XX, int N, double X, int& J);
// The same bracket found by hunting outwards from the guess JLO (any value; outside 1..N it is
// ignored) before bisecting; for X equal to a table entry the result may differ from LOCATE's
// by one.
void HUNT(const double* XX, int N, double X, int& JLO);

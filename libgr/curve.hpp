// Polylines with marker symbols in world coordinates.
#pragma once

#include <string_view>

// Draws the N points (X, Y): a marker (the first character of SYMBOL) at point 1 and at every
// point i with i + 1 a multiple of ISTEP when ISTEP is not 0, and lines between the points when
// ISTEP >= 0. Markers: "." a dot, "c"/"d" an open/filled circle and "r"/"s" an open/filled square
// of 2 pixels, "C", "D", "R", "S" the same of 3 pixels; any other character is written centred.
void CURVE(int N, const double* X, const double* Y, std::string_view SYMBOL, int ISTEP);

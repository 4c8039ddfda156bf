// Built-in residue form factors: 21 curves (the 20 residue types in the order of the residue codes,
// then an averaged residue) and two correction curves, on 101 s values 0, 0.015, ..., 1.5 1/Angstrom.
// The table is a reconstruction: each curve is known at s = 0, 0.15, 0.30, 0.75 and 1.50, and its
// other 96 values come from a shape-preserving monotone cubic (Fritsch-Carlson) through those five
// points, rounded to single precision like the five.
#pragma once

#include <array>

inline constexpr int form_factor_points = 101;   // s values of the built-in grid
inline constexpr int form_factor_curves = 21;    // 20 residue types and the averaged residue
inline constexpr int form_factor_column = 256;   // values one column of the caller's FF holds
inline constexpr int form_factor_knots = 5;      // points each curve is given at

// Grid positions (0-based) of the five given points: s = 0, 0.15, 0.30, 0.75, 1.50.
inline constexpr std::array<int, form_factor_knots> form_factor_knot_index = {0, 10, 20, 50, 100};

// The five given values of residue curve t (1..21) and of the two correction curves.
const std::array<float, form_factor_knots>& form_factor_knot_values(int t);
const std::array<float, form_factor_knots>& correction_knot_values(bool individual);

// S(1..101) the grid; FF column t (values (t-1) 256 + 1 .. (t-1) 256 + 101) curve t = 1..21;
// FFAV(1..101) the correction curve of MODE ('I' or 'i' individual, anything else averaged).
void FFSTORE(double* S, double* FF, double* FFAV, char MODE);

// Values of a monotone cubic (Fritsch-Carlson) through the points (x_i, y_i), x increasing, at
// the abscissae xs: the given points come back exactly, and between two neighbours whose values
// differ the curve stays between them.
void monotone_cubic(const double* x, const double* y, int n, const double* xs, int count, double* out);

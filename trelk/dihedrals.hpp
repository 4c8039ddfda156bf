// Virtual dihedral angles of a CA trace and their penalty against the built-in map of allowed
// (virtual bond angle, dihedral) pairs. Arrays are indexed from residue 1 at element 0.
#pragma once

inline constexpr int map_bins = 36;

// The map value 0..3 of angle bin a (columns, 5 degrees from 0) and dihedral bin d (rows,
// 10 degrees from +180 down to -180), both 1..36.
int angle_dihedral_cost(int a, int d);
// Bins of an angle and a dihedral in degrees: integer part of ANG/5 plus 1, of 18 - DIH/10 plus 1,
// both held to 1..36 (a value that is not a number counts as 180 degrees).
int angle_map_bin(double ANG);
int dihedral_map_bin(double DIH);

// DIH(2..N-2): the signed dihedral of CA(i-1), CA(i), CA(i+1), CA(i+2) in degrees, -180..180;
// 180 where three of the four positions are collinear (no plane to measure from).
void DIHEDRAL(int N, const double* XYZ, double* DIH);
// PEN = sqrt((sum over i = 2..N-2 of MAP(a_i, d_i)^2)/N); 0 for N <= 3.
void DIHPEN(const double* ANG, const double* DIH, int N, double& PEN);

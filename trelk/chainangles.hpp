// Virtual bond angles of a CA trace, the two built-in reference histograms of those angles, and
// the angle penalty: the distance of the angles that touch a dummy residue from the reference.
// Arrays are indexed from residue 1 at element 0: ANG(i) is ANG[i - 1].
#pragma once

#include <array>

inline constexpr int angle_bins = 36;  // 5 degrees each

// The reference histogram: MODE non-zero the first, 0 the second (single-precision values).
const std::array<float, angle_bins>& angle_reference_histogram(int MODE);
// sigma(j), j = 1..36 at element j - 1: 0.1 first histogram(j) - |j - 19|/3600 + 0.007.
const std::array<double, angle_bins>& angle_tolerances();

// ANG(2..N-1): the angle at CA(i) between CA(i-1) and CA(i+1), 0..180 degrees. A cosine that
// rounding puts beyond 1 is reported and cut to +-1; coincident positions give 180.
void GETANG2(int N, const double* XYZ, double* ANG);
// PEN: sqrt((1/35) sum over bins of ((R - H)/sigma)^2), H the histogram of the angles i = 2..N-1
// at which residue i-1, i or i+1 has model code 0 (each shared between its two nearest bin centres),
// R the reference of MODE. 0 when no angle touches a dummy residue.
void ANGPEN1(int N, const double* ANG, int MODE, const int* ICODE, double& PEN);

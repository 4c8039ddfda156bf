// Moving a body's amplitudes: turned by an orientation (and optionally a further turn about an
// axis), then translated by a vector. The shift along the vector is done by turning the vector
// onto z, shifting along z and turning back.
#pragma once

#include <span>

#include "amplitudes.hpp"

// ALMOUT = amplitudes of the body ALM (orders 0..LM, s values S(1..NS), selection SEL) whose points
// are moved by Y = R X + V, R the matrix of (A, B, G). ALMOUT may be ALM; an ALMOUT of fewer orders
// or fewer s points is reshaped to LM, NS first. Stops the run when the shift table
// overflows or ALM holds fewer orders or s points than asked.
void MUTALM(const AmplitudeArray& ALM, int LM, std::span<const int> SEL, const double* S, int NS, double A,
            double B, double G, const double* V, AmplitudeArray& ALMOUT);
// As MUTALM with Y = Rpsi R X + V, Rpsi the turn by PSI about the axis of polar angles (T, P).
// On return (T, P, PSI) hold the Euler angles of the combined orientation Rpsi R.
void MUTALM3(const AmplitudeArray& ALM, int LM, std::span<const int> SEL, const double* S, int NS, double A,
             double B, double G, double& T, double& P, double& PSI, const double* V, AmplitudeArray& ALMOUT);

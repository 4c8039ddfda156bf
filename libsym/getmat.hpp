// Rotation about an arbitrary axis.
#pragma once

// R (3 x 3 by columns) = rotation by PSI about the unit axis of polar angles (THETA, PHI);
// a positive PSI turns counter-clockwise seen from the tip of the axis.
void GETMAT(double THETA, double PHI, double PSI, double* R);

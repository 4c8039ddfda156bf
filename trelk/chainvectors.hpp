// Small 3-vector helpers of the chain geometry, and the rotation about an axis as Euler angles.
#pragma once

// Scales V to unit length; a zero vector stays zero.
void NORMVEC(double* V);
// Scalar product of A and B, accumulated in single precision.
double SCALPROD(const double* A, const double* B);
// C = A x B.
void VECPROD(const double* A, const double* B, double* C);
// (A, B, G): the Euler angles of the rotation by OMEGA about the unit axis of polar angles
// (THETA, PHI) (GETMAT, then EULGET).
void AXREUL(double THETA, double PHI, double OMEGA, double& A, double& B, double& G);

// Vector helpers of the chain geometry and the axis-angle rotation as Euler angles.
#include "chainvectors.hpp"

#include <cmath>

#include "euler.hpp"
#include "getmat.hpp"

void NORMVEC(double* V) {
  const double length = std::sqrt(V[0] * V[0] + V[1] * V[1] + V[2] * V[2]);
  // A zero vector is left as is instead of being divided by zero.
  if (length == 0.0) return;
  for (int i = 0; i < 3; ++i) V[i] /= length;
}

double SCALPROD(const double* A, const double* B) {
  float sum = 0.0f;
  // Each partial sum is rounded to single precision before the next product is added.
  for (int i = 0; i < 3; ++i) sum = static_cast<float>(sum + A[i] * B[i]);
  return sum;
}

void VECPROD(const double* A, const double* B, double* C) {
  C[0] = A[1] * B[2] - A[2] * B[1];
  C[1] = A[2] * B[0] - A[0] * B[2];
  C[2] = A[0] * B[1] - A[1] * B[0];
}

void AXREUL(double THETA, double PHI, double OMEGA, double& A, double& B, double& G) {
  double R[9];
  GETMAT(THETA, PHI, OMEGA, R);
  EULGET(R, A, B, G);
}

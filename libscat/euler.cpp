// Euler-angle matrices, their inverse map, small matrix products and polar coordinates.
#include "euler.hpp"

#include <algorithm>
#include <cmath>

namespace {
// Full turn added to negative angles from atan2, moving them from (-pi, pi] into [0, 2 pi).
constexpr double two_pi = 6.283185307179586;
}

void EULROT(double A, double B, double G, double* R) {
  const double ca = std::cos(A), sa = std::sin(A);
  const double cb = std::cos(B), sb = std::sin(B);
  const double cg = std::cos(G), sg = std::sin(G);
  // Entries go in column order, so R[i-1 + 3(j-1)] holds R(i,j), as the trailing labels show; R33
  // = cos B alone carries B, which EULGET reads back first.
  R[0] = cg * ca * cb - sg * sa;   // R11
  R[1] = -sg * ca - cg * cb * sa;  // R21
  R[2] = cg * sb;                  // R31
  R[3] = cg * sa + sg * ca * cb;   // R12
  R[4] = cg * ca - sg * cb * sa;   // R22
  R[5] = sg * sb;                  // R32
  R[6] = -ca * sb;                 // R13
  R[7] = sa * sb;                  // R23
  R[8] = cb;                       // R33
}

void EULGET(const double* R, double& A, double& B, double& G) {
  // Rounding can push R33 just outside [-1, 1], where acos would give a not-a-number.
  const double r33 = std::clamp(R[8], -1.0, 1.0);
  B = std::acos(r33);
  A = 0.0;
  G = 0.0;
  const double r13 = R[6], r23 = R[7], r31 = R[2], r32 = R[5], r12 = R[3], r22 = R[4];
  // Near B = 0 or pi, sin B vanishes and A and G cannot be told apart. The else branch then puts
  // the whole turn into A with G = 0: R12, R22 equal sin and cos of A + G when B = 0, and of A - G
  // when B = pi.
  if (std::fabs(r33) < 0.9999999999) {
    const double s = std::sin(B);
    // Since s > 0, dividing keeps the atan2 quadrant: R23 = sin A sin B and -R13 = cos A sin B.
    if (r23 != 0.0 || r13 != 0.0) A = std::atan2(r23 / s, -r13 / s);
    if (r32 != 0.0 || r31 != 0.0) G = std::atan2(r32 / s, r31 / s);
  } else if (r12 != 0.0 || r22 != 0.0) {
    A = std::atan2(r12, r22);
  }
  if (A < 0.0) A += two_pi;
  if (G < 0.0) G += two_pi;
}

void ROTVEC(const double* X, double A, double B, double G, double* Y) {
  double R[9];
  EULROT(A, B, G, R);
  // The fifth argument of MATVEC is not read.
  MATVEC(R, 3, 3, 3, 0, X, Y);
}

void MATMAT(int N, int LD, const double* A, const double* B, double* C) {
  for (int j = 0; j < N; ++j)
    for (int i = 0; i < N; ++i) {
      double sum = 0.0;
      // A(i,k) sits at i + LD k, so N = 2 with LD = 3 multiplies the top-left 2 x 2 blocks of 3 x
      // 3 arrays.
      for (int k = 0; k < N; ++k) sum += A[i + LD * k] * B[k + LD * j];
      C[i + LD * j] = sum;
    }
}

void MATVEC(const double* A, int N, int M, int LD, int, const double* X, double* Y) {
  for (int i = 0; i < N; ++i) {
    double sum = 0.0;
    for (int j = 0; j < M; ++j) sum += A[i + LD * j] * X[j];
    Y[i] = sum;
  }
}

void POLDEC(double R, double THETA, double PHI, double* XYZ) {
  XYZ[0] = R * std::sin(THETA) * std::cos(PHI);
  XYZ[1] = R * std::sin(THETA) * std::sin(PHI);
  XYZ[2] = R * std::cos(THETA);
}

void DECPOL(const double* XYZ, double& R, double& THETA, double& PHI) {
  const double x = XYZ[0], y = XYZ[1], z = XYZ[2];
  R = std::sqrt(x * x + y * y + z * z);
  // The origin gets THETA = 0 instead of acos of 0/0.
  THETA = R == 0.0 ? 0.0 : std::acos(z / R);
  PHI = 0.0;
  // Points on the z axis keep PHI = 0.
  if (x != 0.0 || y != 0.0) {
    PHI = std::atan2(y, x);
    if (PHI < 0.0) PHI += two_pi;
  }
}

double DIST2(const double* P1, const double* P2) {
  const double dx = P1[0] - P2[0], dy = P1[1] - P2[1], dz = P1[2] - P2[2];
  return dx * dx + dy * dy + dz * dz;
}

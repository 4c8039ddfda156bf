// Rotation geometry: Euler angles (z-y-z) and their matrices, 3 x 3 matrix and vector products,
// polar coordinates and squared distances. Matrices are stored by columns: R(i,j) is R[i-1 + 3(j-1)].
// The matrix of (A, B, G) is the transpose of Rz(G) Ry(B) Rz(A); a vector turns as Y = R X.
#pragma once

// R = rotation matrix of the Euler angles (A, B, G).
void EULROT(double A, double B, double G, double* R);
// Euler angles of the rotation matrix R, A and G in [0, 2 pi), B in [0, pi].
void EULGET(const double* R, double& A, double& B, double& G);
// Y = R X with R the matrix of (A, B, G).
void ROTVEC(const double* X, double A, double B, double G, double* Y);
// C = A B for N x N matrices stored by columns with leading dimension LD.
void MATMAT(int N, int LD, const double* A, const double* B, double* C);
// Y(i) = sum over j = 1..M of A(i,j) X(j), i = 1..N; A by columns with leading dimension LD.
void MATVEC(const double* A, int N, int M, int LD, int unused, const double* X, double* Y);
// Cartesian XYZ of the polar coordinates (R, THETA, PHI).
void POLDEC(double R, double THETA, double PHI, double* XYZ);
// Polar coordinates of XYZ: R >= 0, THETA in [0, pi] from +z, PHI in [0, 2 pi) from +x.
void DECPOL(const double* XYZ, double& R, double& THETA, double& PHI);
// Squared distance of two points.
double DIST2(const double* P1, const double* P2);

// Packed symmetric and lower triangular matrices (the lower triangle stored row by row: A11; A21,
// A22; A31, A32, A33; ...; n(n+1)/2 values) and the inverse of a symmetric positive definite one
// by its Cholesky factor.
#pragma once

// Packed position (0-based) of element (I, J), I >= J >= 1.
inline int packed_index(int I, int J) { return I * (I - 1) / 2 + J - 1; }

// AINV = the packed inverse of the packed symmetric positive definite matrix A of order N:
// TRCHLU, TRINV, then TRSMUL. A matrix that is not positive definite gives a meaningless result.
void TRSINV(const double* A, double* AINV, int N);
// L = the packed lower Cholesky factor of A (A = L L^T), row by row; a pivot that is not positive
// gives a zero diagonal element (and zeros below it) instead of a not-a-number.
void TRCHLU(const double* A, double* L, int N);
// LINV = the packed inverse of the lower triangular L; 0 stands in for the reciprocal of a
// diagonal element that is not positive.
void TRINV(const double* L, double* LINV, int N);
// P = LINV^T LINV, packed.
void TRSMUL(const double* LINV, double* P, int N);

// Real symmetric eigenproblem of small order: Householder reduction to tridiagonal form, QL
// iteration with implicit shifts, eigenvalues sorted by decreasing absolute value with their
// eigenvectors; and the scaled Euclidean norm of a vector.
// Matrices are stored by columns with leading dimension NP: element (i, j), 1-based, at
// A[(i - 1) + (j - 1) NP]. Statuses: 0 success, -1 order out of range, -2 no convergence.
#pragma once

// Eigenvalues of the symmetric matrix in A's lower triangle into D(1..N) (|D(1)| >= |D(2)| >= ...),
// unit eigenvectors in the columns of A; E is workspace of N. Failures write message lines.
void F02RSM1(double* A, double* D, double* E, int NP, int N, int& IERR);
// Householder tridiagonalisation: D the diagonal, E(2..N) the subdiagonal (E(1) = 0), A := Q.
void F01TDR1(double* A, double* D, double* E, int NP, int N, int& IERR);
// QL iteration on the tridiagonal (D, E(2..N)), rotations accumulated into the columns of Z;
// on success D is sorted by decreasing absolute value and Z's columns follow.
void F02TDM1(double* D, double* E, double* Z, int NP, int N, int& IERR);
// Euclidean norm of X(1..N), scaled by the largest element so that it neither overflows nor
// underflows while the norm itself is representable.
double F01NORM2(const double* X, int N);

// Cholesky factor, triangular inverse and the product that gives the inverse of a packed
// symmetric positive definite matrix.
#include "packedmatrix.hpp"

#include <cmath>
#include <vector>

void TRSINV(const double* A, double* AINV, int N) {
  if (N < 1) return;
  // n(n+1)/2 packed values; for N = 3 that is 6.
  std::vector<double> L(static_cast<std::size_t>(N * (N + 1) / 2)), LINV(L.size());
  TRCHLU(A, L.data(), N);
  TRINV(L.data(), LINV.data(), N);
  TRSMUL(LINV.data(), AINV, N);
}

void TRCHLU(const double* A, double* L, int N) {
  for (int i = 1; i <= N; ++i) {
    for (int j = 1; j <= i; ++j) {
      double sum = A[packed_index(i, j)];
      // L(i,j) = (A(i,j) - sum over k < j of L(i,k) L(j,k)) / L(j,j); row j is already done
      // because j <= i.
      for (int k = 1; k < j; ++k) sum -= L[packed_index(i, k)] * L[packed_index(j, k)];
      if (i == j) {
        // A pivot that is not positive gives 0, and the else branch then zeroes the entries below
        // it.
        L[packed_index(i, i)] = sum > 0 ? std::sqrt(sum) : 0.0;
      } else {
        const double pivot = L[packed_index(j, j)];
        L[packed_index(i, j)] = pivot > 0 ? sum / pivot : 0.0;
      }
    }
  }
}

void TRINV(const double* L, double* LINV, int N) {
  for (int i = 1; i <= N; ++i) {
    const double diagonal = L[packed_index(i, i)];
    const double reciprocal = diagonal > 0 ? 1.0 / diagonal : 0.0;
    LINV[packed_index(i, i)] = reciprocal;
    for (int j = 1; j < i; ++j) {
      double sum = 0;
      // Forward substitution: LINV(k,j) for k < i comes from earlier rows, so rows must run in
      // ascending order.
      for (int k = j; k < i; ++k) sum += L[packed_index(i, k)] * LINV[packed_index(k, j)];
      LINV[packed_index(i, j)] = -reciprocal * sum;
    }
  }
}

void TRSMUL(const double* LINV, double* P, int N) {
  for (int i = 1; i <= N; ++i)
    for (int j = 1; j <= i; ++j) {
      double sum = 0;
      // A^-1 = LINV^T LINV; since LINV(k,i) = 0 for k < i, the sum starts at k = i.
      for (int k = i; k <= N; ++k) sum += LINV[packed_index(k, i)] * LINV[packed_index(k, j)];
      P[packed_index(i, j)] = sum;
    }
}

// Real symmetric eigenproblem: tred2-style Householder reduction and QL with implicit shifts
// (after the classical tred2/tql2 procedures), sorted by decreasing absolute value; scaled norm.
#include "eigen.hpp"

#include <cmath>
#include <string>

#include "machine.hpp"
#include "messages.hpp"

namespace {

// Column-major element (i, j), 1-based, of a matrix with leading dimension np.
inline double& at(double* a, int np, int i, int j) { return a[(i - 1) + static_cast<long>(j - 1) * np]; }

// Writes one message line: the routine name followed by the text.
void report(const char* name, const char* text) { I05MES(std::string(name) + text); }

void report_dimension(const char* name) { report(name, " --E- Working dimension exceeds  maximum value."); }

}  // namespace

// Handles rows N down to 2. Row i's elements left of the diagonal define a reflection that zeroes
// a(i, 1..i-2); e(i) receives the new subdiagonal and d(i) holds H, or 0 when the reflection is
// skipped. The second loop reads d(i) != 0 as "step i was applied", accumulates Q into A, and only
// then moves the diagonal into D.
void F01TDR1(double* A, double* D, double* E, int NP, int N, int& IERR) {
  if (N < 1 || N > NP) {
    IERR = -1;
    report_dimension("F01TDR1");
    return;
  }
  IERR = 0;
  // Below TOL the squared length of a row is treated as zero and its reflection skipped.
  static const double TOL = X02RMDC(3) / X02RMDC(2);
  auto a = [&](int i, int j) -> double& { return at(A, NP, i, j); };
  auto d = [&](int i) -> double& { return D[i - 1]; };
  auto e = [&](int i) -> double& { return E[i - 1]; };

  for (int i = N; i >= 2; --i) {
    int L = i - 1;
    double F = a(i, L);
    double G = 0.0;
    for (int k = 1; k <= i - 2; ++k) G += a(i, k) * a(i, k);
    double H = G + F * F;
    if (G < TOL) {
      e(i) = F;
      H = 0.0;
    } else {
      // G takes the sign opposite to F, so F - G adds magnitudes and does not cancel.
      G = F >= 0.0 ? -std::sqrt(H) : std::sqrt(H);
      e(i) = G;
      H = H - F * G;
      a(i, L) = F - G;
      F = 0.0;
      for (int j = 1; j <= L; ++j) {
        // u / H is kept in column i above the diagonal, and u itself stays in row i; the
        // accumulation loop reads both.
        a(j, i) = a(i, j) / H;
        G = 0.0;
        for (int k = 1; k <= j; ++k) G += a(j, k) * a(i, k);
        for (int k = j + 1; k <= L; ++k) G += a(k, j) * a(i, k);
        e(j) = G / H;
        F += e(j) * a(i, j);
      }
      // HH = u'p / 2H. e(j) becomes q = p - HH u, and the lower triangle is updated as A - u q' -
      // q u'.
      double HH = F / (H + H);
      for (int j = 1; j <= L; ++j) {
        F = a(i, j);
        G = e(j) - HH * F;
        e(j) = G;
        for (int k = 1; k <= j; ++k) a(j, k) = a(j, k) - F * e(k) - G * a(i, k);
      }
    }
    d(i) = H;
  }
  d(1) = 0.0;
  e(1) = 0.0;
  // Accumulate the reflections into A.
  for (int i = 1; i <= N; ++i) {
    int L = i - 1;
    if (d(i) != 0.0) {
      for (int j = 1; j <= L; ++j) {
        double G = 0.0;
        for (int k = 1; k <= L; ++k) G += a(i, k) * a(k, j);
        for (int k = 1; k <= L; ++k) a(k, j) -= G * a(k, i);
      }
    }
    // The diagonal is saved into D before a(i, i) is overwritten with 1 as part of Q.
    d(i) = a(i, i);
    a(i, i) = 1.0;
    for (int j = 1; j <= L; ++j) {
      a(j, i) = 0.0;
      a(i, j) = 0.0;
    }
  }
}

void F02TDM1(double* D, double* E, double* Z, int NP, int N, int& IERR) {
  if (N < 1 || N > NP) {
    IERR = -1;
    report_dimension("F02TDM1");
    return;
  }
  IERR = 0;
  static const double EPS = X02RMDC(2);
  auto z = [&](int i, int j) -> double& { return at(Z, NP, i, j); };
  auto d = [&](int i) -> double& { return D[i - 1]; };
  auto e = [&](int i) -> double& { return E[i - 1]; };

  // Shifts the subdiagonal down by one, so e(i) couples d(i) and d(i + 1); e(N) becomes 0.
  for (int i = 2; i <= N; ++i) e(i - 1) = e(i);
  e(N) = 0.0;
  // The iteration budget is per eigenvalue; e.g. N = 5 gives 30 + 30 * 2 = 90.
  const int LIMIT = 30 + 30 * (N / 2);

  for (int l = 1; l <= N; ++l) {
    int iterations = 0;
    for (;;) {
      int m = l;
      // Finds the first m at or after l whose coupling e(m) is negligible next to its neighbours;
      // m == l means d(l) has converged.
      for (; m <= N - 1; ++m) {
        double dd = std::fabs(d(m)) + std::fabs(d(m + 1));
        if (std::fabs(e(m)) <= EPS * dd) break;
      }
      if (m == l) break;
      if (iterations == LIMIT) {
        IERR = -2;
        report("F02TDM1", " --E- Convergence failure in QL routine.");
        return;
      }
      ++iterations;
      // The shift comes from the leading 2x2 block at l; R takes the sign of G so that G + R does
      // not cancel.
      double G = (d(l + 1) - d(l)) * 0.5 / e(l);
      double R = std::sqrt(G * G + 1.0);
      if (G < 0.0) R = -R;
      G = d(m) - d(l) + e(l) / (G + R);
      double S = 1.0, C = 1.0, P = 0.0;
      bool split = false;
      // The sweep runs from m - 1 down to l and divides by the larger of |F| and |G|, so C and S
      // stay bounded by 1.
      for (int i = m - 1; i >= l; --i) {
        double F = S * e(i);
        double B = C * e(i);
        if (std::fabs(G) <= std::fabs(F)) {
          if (F == 0.0) {
            // F = G = 0: the rotation is undefined. The matrix splits at i + 1; drop the
            // remaining sweep, keep the shift applied so far and test convergence again.
            e(i + 1) = 0.0;
            d(i + 1) -= P;
            e(m) = 0.0;
            split = true;
            break;
          }
          C = G / F;
          R = std::sqrt(C * C + 1.0);
          e(i + 1) = F * R;
          S = 1.0 / R;
          C = C * S;
        } else {
          S = F / G;
          R = std::sqrt(S * S + 1.0);
          e(i + 1) = G * R;
          C = 1.0 / R;
          S = S * C;
        }
        G = d(i + 1) - P;
        R = (d(i) - G) * S + 2.0 * C * B;
        P = S * R;
        d(i + 1) = G + P;
        G = C * R - B;
        // Applies the same plane rotation to columns i and i + 1 of Z, which keeps Z's columns
        // paired with D.
        for (int k = 1; k <= N; ++k) {
          F = z(k, i + 1);
          z(k, i + 1) = S * z(k, i) + C * F;
          z(k, i) = C * z(k, i) - S * F;
        }
      }
      if (split) continue;
      d(l) -= P;
      e(l) = G;
      e(m) = 0.0;
    }
  }
  // Selection sort by decreasing absolute value; an equal later value keeps its place.
  for (int i = 1; i <= N; ++i) {
    // For each i, finds the largest |d| at or after i and swaps both the value and its column of Z
    // into place.
    int k = i;
    for (int j = i + 1; j <= N; ++j)
      if (std::fabs(d(j)) > std::fabs(d(k))) k = j;
    if (k != i) {
      std::swap(d(i), d(k));
      for (int r = 1; r <= N; ++r) std::swap(z(r, i), z(r, k));
    }
  }
  IERR = 0;
}

// Uses A as Z for the QL step, so the eigenvectors replace the accumulated Q. F01TDR1 returns only
// 0 or -1, and any nonzero final status writes one extra message line.
void F02RSM1(double* A, double* D, double* E, int NP, int N, int& IERR) {
  F01TDR1(A, D, E, NP, N, IERR);
  if (IERR >= 0) F02TDM1(D, E, A, NP, N, IERR);
  if (IERR != 0) report("F02RSM1", " --E- Eigenproblem failed to solve.");
}

// Scales every element by 1 / xmax, so each scaled square is at most 1, then scales the root back;
// e.g. {3, 4}: xmax = 4, the scaled values are 0.75 and 1, sqrt(1.5625) = 1.25, and 1.25 / 0.25 =
// 5.
double F01NORM2(const double* X, int N) {
  if (N <= 0) return 0.0;
  if (N == 1) return std::fabs(X[0]);
  static const double THRESHOLD = std::pow(X02RMDC(2), 0.15);
  double xmax = 0.0;
  for (int i = 0; i < N; ++i) xmax = std::fmax(xmax, std::fabs(X[i]));
  if (xmax == 0.0) return 0.0;
  double R = 1.0 / xmax;
  // For a subnormal largest element 1 / XMAX overflows: scale by division instead.
  const bool divide = std::isinf(R);
  // Squares below THRESHOLD and squares at or above it are summed separately and added only at the
  // end.
  double small = 0.0, big = 0.0;
  for (int i = 0; i < N; ++i) {
    double Y = divide ? std::fabs(X[i] / xmax) : std::fabs(R * X[i]);
    if (Y < THRESHOLD) small += Y * Y;
    else big += Y * Y;
  }
  return divide ? std::sqrt(small + big) * xmax : std::sqrt(small + big) / R;
}

// Bisection and hunting in an ascending or descending table.
#include "tablesearch.hpp"

void LOCATE(const double* XX, int N, double X, int& J) {
  if (N < 1) {
    J = 0;
    return;
  }
  // With XX(N) = XX(1) both flags are false, no test moves jl, and the bisection ends at J = 0.
  const bool ascending = XX[N - 1] > XX[0];
  const bool descending = XX[N - 1] < XX[0];
  int jl = 0;
  // 0 and N + 1 act as bounds beyond both ends, so jm stays within 1..N and X may lie outside the
  // table.
  int ju = N + 1;
  while (ju - jl > 1) {
    const int jm = jl + (ju - jl) / 2;
    if ((ascending && X > XX[jm - 1]) || (descending && X < XX[jm - 1]))
      jl = jm;
    else
      ju = jm;
  }
  J = jl;
}

void HUNT(const double* XX, int N, double X, int& JLO) {
  if (N < 1) {
    JLO = 0;
    return;
  }
  const bool ascending = XX[N - 1] > XX[0];
  auto at = [&](int i) { return XX[i - 1]; };
  int jhi;
  // A guess outside 1..N falls back to bisecting the whole table.
  if (JLO <= 0 || JLO > N) {
    JLO = 0;
    jhi = N + 1;
  } else {
    int inc = 1;
    // X lies beyond XX(JLO) in the direction of the table, so the bracket is widened upwards with
    // steps 1, 2, 4, ...
    if ((X >= at(JLO)) == ascending) {
      // Hunt up; the increment stays below N, so the sums never overflow.
      for (;;) {
        jhi = JLO + inc;
        if (jhi > N) {
          jhi = N + 1;
          break;
        }
        if ((X >= at(jhi)) != ascending) break;
        JLO = jhi;
        inc += inc;
      }
    } else {
      jhi = JLO;
      for (;;) {
        JLO = jhi - inc;
        // Past the first entry, 0 becomes the lower end of the bracket.
        if (JLO < 1) {
          JLO = 0;
          break;
        }
        if ((X < at(JLO)) != ascending) break;
        jhi = JLO;
        inc += inc;
      }
    }
  }
  while (jhi - JLO > 1) {
    const int jm = JLO + (jhi - JLO) / 2;
    // Bisection inside the hunted bracket, the same test as LOCATE's.
    if ((X > at(jm)) == ascending)
      JLO = jm;
    else
      jhi = jm;
  }
}

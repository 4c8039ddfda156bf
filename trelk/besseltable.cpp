// The Bessel table: j_l sampled on an even grid by BESSPH and turned into straight pieces.
#include "besseltable.hpp"

#include "specfun.hpp"
#include "stop.hpp"

// filled_order -1 makes bessel_interpolated evaluate BESSPH until DAMGRD has run.
BesselTable BESGRD = {{}, 0.0, -1};

void ANGLIN(double* TAB, int N) {
  for (int i = 0; i + 1 < N; ++i) {
    const double x0 = TAB[2 * i], x1 = TAB[2 * i + 2], y0 = TAB[2 * i + 1], y1 = TAB[2 * i + 3];
    if (x1 == x0) throw rt::Stop(" ANGLIN ==> Fatal error: two equal abscissae", 1);
    const double slope = (y1 - y0) / (x1 - x0);
    // Pair i is overwritten only after pair i+1 has been read, so the next piece still sees its
    // original (x, y).
    TAB[2 * i] = slope;
    TAB[2 * i + 1] = y1 - x1 * slope;
  }
  if (N >= 2) {
    TAB[2 * (N - 1)] = TAB[2 * (N - 2)];
    TAB[2 * (N - 1) + 1] = TAB[2 * (N - 2) + 1];
  }
}

void DAMGRD(double RMAX, const double* S, int NS, int LM) {
  if (LM < 0 || LM >= bessel_table_orders) throw rt::Stop(" DAMGRD --E-: order out of range 0..20", 1);
  // The step is scaled from the largest s times RMAX so that the grid covers every x = r s of the
  // run.
  const double h = S[NS - 1] * RMAX * 0.0005000500082969666;
  BESGRD.inv_h = 1.0 / h;
  // The table counts as unfilled while it is rewritten.
  BESGRD.filled_order = -1;
  for (int l = 0; l <= LM; ++l) {
    double* tab = &BESGRD.pairs[l][0][0];
    for (int p = 0; p < bessel_table_points; ++p) {
      const double x = p * h;
      tab[2 * p] = x;
      tab[2 * p + 1] = BESSPH(l, x);
    }
    ANGLIN(tab, bessel_table_points);
  }
  BESGRD.filled_order = LM;
}

double bessel_interpolated(int l, double x) {
  const int p = bessel_interval(x);
  // Orders above the filled one and x outside the table fall back to direct evaluation.
  if (l > BESGRD.filled_order || p < 0) return BESSPH(l, x);
  const double* pair = BESGRD.pairs[l][p];
  return pair[0] * x + pair[1];
}

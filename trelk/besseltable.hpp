// Tabulated spherical Bessel functions j_l, l = 0..20, as straight pieces on 2001 points, so that
// the dummy-residue amplitudes need one multiplication and one addition per value. Beyond the
// table, and for orders it was not filled for, j_l is evaluated directly.
#pragma once

inline constexpr int bessel_table_points = 2001;
inline constexpr int bessel_table_orders = 21;

// BESGRD: pair p of order l describes j_l on [(p-1) h, p h] as (slope, intercept); pair 2001
// repeats pair 2000. inv_h is 1/h.
struct BesselTable {
  double pairs[bessel_table_orders][bessel_table_points][2];
  double inv_h;
  int filled_order;  // highest order DAMGRD filled (-1 before the first call)
};

extern BesselTable BESGRD;

// Fills BESGRD for orders 0..LM (at most 20) so that x = r s is covered for r up to RMAX and s up
// to S(NS): h = RMAX S(NS)/1999.8.
void DAMGRD(double RMAX, const double* S, int NS, int LM);
// Turns the N (x, y) pairs of TAB (x of pair i at TAB[2(i-1)]) into (slope, intercept) pairs of
// the straight pieces between them; pair N repeats pair N-1. Two equal abscissae stop the run.
void ANGLIN(double* TAB, int N);
// j_l(x) from BESGRD for 0 <= x < 2000 h and l up to the filled order; otherwise BESSPH(l, x).
double bessel_interpolated(int l, double x);

// The table interval (0-based pair) that holds x, the same for every order; -1 when x lies
// outside the table (or is not a number).
inline int bessel_interval(double x) {
  const double t = x * BESGRD.inv_h;
  return t >= 0.0 && t < bessel_table_points - 1 ? static_cast<int>(t) : -1;
}

// Shift of amplitude arrays by D along z: ALMGRZD fills the coefficient table COESHZ for one
// distance, s grid, pair of orders and selection; ALMSHZ applies it to any number of arrays;
// shift_split does both for one array, making each coefficient as it is applied (the moves of a
// body use it). The shifted amplitudes are those of the points moved by +D along z.
#pragma once

#include <complex>
#include <span>

#include "amplitudes.hpp"

inline constexpr int coeshz_size = 200000;
// Coefficients of the last fill, in the order (result l, m, selected source l', s point k).
extern std::complex<double> COESHZ[coeshz_size];

// Fills COESHZ for source orders 0..LM1 with the flags SEL (one per packed entry; 0 marks a known
// zero amplitude), s values S(1..NS), distance D and result orders 0..LM2. IOVER = 1 when the
// table would hold 200000 coefficients or more (the fill then stops), else 0. The first complete
// fill of the run reports the number of coefficients.
void ALMGRZD(int LM1, std::span<const int> SEL, const double* S, int NS, double D, int LM2, int& IOVER);
// True when the table holds the coefficients of these orders, flags and points, so that ALMGRZD
// gives IOVER = 0: a program checks its amplitudes with it once they are loaded.
bool shift_table_holds(int LM1, std::span<const int> SEL, int NS, int LM2);
// B[L * 256 + k - 1] = (2L+1) j_L(x_k), x_k = S(k) D, for L = 0..lmax (at most 28) and k = 1..NS, with
// j_L(-x) = (-1)^L j_L(x): the Bessel factors of the shift coefficients (amplitude_kernels.hpp says
// how they are made). Entries up to the next multiple of four beyond NS are written too.
void shift_bessel_factors(const double* S, int NS, double D, int lmax, double* B);
// ALMOUT (orders 0..LM2) = ALM (orders 0..LM1) shifted with the table of the last ALMGRZD call,
// which took the same LM1, SEL, NS and LM2.
void ALMSHZ(const AmplitudeArray& ALM, int LM1, std::span<const int> SEL, int NS, AmplitudeArray& ALMOUT, int LM2);
// ALMOUT (reshaped to LM2, NS) = ALM (orders 0..LM1, NS points) shifted by D along z: the values of
// ALMGRZD then ALMSHZ with the same arguments, with each coefficient made as it is applied (COESHZ
// is neither read nor written). IOVER and the report of the first fill as ALMGRZD's. For finite
// amplitudes.
void shift_split(const SplitAmplitudes& ALM, int LM1, std::span<const int> SEL, const double* S, int NS, double D,
                 int LM2, SplitAmplitudes& ALMOUT, int& IOVER);

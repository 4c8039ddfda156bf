// Shift along z: the new amplitude (l, m) is the sum over source orders l' of the old (l', m)
// times sum over L of (-1)^m sqrt((2l+1)(2l'+1)) (l l' L; 0 0 0) (l l' L; -m m 0) (2L+1) i^L j_L(sD).
#include "almshift.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "factorials.hpp"
#include "format.hpp"
#include "messages.hpp"
#include "specfun.hpp"

std::complex<double> COESHZ[coeshz_size];

namespace {

bool first_fill = true;
constexpr int max_shift_order = 28;

// The selection flag of the source entry (l', m); entries beyond the flags count as unselected.
bool selected(std::span<const int> SEL, int lp, int m) {
  const std::size_t index = static_cast<std::size_t>(INDXLM(lp, m));
  return index <= SEL.size() && SEL[index - 1] != 0;
}

}  // namespace

void ALMGRZD(int LM1, std::span<const int> SEL, const double* S, int NS, double D, int LM2, int& IOVER) {
  using C = std::complex<double>;
  IOVER = 0;
  const int lmax = std::min(LM1 + LM2, max_shift_order);
  static C b[max_shift_order + 1][max_s_points];
  for (int L = 0; L <= lmax; ++L)
    for (int k = 0; k < NS; ++k) {
      const double x = S[k] * D;
      // j_L(-x) = (-1)^L j_L(x): a shift towards -z keeps its sign.
      const double parity = (x < 0.0 && L % 2 != 0) ? -1.0 : 1.0;
      b[L][k] = static_cast<double>(2 * L + 1) * FACTOR.ipow[L] * (parity * BESSPH(L, x));
    }
  long n = 0;
  double w[max_shift_order + 1];
  for (int l = 0; l <= LM2; ++l)
    for (int m = 0; m <= l; ++m)
      for (int lp = 0; lp <= LM1; ++lp) {
        if (m > lp) {
          // No source entry (l', m) exists: zero coefficients, stored and counted all the same.
          for (int k = 0; k < NS; ++k) {
            COESHZ[n++] = C(0.0, 0.0);
            if (n + 1 > coeshz_size) {
              IOVER = 1;
              return;
            }
          }
          continue;
        }
        if (!selected(SEL, lp, m)) continue;
        const int lo = std::abs(l - lp), hi = std::min(l + lp, max_shift_order);
        const double q = std::sqrt(static_cast<double>((2 * l + 1) * (2 * lp + 1)));
        const double sign = m % 2 != 0 ? -1.0 : 1.0;
        for (int L = lo; L <= hi; L += 2) w[L] = sign * q * WIGZER(l, lp, L) * WIGNER(l, lp, L, -m, m);
        for (int k = 0; k < NS; ++k) {
          C sum(0.0, 0.0);
          for (int L = lo; L <= hi; L += 2) sum += w[L] * b[L][k];
          COESHZ[n++] = sum;
          if (n + 1 > coeshz_size) {
            IOVER = 1;
            return;
          }
        }
      }
  if (first_fill) {
    I05MES("ALMGRZ --- : " + rt::field_i(n, 7) + " summation coefficients used");
    first_fill = false;
  }
}

void ALMSHZ(const AmplitudeArray& ALM, int LM1, std::span<const int> SEL, int NS, AmplitudeArray& ALMOUT, int LM2) {
  long n = 0;
  for (int l = 0; l <= LM2; ++l)
    for (int m = 0; m <= l; ++m) {
      std::complex<double>* out = ALMOUT.row(INDXLM(l, m));
      std::fill(out, out + NS, std::complex<double>(0.0, 0.0));
      for (int lp = 0; lp <= LM1; ++lp) {
        if (m > lp) {
          n += NS;
          continue;
        }
        if (!selected(SEL, lp, m)) continue;
        const std::complex<double>* in = ALM.row(INDXLM(lp, m));
        for (int k = 0; k < NS; ++k) out[k] += COESHZ[n++] * in[k];
      }
    }
}

// Test oracles: the plain step-by-step algorithms of the amplitude rotation and of the shift
// table, against which the faster product code is held.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <span>
#include <vector>

#include "almrot.hpp"
#include "amplitudes.hpp"
#include "factorials.hpp"
#include "specfun.hpp"

namespace reference {

using C = std::complex<double>;

// Intensity and cross sums point by point: per order the m > 0 sum first, doubled and added to
// the m = 0 term, the orders summed, the factor applied last.
inline std::vector<double> intsum(const AmplitudeArray& alm, int l1, int l2, int ns) {
  std::vector<double> out(ns);
  for (int k = 1; k <= ns; ++k) {
    double total = 0.0;
    for (int l = l1; l <= l2; ++l) {
      double inner = 0.0;
      for (int m = 1; m <= l; ++m) inner += std::norm(alm(INDXLM(l, m), k));
      total += std::norm(alm(INDXLM(l, 0), k)) + 2.0 * inner;
    }
    out[k - 1] = 19.739208802178716 * total;
  }
  return out;
}
inline std::vector<double> cross(const AmplitudeArray& a1, const AmplitudeArray& a2, int l1, int l2, int ns) {
  const auto re_conj = [](C a, C b) { return a.real() * b.real() + a.imag() * b.imag(); };
  std::vector<double> out(ns);
  for (int k = 1; k <= ns; ++k) {
    double total = 0.0;
    for (int l = l1; l <= l2; ++l) {
      double inner = 0.0;
      for (int m = 1; m <= l; ++m) inner += re_conj(a1(INDXLM(l, m), k), a2(INDXLM(l, m), k));
      total += re_conj(a1(INDXLM(l, 0), k), a2(INDXLM(l, 0), k)) + 2.0 * inner;
    }
    out[k - 1] = 39.47841760435743 * total;
  }
  return out;
}

// Rotation: d values from ROTELM for the first point, cached in call order for the others.
inline void rotalm(const AmplitudeArray& alm, int lm, int ns, double a, double b, double g, AmplitudeArray& out) {
  std::vector<C> ea(lm + 1), eg(lm + 1);
  for (int m = 0; m <= lm; ++m) {
    ea[m] = std::exp(C(0.0, m * a));
    eg[m] = std::exp(C(0.0, m * g));
  }
  for (int k = 1; k <= ns; ++k) out(1, k) = alm(1, k);
  std::vector<C> column(INDXLM(lm, lm) + 1);
  std::vector<double> cache;
  for (int l = 1; l <= lm; ++l)
    for (int m = 0; m <= l; ++m) {
      cache.push_back(ROTELM(l, m, 0, b));
      for (int mp = 1; mp <= l; ++mp) {
        cache.push_back(ROTELM(l, m, mp, b));
        cache.push_back(ROTELM(l, mp, m, M_PI - b));
      }
    }
  for (int k = 1; k <= ns; ++k) {
    std::size_t n = 0;
    for (int l = 1; l <= lm; ++l)
      for (int m = 0; m <= l; ++m) {
        const C acc = cache[n++] * alm(INDXLM(l, 0), k);
        double re = acc.real(), im = acc.imag();
        for (int mp = 1; mp <= l; ++mp) {
          const C p = eg[mp] * alm(INDXLM(l, mp), k);
          const double d1 = cache[n++];
          const double d2 = cache[n++];
          re += (d1 + d2) * p.real();
          im += (d1 - d2) * p.imag();
        }
        column[INDXLM(l, m)] = ea[m] * C(re, im);
      }
    for (int l = 1; l <= lm; ++l) {
      const C a0 = column[INDXLM(l, 0)];
      out(INDXLM(l, 0), k) = (l % 2 == 1) ? C(0.0, a0.imag()) : C(a0.real(), 0.0);
      for (int m = 1; m <= l; ++m) out(INDXLM(l, m), k) = column[INDXLM(l, m)];
    }
  }
}

// The shift coefficients in storage order (result l, m, source l', s point), entries with m > l'
// stored as zeros; empty when the table would reach the given limit.
inline std::vector<C> shift_coefficients(int lm1, std::span<const int> sel, const std::vector<double>& s, double d,
                                         int lm2, std::size_t limit = 200000) {
  const int ns = static_cast<int>(s.size());
  const int lmax = std::min(lm1 + lm2, 28);
  std::vector<std::vector<C>> bt(lmax + 1, std::vector<C>(ns));
  for (int L = 0; L <= lmax; ++L)
    for (int k = 0; k < ns; ++k) {
      const double x = s[k] * d;
      const double parity = (x < 0.0 && L % 2 != 0) ? -1.0 : 1.0;
      bt[L][k] = static_cast<double>(2 * L + 1) * FACTOR.ipow[L] * (parity * BESSPH(L, x));
    }
  std::vector<C> table;
  for (int l = 0; l <= lm2; ++l)
    for (int m = 0; m <= l; ++m)
      for (int lp = 0; lp <= lm1; ++lp) {
        if (m > lp) {
          table.insert(table.end(), ns, C(0.0, 0.0));
        } else if (sel[INDXLM(lp, m) - 1] != 0) {
          const double q = std::sqrt(static_cast<double>((2 * l + 1) * (2 * lp + 1)));
          for (int k = 0; k < ns; ++k) {
            C sum(0.0, 0.0);
            for (int L = std::abs(l - lp); L <= std::min(l + lp, 28); L += 2)
              sum += (m % 2 != 0 ? -1.0 : 1.0) * q * WIGZER(l, lp, L) * WIGNER(l, lp, L, -m, m) * bt[L][k];
            table.push_back(sum);
          }
        }
        if (table.size() >= limit) return {};
      }
  return table;
}

// Applies a coefficient table in its storage order.
inline void apply_shift(const std::vector<C>& table, const AmplitudeArray& alm, int lm1, std::span<const int> sel,
                        int ns, AmplitudeArray& out, int lm2) {
  std::size_t n = 0;
  for (int l = 0; l <= lm2; ++l)
    for (int m = 0; m <= l; ++m) {
      for (int k = 1; k <= ns; ++k) out(INDXLM(l, m), k) = 0.0;
      for (int lp = 0; lp <= lm1; ++lp) {
        if (m > lp) {
          n += ns;
        } else if (sel[INDXLM(lp, m) - 1] != 0) {
          for (int k = 1; k <= ns; ++k) out(INDXLM(l, m), k) += table[n++] * alm(INDXLM(lp, m), k);
        }
      }
    }
}

}  // namespace reference

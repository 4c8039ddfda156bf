// Test oracles: the rotation of amplitudes, the shift along z and its Bessel factors written as
// plain loops, one s point after another, with the arithmetic of the product code operation for
// operation (the same operands, products and sums in the same order). The vector kernels must
// give their results to the last bit, on every instruction set they are built for.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <sstream>
#include <span>
#include <string>
#include <vector>

#include "amplitudes.hpp"
#include "factorials.hpp"
#include "specfun.hpp"

namespace literal {

using C = std::complex<double>;

// cos(beta/2)^p and sin(beta/2)^p by repeated products, an exact zero replaced by 1e-50.
struct HalfAnglePowers {
  double c[41], s[41];
};
inline HalfAnglePowers half_angle_powers(double beta) {
  HalfAnglePowers h;
  double c = std::cos(beta / 2.0), s = std::sin(beta / 2.0);
  if (c == 0.0) c = 1e-50;
  if (s == 0.0) s = 1e-50;
  h.c[0] = h.s[0] = 1.0;
  for (int p = 1; p <= 40; ++p) {
    h.c[p] = h.c[p - 1] * c;
    h.s[p] = h.s[p - 1] * s;
  }
  return h;
}

// d(j, m, n) for 0 <= m, n <= j: sum over k of (-1)^k c^(2k+m+n) s^(2j-2k-m-n) times the product
// of four reciprocal factorials, then times the four square roots of factorials (negated for odd
// j - m).
inline double wigner_d(int j, int m, int n, const HalfAnglePowers& h) {
  const auto inv = [](int k) { return 1.0 / FACTOR.fact[k]; };
  const auto root = [](int k) { return std::sqrt(FACTOR.fact[k]); };
  const int kmin = std::max(0, -m - n), kmax = std::min(j - m, j - n);
  if (kmax < kmin) return 0.0;
  double sum = 0.0;
  for (int k = kmin; k <= kmax; ++k) {
    const double term = h.c[2 * k + m + n] * h.s[2 * j - 2 * k - m - n] * (inv(k) * inv(j - m - k) * inv(j - n - k) * inv(m + n + k));
    sum += (k % 2 == 0) ? term : -term;
  }
  const double prefactor = root(j + m) * root(j - m) * root(j + n) * root(j - n);
  return ((j - m) % 2 != 0 ? -prefactor : prefactor) * sum;
}

// ROTALM point by point, the d values made once for all points: p = E_G(m') A_lm';
// acc = d(l,m,0) p_0 + sum over m' > 0 of (d(l,m,m';B) + d(l,m',m;pi-B), d(l,m,m';B) - d(l,m',m;pi-B))
// times (p_re, p_im); A'_lm = E_A(m) acc, A'_l0 kept real (even l) or imaginary (odd l).
inline void rotalm(const AmplitudeArray& alm, int lm, int ns, double a, double b, double g, AmplitudeArray& out) {
  const HalfAnglePowers h = half_angle_powers(b), hs = half_angle_powers(M_PI - b);
  std::vector<double> d;  // per l, m: d(l,m,0), then per m' the sum and the difference
  for (int l = 1; l <= lm; ++l)
    for (int m = 0; m <= l; ++m) {
      d.push_back(wigner_d(l, m, 0, h));
      for (int mp = 1; mp <= l; ++mp) {
        const double d1 = wigner_d(l, m, mp, h), d2 = wigner_d(l, mp, m, hs);
        d.push_back(d1 + d2);
        d.push_back(d1 - d2);
      }
    }
  AmplitudeArray turned(lm, ns);
  for (int k = 1; k <= ns; ++k) {
    turned(1, k) = alm(1, k);
    std::size_t n = 0;
    for (int l = 1; l <= lm; ++l)
      for (int m = 0; m <= l; ++m) {
        double re = 0.0, im = 0.0;
        for (int mp = 0; mp <= l; ++mp) {
          const C x = alm(INDXLM(l, mp), k);
          const double er = std::cos(mp * g), ei = std::sin(mp * g);
          const double pr = er * x.real() - ei * x.imag(), pi = er * x.imag() + ei * x.real();
          if (mp == 0) {
            re = d[n] * pr;
            im = d[n++] * pi;
          } else {
            re += d[n++] * pr;
            im += d[n++] * pi;
          }
        }
        const double er = std::cos(m * a), ei = std::sin(m * a);
        turned(INDXLM(l, m), k) =
            m == 0 ? (l % 2 == 1 ? C(0.0, im) : C(re, 0.0)) : C(er * re - ei * im, er * im + ei * re);
      }
  }
  for (int p = 1; p <= INDXLM(lm, lm); ++p)
    for (int k = 1; k <= ns; ++k) out(p, k) = turned(p, k);
}

// The Bessel factors of the shift, B[L * 256 + k] = (2L+1) j_L(S[k] D), point by point: BESSPH below
// x = 1; above, the orders up to x from the upward recurrence shared by all orders, higher orders
// from one downward recurrence started above the highest order.
inline void bessel_factors(const double* S, int NS, double D, int lmax, double* B) {
  for (int k = 0; k < NS; ++k) {
    const double signed_x = S[k] * D, x = std::fabs(signed_x);
    double values[29];
    if (x < 1.0) {
      for (int L = 0; L <= lmax; ++L) values[L] = BESSPH(L, x);
    } else {
      // Upward from j_0 and j_-1 for the orders L < x.
      double jm1 = std::cos(x) / x, j = std::sin(x) / x;
      int L = 0;
      for (; L <= lmax && L < x; ++L) {
        values[L] = j;
        const double jp = (2 * L + 1) / x * j - jm1;
        jm1 = j;
        j = jp;
      }
      if (L <= lmax) {
        // Orders x <= L <= lmax: one downward run, normalised by sum (2k+1) j_k^2 = 1.
        const int first_downward = L;
        const double start = 1e-150, big = 1e150;
        const int n0 = static_cast<int>(lmax + 16 * std::sqrt(static_cast<double>(lmax))) + 1;
        double jnext = 0.0, jcur = start, t = 0.0;
        for (int kk = n0 - 1; kk >= 0; --kk) {
          if (t > big) {
            jnext *= start;
            jcur *= start;
            t *= start * start;
            for (int q = std::max(first_downward, kk + 1); q <= lmax; ++q) values[q] *= start;
          }
          if (kk >= first_downward && kk <= lmax) values[kk] = jcur;
          t += (2 * kk + 1) * jcur * jcur;
          if (kk == 0) break;
          const double jprev = (2 * kk + 1) / x * jcur - jnext;
          jnext = jcur;
          jcur = jprev;
        }
        const double norm = 1.0 / std::sqrt(t);
        for (int q = first_downward; q <= lmax; ++q) values[q] *= norm;
      }
    }
    for (int L = 0; L <= lmax; ++L) {
      // j_L(-x) = (-1)^L j_L(x): a shift towards -z keeps its sign.
      const double parity = (signed_x < 0.0 && L % 2 != 0) ? -1.0 : 1.0;
      B[L * max_s_points + k] = (2 * L + 1) * parity * values[L];
    }
  }
}

// ALMGRZD then ALMSHZ: the coefficient of result (l, m) from the selected source (l', m) at each point
// is i^L0 sum over L = L0, L0 + 2, .. of w(L) B(L), w(L) = i^(L - L0) (-1)^m sqrt((2l+1)(2l'+1))
// (l l' L; 0 0 0)(l l' L; -m m 0) and B(L) = (2L+1) j_L(sD) from bessel_factors; each result
// starts at 0 and adds coefficient times source as a complex product, source after source.
inline void shift(const AmplitudeArray& alm, int lm1, std::span<const int> sel, const double* s, int ns, double d,
                  int lm2, AmplitudeArray& out) {
  const int lmax = std::min(lm1 + lm2, 28);
  std::vector<double> b((lmax + 1) * max_s_points);
  bessel_factors(s, ns, d, lmax, b.data());
  const auto selected = [&](int lp, int m) {
    const std::size_t p = static_cast<std::size_t>(INDXLM(lp, m));
    return p <= sel.size() && sel[p - 1] != 0;
  };
  for (int l = 0; l <= lm2; ++l)
    for (int m = 0; m <= l; ++m) {
      std::vector<C> sum(ns, C(0.0, 0.0));
      for (int lp = m; lp <= lm1; ++lp) {
        if (!selected(lp, m)) continue;
        const int lo = std::abs(l - lp), hi = std::min(l + lp, 28);
        const double q = std::sqrt(static_cast<double>((2 * l + 1) * (2 * lp + 1)));
        const double sign = m % 2 != 0 ? -1.0 : 1.0;
        std::vector<double> w;
        for (int L = lo; L <= hi; L += 2) {
          const double i_power = ((L - lo) / 2) % 2 != 0 ? -1.0 : 1.0;
          w.push_back(i_power * sign * q * WIGZER(l, lp, L) * WIGNER(l, lp, L, -m, m));
        }
        for (int k = 1; k <= ns; ++k) {
          double r = w[0] * b[lo * max_s_points + k - 1];
          for (std::size_t i = 1; i < w.size(); ++i) r += w[i] * b[(lo + 2 * i) * max_s_points + k - 1];
          const C c = lo % 4 == 0 ? C(r, 0.0) : lo % 4 == 1 ? C(0.0, r) : lo % 4 == 2 ? C(-r, 0.0) : C(0.0, -r);
          const C x = alm(INDXLM(lp, m), k);
          sum[k - 1] = C(sum[k - 1].real() + (c.real() * x.real() - c.imag() * x.imag()),
                         sum[k - 1].imag() + (c.real() * x.imag() + c.imag() * x.real()));
        }
      }
      for (int k = 1; k <= ns; ++k) out(INDXLM(l, m), k) = sum[k - 1];
    }
}

// "" when the entries l <= lm of the first ns points of a and b have the same bits; else the first
// entry that differs.
inline std::string first_bit_difference(const AmplitudeArray& a, const AmplitudeArray& b, int lm, int ns) {
  for (int p = 1; p <= INDXLM(lm, lm); ++p)
    for (int k = 1; k <= ns; ++k)
      if (std::memcmp(&a(p, k), &b(p, k), sizeof(C)) != 0) {
        std::ostringstream text;
        text.precision(17);
        text << "entry " << p << " point " << k << ": " << a(p, k) << " against " << b(p, k);
        return text.str();
      }
  return "";
}

}  // namespace literal

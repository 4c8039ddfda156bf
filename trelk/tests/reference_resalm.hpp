// Test oracle: the dummy-residue amplitude sum step by step, one residue, order, m and s point at
// a time, with j_l looked up for every term, against which RESALM1 is held bit for bit.
#pragma once

#include <cmath>
#include <complex>
#include <string>

#include "amplitudes.hpp"
#include "besseltable.hpp"
#include "factorials.hpp"
#include "formfactors.hpp"
#include "plgndr.hpp"
#include "symbol.hpp"

namespace reference {

inline void resalm1(int n, const double* polar, const double* ffg, const int* itype, int lm, const double* s, int ns,
                    AmplitudeArray& alm, std::string sym) {
  int nfold, ndih, ntot;
  SYMIND(sym, nfold, ndih, ntot);
  for (int l = 0; l <= lm; ++l)
    for (int m = 0; m <= l; ++m)
      for (int k = 1; k <= ns; ++k) alm(INDXLM(l, m), k) = 0.0;
  for (int i = 0; i < n; ++i) {
    const double r = polar[3 * i], c = polar[3 * i + 1], phi = polar[3 * i + 2];
    for (int l = 0; l <= lm; ++l)
      for (int m = 0; m <= l; ++m) {
        if (m % nfold != 0) continue;
        if (ndih == 2 && l % 2 == 1 && m == 0) continue;
        const double y = std::sqrt((2 * l + 1) * 0.07957747154594767) * PLGNDR(l, m, c);
        std::complex<double> Y(y, 0.0);
        if (m > 0) {
          const double b = std::sqrt(FACTOR.fact[l - m] / FACTOR.fact[l + m]);
          Y = b * y * std::complex<double>(std::cos(m * phi), -std::sin(m * phi));
        }
        if (ndih == 2) Y = l % 2 == 0 ? std::complex<double>(Y.real(), 0.0) : std::complex<double>(0.0, Y.imag());
        for (int k = 1; k <= ns; ++k) {
          const double j = bessel_interpolated(l, r * s[k - 1]);
          alm(INDXLM(l, m), k) += Y * j * ffg[(itype[i] - 1) * form_factor_column + k - 1];
        }
      }
  }
  for (int l = 0; l <= lm; ++l)
    for (int m = 0; m <= l; ++m) {
      if (m % nfold != 0) continue;
      for (int k = 1; k <= ns; ++k) alm(INDXLM(l, m), k) *= ntot * 0.7978845608028653 * FACTOR.ipow[l];
    }
}

}  // namespace reference

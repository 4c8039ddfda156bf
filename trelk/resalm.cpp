// Dummy-residue amplitudes. Per residue the j_l(s r) values of every order and s point, the
// Legendre values and the phase factors of every m are made once, then added into each (l, m) row
// in the same order of operations as the plain per-(l, m, s) sum.
#include "resalm.hpp"

#include <cmath>
#include <complex>
#include <vector>

#include "besseltable.hpp"
#include "factorials.hpp"
#include "formfactors.hpp"
#include "plgndr.hpp"
#include "stop.hpp"
#include "symbol.hpp"

namespace {

constexpr double one_over_4pi = 0.07957747154594767;
constexpr double sqrt_2_over_pi = 0.7978845608028653;

struct Symmetry {
  std::string symbol;  // the symbol as the caller gave it ("" before the first call)
  int nfold = 1, ndih = 1, ntot = 1;
};

const Symmetry& symmetry_of(const std::string& SYM) {
  static Symmetry sym;
  if (sym.symbol.empty() || sym.symbol != SYM) {
    std::string parsed = SYM;
    SYMIND(parsed, sym.nfold, sym.ndih, sym.ntot);
    sym.symbol = SYM;
  }
  return sym;
}

}  // namespace

void RESALM1(int N, const double* POLAR, const double* FFG, const int* ITYPE, int LM, const double* S, int NS,
             AmplitudeArray& ALM, const std::string& SYM) {
  if (LM < 0 || LM > ALM.lm() || NS < 1 || NS > ALM.ns())
    throw rt::Stop(" RESALM1 --E-: amplitude array too small for the order or the s points", 1);
  const Symmetry& sym = symmetry_of(SYM);
  const bool dihedral = sym.ndih == 2;

  for (int p = 1; p <= INDXLM(LM, LM); ++p)
    for (int k = 1; k <= NS; ++k) ALM(p, k) = 0.0;

  std::vector<double> bessel(static_cast<std::size_t>(LM + 1) * NS);
  std::vector<double> cos_m(LM + 1), sin_m(LM + 1);
  std::vector<double> legendre(static_cast<std::size_t>(LM + 1) * (LM + 1));  // P_l^m at m (LM + 1) + l
  for (int i = 0; i < N; ++i) {
    const double r = POLAR[3 * i], cos_theta = POLAR[3 * i + 1], phi = POLAR[3 * i + 2];
    const int type = ITYPE[i];
    if (type < 1 || type > form_factor_curves) throw rt::Stop(" RESALM1 --E-: residue type out of range 1..21", 1);
    const double* ff = FFG + static_cast<std::size_t>(type - 1) * form_factor_column;
    for (int l = 0; l <= LM; ++l)
      for (int k = 0; k < NS; ++k) bessel[static_cast<std::size_t>(l) * NS + k] = bessel_interpolated(l, r * S[k]);
    for (int m = 0; m <= LM; m += sym.nfold) {
      cos_m[m] = std::cos(m * phi);
      sin_m[m] = -std::sin(m * phi);
      plgndr_column(LM, m, cos_theta, legendre.data() + static_cast<std::size_t>(m) * (LM + 1));
    }
    for (int l = 0; l <= LM; ++l) {
      const double norm = std::sqrt((2 * l + 1) * one_over_4pi);
      const double* j = bessel.data() + static_cast<std::size_t>(l) * NS;
      for (int m = 0; m <= l; m += sym.nfold) {
        if (dihedral && m == 0 && l % 2 == 1) continue;
        const double y = norm * legendre[static_cast<std::size_t>(m) * (LM + 1) + l];
        std::complex<double> Y(y, 0.0);
        if (m > 0) {
          const double b = std::sqrt(FACTOR.fact[l - m] / FACTOR.fact[l + m]);
          Y = std::complex<double>(b * y * cos_m[m], b * y * sin_m[m]);
        }
        if (dihedral) Y = l % 2 == 0 ? std::complex<double>(Y.real(), 0.0) : std::complex<double>(0.0, Y.imag());
        std::complex<double>* row = ALM.row(INDXLM(l, m));
        for (int k = 0; k < NS; ++k) {
          const double re = Y.real() * j[k] * ff[k], im = Y.imag() * j[k] * ff[k];
          row[k] = std::complex<double>(row[k].real() + re, row[k].imag() + im);
        }
      }
    }
  }

  for (int l = 0; l <= LM; ++l) {
    const std::complex<double> factor = (sym.ntot * sqrt_2_over_pi) * FACTOR.ipow[l];
    for (int m = 0; m <= l; m += sym.nfold) {
      std::complex<double>* row = ALM.row(INDXLM(l, m));
      for (int k = 0; k < NS; ++k) row[k] *= factor;
    }
  }
}

// Dummy-residue amplitudes, summed over blocks of residues. For a block, every residue's harmonics
// Y_lm, its r s values and their places in the Bessel table are made here; the kernels then read
// the j_l(r s) values order by order and add the block's terms (Y j) f to each (l, m) row residue
// after residue, with the operations and the order of the plain sum over the residues, so that
// every bit stays. Vector lanes run across the real and imaginary parts and the s points of a row,
// never across residues.
#include "resalm.hpp"

#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

#include "besseltable.hpp"
#include "factorials.hpp"
#include "formfactors.hpp"
#include "plgndr.hpp"
#include "resalm_kernels.hpp"
#include "simd.hpp"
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
  for (int i = 0; i < N; ++i)
    if (ITYPE[i] < 1 || ITYPE[i] > form_factor_curves)
      throw rt::Stop(" RESALM1 --E-: residue type out of range 1..21", 1);
  const Symmetry& sym = symmetry_of(SYM);
  const bool dihedral = sym.ndih == 2;
  const int entries = INDXLM(LM, LM);

  // Per order and entry: NTOT sqrt(2/pi) i^l, sqrt((2l+1)/(4 pi)) and sqrt((l-m)!/(l+m)!), the
  // last two made again only when the factorials differ from the ones they were made from.
  std::complex<double> factor[max_amplitude_order + 1];
  static double norm[max_amplitude_order + 1], ratio[max_amplitude_entries];
  static double factorials[2 * max_amplitude_order + 1];
  static bool made = false;
  if (!made || std::memcmp(factorials, FACTOR.fact, sizeof factorials) != 0) {
    made = true;
    std::memcpy(factorials, FACTOR.fact, sizeof factorials);
    for (int l = 0; l <= max_amplitude_order; ++l) {
      norm[l] = std::sqrt((2 * l + 1) * one_over_4pi);
      for (int m = 1; m <= l; ++m) ratio[l * (l + 1) / 2 + m] = std::sqrt(FACTOR.fact[l - m] / FACTOR.fact[l + m]);
    }
  }
  for (int l = 0; l <= LM; ++l) factor[l] = (sym.ntot * sqrt_2_over_pi) * FACTOR.ipow[l];
  // Rows that no residue adds to: 0, scaled like the others when m is a multiple of NFOLD.
  for (int l = 0; l <= LM; ++l)
    for (int m = 0; m <= l; ++m) {
      const bool added = m % sym.nfold == 0 && !(dihedral && m == 0 && l % 2 == 1) && N > 0;
      if (added) continue;
      std::complex<double>* row = ALM.row(INDXLM(l, m));
      for (int k = 0; k < NS; ++k) row[k] = 0.0;
      if (m % sym.nfold == 0)
        for (int k = 0; k < NS; ++k) row[k] *= factor[l];
    }
  if (N <= 0) return;

  // The block's arrays, kept from call to call.
  static std::vector<double> x, j, ff, harmonics, cos_m, sin_m, legendre;
  static std::vector<int> at;
  static std::vector<char> inside;
  const std::size_t stride = (2 * static_cast<std::size_t>(NS) + 3) / 4 * 4;
  x.resize(static_cast<std::size_t>(dummy_residue_block) * NS);
  at.resize(static_cast<std::size_t>(dummy_residue_block) * NS);
  inside.resize(dummy_residue_block);
  j.resize(dummy_residue_block * stride);
  ff.resize(dummy_residue_block * stride);
  harmonics.resize(4 * static_cast<std::size_t>(entries) * dummy_residue_block);
  cos_m.resize(LM + 1);
  sin_m.resize(LM + 1);
  legendre.resize(static_cast<std::size_t>(LM + 1) * (LM + 1));  // P_l^m at m (LM + 1) + l
  ResidueBlock block{0, stride, x.data(), at.data(), inside.data(), j.data(), ff.data(), harmonics.data()};
  const ResidueKernels& kernels = simd::choose(resalm_baseline::kernels, resalm_avx2::kernels);

  // The blocks in turn, the last one scaling the rows in the same pass; where a scaled entry is
  // not a number, the sums are made again and scaled by the complex product entry by entry.
  for (const bool scale : {true, false}) {
    bool numbers = true;
    for (int first = 0; first < N; first += dummy_residue_block) {
      block.count = std::min(dummy_residue_block, N - first);
      for (int b = 0; b < block.count; ++b) {
        const int i = first + b;
        const double r = POLAR[3 * i], cos_theta = POLAR[3 * i + 1], phi = POLAR[3 * i + 2];
        const double* f = FFG + static_cast<std::size_t>(ITYPE[i] - 1) * form_factor_column;
        double* twice = ff.data() + b * stride;
        inside[b] = true;
        for (int k = 0; k < NS; ++k) {
          const double xk = r * S[k];
          const int p = bessel_interval(xk);
          x[static_cast<std::size_t>(b) * NS + k] = xk;
          at[static_cast<std::size_t>(b) * NS + k] = p < 0 ? -1 : 2 * p;
          if (p < 0) inside[b] = false;
          twice[2 * k] = f[k];
          twice[2 * k + 1] = f[k];
        }
        for (int m = 0; m <= LM; m += sym.nfold) {
          cos_m[m] = std::cos(m * phi);
          sin_m[m] = -std::sin(m * phi);
        }
        plgndr_table(LM, sym.nfold, cos_theta, legendre.data());
        for (int l = 0; l <= LM; ++l)
          for (int m = 0; m <= l; m += sym.nfold) {
            const double y = norm[l] * legendre[static_cast<std::size_t>(m) * (LM + 1) + l];
            std::complex<double> Y(y, 0.0);
            if (m > 0) {
              const double c = ratio[l * (l + 1) / 2 + m];
              Y = std::complex<double>(c * y * cos_m[m], c * y * sin_m[m]);
            }
            if (dihedral) Y = l % 2 == 0 ? std::complex<double>(Y.real(), 0.0) : std::complex<double>(0.0, Y.imag());
            double* slot = harmonics.data() + 4 * (static_cast<std::size_t>(l * (l + 1) / 2 + m) * dummy_residue_block + b);
            slot[0] = slot[2] = Y.real();
            slot[1] = slot[3] = Y.imag();
          }
      }
      const BlockRows rows{ALM.row(1), static_cast<std::size_t>(ALM.ns()), LM, NS, sym.nfold, dihedral,
                           first == 0, first + dummy_residue_block >= N, scale, factor};
      numbers = kernels.add_block(block, rows);
    }
    if (scale && numbers) return;
  }
  for (int l = 0; l <= LM; ++l)
    for (int m = 0; m <= l; m += sym.nfold) {
      if (dihedral && m == 0 && l % 2 == 1) continue;
      std::complex<double>* row = ALM.row(INDXLM(l, m));
      for (int k = 0; k < NS; ++k) row[k] *= factor[l];
    }
}

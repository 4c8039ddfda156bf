// Amplitudes of symmetric oligomers. The special groups are a three-fold sum by explicit rotations
// followed by a dihedral group about z, whose sum needs no rotation: the n-fold turns about z keep
// the orders m that are multiples of n (times n), and the two-fold turn about y maps A_lm to its
// conjugate, so the pair sums to twice the real part.
#include "almsym.hpp"

#include "almrot.hpp"
#include "euler.hpp"
#include "freeform.hpp"
#include "getmat.hpp"
#include "stop.hpp"
#include "symaxes.hpp"
#include "text.hpp"
#include "units.hpp"

namespace {

using C = std::complex<double>;

using namespace symaxes;

// Two working arrays of the largest shape, made on the first call and kept for the run.
AmplitudeArray& work(int which) {
  static AmplitudeArray arrays[2];
  return arrays[which];
}

// Euler angles of the turn by PSI about the axis of polar angles (THETA, PHI).
void axis_angles(double theta, double phi, double psi, double& a, double& b, double& g) {
  double r[9];
  GETMAT(theta, phi, psi, r);
  EULGET(r, a, b, g);
}

// ALM = ALM + R ALM + R R ALM, R the third turn about the axis (THETA, PHI).
void threefold_sum(AmplitudeArray& ALM, int LM, int NS, double theta, double phi) {
  double a, b, g;
  axis_angles(theta, phi, third_turn, a, b, g);
  AmplitudeArray& once = work(0);
  AmplitudeArray& twice = work(1);
  ROTALM(ALM, LM, NS, a, b, g, once);
  ROTALM(once, LM, NS, a, b, g, twice);
  for (int p = 1; p <= INDXLM(LM, LM); ++p) {
    C* row = ALM.row(p);
    const C* w1 = once.row(p);
    const C* w2 = twice.row(p);
    for (int k = 0; k < NS; ++k) row[k] = row[k] + w1[k] + w2[k];
  }
}

void zero_row(C* row, int NS) {
  for (int k = 0; k < NS; ++k) row[k] = C(0.0, 0.0);
}

// Orders l below 21 that carry icosahedral invariants; every other order sums to zero over the group.
bool icosahedral_order(int l) {
  return l == 0 || l == 6 || l == 10 || l == 12 || l == 15 || l == 16 || l == 18 || l == 20;
}

}  // namespace

void ALMICO(AmplitudeArray& ALM, int LM, int NS) {
  threefold_sum(ALM, LM, NS, ico_threefold_theta, ico_phi);
  double a, b, g;
  axis_angles(ico_twofold_theta, ico_phi, pi, a, b, g);
  AmplitudeArray& flipped = work(0);
  ROTALM(ALM, LM, NS, a, b, g, flipped);
  for (int l = 0; l <= LM; ++l)
    for (int m = 0; m <= l; ++m) {
      C* row = ALM.row(INDXLM(l, m));
      if (!icosahedral_order(l) || m % 5 != 0) {
        zero_row(row, NS);
        continue;
      }
      const C* w1 = flipped.row(INDXLM(l, m));
      for (int k = 0; k < NS; ++k) row[k] = C(10.0 * (row[k].real() + w1[k].real()), 0.0);
    }
}

void ALMCUB(const std::string& SYM, AmplitudeArray& ALM, int LM, int NS) {
  const std::string sym = rt::fixed_text(4, SYM);
  if (sym != "P432" && sym != "P23 ") {
    rt::write_list(rt::output_unit, {" -E-- Not a cubic symmetry:"});
    rt::write_list(rt::output_unit, {SYM});
    rt::stop();
  }
  threefold_sum(ALM, LM, NS, cube_diagonal_theta, cube_diagonal_phi);
  symmetrise_axial(ALM, LM, NS, sym[1] - '0', 2);
}

void symmetrise_axial(AmplitudeArray& ALM, int LM, int NS, int NFOLD, int NDIH) {
  if (NFOLD == 1 && NDIH == 1) return;  // P1: every entry times 1, which leaves its bits
  const double factor = NFOLD * NDIH;
  for (int l = 0; l <= LM; ++l)
    for (int m = 0; m <= l; ++m) {
      C* row = ALM.row(INDXLM(l, m));
      if (m % NFOLD != 0)
        zero_row(row, NS);
      else if (NDIH == 2)
        for (int k = 0; k < NS; ++k) row[k] = C(factor * row[k].real(), 0.0);
      else
        for (int k = 0; k < NS; ++k) row[k] = factor * row[k];
    }
}

// Virtual dihedrals and the angle-dihedral penalty. The map holds, for every 5-degree bin of the
// virtual bond angle and every 10-degree bin of the dihedral, a cost 0 (allowed) to 3 (forbidden).
#include "dihedrals.hpp"

#include <cmath>

#include "chainvectors.hpp"

namespace {

// 180/π, turning acos results into degrees.
constexpr double degrees_per_radian = 57.29577951308232;

// Row d = 1..36 (dihedral 180 down to -180), column a = 1..36 (angle 0 to 180).
constexpr const char* cost_map[map_bins] = {
    "333333333333333332211000001223333333", "333333333333333332211000112233333333",
    "333333333333333332121111122233333333", "333333333333333332212222222233333333",
    "333333333333333332112222223333333333", "333333333333333332102223333333333333",
    "333333333333333322001223333333333333", "333333333333333331001222333333333333",
    "333333333333333321011222333333333333", "333333333333333321001222333333333333",
    "333333333333333210001222333333333333", "333333333333333200001222333333333333",
    "333333333333333200000222233333333333", "333333333333333200000122322333333333",
    "333333333333333320000122222233333333", "333333333333333321001112222233333333",
    "333333333333333332111112222223333333", "333333333333333332212212222233333333",
    "333333333333333332222222223333333333", "333333333333333332222222233333333333",
    "333333333333333333222222233333333333", "333333333333333333222232233333333333",
    "333333333333333332222333333333333333", "333333333333333332223323222223333333",
    "333333333333333332232322222222333333", "333333333333333332223322111222333333",
    "333333333333333332222211111112333333", "333333333333333332222210000122333333",
    "333333333333333321122100000112333333", "333333333333333322121100000022333333",
    "333333333333333332111000000012333333", "333333333333333332221000000012333333",
    "333333333333333322221000000012333333", "333333333333333332221000000112333333",
    "333333333333333332210000000012333333", "333333333333333332210000000122333333",
};

// Integer part of x plus 1, held to 1..36; a negative integer part counts as bin 1.
int bin_of(double x) {
  // The negated comparison also sends NaN to bin 1.
  if (!(x >= 0.0)) return 1;
  if (x >= map_bins) return map_bins;
  // E.g. x = 12.7 gives bin 13.
  return static_cast<int>(x) + 1;
}

}  // namespace

// Converts the digit character to its value 0..3. Row d, column a; both must already lie in 1..36.
int angle_dihedral_cost(int a, int d) { return cost_map[d - 1][a - 1] - '0'; }

// E.g. 92 degrees: 18.4 gives bin 19. 180 degrees and NaN both give 36.
int angle_map_bin(double ANG) { return bin_of(std::isnan(ANG) ? 36.0 : ANG / 5.0); }

// E.g. 45 degrees: 18 - 4.5 = 13.5 gives bin 14. 180 and NaN give bin 1, -180 gives bin 36.
int dihedral_map_bin(double DIH) { return bin_of(std::isnan(DIH) ? 0.0 : 18.0 - DIH / 10.0); }

// Each step's plane normal Q becomes the next step's P, so every cross product is computed once;
// only the first normal is built at i == 1. Element i receives the dihedral around residues i+1
// and i+2.
void DIHEDRAL(int N, const double* XYZ, double* DIH) {
  double P[3], Q[3];
  for (int i = 1; i <= N - 3; ++i) {
    const double* c = XYZ + 3 * (i - 1);
    const double b1[3] = {c[3] - c[0], c[4] - c[1], c[5] - c[2]};
    const double b2[3] = {c[6] - c[3], c[7] - c[4], c[8] - c[5]};
    const double b3[3] = {c[9] - c[6], c[10] - c[7], c[11] - c[8]};
    if (i == 1) {
      VECPROD(b1, b2, P);
      NORMVEC(P);
    }
    VECPROD(b2, b3, Q);
    NORMVEC(Q);
    const double dot = SCALPROD(P, Q);
    // A zero normal means three positions are collinear; the dihedral then stays 180.
    const bool degenerate = (P[0] == 0.0 && P[1] == 0.0 && P[2] == 0.0) || (Q[0] == 0.0 && Q[1] == 0.0 && Q[2] == 0.0);
    double phi = 180.0;
    if (!degenerate && !std::isnan(dot)) {
      // The single-precision dot product of two unit vectors may round beyond 1.
      phi = std::acos(std::fmin(std::fmax(dot, -1.0), 1.0)) * degrees_per_radian;
      double PxQ[3];
      VECPROD(P, Q, PxQ);
      // The sign comes from whether P × Q points along the middle bond b2.
      if (b2[0] * PxQ[0] + b2[1] * PxQ[1] + b2[2] * PxQ[2] < 0.0) phi = -phi;
    }
    DIH[i] = phi;
    for (int k = 0; k < 3; ++k) P[k] = Q[k];
  }
}

// Element i-1 holds residue i. The sum runs over N - 3 terms but is divided by N.
void DIHPEN(const double* ANG, const double* DIH, int N, double& PEN) {
  if (N <= 3) {
    PEN = 0.0;
    return;
  }
  double sum = 0.0;
  for (int i = 2; i <= N - 2; ++i) {
    const int cost = angle_dihedral_cost(angle_map_bin(ANG[i - 1]), dihedral_map_bin(DIH[i - 1]));
    sum += cost * cost;
  }
  PEN = std::sqrt(sum / N);
}

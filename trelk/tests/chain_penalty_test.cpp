// Chain geometry penalties: virtual angles and their histogram penalty, dihedrals and the
// angle-dihedral map, the clash penalty against the plain double loop, and the vector helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "../../libtext/tests/capture.hpp"
#include "chainangles.hpp"
#include "chainvectors.hpp"
#include "crosspen.hpp"
#include "dihedrals.hpp"
#include "euler.hpp"
#include "getmat.hpp"
#include "reference_crosspen.hpp"
#include "symmates.hpp"

namespace {

constexpr double pi = 3.141592653589793;

// A CA trace from bond length, virtual bond angles and dihedrals (degrees): residue i + 3 is placed
// so that the angle at i + 2 and the dihedral of i + 1..i + 4 (1-based) take the given values.
std::vector<double> trace(int n, double bond, const std::vector<double>& angles, const std::vector<double>& dihedrals) {
  std::vector<double> xyz(3 * n, 0.0);
  if (n > 1) xyz[3] = bond;
  if (n > 2) {
    const double a = angles[0] * pi / 180;
    xyz[6] = bond - bond * std::cos(a);
    xyz[7] = bond * std::sin(a);
  }
  for (int i = 3; i < n; ++i) {
    const double* A = &xyz[3 * (i - 3)];
    const double* B = &xyz[3 * (i - 2)];
    const double* C = &xyz[3 * (i - 1)];
    const double a = angles[(i - 2) % angles.size()] * pi / 180, t = dihedrals[(i - 3) % dihedrals.size()] * pi / 180;
    double bc[3] = {C[0] - B[0], C[1] - B[1], C[2] - B[2]}, ab[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
    NORMVEC(bc);
    double nrm[3], m[3];
    VECPROD(ab, bc, nrm);
    NORMVEC(nrm);
    VECPROD(nrm, bc, m);
    const double d[3] = {-bond * std::cos(a), bond * std::sin(a) * std::cos(t), bond * std::sin(a) * std::sin(t)};
    for (int k = 0; k < 3; ++k) xyz[3 * i + k] = C[k] + d[0] * bc[k] + d[1] * m[k] + d[2] * nrm[k];
  }
  return xyz;
}

TEST(GETANG2, RightStraightAndCoincident) {
  struct Case {
    std::vector<double> xyz;
    double angle;
  } cases[] = {
      {{1, 0, 0, 0, 0, 0, 0, 2, 0}, 90.0},
      {{-3.8, 0, 0, 0, 0, 0, 3.8, 0, 0}, 180.0},
      {{1, 1, 1, 0, 0, 0, 2, 2, 2}, 0.0},
      {{1, 1, 1, 1, 1, 1, 2, 2, 2}, 180.0},  // coincident: no angle, taken as straight
      {{0, 0, 0, 0, 0, 0, 0, 0, 0}, 180.0},
  };
  for (const Case& c : cases) {
    double ang[3] = {-1, -1, -1};
    GETANG2(3, c.xyz.data(), ang);
    EXPECT_NEAR(ang[1], c.angle, 1e-12);
    EXPECT_EQ(ang[0], -1.0);
    EXPECT_EQ(ang[2], -1.0);
  }
}

TEST(GETANG2, CosineRoundedBeyondOneIsReportedAndCut) {
  const double k = 2.39;
  const double xyz[9] = {-0.046, -0.505, 1.516, 0, 0, 0, k * -0.046, k * -0.505, k * 1.516};
  CaptureOutput out;
  double ang[3];
  GETANG2(3, xyz, ang);
  EXPECT_EQ(ang[1], 0.0);
  EXPECT_EQ(out.take().rfind(" - W --- getang1: absolute COS value exeeds 1 1.0", 0), 0u);
}

TEST(ANGPEN1, Tolerances) {
  EXPECT_NEAR(angle_tolerances()[0], 0.002, 1e-9);
  EXPECT_NEAR(angle_tolerances()[18], 0.0309, 1e-8);
  double sum1 = 0, sum2 = 0;
  for (int j = 0; j < angle_bins; ++j) {
    EXPECT_GT(angle_tolerances()[j], 0.0);
    sum1 += angle_reference_histogram(1)[j];
    sum2 += angle_reference_histogram(0)[j];
  }
  EXPECT_NEAR(sum1, 1.0, 1e-6);
  EXPECT_NEAR(sum2, 1.0, 1e-6);
}

// The penalty of a histogram H given bin by bin.
double penalty_of(const std::vector<std::pair<int, double>>& h, int mode) {
  double sum = 0;
  for (int j = 1; j <= angle_bins; ++j) {
    double hj = 0;
    for (auto [bin, v] : h)
      if (bin == j) hj = v;
    const double t = (angle_reference_histogram(mode)[j - 1] - hj) / angle_tolerances()[j - 1];
    sum += t * t;
  }
  return std::sqrt(sum / 35);
}

TEST(ANGPEN1, AnglesAreSharedBetweenTheNearestBins) {
  struct Case {
    std::vector<double> angles;  // ANG(2..)
    std::vector<int> codes;
    int mode;
    std::vector<std::pair<int, double>> histogram;
  } cases[] = {
      {{90.0}, {0, 0, 0}, 1, {{18, 0.5}, {19, 0.5}}},                  // on a bin border
      {{180.0}, {3, 0, 3}, 1, {{35, 0.5}, {36, 0.5}}},                 // bin 37 held to 36
      {{92.5}, {0, 3, 3}, 0, {{19, 1.0}}},                             // a bin centre
      {{0.0}, {0, 0, 0}, 1, {{1, 1.0}}},
      {{93.5, 91.5}, {3, 3, 0, 3}, 1, {{19, 0.8}, {20, 0.1}, {18, 0.1}}},
      {{93.5, 91.5, 150.0}, {0, 3, 3, 3, 3}, 1, {{19, 0.8}, {20, 0.2}}},  // only the angle at 2 counts
  };
  for (const Case& c : cases) {
    std::vector<double> ang = {0.0};
    ang.insert(ang.end(), c.angles.begin(), c.angles.end());
    ang.push_back(0.0);
    double pen = -1;
    ANGPEN1(static_cast<int>(ang.size()), ang.data(), c.mode, c.codes.data(), pen);
    EXPECT_NEAR(pen, penalty_of(c.histogram, c.mode), 1e-9 * pen) << c.angles[0];
  }
}

TEST(ANGPEN1, NoAngleAtADummyResidueGivesZero) {
  const double ang[5] = {0, 90, 120, 100, 0};
  const int domain[5] = {3, 3, 3, 4, 3};
  double pen = -1;
  ANGPEN1(5, ang, 1, domain, pen);
  EXPECT_EQ(pen, 0.0);
  ANGPEN1(2, ang, 1, domain, pen);
  EXPECT_EQ(pen, 0.0);
}

TEST(ANGPEN1, AnglesThatAreNotNumbersStayInTheHistogram) {
  const double ang[3] = {0, std::nan(""), 0};
  const int codes[3] = {0, 0, 0};
  double pen = -1;
  ANGPEN1(3, ang, 1, codes, pen);
  EXPECT_NEAR(pen, penalty_of({{35, 0.5}, {36, 0.5}}, 1), 1e-9);
}

TEST(DIHEDRAL, SignedAnglesOfKnownTraces) {
  struct Case {
    std::vector<double> angles, dihedrals;
    double expected;
  } cases[] = {
      {{91.0}, {50.0}, 50.0}, {{91.0}, {-50.0}, -50.0}, {{120.0}, {180.0}, 180.0},
      {{100.0}, {0.0}, 0.0},  {{110.0}, {-120.0}, -120.0}, {{85.0}, {179.0}, 179.0},
  };
  for (const Case& c : cases) {
    const std::vector<double> xyz = trace(8, 3.8, c.angles, c.dihedrals);
    std::vector<double> dih(8, 999.0), ang(8, 999.0);
    DIHEDRAL(8, xyz.data(), dih.data());
    GETANG2(8, xyz.data(), ang.data());
    EXPECT_EQ(dih[0], 999.0);
    for (int i = 2; i <= 6; ++i) EXPECT_NEAR(std::fabs(dih[i - 1] - c.expected), 0.0, 1e-4) << c.expected << ' ' << i;
    for (int i = 2; i <= 7; ++i) EXPECT_NEAR(ang[i - 1], c.angles[0], 1e-9);
    EXPECT_EQ(dih[6], 999.0);
    EXPECT_EQ(dih[7], 999.0);
  }
}

TEST(DIHEDRAL, CollinearPositionsGiveStraight) {
  const double xyz[18] = {0, 0, 0, 3.8, 0, 0, 7.6, 0, 0, 11.4, 0, 0, 11.4, 3.8, 0, 15, 4, 3};
  double dih[6] = {};
  DIHEDRAL(6, xyz, dih);
  EXPECT_EQ(dih[1], 180.0);  // 1, 2, 3 and 4 on a line
  EXPECT_EQ(dih[2], 180.0);  // 2, 3, 4 on a line
  EXPECT_FALSE(std::isnan(dih[3]));
  EXPECT_NE(dih[3], 180.0);
  const double same[12] = {1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3};
  DIHEDRAL(4, same, dih);
  EXPECT_EQ(dih[1], 180.0);
}

TEST(DIHPEN, MapCellsOfKnownShapes) {
  EXPECT_EQ(angle_map_bin(91.0), 19);
  EXPECT_EQ(dihedral_map_bin(50.0), 14);
  EXPECT_EQ(dihedral_map_bin(45.0), 14);
  EXPECT_EQ(dihedral_map_bin(180.0), 1);
  EXPECT_EQ(dihedral_map_bin(-180.0), 36);
  EXPECT_EQ(dihedral_map_bin(190.0), 1);
  EXPECT_EQ(angle_map_bin(180.0), 36);
  EXPECT_EQ(angle_map_bin(-3.0), 1);
  EXPECT_EQ(angle_map_bin(std::nan("")), 36);
  EXPECT_EQ(dihedral_map_bin(std::nan("")), 1);
  EXPECT_EQ(angle_dihedral_cost(19, 14), 0);
  EXPECT_EQ(angle_dihedral_cost(1, 1), 3);
  EXPECT_EQ(angle_dihedral_cost(18, 1), 2);
  EXPECT_EQ(angle_dihedral_cost(24, 36), 0);

  struct Case {
    double angle, dihedral;
    int n;
    double pen;
  } cases[] = {
      {91.0, 48.0, 10, 0.0},                      // helix: a = 19, d = 14, a 0 cell
      {140.0, 180.0, 10, std::sqrt(7 * 4.0 / 10)},  // zigzag: d = 1, a = 29 costs 2
      {180.0, 180.0, 8, std::sqrt(5 * 9.0 / 8)},
      {91.0, 48.0, 3, 0.0},
  };
  for (const Case& c : cases) {
    std::vector<double> ang(c.n, c.angle), dih(c.n, c.dihedral);
    double pen = -1;
    DIHPEN(ang.data(), dih.data(), c.n, pen);
    EXPECT_NEAR(pen, c.pen, 1e-15) << c.angle;
  }
}

double crosspen(int nat, int nsym, const std::vector<double>& xyz, const std::vector<int>& start,
                const std::vector<int>& end) {
  double pen = -1;
  CROSSPEN(nat, nsym, xyz.data(), static_cast<int>(start.size()), start.data(), end.data(), pen);
  return pen;
}

TEST(CROSSPEN, EdgeCases) {
  // A straight chain 3.8 apart: neighbours do not clash, the next ones are 7.6 apart.
  std::vector<double> line;
  for (int i = 0; i < 6; ++i) line.insert(line.end(), {3.8 * i, 0, 0});
  EXPECT_EQ(crosspen(6, 1, line, {}, {}), 0.0);
  // Copy 1 of a P2 model with two positions 3 apart (and far from the axis): 2 x 1 over 2 NAT.
  std::vector<double> pair = {20, 0, 0, 30, 0, 0, 33, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  GENSYMATE("P2  ", 3, 6, pair.data());
  EXPECT_EQ(crosspen(3, 2, pair, {}, {}), 0.0);  // 2 and 3 are chain neighbours
  std::vector<double> four = {20, 0, 0, 40, 0, 0, 60, 0, 0, 23, 0, 0};
  four.resize(24);
  GENSYMATE("P2  ", 4, 8, four.data());
  EXPECT_DOUBLE_EQ(crosspen(4, 2, four, {}, {}), 2.0 / (2 * 4));
  // Inside one domain no pair counts; the same pair across two domains does.
  EXPECT_EQ(crosspen(4, 1, {0, 0, 0, 3, 0, 0, 20, 0, 0, 1, 0, 0}, {1}, {4}), 0.0);
  EXPECT_DOUBLE_EQ(crosspen(4, 1, {0, 0, 0, 3, 0, 0, 20, 0, 0, 1, 0, 0}, {1, 3}, {2, 4}), (9.0 + 4.0) / 4);
  // Coincident positions cost 16; positions that are not numbers cost nothing; empty model 0.
  EXPECT_DOUBLE_EQ(crosspen(3, 1, {5, 5, 5, 30, 0, 0, 5, 5, 5}, {}, {}), 16.0 / 3);
  EXPECT_EQ(crosspen(3, 1, {std::nan(""), 0, 0, 30, 0, 0, 0, 0, 0}, {}, {}), 0.0);
  EXPECT_EQ(crosspen(0, 1, {}, {}, {}), 0.0);
}

// The cell grid against the plain loop, bit for bit: compact random chains folded onto themselves,
// with domains, in P1, P3 and P22, small models (that take the loop itself) and large ones, and
// one with a position too far out for the grid.
TEST(CROSSPEN, EqualsThePlainLoop) {
  std::mt19937 gen(5);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (const int nat : {60, 300})
    for (const std::string sym : {"P1  ", "P3  ", "P22 ", "P1  "}) {
      const int ntot = sym == "P3  " ? 3 : sym == "P22 " ? 4 : 1;
      std::vector<double> xyz(3 * nat * ntot);
      for (int i = 0; i < nat; ++i)
        for (int k = 0; k < 3; ++k) xyz[3 * i + k] = 8.0 + 14.0 * u(gen);
      GENSYMATE(sym, nat, nat * ntot, xyz.data());
      const std::vector<int> start = {10, 50, 200}, end = {30, 50, 260};
      const double grid = crosspen(nat, ntot, xyz, start, end);
      EXPECT_GT(grid, 0.0);
      EXPECT_EQ(grid, reference::crosspen(nat, ntot, xyz, start, end)) << sym << ' ' << nat;
    }
  std::vector<double> far = {0, 0, 0, 1e300, 0, 0, 2, 0, 0, 1e300, 1, 0, 10, 10, 10};
  EXPECT_EQ(crosspen(5, 1, far, {}, {}), reference::crosspen(5, 1, far, {}, {}));
  EXPECT_DOUBLE_EQ(crosspen(5, 1, far, {}, {}), (4.0 + 9.0) / 5);
}

TEST(VectorHelpers, ProductsAndNormalisation) {
  double z[3];
  const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  VECPROD(x, y, z);
  EXPECT_EQ(z[2], 1.0);
  EXPECT_EQ(z[0], 0.0);
  double v[3] = {3, 0, 4};
  NORMVEC(v);
  EXPECT_DOUBLE_EQ(v[0], 0.6);
  EXPECT_DOUBLE_EQ(v[2], 0.8);
  double zero[3] = {0, 0, 0};
  NORMVEC(zero);
  EXPECT_EQ(zero[0], 0.0);
  const double a[3] = {0.1, 0.2, 0.3}, b[3] = {0.7, 0.11, 0.13};
  const float single = static_cast<float>(static_cast<float>(static_cast<float>(0.1 * 0.7) + 0.2 * 0.11) + 0.3 * 0.13);
  EXPECT_EQ(SCALPROD(a, b), static_cast<double>(single));
  EXPECT_NE(SCALPROD(a, b), 0.1 * 0.7 + 0.2 * 0.11 + 0.3 * 0.13);
}

// AXREUL's angles rebuild the matrix of the turn about the axis.
TEST(AXREUL, EulerAnglesOfAnAxisTurn) {
  for (double theta : {0.0, 0.4, 1.5707963267948966, 2.9}) {
    for (double phi : {0.0, 1.0, 4.0}) {
      for (double omega : {0.3, -1.2, 3.0}) {
        double a, b, g, r1[9], r2[9];
        AXREUL(theta, phi, omega, a, b, g);
        GETMAT(theta, phi, omega, r1);
        EULROT(a, b, g, r2);
        for (int k = 0; k < 9; ++k) EXPECT_NEAR(r1[k], r2[k], 1e-9) << theta << ' ' << phi << ' ' << omega;
      }
    }
  }
  double a, b, g;
  AXREUL(0.0, 0.0, 0.5, a, b, g);  // about z
  EXPECT_NEAR(std::fmod(a + g, 2 * pi), 2 * pi - 0.5, 1e-12);
}

}  // namespace

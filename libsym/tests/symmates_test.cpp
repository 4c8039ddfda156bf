// Symmetry mates: the copies of single points, the groups the copies form (distinct, closed under
// composition, at equal radius), the slot layout of the CA variants, and the refusals.
#include <gtest/gtest.h>

#include <array>
#include <numbers>
#include <cmath>
#include <vector>

#include "../../libtext/tests/capture.hpp"
#include "slots.hpp"
#include "stop.hpp"
#include "symmates.hpp"

namespace {

using Point = std::array<double, 3>;
using Matrix = std::array<double, 9>;  // by columns

// Absolute tolerance on each coordinate; the default suits coordinates of size 1 to 3 as used
// here.
bool near(const Point& a, const Point& b, double tol = 1e-12) {
  return std::fabs(a[0] - b[0]) <= tol && std::fabs(a[1] - b[1]) <= tol && std::fabs(a[2] - b[2]) <= tol;
}

// Reads the first N points of a flat x, y, z array.
std::vector<Point> points_of(const std::vector<double>& xyz, int n) {
  std::vector<Point> p(n);
  for (int i = 0; i < n; ++i) p[i] = {xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]};
  return p;
}

// Linear search with the default tolerance of near; the order of the set does not matter.
bool contains(const std::vector<Point>& set, const Point& p) {
  for (const Point& q : set)
    if (near(p, q)) return true;
  return false;
}

// The group elements a routine's copies stand for: the copies of the three unit vectors are the
// columns of each element's matrix.
template <class MakeCopies>
std::vector<Matrix> group_of(MakeCopies make, int copies) {
  // Ones at 0, 4 and 8 make the three input points the unit vectors. Copy c of the three points
  // lands at 9c, so each block of nine is a matrix by columns whose columns are the images of the
  // unit vectors.
  std::vector<double> xyz(3 * 3 * copies, 0.0);
  xyz[0] = xyz[4] = xyz[8] = 1.0;
  make(xyz);
  std::vector<Matrix> group(copies);
  for (int c = 0; c < copies; ++c)
    for (int i = 0; i < 9; ++i) group[c][i] = xyz[9 * c + i];
  return group;
}

// Product by columns: entry (i, j) sits at i + 3j, so c = a b.
Matrix product(const Matrix& a, const Matrix& b) {
  Matrix c{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) c[i + 3 * j] += a[i + 3 * k] * b[k + 3 * j];
  return c;
}

// Index of the first element whose largest entry difference from M is below 1e-10, or -1 when
// there is none.
int find(const std::vector<Matrix>& group, const Matrix& m) {
  for (std::size_t g = 0; g < group.size(); ++g) {
    double d = 0.0;
    for (int i = 0; i < 9; ++i) d = std::max(d, std::fabs(group[g][i] - m[i]));
    if (d < 1e-10) return static_cast<int>(g);
  }
  return -1;
}

// Every element a proper rotation, all distinct, the identity first, closed under products.
void expect_group(const std::vector<Matrix>& group) {
  const Matrix identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
  EXPECT_EQ(find(group, identity), 0);
  for (std::size_t g = 0; g < group.size(); ++g) {
    const Matrix& m = group[g];
    // Cofactor expansion along the first row, which by columns is m[0], m[3], m[6]; a value of 1
    // rules out reflections and scaled copies.
    const double det = m[0] * (m[4] * m[8] - m[7] * m[5]) - m[3] * (m[1] * m[8] - m[7] * m[2]) +
                       m[6] * (m[1] * m[5] - m[4] * m[2]);
    EXPECT_NEAR(det, 1.0, 1e-12) << g;
    // Find returns the first match, so getting G back means no earlier element equals this one.
    EXPECT_EQ(find(group, m), static_cast<int>(g)) << "copy " << g + 1 << " repeats an earlier one";
  }
  // Closure: every product of two elements must be among them; for the sixty-element group that is
  // 3600 products.
  for (const Matrix& a : group)
    for (const Matrix& b : group) ASSERT_GE(find(group, product(a, b)), 0);
}

TEST(Gensymate, CopiesOfOnePoint) {
  struct Case {
    const char* symbol;
    std::vector<Point> mates;
  };
  // Expected copies of the point (1, 2, 3), in the order they follow it.
  const Case cases[] = {
      {"P2  ", {{-1, -2, 3}}},
      {"P22 ", {{-1, -2, 3}, {1, -2, -3}, {-1, 2, -3}}},
      {"P222", {{-1, -2, 3}, {1, -2, -3}, {-1, 2, -3}}},
      // EULROT(2 pi/4, 0, 0) turns (x, y) to (y, -x).
      {"P4  ", {{2, -1, 3}, {-1, -2, 3}, {-2, 1, 3}}},
      {"P42 ", {{2, -1, 3}, {-1, -2, 3}, {-2, 1, 3}, {2, 1, -3}, {1, -2, -3}, {-2, -1, -3}, {-1, 2, -3}}},
  };
  for (const Case& c : cases) {
    // NMAX is exactly the point plus its copies, the least that fits.
    const int n = static_cast<int>(c.mates.size()) + 1;
    std::vector<double> xyz(3 * n, 0.0);
    xyz[0] = 1, xyz[1] = 2, xyz[2] = 3;
    GENSYMATE(c.symbol, 1, n, xyz.data());
    const std::vector<Point> p = points_of(xyz, n);
    EXPECT_TRUE(near(p[0], {1, 2, 3}));
    for (int i = 1; i < n; ++i) EXPECT_TRUE(near(p[i], c.mates[i - 1])) << c.symbol << " copy " << i + 1;
  }
}

TEST(Gensymate, CyclicAndDihedralCopiesFormTheirGroups) {
  for (const char* symbol : {"P7  ", "P19 ", "P52 ", "P102", "P122"}) {
    // A second character 1 followed by a digit gives a two-digit fold, "P19 " gives 19 and "P122"
    // gives 12; otherwise the second character is the fold. Dihedral doubles the copies: "P52 "
    // gives 10, "P102" gives 20, "P122" gives 24, "P7  " and "P19 " stay 7 and 19.
    const int nfold = symbol[1] == '1' ? 10 + (symbol[2] - '0') : symbol[1] - '0';
    const int copies = nfold * ((symbol[2] == '2' && nfold < 10) || symbol[3] == '2' ? 2 : 1);
    expect_group(group_of([&](std::vector<double>& xyz) { GENSYMATE(symbol, 3, 3 * copies, xyz.data()); }, copies));
  }
}

TEST(Gensymate, StopsWhenTheCopiesDoNotFit) {
  // P4 makes four copies of ten points, 40 in all, so an NMAX of 39 is one short and 40 fits.
  std::vector<double> xyz(3 * 40, 0.5);
  CaptureOutput out;
  EXPECT_THROW(GENSYMATE("P4  ", 10, 39, xyz.data()), rt::Stop);
  EXPECT_EQ(out.take(), "  GenSyMate --E-: number of atoms exeeds 39\n");
  GENSYMATE("P4  ", 10, 40, xyz.data());
  EXPECT_EQ(out.take(), "");
  GENSYMATE("P1  ", 10, 1, xyz.data());  // nothing to make, nothing checked
}

TEST(Cubsym, CopiesOfOnePoint) {
  struct Case {
    const char* symbol;
    int copies;
    std::vector<Point> among;
  };
  // Only some copies are checked one by one; the rest follow from the radius and group checks
  // below. (-2, 1, 3) is a quarter turn about z.
  const Case cases[] = {{"P23 ", 12, {{1, 2, 3}, {2, 3, 1}, {3, 1, 2}, {-1, -2, 3}}},
                        {"P432", 24, {{1, 2, 3}, {2, 3, 1}, {3, 1, 2}, {-2, 1, 3}}}};
  for (const Case& c : cases) {
    std::string sym = c.symbol;
    int nat = 1;
    std::vector<double> xyz(3 * c.copies, 0.0);
    xyz[0] = 1, xyz[1] = 2, xyz[2] = 3;
    CUBSYM(sym, nat, c.copies, xyz.data());
    EXPECT_EQ(sym, c.symbol);
    // NAT comes back as the total number of points, one point times the group order.
    EXPECT_EQ(nat, c.copies);
    const std::vector<Point> p = points_of(xyz, nat);
    for (const Point& q : c.among) EXPECT_TRUE(contains(p, q)) << c.symbol;
    // A rotation keeps the squared radius 1 + 4 + 9 = 14.
    for (const Point& q : p) EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2], 14.0, 1e-12);
    expect_group(group_of(
        [&](std::vector<double>& xyz3) {
          std::string s = c.symbol;
          // Three input points, the unit vectors, each with their copies.
          int n = 3;
          CUBSYM(s, n, 3 * c.copies, xyz3.data());
        },
        c.copies));
  }
}

TEST(Icosym, SixtyDistinctCopiesAtEqualRadiusClosedUnderComposition) {
  std::string sym = "PICO";
  int nat = 1;
  std::vector<double> xyz(3 * 60, 0.0);
  xyz[0] = 1, xyz[1] = 2, xyz[2] = 3;
  ICOSYM(sym, nat, 60, xyz.data());
  EXPECT_EQ(sym, "PICO");
  ASSERT_EQ(nat, 60);
  const std::vector<Point> p = points_of(xyz, 60);
  for (std::size_t i = 0; i < p.size(); ++i) {
    EXPECT_NEAR(p[i][0] * p[i][0] + p[i][1] * p[i][1] + p[i][2] * p[i][2], 14.0, 1e-12);
    // The distinctness check uses 1e-6, looser than the others, so copies that nearly coincide
    // still count as repeats.
    for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(near(p[i], p[j], 1e-6)) << i << " " << j;
  }
  // The five-fold turn about z maps the set onto itself.
  const double c = std::cos(2 * std::numbers::pi / 5), s = std::sin(2 * std::numbers::pi / 5);
  // A turn of 72 degrees about z, applied to each copy, must land on another copy.
  for (const Point& q : p) EXPECT_TRUE(contains(p, {c * q[0] - s * q[1], s * q[0] + c * q[1], q[2]}));
  expect_group(group_of(
      [](std::vector<double>& xyz3) {
        std::string s3 = "PICO";
        int n = 3;
        // NMAX 180 is sixty copies of three points.
        ICOSYM(s3, n, 180, xyz3.data());
      },
      60));
}

TEST(SpecialGroups, RefuseOtherSymbolsAndSmallArrays) {
  CaptureOutput out;
  // The array is filled and kept so that every refusal can be shown to leave it untouched.
  std::vector<double> xyz(3 * 60, 7.0);
  const std::vector<double> before = xyz;
  struct Case {
    const char* symbol;
    int nmax;
    bool ico;
    const char* line;
  };
  // Each call is refused either for a symbol the routine does not handle or for an NMAX one short
  // of the copies of a single point.
  const Case cases[] = {
      {"P23 ", 60, true, "  IcoSym --E-: Symmetry is not supported: P23 \n"},
      {"PICO", 59, true, "  IcoSym --E-: number of atoms exeeds 59\n"},
      {"P52 ", 60, false, "  CubSym --E-: Symmetry is not supported: P52 \n"},
      {"P23 ", 11, false, "  CubSym --E-: number of atoms exeeds 11\n"},
      {"P432", 23, false, "  CubSym --E-: number of atoms exeeds 23\n"},
  };
  for (const Case& c : cases) {
    std::string sym = c.symbol;
    int nat = 1;
    if (c.ico)
      ICOSYM(sym, nat, c.nmax, xyz.data());
    else
      CUBSYM(sym, nat, c.nmax, xyz.data());
    // A refused call sets the symbol to P1 and leaves NAT at 1.
    EXPECT_EQ(sym, "P1  ") << c.symbol;
    EXPECT_EQ(nat, 1);
    EXPECT_EQ(out.take(), c.line);
    EXPECT_EQ(xyz, before);
  }
}

// The CA variants put copy c of slot ISUB into slot ISUB + NSUB (c - 1), the same points as the
// plain routines make, and leave every other slot alone.
TEST(SlotMates, CopiesLandInTheirSlots) {
  struct Case {
    const char* symbol;
    int copies;
  };
  for (const Case& c : {Case{"PICO", 60}, Case{"P23 ", 12}, Case{"P432", 24}}) {
    const int nsub = 3, isub = 2, nat = 4;
    // Last target slot: with ISUB 2 and NSUB 3, twelve copies reach slot 35. The buffer holds one
    // slot more, which must stay untouched.
    const int slots = isub + nsub * (c.copies - 1);
    std::vector<double> slotted(3 * static_cast<std::size_t>(slot_points) * (slots + 1), -99.0);
    std::vector<double> plain(3 * nat * c.copies, 0.0);
    // The same twelve distinct coordinates go to the first block of the plain array and to slot
    // ISUB.
    for (int i = 0; i < 3 * nat; ++i) plain[i] = slot_start(slotted.data(), isub)[i] = 1.5 * i - 4.0;
    std::string sym = c.symbol;
    int n = nat;
    // Sixty copies selects the icosahedral routines, the other counts the cubic ones.
    if (c.copies == 60) {
      ICOSYM(sym, n, nat * 60, plain.data());
      ICOSYMCA(nat, slotted.data(), isub, nsub);
    } else {
      CUBSYM(sym, n, nat * c.copies, plain.data());
      CUBSYMCA(sym, nat, slotted.data(), isub, nsub);
    }
    EXPECT_EQ(sym, c.symbol);
    for (int k = 1; k <= slots + 1; ++k) {
      const double* slot = slot_start(slotted.data(), k);
      // Target slots are ISUB, ISUB + NSUB, and so on, 2, 5, 8 here; the copy index (k - ISUB) /
      // NSUB picks the matching block of the plain result, copy 0 being the original points.
      const bool target = k >= isub && (k - isub) % nsub == 0 && k <= slots;
      for (int i = 0; i < 3 * slot_points; ++i) {
        // Only the first 3 NAT values of a target slot are written; the rest of it keeps -99.
        if (target && i < 3 * nat)
          ASSERT_EQ(slot[i], plain[3 * nat * ((k - isub) / nsub) + i]) << c.symbol << " slot " << k;
        else
          ASSERT_EQ(slot[i], -99.0) << c.symbol << " slot " << k << " value " << i;
      }
    }
  }
}

// More points than a slot holds would run into the next slot: refused with a line. For the cubic
// groups the literal limit (12 or 24 copies of at most 300000 points) let up to 25000 points through.
TEST(SlotMates, RefuseMorePointsThanASlotHolds) {
  CaptureOutput out;
  std::vector<double> slotted(3 * static_cast<std::size_t>(slot_points) * 2, 1.0);
  const std::vector<double> before = slotted;
  // One point more than a slot holds.
  ICOSYMCA(slot_points + 1, slotted.data(), 1, 1);
  EXPECT_EQ(out.take(), "  IcoSym --E-: number of atoms exeeds 300000\n");
  std::string sym = "P23 ";
  // The cubic slot routine also sets the symbol to P1 when it refuses.
  CUBSYMCA(sym, slot_points + 1, slotted.data(), 1, 1);
  EXPECT_EQ(sym, "P1  ");
  EXPECT_EQ(out.take(), "  CubSymCA --E-: number of atoms exeeds 5000\n");
  sym = "P432";
  // 12501 points times 24 copies is 300024, beyond the 300000 in the line.
  CUBSYMCA(sym, 12501, slotted.data(), 1, 1);
  EXPECT_EQ(out.take(), "  CubSymCA --E-: number of atoms exeeds 300000\n");
  sym = "PICO";
  // PICO is not a cubic symbol, so this routine refuses it.
  CUBSYMCA(sym, 1, slotted.data(), 1, 1);
  EXPECT_EQ(sym, "P1  ");
  EXPECT_EQ(out.take(), "  CubSymCA --E-: Symmetry is not supported: PICO\n");
  // No refused call wrote into the slots.
  EXPECT_EQ(slotted, before);
}

}  // namespace

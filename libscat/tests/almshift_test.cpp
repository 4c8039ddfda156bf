// Shift along z: the special functions, the coefficient table's size, limit and message, and the
// shifted amplitudes against the amplitudes of shifted points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "almshift.hpp"
#include "factorials.hpp"
#include "literal_amplitudes.hpp"
#include "point_amplitudes.hpp"
#include "reference_amplitudes.hpp"
#include "simd_paths.hpp"
#include "specfun.hpp"
#include "units.hpp"

using namespace testing_points;

namespace {

class Shift : public ::testing::Test {
 protected:
  void SetUp() override { CFACT(); }
};

std::vector<int> all_flags() { return std::vector<int>(max_amplitude_entries, 1); }

// Number of coefficients a fill stores, or -1 on overflow.
long fill_count(int lm1, const std::vector<int>& sel, int ns, int lm2) {
  const std::vector<double> s = s_grid(ns, 0.01, 0.3);
  int iover = -1;
  ALMGRZD(lm1, sel, s.data(), ns, 2.0, lm2, iover);
  return iover == 1 ? -1 : static_cast<long>(reference::shift_coefficients(lm1, sel, s, 2.0, lm2).size());
}

// Number of coefficients a table needs, counted by a plain loop over the result entries (l, m) and
// the source orders l': one per s point for every flagged source entry and for every l' < m.
long needed_count(int lm1, const std::vector<int>& sel, int ns, int lm2) {
  long n = 0;
  for (int l = 0; l <= lm2; ++l)
    for (int m = 0; m <= l; ++m)
      for (int lp = 0; lp <= lm1; ++lp)
        if (lp < m || sel[INDXLM(lp, m) - 1] != 0) n += ns;
  return n;
}

// Selection flags of a kind: 0 every flag; 1 every third; 2 random; 3 every flag up to (lm1, lm1),
// zero beyond, and passed only that far.
std::vector<int> selection_flags(int kind, int lm1, std::mt19937& gen) {
  std::vector<int> sel(max_amplitude_entries, 0);
  for (int p = 0; p < max_amplitude_entries; ++p)
    sel[p] = kind == 0 || kind == 3 ? 1 : kind == 1 ? (p % 3 == 0) : static_cast<int>(gen() % 2);
  if (kind == 3) std::fill(sel.begin() + INDXLM(lm1, lm1), sel.end(), 0);
  return sel;
}
std::span<const int> passed_flags(const std::vector<int>& sel, int kind, int lm1) {
  const std::span<const int> all(sel);
  return kind == 3 ? all.first(INDXLM(lm1, lm1)) : all;
}

}  // namespace

TEST(SpecialFunctions, SphericalBesselAgainstStandardLibrary) {
  for (int L : {0, 1, 2, 5, 11, 20, 28})
    for (double x : {1e-3, 0.3, 0.999, 1.0, 2.5, 7.0, 19.5, 27.9, 28.5, 45.0}) {
      const double expected = std::sph_bessel(L, x);
      EXPECT_NEAR(BESSPH(L, x), expected, 1e-12 * std::fabs(expected) + 1e-300) << "L = " << L << " x = " << x;
      EXPECT_EQ(BESSPH(L, -x), BESSPH(L, x));
    }
  EXPECT_EQ(BESSPH(0, 0.0), 1.0);
  EXPECT_EQ(BESSPH(1, 0.0), 0.0);
}

TEST_F(Shift, ThreeJSymbols) {
  EXPECT_EQ(WIGZER(1, 1, 1), 0.0);
  EXPECT_NEAR(WIGZER(1, 1, 0), -1 / std::sqrt(3.0), 1e-14);
  EXPECT_NEAR(WIGNER(1, 1, 0, 1, -1), 1 / std::sqrt(3.0), 1e-14);
  EXPECT_EQ(WIGNER(2, 1, 3, 3, 0), 0.0);  // |M1| > J1
  for (int l1 = 0; l1 <= 6; ++l1)
    for (int l2 = 0; l2 <= 6; ++l2)
      for (int l3 = std::abs(l1 - l2); l3 <= l1 + l2; ++l3)
        EXPECT_NEAR(WIGZER(l1, l2, l3), WIGNER(l1, l2, l3, 0, 0), 1e-13) << l1 << l2 << l3;
  // Orthogonality: sum over j3, m1 of (2 j3 + 1) (j1 j2 j3; m1 m2 m3)(j1 j2 j3; m1' m2' m3) with
  // m1 + m2 = m1' + m2' fixed is 1 for equal pairs and 0 otherwise.
  const int j1 = 4, j2 = 3;
  for (int m1 = -j1; m1 <= j1; ++m1)
    for (int m1b = -j1; m1b <= j1; ++m1b) {
      const int m = 1, m2 = m - m1, m2b = m - m1b;
      if (std::abs(m2) > j2 || std::abs(m2b) > j2) continue;
      double sum = 0.0;
      for (int j3 = j1 - j2; j3 <= j1 + j2; ++j3) sum += (2 * j3 + 1) * WIGNER(j1, j2, j3, m1, m2) * WIGNER(j1, j2, j3, m1b, m2b);
      EXPECT_NEAR(sum, m1 == m1b ? 1.0 : 0.0, 1e-12) << m1 << " " << m1b;
    }
}

TEST_F(Shift, TableSizeAndLimit) {
  struct Case { int lm1, lm2, selected, ns; long expected; };
  const Case cases[] = {
      {14, 14, 231, 100, 180000},
      {20, 20, 231, 41, 198891},
      {20, 20, 231, 42, -1},
      {12, 19, 41, 100, -1},     // exactly 200000 coefficients
      {12, 19, 41, 99, 198000},
      {3, 2, 0, 5, 5 * (1 + 1 + 2)},  // no flag: only the m > l' zeros are stored
  };
  for (const Case& c : cases) {
    std::vector<int> sel(max_amplitude_entries, 0);
    std::fill(sel.begin(), sel.begin() + c.selected, 1);
    EXPECT_EQ(fill_count(c.lm1, sel, c.ns, c.lm2), c.expected) << c.lm1 << " " << c.lm2 << " " << c.ns;
    // The check a program makes at loading holds exactly the tables of fewer than 200000 coefficients.
    const long needed = needed_count(c.lm1, sel, c.ns, c.lm2);
    if (c.expected >= 0) {
      EXPECT_EQ(needed, c.expected) << c.lm1 << " " << c.lm2 << " " << c.ns;
    }
    EXPECT_EQ(shift_table_holds(c.lm1, sel, c.ns, c.lm2), needed < coeshz_size) << c.lm1 << " " << c.lm2 << " " << c.ns;
  }
}

// Flags only up to the source order: result orders above it must not read past them.
TEST_F(Shift, ShortSelectionIsNotOverrun) {
  const int lm1 = 6, lm2 = 9;
  const std::vector<int> sel(INDXLM(lm1, lm1), 1);
  const std::vector<double> s = s_grid(4, 0.05, 0.3);
  const auto points = random_points(6, 2.0, 21);
  const AmplitudeArray a = point_amplitudes(points, lm1, s);
  int iover = -1;
  ALMGRZD(lm1, sel, s.data(), 4, 1.5, lm2, iover);
  ASSERT_EQ(iover, 0);
  AmplitudeArray out(lm2, 4);
  ALMSHZ(a, lm1, sel, 4, out, lm2);
  const double v[3] = {0.0, 0.0, 1.5}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const AmplitudeArray expected = point_amplitudes(moved(points, identity, v), lm2, s);
  EXPECT_LT(max_difference(out, expected, 2, 4), 1e-6 * max_magnitude(expected, 2, 4));
}

TEST_F(Shift, MatchesShiftedPoints) {
  const int lm = 16, ns = 7;
  const std::vector<double> s = s_grid(ns, 0.0, 0.5);
  const auto points = random_points(10, 4.0, 31);
  const AmplitudeArray a = point_amplitudes(points, lm, s);
  const std::vector<int> sel = all_flags();
  const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (double d : {5.0, -5.0, 0.7, -2.5}) {
    int iover = -1;
    ALMGRZD(lm, sel, s.data(), ns, d, lm, iover);
    ASSERT_EQ(iover, 0);
    AmplitudeArray out(lm, ns);
    ALMSHZ(a, lm, sel, ns, out, lm);
    const double v[3] = {0.0, 0.0, d};
    const AmplitudeArray expected = point_amplitudes(moved(points, identity, v), lm, s);
    EXPECT_LT(max_difference(out, expected, lm - 4, ns), 1e-9 * max_magnitude(expected, lm - 4, ns)) << "D = " << d;
    // The table in storage order equals the step-by-step fill.
    const auto table = reference::shift_coefficients(lm, sel, s, d, lm);
    double worst = 0.0;
    for (std::size_t n = 0; n < table.size(); ++n) worst = std::max(worst, std::abs(COESHZ[n] - table[n]));
    EXPECT_LT(worst, 1e-12) << "D = " << d;
  }
}

TEST_F(Shift, ZeroDistanceKeepsAmplitudes) {
  const std::vector<double> s = s_grid(3, 0.1, 0.4);
  const AmplitudeArray a = point_amplitudes(random_points(5, 3.0, 41), 8, s);
  const std::vector<int> sel = all_flags();
  int iover = -1;
  ALMGRZD(8, sel, s.data(), 3, 0.0, 6, iover);
  AmplitudeArray out(6, 3);
  ALMSHZ(a, 8, sel, 3, out, 6);
  EXPECT_LT(max_difference(out, a, 6, 3), 1e-13 * max_magnitude(a, 6, 3));
}

// Only the first complete fill of a run reports; the run is a fresh process.
TEST_F(Shift, FirstCompleteFillReportsCount) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        CFACT();
        std::ostringstream out;
        rt::set_standard_output(&out);
        const std::vector<double> s = s_grid(42, 0.01, 0.3);
        const std::vector<int> sel(max_amplitude_entries, 1);
        int iover = 0;
        ALMGRZD(20, sel, s.data(), 42, 3.0, 20, iover);  // overflows: no report
        const bool quiet_overflow = iover == 1 && out.str().empty();
        ALMGRZD(14, sel, s.data(), 42, 3.0, 14, iover);
        const std::string first = out.str();
        ALMGRZD(14, sel, s.data(), 42, 3.0, 14, iover);
        rt::set_standard_output(nullptr);
        const bool ok = quiet_overflow && first == " ALMGRZ --- :   75600 summation coefficients used\n" &&
                        out.str() == first;
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// The fast fill and application against the step-by-step ones over orders, selections, s grids
// and distances: Bessel arguments below 1, between 1 and the highest order, and beyond it.
TEST_F(Shift, AgreesWithStepByStepFillAndApplication) {
  struct Case {
    int lm1, lm2, ns;
    double s_first, s_last, d;
    int flags;  // the kind of selection_flags
  };
  const Case cases[] = {
      {16, 16, 7, 0.0, 0.5, 5.0, 0},    {20, 20, 41, 0.005, 0.3, 60.0, 0}, {10, 14, 61, 0.0, 0.5, -45.0, 2},
      {14, 6, 13, 0.01, 1.2, 25.0, 1},  {5, 5, 3, 0.0, 0.2, 0.0, 0},       {0, 4, 5, 0.1, 0.5, 3.0, 0},
      {8, 0, 4, 0.1, 0.5, -7.0, 0},     {12, 18, 9, 0.02, 0.9, -30.0, 3},  {20, 20, 1, 0.35, 0.35, 80.0, 2},
      {7, 11, 256, 0.0, 0.6, 12.0, 1},
  };
  std::mt19937 gen(5);
  for (const Case& c : cases) {
    const std::vector<int> sel = selection_flags(c.flags, c.lm1, gen);
    const std::span<const int> passed = passed_flags(sel, c.flags, c.lm1);
    const std::vector<double> s = s_grid(c.ns, c.s_first, c.s_last);
    const AmplitudeArray a = point_amplitudes(random_points(6, 5.0, 81), c.lm1, s);
    int iover = -1;
    ALMGRZD(c.lm1, passed, s.data(), c.ns, c.d, c.lm2, iover);
    ASSERT_EQ(iover, 0);
    const auto table = reference::shift_coefficients(c.lm1, sel, s, c.d, c.lm2);
    ASSERT_FALSE(table.empty());
    double worst = 0.0, largest = 0.0;
    for (std::size_t n = 0; n < table.size(); ++n) {
      worst = std::max(worst, std::abs(COESHZ[n] - table[n]));
      largest = std::max(largest, std::abs(table[n]));
    }
    EXPECT_LT(worst, 1e-13 * largest) << c.lm1 << " " << c.lm2 << " D = " << c.d;
    AmplitudeArray fast(c.lm2, c.ns), slow(c.lm2, c.ns);
    ALMSHZ(a, c.lm1, passed, c.ns, fast, c.lm2);
    reference::apply_shift(table, a, c.lm1, sel, c.ns, slow, c.lm2);
    EXPECT_LT(max_difference(fast, slow, c.lm2, c.ns), 1e-12 * max_magnitude(slow, c.lm2, c.ns))
        << c.lm1 << " " << c.lm2 << " D = " << c.d;
  }
}

// The fill's own count: with c coefficients per s point, the first s count that reaches 200000
// coefficients overflows and the one below it does not, for selections of every kind, entries
// with m > l' (stored as zeros) included, and flags given only up to the source order.
TEST_F(Shift, OverflowAtTheStepByStepCount) {
  struct Case { int lm1, lm2, flags; };  // flags: the kind of selection_flags
  std::mt19937 gen(17);
  for (const Case& c : {Case{20, 20, 0}, Case{20, 20, 1}, Case{16, 20, 2}, Case{3, 20, 3}, Case{9, 20, 3},
                        Case{20, 10, 2}, Case{12, 19, 1}}) {
    const std::vector<int> sel = selection_flags(c.flags, c.lm1, gen);
    const std::span<const int> passed = passed_flags(sel, c.flags, c.lm1);
    const std::vector<double> one = s_grid(1, 0.1, 0.1);
    const long per_point = static_cast<long>(reference::shift_coefficients(c.lm1, sel, one, 2.0, c.lm2).size());
    const int first_over = static_cast<int>((coeshz_size + per_point - 1) / per_point);
    ASSERT_LE(first_over, max_s_points) << c.lm1 << " " << c.lm2;
    for (int ns : {first_over - 1, first_over}) {
      const std::vector<double> s = s_grid(ns, 0.01, 0.3);
      int iover = -1;
      ALMGRZD(c.lm1, passed, s.data(), ns, 2.0, c.lm2, iover);
      EXPECT_EQ(iover, ns == first_over ? 1 : 0) << c.lm1 << " " << c.lm2 << " NS = " << ns;
    }
  }
}

// The fill and application, and the shift with its coefficients made as they are applied (on every
// build of the kernels), to the last bit of the point-by-point shift: every order from 1 to 20,
// point counts from 1 to 256 (as many as the table holds), source and result orders apart,
// selections of every kind, distances of both signs and zero.
TEST_F(Shift, SameBitsAsPointByPointShift) {
  struct Case { int lm1, lm2, ns, flags; double d; };  // flags: the kind of selection_flags
  const Case cases[] = {
      {1, 1, 1, 0, 3.0},     {2, 2, 2, 0, -4.0},   {3, 3, 3, 1, 7.5},     {4, 4, 5, 2, 20.0},  {5, 5, 7, 0, 0.0},
      {6, 6, 8, 3, -9.0},    {7, 7, 9, 0, 45.0},   {8, 8, 15, 1, -30.0},  {9, 9, 16, 0, 12.0}, {10, 10, 256, 0, 25.0},
      {11, 11, 23, 2, 5.0},  {12, 12, 31, 0, -60.0}, {13, 13, 32, 0, 8.0}, {14, 14, 61, 0, 17.0}, {15, 15, 33, 1, -2.5},
      {16, 16, 64, 0, 33.0}, {17, 17, 35, 0, 70.0}, {18, 18, 29, 2, -15.0}, {19, 19, 27, 0, 11.0}, {20, 20, 41, 0, 90.0},
      {20, 9, 17, 0, 14.0},  {6, 14, 50, 3, -22.0}, {0, 5, 4, 0, 3.0},    {4, 0, 256, 0, 6.0},
  };
  std::mt19937 gen(23);
  for (const Case& c : cases) {
    const std::vector<int> sel = selection_flags(c.flags, c.lm1, gen);
    const std::span<const int> passed = passed_flags(sel, c.flags, c.lm1);
    const std::vector<double> s = s_grid(c.ns, 0.0, 0.6);
    const AmplitudeArray a = point_amplitudes(random_points(6, 5.0, 29), c.lm1, s);
    int iover = -1;
    ALMGRZD(c.lm1, passed, s.data(), c.ns, c.d, c.lm2, iover);
    ASSERT_EQ(iover, 0) << c.lm1 << " " << c.ns;
    AmplitudeArray table(c.lm2, c.ns), expected(c.lm2, c.ns);
    ALMSHZ(a, c.lm1, passed, c.ns, table, c.lm2);
    literal::shift(a, c.lm1, passed, s.data(), c.ns, c.d, c.lm2, expected);
    EXPECT_EQ(literal::first_bit_difference(table, expected, c.lm2, c.ns), "") << c.lm1 << " " << c.lm2 << " " << c.ns;
    on_every_path([&] {
      SplitAmplitudes in, out;
      split_amplitudes(a, c.lm1, c.ns, in);
      iover = -1;
      shift_split(in, c.lm1, passed, s.data(), c.ns, c.d, c.lm2, out, iover);
      ASSERT_EQ(iover, 0);
      AmplitudeArray fast(c.lm2, c.ns);
      join_amplitudes(out, c.lm2, c.ns, fast);
      EXPECT_EQ(literal::first_bit_difference(fast, expected, c.lm2, c.ns), "") << c.lm1 << " " << c.lm2 << " " << c.ns;
    });
  }
}

// The Bessel factors of the shift to the last bit of the point-by-point ones, on every build of the
// kernels: arguments 0, below 1, between 1 and the highest order and beyond it, in blocks of one
// kind and mixed, shifts of both signs, point counts from 1 to 256.
TEST_F(Shift, BesselFactorsSameBitsAsPointByPoint) {
  struct Case { int ns, lmax; double s_first, s_last, d; };
  const Case cases[] = {
      {1, 0, 0.0, 0.0, 5.0},      {2, 28, 0.0, 0.01, 50.0},  {3, 28, 0.001, 0.3, 3.0},   {7, 5, 0.1, 0.9, -1.0},
      {16, 28, 0.05, 1.2, 12.0},  {61, 28, 0.005, 0.3, 16.4}, {61, 28, 0.0, 0.3, -16.4}, {100, 20, 0.0, 0.5, 90.0},
      {255, 28, 0.0, 0.9, 40.0},  {256, 12, 0.01, 0.3, -250.0}, {33, 28, 0.3, 0.3, 3.3333333333333335},
  };
  for (const Case& c : cases) {
    const std::vector<double> s = s_grid(c.ns, c.s_first, c.s_last);
    std::vector<double> expected(29 * max_s_points, 0.0);
    literal::bessel_factors(s.data(), c.ns, c.d, c.lmax, expected.data());
    on_every_path([&] {
      std::vector<double> fast(29 * max_s_points, 0.0);
      shift_bessel_factors(s.data(), c.ns, c.d, c.lmax, fast.data());
      for (int L = 0; L <= c.lmax; ++L)
        for (int k = 0; k < c.ns; ++k) {
          const std::size_t at = static_cast<std::size_t>(L) * max_s_points + k;
          ASSERT_EQ(std::memcmp(&fast[at], &expected[at], sizeof(double)), 0)
              << "L = " << L << " x = " << s[k] * c.d << ": " << fast[at] << " against " << expected[at];
        }
    });
  }
}

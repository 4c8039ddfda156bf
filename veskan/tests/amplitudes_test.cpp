// Atom amplitudes and amplitude sums: Bessel and harmonic values against closed forms, the
// intensity against the Debye sum of the atoms, exact undo, shared Bessel tables, and the fast
// update against the plain complex formula.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <sstream>
#include <vector>

#include "amplitudes.hpp"
#include "bessel.hpp"
#include "factorial.hpp"
#include "stop.hpp"
#include "stop_capture.hpp"
#include "units.hpp"

using namespace veskan;

namespace {

const double pi = 3.141592653589793;

// SetUp fills the factorial tables before each test of this fixture. The tests below that build
// harmonics or atom amplitudes use this fixture; the plain TEST cases (Bessel and chebev) do not.
class Amplitudes : public ::testing::Test {
 protected:
  void SetUp() override { factorial_tables(); }
};

// Returns n evenly spaced s values from 0 to s_max, both ends included. For example, grid(8, 0.4)
// gives 0, 0.4/7, …, 0.4. It needs n >= 2, because n = 1 divides by zero.
std::vector<double> grid(int n, double s_max) {
  std::vector<double> s(n);
  for (int k = 0; k < n; ++k) s[k] = s_max * k / (n - 1);
  return s;
}

// j_l(x) by its ascending series, for small x.
double bessel_series(int l, double x) {
  // The leading term is x^l / (3·5·…·(2l+1)). Each later term is the one before it times −x²/2 /
  // ((k+1)(2l+2k+3)). For l = 0 that gives 1 − x²/6 + x⁴/120 …, the series of sin x / x. Sixty
  // terms are plenty for the small x used here.
  double term = 1.0;
  for (int i = 1; i <= l; ++i) term *= x / (2 * i + 1);
  double sum = 0.0;
  for (int k = 0; k < 60; ++k) {
    sum += term;
    term *= -0.5 * x * x / ((k + 1) * (2 * l + 2 * k + 3));
  }
  return sum;
}

TEST(SphericalBessel, ClosedFormsAndSeries) {
  // The closed forms for l = 0, 1 and 2 are checked from tiny to large x, with an absolute
  // tolerance of 1e-9.
  for (double x : {1e-3, 0.3, 1.0, 1.999, 2.0, 3.7, 10.0, 31.4}) {
    const double s = std::sin(x), c = std::cos(x);
    EXPECT_NEAR(spherical_bessel_j(0, x), s / x, 1e-9) << x;
    EXPECT_NEAR(spherical_bessel_j(1, x), s / (x * x) - c / x, 1e-9) << x;
    EXPECT_NEAR(spherical_bessel_j(2, x), (3 / (x * x) - 1) * s / x - 3 * c / (x * x), 1e-9) << x;
  }
  // Orders up to 50 are compared with the series at a relative tolerance of 1e-8. The 1e-300 keeps
  // the tolerance positive if the expected value underflows.
  for (int l : {5, 12, 20, 35, 50})
    for (double x : {0.05, 0.8, 1.9, 2.5, 6.0}) {
      const double expected = bessel_series(l, x);
      EXPECT_NEAR(spherical_bessel_j(l, x), expected, 1e-8 * std::fabs(expected) + 1e-300) << l << ' ' << x;
    }
  // These are the exact edge values: j_0 of a tiny x is 1, j_l(0) is 0 for l > 0, and J_0(0) is 1.
  EXPECT_EQ(spherical_bessel_j(0, 1e-17), 1.0);
  EXPECT_EQ(spherical_bessel_j(3, 0.0), 0.0);
  EXPECT_EQ(bessel_j(0.0, 0.0), 1.0);
  EXPECT_NEAR(bessel_j(0.0, 1.0), 0.7651976865579666, 1e-9);
  // This uses J_{l+1/2}(x) = sqrt(2x/π) · j_l(x), here with l = 2 and x = 4.
  EXPECT_NEAR(bessel_j(2.5, 4.0), std::sqrt(2 * 4.0 / pi) * spherical_bessel_j(2, 4.0), 1e-10);
}

TEST_F(Amplitudes, SphericalHarmonicsKnownValuesAndSymmetry) {
  const double theta = 0.7, phi = -2.1;
  EXPECT_NEAR(std::abs(spherical_harmonic(0, 0, theta, phi) - 1 / std::sqrt(4 * pi)), 0, 1e-15);
  EXPECT_NEAR(std::abs(spherical_harmonic(1, 0, theta, phi) - std::sqrt(3 / (4 * pi)) * std::cos(theta)), 0, 1e-15);
  // Y_11 carries the minus sign, so the harmonics must follow that sign convention to pass.
  const std::complex<double> y11 = -std::sqrt(3 / (8 * pi)) * std::sin(theta) * std::polar(1.0, phi);
  EXPECT_NEAR(std::abs(spherical_harmonic(1, 1, theta, phi) - y11), 0, 1e-15);
  // For each l up to 20, the |Y_lm|² summed over all m must equal (2l+1)/4π. Each m must also
  // match its mirror −m through the conjugate rule.
  for (int l = 0; l <= 20; ++l) {
    double sum = 0.0;
    for (int m = -l; m <= l; ++m) {
      const std::complex<double> y = spherical_harmonic(l, m, theta, phi);
      sum += std::norm(y);
      // Y_l,-m = (-1)^m conj(Y_lm).
      const std::complex<double> mirror = (m % 2 == 0 ? 1.0 : -1.0) * std::conj(spherical_harmonic(l, -m, theta, phi));
      EXPECT_NEAR(std::abs(y - mirror), 0, 1e-13) << l << ' ' << m;
    }
    EXPECT_NEAR(sum, (2 * l + 1) / (4 * pi), 1e-12) << l;  // addition theorem at zero angle
  }
}

// At the origin every j_l(0) vanishes except j_0(0) = 1, so the radial table, indexed grid point
// fastest, holds 1 for l = 0 and 0 elsewhere. Only the l = 0, m = 0 sums are nonzero. The
// intensity is the volume squared, 2.5² = 6.25, at every s.
TEST_F(Amplitudes, AtomAtOriginScattersItsVolumeSquared) {
  const std::vector<double> s = grid(8, 0.4);
  atom_amplitudes a;
  atom_amplitudes_compute(a, {0, 0, 0}, s, 2.5, 6);
  for (int l = 0; l <= 6; ++l)
    for (int k = 0; k < 8; ++k) EXPECT_EQ((*a.radial)[k + 8 * l], l == 0 ? 1.0 : 0.0);
  amplitude_sums sums;
  amplitudes_init(sums);
  amplitudes_add(sums, a);
  std::vector<double> intensity(8);
  amplitudes_intensity(sums, intensity.data());
  for (int k = 0; k < 8; ++k) {
    EXPECT_NEAR(sums.re[k], 2.5 * std::sqrt(2 / pi) / std::sqrt(4 * pi), 1e-15);
    EXPECT_NEAR(intensity[k], 6.25, 1e-13);
  }
  // Every entry past the first 8 (the l = 0, m = 0 block) must stay exactly zero.
  for (std::size_t i = 8; i < sums.re.size(); ++i) EXPECT_EQ(std::abs(sums.re[i]) + std::abs(sums.im[i]), 0.0);
}

TEST_F(Amplitudes, IntensityEqualsDebyeSumOfTheAtoms) {
  // s r_max <= 0.5 x 12 = 6, well inside the order L = 20.
  const int n = 32, lmax = 20;
  const std::vector<double> s = grid(n, 0.5);
  std::mt19937_64 gen(5);
  std::uniform_real_distribution<double> u(-7.0, 7.0);
  std::vector<vector> points;
  for (int i = 0; i < 40; ++i) points.push_back({u(gen), u(gen), u(gen)});
  // The atom at the origin and the one on the negative z axis exercise the r = 0 and θ = π cases
  // of the spherical conversion.
  points.push_back({0, 0, 0});
  points.push_back({0, 0, -5});  // on the axis: theta = pi
  // The mirror image of atom 0 lies at the same distance, so it reuses atom 0's radial table
  // (checked at 384). Atom 1 lies at another distance and gets its own table.
  points.push_back({-points[0].x, -points[0].y, -points[0].z});  // shares the first atom's table
  std::vector<atom_amplitudes> atoms(points.size());
  amplitude_sums sums;
  amplitudes_init(sums);
  for (std::size_t i = 0; i < points.size(); ++i) {
    atom_amplitudes_compute(atoms[i], spherical_from_cartesian(points[i]), s, 1.0 + 0.01 * i, lmax);
    amplitudes_add(sums, atoms[i]);
  }
  EXPECT_EQ(atoms[0].radial, atoms.back().radial);
  EXPECT_NE(atoms[0].radial, atoms[1].radial);

  std::vector<double> intensity(n);
  amplitudes_intensity(sums, intensity.data());
  for (int k = 0; k < n; ++k) {
    double debye = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i)
      for (std::size_t j = 0; j < points.size(); ++j) {
        // The volumes 1 + 0.01 i weight each pair. The x == 0 case, an atom paired with itself,
        // takes the sin x / x limit of 1.
        const double x = s[k] * vector_distance(points[i], points[j]);
        debye += (1.0 + 0.01 * i) * (1.0 + 0.01 * j) * (x == 0.0 ? 1.0 : std::sin(x) / x);
      }
    EXPECT_NEAR(intensity[k], debye, 1e-7 * debye) << "s = " << s[k];
  }
}

// The update as written: A(k, idx) += harmonic(idx) x (c i^l x j_l(s_k r)), in complex numbers.
void add_atom_plainly(std::vector<std::complex<double>>& a, int n, const atom_amplitudes& atom, int sign) {
  // c scales the atom's volume by a fixed factor and by sign, +1 to add and −1 to subtract.
  const double c = atom.volume * sign * 0.7978845608028654;
  const std::complex<float> unit(0.0f, 1.0f);
  for (int l = 0; l <= atom.lmax; ++l) {
    // l % 4 keeps the power of i among 1, i, −1 and −i.
    const std::complex<double> f = c * std::complex<double>(std::pow(unit, l % 4));
    for (int m = 0; m <= l; ++m) {
      // Only m >= 0 is stored. Index idx = l(l+1)/2 + m, and each harmonic's block holds the n
      // grid points contiguously.
      const int idx = l * (l + 1) / 2 + m;
      for (int k = 0; k < n; ++k) a[k + n * idx] += atom.harmonics[idx] * (f * (*atom.radial)[k + n * l]);
    }
  }
}

TEST_F(Amplitudes, FastUpdateMatchesThePlainFormulaAndUndoRestores) {
  const int n = 32, lmax = 15;
  const std::vector<double> s = grid(n, 0.3);
  std::mt19937_64 gen(9);
  std::uniform_real_distribution<double> u(-20.0, 20.0);
  std::vector<atom_amplitudes> atoms(12);
  amplitude_sums sums;
  amplitudes_init(sums);
  std::vector<std::complex<double>> plain(n * amplitude_terms(lmax));
  for (auto& atom : atoms) {
    atom_amplitudes_compute(atom, spherical_from_cartesian({u(gen), u(gen), u(gen)}), s, 4.2, lmax);
    amplitudes_add(sums, atom);
    add_atom_plainly(plain, n, atom, +1);
  }
  for (std::size_t i = 0; i < plain.size(); ++i) {
    // The fast update must reproduce the plain complex formula bit for bit, not just within a
    // tolerance.
    ASSERT_EQ(sums.re[i], plain[i].real()) << i;
    ASSERT_EQ(sums.im[i], plain[i].imag()) << i;
  }
  // Adding and then subtracting the same atom restores the sums only up to rounding, hence the
  // 1e-12 tolerance.
  const amplitude_sums before = sums;
  amplitudes_add(sums, atoms[3]);
  amplitudes_subtract(sums, atoms[3]);
  for (std::size_t i = 0; i < sums.re.size(); ++i) {
    EXPECT_NEAR(sums.re[i], before.re[i], 1e-12);
    EXPECT_NEAR(sums.im[i], before.im[i], 1e-12);
  }
  // Subtracting every atom leaves zero up to rounding.
  for (auto& atom : atoms) amplitudes_subtract(sums, atom);
  for (std::size_t i = 0; i < sums.re.size(); ++i) EXPECT_NEAR(std::hypot(sums.re[i], sums.im[i]), 0.0, 1e-12);

  // A copy carries the values and lmax. Deleting it empties its arrays.
  amplitude_sums copy;
  amplitudes_copy(copy, before);
  EXPECT_EQ(copy.re, before.re);
  EXPECT_EQ(copy.im, before.im);
  EXPECT_EQ(copy.lmax, lmax);
  amplitudes_delete(copy);
  EXPECT_TRUE(copy.re.empty());
}

// Two atoms at the origin share one radial table. Zeroing one must not touch that table, checked
// through the other atom's entry at 458, and it must make adding and subtracting it an exact
// no-op.
TEST_F(Amplitudes, ZeroedAtomAddsNothingAndLeavesSharedTablesAlone) {
  const std::vector<double> s = grid(16, 0.3);
  atom_amplitudes origin, sentinel;
  atom_amplitudes_compute(origin, {0, 0, 0}, s, 3.0, 10);
  atom_amplitudes_compute(sentinel, {0, 0, 0}, s, 3.0, 10);
  ASSERT_EQ(origin.radial, sentinel.radial);
  atom_amplitudes_zero(sentinel);
  EXPECT_EQ((*origin.radial)[0], 1.0);
  amplitude_sums sums;
  amplitudes_init(sums);
  amplitudes_add(sums, origin);
  const amplitude_sums before = sums;
  amplitudes_add(sums, sentinel);
  amplitudes_subtract(sums, sentinel);
  EXPECT_EQ(sums.re, before.re);
  EXPECT_EQ(sums.im, before.im);
  // Zeroing keeps the atom's grid size of 16. Only delete resets lmax and the grid size to 0.
  EXPECT_EQ(atom_amplitudes_grid_points(sentinel), 16);
  atom_amplitudes_delete(sentinel);
  EXPECT_EQ(atom_amplitudes_lmax(sentinel), 0);
  EXPECT_EQ(atom_amplitudes_grid_points(sentinel), 0);
}

// The first add fixes the sums at lmax 5. An atom of lmax 7 then stops the run with an internal
// error.
TEST_F(Amplitudes, MismatchedShapesStop) {
  atom_amplitudes small, large;
  atom_amplitudes_compute(small, {2, 1, 1}, grid(8, 0.3), 1.0, 5);
  atom_amplitudes_compute(large, {2, 1, 1}, grid(8, 0.3), 1.0, 7);
  amplitude_sums sums;
  amplitudes_init(sums);
  amplitudes_add(sums, small);
  EXPECT_EQ(error_of_stop([&] { amplitudes_add(sums, large); }),
            " internal error: amplitude tables and sums differ in shape\n");
}

// An atom never computed has no tables. It stops with the same shape message rather than adding
// anything.
TEST_F(Amplitudes, AtomWithoutTablesStops) {
  atom_amplitudes never_computed;
  amplitude_sums sums;
  amplitudes_init(sums);
  EXPECT_EQ(error_of_stop([&] { amplitudes_add(sums, never_computed); }),
            " internal error: amplitude tables and sums differ in shape\n");
}

// An argument outside the Chebyshev interval stops the run instead of waiting for "go".
TEST(Chebev, OutOfRangeStopsTheRun) {
  const double c[3] = {2.0, 0.5, 0.25};
  // The first coefficient enters halved: 2.0/2 + 0.5·T1(0.3) + 0.25·T2(0.3) = 1 + 0.15 − 0.205 =
  // 0.945.
  EXPECT_NEAR(chebev(-1, 1, c, 3, 0.3), 1.0 + 0.5 * 0.3 + 0.25 * (2 * 0.09 - 1), 1e-15);
  // A "go" line is offered on standard input. It is still unread after the stop, which shows the
  // out-of-range call stopped at once instead of reading from standard input.
  std::istringstream go("go\n");
  rt::set_standard_input(&go);
  EXPECT_EQ(error_of_stop([&] { chebev(-1, 1, c, 3, 1.5); }), " internal error: x not in range in chebev\n");
  rt::set_standard_input(nullptr);
  std::string left;
  std::getline(go, left);
  EXPECT_EQ(left, "go");
}

}  // namespace

// Dummy-residue scattering: the reconstructed form-factor table, the straight-piece Bessel table,
// and the residue amplitudes against the Debye sum of all symmetry copies and the plain sum.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "amplitudes.hpp"
#include "besseltable.hpp"
#include "euler.hpp"
#include "factorials.hpp"
#include "formfactors.hpp"
#include "reference_resalm.hpp"
#include "resalm.hpp"
#include "simd_paths.hpp"
#include "specfun.hpp"
#include "stop.hpp"
#include "symbol.hpp"
#include "symmates.hpp"

namespace {

struct FormFactors {
  std::vector<double> s = std::vector<double>(form_factor_points);
  std::vector<double> ff = std::vector<double>(form_factor_column * form_factor_curves);
  std::vector<double> correction = std::vector<double>(form_factor_points);
  explicit FormFactors(char mode) { FFSTORE(s.data(), ff.data(), correction.data(), mode); }
  double at(int t, int k) const { return ff[(t - 1) * form_factor_column + k]; }
};

TEST(FFSTORE, GridAndModes) {
  const FormFactors a('A'), i('i'), other('x');
  for (int k = 0; k < form_factor_points; ++k) EXPECT_DOUBLE_EQ(a.s[k], 0.015 * k);
  EXPECT_EQ(a.s[100], 1.5);
  for (int n = 0; n < form_factor_knots; ++n) {
    const int k = form_factor_knot_index[n];
    EXPECT_EQ(a.correction[k], static_cast<double>(correction_knot_values(false)[n]));
    EXPECT_EQ(other.correction[k], a.correction[k]);
    EXPECT_EQ(i.correction[k], static_cast<double>(correction_knot_values(true)[n]));
  }
  EXPECT_EQ(a.correction[10], static_cast<double>(0.844f));
  EXPECT_EQ(i.correction[100], static_cast<double>(0.936f));
  EXPECT_EQ(a.at(1, 0), static_cast<double>(8.950f));
  EXPECT_EQ(a.at(21, 50), static_cast<double>(14.493f));
  EXPECT_EQ(a.ff, i.ff);
}

// Every curve passes through its five given points, each value is a single-precision number, and
// between two given points whose values differ the curve stays between them.
TEST(FFSTORE, InterpolationKeepsThePointsAndTheirShape) {
  const FormFactors f('I');
  for (int t = 1; t <= form_factor_curves + 2; ++t) {
    const auto& knots = t <= form_factor_curves ? form_factor_knot_values(t) : correction_knot_values(t == 23);
    auto value = [&](int k) {
      return t <= form_factor_curves ? f.at(t, k) : (t == 23 ? f.correction[k] : FormFactors('A').correction[k]);
    };
    for (int n = 0; n < form_factor_knots; ++n)
      EXPECT_EQ(value(form_factor_knot_index[n]), static_cast<double>(knots[n])) << t << ' ' << n;
    for (int n = 0; n + 1 < form_factor_knots; ++n) {
      const double lo = std::min(knots[n], knots[n + 1]), hi = std::max(knots[n], knots[n + 1]);
      for (int k = form_factor_knot_index[n]; k <= form_factor_knot_index[n + 1]; ++k) {
        EXPECT_EQ(value(k), static_cast<double>(static_cast<float>(value(k))));
        EXPECT_GE(value(k), lo) << t << ' ' << k;
        EXPECT_LE(value(k), hi) << t << ' ' << k;
      }
    }
  }
}

TEST(MonotoneCubic, FlatPiecesStayFlatAndLinesStayLines) {
  const double x[] = {0, 1, 3, 4}, flat[] = {2, 2, 5, 5}, line[] = {1, 3, 7, 9};
  const double xs[] = {0.25, 0.5, 2, 3.5};
  double out[4];
  monotone_cubic(x, flat, 4, xs, 4, out);
  EXPECT_EQ(out[0], 2.0);
  EXPECT_EQ(out[1], 2.0);
  EXPECT_EQ(out[3], 5.0);
  EXPECT_GT(out[2], 2.0);
  EXPECT_LT(out[2], 5.0);
  monotone_cubic(x, line, 4, xs, 4, out);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(out[k], 1 + 2 * xs[k], 1e-14);
}

TEST(ANGLIN, StraightPiecesOfThreePoints) {
  double tab[] = {0, 0, 1, 2, 3, 4};
  ANGLIN(tab, 3);
  const double expected[] = {2, 0, 1, 1, 1, 1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(tab[i], expected[i]) << i;
}

TEST(ANGLIN, EqualAbscissaeStop) {
  double tab[] = {0, 0, 1, 2, 1, 4};
  try {
    ANGLIN(tab, 3);
    FAIL();
  } catch (const rt::Stop& s) {
    EXPECT_EQ(s.text(), " ANGLIN ==> Fatal error: two equal abscissae");
  }
}

TEST(DAMGRD, StepAndAccuracy) {
  const double s[] = {0.1, 0.3, 0.5};
  DAMGRD(400.0, s, 3, 20);
  const double h = 1.0 / BESGRD.inv_h;
  EXPECT_NEAR(h, 0.10001, 5e-6);
  EXPECT_NEAR(2000 * h, 200.02, 1e-3);
  for (int l : {0, 1, 7, 20}) {
    // The pieces pass through the samples; between them the error is about h^2/8 |j''|.
    for (int p : {0, 1, 10, 999, 1999}) {
      EXPECT_NEAR(bessel_interpolated(l, p * h), BESSPH(l, p * h), 1e-14) << l << ' ' << p;
      EXPECT_NEAR(bessel_interpolated(l, (p + 0.5) * h), BESSPH(l, (p + 0.5) * h), 2e-3) << l << ' ' << p;
    }
    EXPECT_EQ(BESGRD.pairs[l][2000][0], BESGRD.pairs[l][1999][0]);
    EXPECT_EQ(BESGRD.pairs[l][2000][1], BESGRD.pairs[l][1999][1]);
  }
  // Beyond the table the value is j_l itself.
  EXPECT_EQ(bessel_interpolated(3, 250.0), BESSPH(3, 250.0));
  EXPECT_THROW(DAMGRD(400.0, s, 3, 21), rt::Stop);
}

struct Residue {
  double x, y, z;
  int type;
};

std::vector<Residue> random_residues(int n, double radius, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::uniform_int_distribution<int> t(1, 21);
  std::vector<Residue> out;
  while (static_cast<int>(out.size()) < n) {
    const double x = u(gen), y = u(gen), z = u(gen);
    if (x * x + y * y + z * z <= 1.0) out.push_back({radius * x, radius * y, radius * z, t(gen)});
  }
  return out;
}

std::vector<double> polar_of(const std::vector<Residue>& residues) {
  std::vector<double> polar;
  for (const Residue& r : residues) {
    const double xyz[3] = {r.x, r.y, r.z};
    double rad, theta, phi;
    DECPOL(xyz, rad, theta, phi);
    polar.insert(polar.end(), {rad, std::cos(theta), phi});
  }
  return polar;
}

std::vector<int> types_of(const std::vector<Residue>& residues) {
  std::vector<int> t;
  for (const Residue& r : residues) t.push_back(r.type);
  return t;
}

AmplitudeArray amplitudes(const std::vector<Residue>& residues, const FormFactors& f, int lm, int ns,
                          const std::string& sym) {
  AmplitudeArray alm(lm, ns);
  const std::vector<double> polar = polar_of(residues);
  const std::vector<int> types = types_of(residues);
  RESALM1(static_cast<int>(residues.size()), polar.data(), f.ff.data(), types.data(), lm, f.s.data(), ns, alm, sym);
  return alm;
}

// Equal to the bit: signed zeros told apart.
bool same_bits(std::complex<double> a, std::complex<double> b) {
  return std::bit_cast<std::uint64_t>(a.real()) == std::bit_cast<std::uint64_t>(b.real()) &&
         std::bit_cast<std::uint64_t>(a.imag()) == std::bit_cast<std::uint64_t>(b.imag());
}

std::vector<double> intensity(const AmplitudeArray& alm, int lm, int ns) {
  std::vector<double> i(ns);
  INTSUM(alm, 0, lm, ns, i.data());
  return i;
}

// One residue at the origin: only l = 0 survives (the straight pieces give j_l(0) up to rounding)
// and the intensity is NTOT^2 f(s)^2.
TEST(RESALM1, OneResidueAtTheOrigin) {
  CFACT();
  const FormFactors f('I');
  const int lm = 8, ns = 20;
  DAMGRD(400.0, f.s.data(), ns, lm);
  for (auto [sym, ntot] : {std::pair<std::string, int>{"P1  ", 1}, {"P3  ", 3}, {"P22 ", 4}}) {
    const AmplitudeArray alm = amplitudes({{0.0, 0.0, 0.0, 14}}, f, lm, ns, sym);
    const std::vector<double> i = intensity(alm, lm, ns);
    for (int k = 0; k < ns; ++k) {
      EXPECT_NEAR(alm(1, k + 1).real(), ntot * 0.7978845608028653 * f.at(14, k) * std::sqrt(0.07957747154594767),
                  1e-13);
      EXPECT_NEAR(i[k], ntot * ntot * f.at(14, k) * f.at(14, k), 1e-10 * i[k]) << sym << ' ' << k;
    }
    for (int p = 2; p <= INDXLM(lm, lm); ++p)
      for (int k = 1; k <= ns; ++k) EXPECT_LT(std::abs(alm(p, k)), 1e-20) << sym << ' ' << p;
  }
}

// Entries whose m is not a multiple of the axis order are exactly 0 (P42: also odd l with m = 0).
TEST(RESALM1, EntriesOfOtherOrdersThanTheAxisStayZero) {
  CFACT();
  const FormFactors f('A');
  const int lm = 14, ns = 15;
  DAMGRD(400.0, f.s.data(), ns, lm);
  for (auto [sym, nfold] : {std::pair<std::string, int>{"P3  ", 3}, {"P42 ", 4}}) {
    const AmplitudeArray alm = amplitudes(random_residues(12, 20.0, 3), f, lm, ns, sym);
    for (int l = 0; l <= lm; ++l)
      for (int m = 0; m <= l; ++m)
        for (int k = 1; k <= ns; ++k) {
          if (m % nfold != 0) {
            EXPECT_EQ(alm(INDXLM(l, m), k), std::complex<double>(0.0)) << sym << l << m;
          } else if (l > 0 && k > 1 && !(nfold == 4 && m == 0 && l % 2 == 1)) {
            EXPECT_NE(alm(INDXLM(l, m), k), std::complex<double>(0.0)) << sym << l << m;
          }
        }
  }
}

// With INTSUM the amplitudes give the Debye sum of every symmetry copy of the residues with their
// form factors (GENSYMATE makes the copies).
TEST(RESALM1, IntensityIsTheDebyeSumOfAllCopies) {
  CFACT();
  const FormFactors f('I');
  const int lm = 14, ns = 21;  // s up to 0.3: s r stays far below the order
  DAMGRD(20.0, f.s.data(), ns, lm);
  for (const std::string sym : {"P1  ", "P3  ", "P22 "}) {
    const std::vector<Residue> residues = random_residues(10, 12.0, 7);
    std::string parsed = sym;
    int nfold, ndih, ntot;
    SYMIND(parsed, nfold, ndih, ntot);
    const int n = static_cast<int>(residues.size());
    std::vector<double> xyz(3 * n * ntot);
    for (int i = 0; i < n; ++i) {
      xyz[3 * i] = residues[i].x;
      xyz[3 * i + 1] = residues[i].y;
      xyz[3 * i + 2] = residues[i].z;
    }
    GENSYMATE(sym, n, n * ntot, xyz.data());
    const std::vector<double> i = intensity(amplitudes(residues, f, lm, ns, sym), lm, ns);
    for (int k = 0; k < ns; ++k) {
      double debye = 0.0;
      for (int a = 0; a < n * ntot; ++a)
        for (int b = 0; b < n * ntot; ++b) {
          const double d = std::sqrt(DIST2(&xyz[3 * a], &xyz[3 * b])), x = f.s[k] * d;
          debye += f.at(residues[a % n].type, k) * f.at(residues[b % n].type, k) * (x == 0.0 ? 1.0 : std::sin(x) / x);
        }
      EXPECT_NEAR(i[k], debye, 1e-5 * i[0]) << sym << ' ' << k;
    }
  }
}

// The product code against the plain sum, bit for bit, with residues inside and beyond the table.
TEST(RESALM1, EqualsThePlainSum) {
  CFACT();
  const FormFactors f('I');
  const int lm = 14, ns = 61;
  DAMGRD(400.0, f.s.data(), ns, lm);
  std::vector<Residue> residues = random_residues(30, 60.0, 11);
  residues.push_back({300.0, -200.0, 350.0, 5});
  residues.push_back({0.0, 0.0, 0.0, 21});
  residues.push_back({0.0, 0.0, -7.0, 2});
  const std::vector<double> polar = polar_of(residues);
  const std::vector<int> types = types_of(residues);
  for (const std::string sym : {"P1  ", "P3  ", "P22 ", "P5  ", "P1  "}) {
    const AmplitudeArray fast = amplitudes(residues, f, lm, ns, sym);
    AmplitudeArray plain(lm, ns);
    reference::resalm1(static_cast<int>(residues.size()), polar.data(), f.ff.data(), types.data(), lm, f.s.data(), ns,
                       plain, sym);
    for (int p = 1; p <= INDXLM(lm, lm); ++p)
      for (int k = 1; k <= ns; ++k) ASSERT_TRUE(same_bits(fast(p, k), plain(p, k))) << sym << ' ' << p << ' ' << k;
  }
}

// Every order 1 to 20 and every point count 1 to 256 (each count once, the orders in turn), with
// residue counts below, at and across the blocks the sum runs in, a residue at the origin and one
// beyond the table, in P1, P3, P22 and P5: bit for bit the plain sum, on the two-lane baseline and
// on the widest vectors this processor offers.
TEST(RESALM1, EqualsThePlainSumForEveryOrderPointCountAndVectorWidth) {
  CFACT();
  const FormFactors f('I');
  std::vector<double> s(max_s_points);
  for (int k = 0; k < max_s_points; ++k) s[k] = 0.002 + 0.6 * k / (max_s_points - 1) + (k % 3) * 1e-4;
  const char* symmetries[] = {"P1  ", "P3  ", "P22 ", "P5  "};
  const int residue_counts[] = {1, 3, 15, 16, 17, 33};
  on_every_path([&] {
    for (int ns = 1; ns <= max_s_points; ++ns) {
      const int lm = 1 + ns % max_amplitude_order;
      const std::string sym = symmetries[ns % 4];
      std::vector<Residue> residues = random_residues(residue_counts[ns % 6] - 1, 40.0, ns);
      residues.insert(residues.begin() + residues.size() / 2,
                      ns % 2 ? Residue{0.0, 0.0, 0.0, 7} : Residue{500.0, 30.0, -90.0, 3});
      DAMGRD(400.0, s.data(), ns, lm);
      const std::vector<double> polar = polar_of(residues);
      const std::vector<int> types = types_of(residues);
      AmplitudeArray fast(lm, ns), plain(lm, ns);
      RESALM1(static_cast<int>(residues.size()), polar.data(), f.ff.data(), types.data(), lm, s.data(), ns, fast, sym);
      reference::resalm1(static_cast<int>(residues.size()), polar.data(), f.ff.data(), types.data(), lm, s.data(), ns,
                         plain, sym);
      for (int p = 1; p <= INDXLM(lm, lm); ++p)
        for (int k = 1; k <= ns; ++k)
          ASSERT_TRUE(same_bits(fast(p, k), plain(p, k))) << sym << " lm " << lm << " ns " << ns << ' ' << p << ' ' << k;
    }
  });
}

// Form factors that are not finite (an infinite and a NaN value, and values so large that the
// sums overflow) give the plain sum's bits too, infinities and NaNs as the complex product
// makes them, on every vector width.
TEST(RESALM1, EqualsThePlainSumWhereValuesAreNotFinite) {
  CFACT();
  FormFactors f('A');
  const int lm = 6, ns = 23;
  DAMGRD(400.0, f.s.data(), ns, lm);
  const std::vector<Residue> residues = random_residues(20, 30.0, 5);
  const std::vector<double> polar = polar_of(residues);
  const std::vector<int> types = types_of(residues);
  for (int t = 1; t <= form_factor_curves; ++t) {
    f.ff[(t - 1) * form_factor_column + 4] = HUGE_VAL;
    f.ff[(t - 1) * form_factor_column + 9] = std::nan("");
    f.ff[(t - 1) * form_factor_column + 15] = 1e307;
  }
  on_every_path([&] {
    for (const std::string sym : {"P1  ", "P2  ", "P32 "}) {
      AmplitudeArray fast(lm, ns), plain(lm, ns);
      RESALM1(static_cast<int>(residues.size()), polar.data(), f.ff.data(), types.data(), lm, f.s.data(), ns, fast, sym);
      reference::resalm1(static_cast<int>(residues.size()), polar.data(), f.ff.data(), types.data(), lm, f.s.data(), ns,
                         plain, sym);
      bool infinite = false;
      for (int p = 1; p <= INDXLM(lm, lm); ++p)
        for (int k = 1; k <= ns; ++k) {
          ASSERT_TRUE(same_bits(fast(p, k), plain(p, k))) << sym << ' ' << p << ' ' << k;
          infinite = infinite || std::isinf(plain(p, k).real()) || std::isinf(plain(p, k).imag());
        }
      EXPECT_TRUE(infinite);
    }
  });
}

// A residue beyond the distance the table was made for gets j_l itself, not a value read past the
// end of the table.
TEST(RESALM1, ResidueBeyondTheTableUsesTheBesselFunction) {
  CFACT();
  const int lm = 6, ns = 2;
  std::vector<double> ff(form_factor_column * form_factor_curves, 1.0);
  const double s[] = {0.45, 0.5};
  DAMGRD(400.0, s, ns, lm);
  const double xyz[3] = {300.0, 200.0, 300.0};
  double r, theta, phi;
  DECPOL(xyz, r, theta, phi);
  const double polar[3] = {r, std::cos(theta), phi};
  const int type = 1;
  AmplitudeArray alm(lm, ns);
  RESALM1(1, polar, ff.data(), &type, lm, s, ns, alm, "P1  ");
  for (int l = 0; l <= lm; ++l)
    for (int m = 0; m <= l; ++m)
      for (int k = 0; k < ns; ++k) {
        const std::complex<double> expected = 0.7978845608028653 * FACTOR.ipow[l] * std::sph_bessel(l, s[k] * r) *
                                              std::sph_legendre(l, m, theta) * std::polar(1.0, -m * phi);
        EXPECT_NEAR(std::abs(alm(INDXLM(l, m), k + 1) - expected), 0.0, 1e-12) << l << ' ' << m << ' ' << k;
      }
}

TEST(RESALM1, RefusesWhatTheArrayCannotHold) {
  CFACT();
  const FormFactors f('I');
  DAMGRD(400.0, f.s.data(), 10, 8);
  const double polar[3] = {1.0, 0.5, 0.2};
  AmplitudeArray small(6, 10);
  const int type = 1, bad_type = 22;
  EXPECT_THROW(RESALM1(1, polar, f.ff.data(), &type, 8, f.s.data(), 10, small, "P1  "), rt::Stop);
  EXPECT_THROW(RESALM1(1, polar, f.ff.data(), &type, 6, f.s.data(), 11, small, "P1  "), rt::Stop);
  EXPECT_THROW(RESALM1(1, polar, f.ff.data(), &bad_type, 6, f.s.data(), 10, small, "P1  "), rt::Stop);
}

}  // namespace

// Amplitudes of symmetric oligomers held against the amplitudes computed directly from the explicit
// copies that GENSYMATE, CUBSYM and ICOSYM make: the amplitudes and the atom copies must describe
// the same oligomer, for every order up to 20.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "../../libscat/tests/point_amplitudes.hpp"
#include "../../libtext/tests/capture.hpp"
#include "almsym.hpp"
#include "factorials.hpp"
#include "stop.hpp"
#include "symmates.hpp"

using namespace testing_points;

namespace {

// The points of the unit with their copies appended by a mate routine (called on NAT, NMAX, XYZ).
std::vector<Point> with_copies(const std::vector<Point>& unit, int copies,
                               const std::function<void(int, int, double*)>& make) {
  const int nat = static_cast<int>(unit.size());
  std::vector<double> xyz(3 * nat * copies, 0.0);
  for (int i = 0; i < nat; ++i) xyz[3 * i] = unit[i].x, xyz[3 * i + 1] = unit[i].y, xyz[3 * i + 2] = unit[i].z;
  make(nat, nat * copies, xyz.data());
  std::vector<Point> all;
  for (int i = 0; i < nat * copies; ++i) all.push_back({xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2], unit[i % nat].f});
  return all;
}

struct Group {
  const char* name;
  int copies;
  int m_step;      // orders m that may survive
  bool real;       // surviving entries are real
  std::function<void(int, int, double*)> make_copies;
  std::function<void(AmplitudeArray&, int, int)> symmetrise;
};

std::vector<Group> groups() {
  return {
      {"P1", 1, 1, false, [](int nat, int nmax, double* xyz) { GENSYMATE("P1  ", nat, nmax, xyz); },
       [](AmplitudeArray& a, int lm, int ns) { symmetrise_axial(a, lm, ns, 1, 1); }},
      {"P5", 5, 5, false, [](int nat, int nmax, double* xyz) { GENSYMATE("P5  ", nat, nmax, xyz); },
       [](AmplitudeArray& a, int lm, int ns) { symmetrise_axial(a, lm, ns, 5, 1); }},
      {"P122", 24, 12, true, [](int nat, int nmax, double* xyz) { GENSYMATE("P122", nat, nmax, xyz); },
       [](AmplitudeArray& a, int lm, int ns) { symmetrise_axial(a, lm, ns, 12, 2); }},
      {"P32", 6, 3, true, [](int nat, int nmax, double* xyz) { GENSYMATE("P32 ", nat, nmax, xyz); },
       [](AmplitudeArray& a, int lm, int ns) { symmetrise_axial(a, lm, ns, 3, 2); }},
      {"P23", 12, 2, true,
       [](int nat, int nmax, double* xyz) {
         std::string sym = "P23 ";
         CUBSYM(sym, nat, nmax, xyz);
       },
       [](AmplitudeArray& a, int lm, int ns) { ALMCUB("P23 ", a, lm, ns); }},
      {"P432", 24, 4, true,
       [](int nat, int nmax, double* xyz) {
         std::string sym = "P432";
         CUBSYM(sym, nat, nmax, xyz);
       },
       [](AmplitudeArray& a, int lm, int ns) { ALMCUB("P432", a, lm, ns); }},
      {"PICO", 60, 5, true,
       [](int nat, int nmax, double* xyz) {
         std::string sym = "PICO";
         ICOSYM(sym, nat, nmax, xyz);
       },
       [](AmplitudeArray& a, int lm, int ns) { ALMICO(a, lm, ns); }},
  };
}

bool icosahedral_order(int l) {
  for (int k : {0, 6, 10, 12, 15, 16, 18, 20})
    if (l == k) return true;
  return false;
}

class Oligomer : public ::testing::Test {
 protected:
  void SetUp() override { CFACT(); }
};

}  // namespace

// Every order l is compared on its own scale, so that the small high orders count as much as the
// large low ones; an order that the group sums to zero must come out zero on the scale of the array.
TEST_F(Oligomer, MatchesTheAmplitudesOfTheExplicitCopies) {
  const int lm = 20, ns = 5;
  const std::vector<double> s = s_grid(ns, 0.1, 0.9);
  const std::vector<Point> unit = random_points(6, 20.0, 23);
  const AmplitudeArray a = point_amplitudes(unit, lm, s);
  for (const Group& g : groups()) {
    const AmplitudeArray expected = point_amplitudes(with_copies(unit, g.copies, g.make_copies), lm, s);
    AmplitudeArray sym = a;
    g.symmetrise(sym, lm, ns);
    const double whole = max_magnitude(expected, lm, ns);
    for (int l = 0; l <= lm; ++l) {
      double scale = 0.0, diff = 0.0;
      for (int m = 0; m <= l; ++m)
        for (int k = 1; k <= ns; ++k) {
          const int p = INDXLM(l, m);
          scale = std::max(scale, std::abs(expected(p, k)));
          diff = std::max(diff, std::abs(sym(p, k) - expected(p, k)));
        }
      const bool carries = scale > 1e-9 * whole;
      EXPECT_LE(diff, 1e-10 * (carries ? scale : whole)) << g.name << " l " << l;
      if (std::string(g.name) == "PICO") {
        EXPECT_EQ(carries, icosahedral_order(l)) << "l " << l;
      }
    }
  }
}

// The surviving orders m, exactly zero elsewhere, with exactly real entries where the group has a
// two-fold axis across z; the orders without icosahedral invariants exactly zero.
TEST_F(Oligomer, KeepsOnlyTheInvariantEntries) {
  const int lm = 20, ns = 3;
  const AmplitudeArray a = point_amplitudes(random_points(4, 15.0, 5), lm, s_grid(ns, 0.2, 0.6));
  for (const Group& g : groups()) {
    AmplitudeArray sym = a;
    g.symmetrise(sym, lm, ns);
    for (int l = 0; l <= lm; ++l)
      for (int m = 0; m <= l; ++m)
        for (int k = 1; k <= ns; ++k) {
          const std::complex<double> v = sym(INDXLM(l, m), k);
          const bool kept = m % g.m_step == 0 && (std::string(g.name) != "PICO" || icosahedral_order(l));
          if (!kept) {
            EXPECT_EQ(v, std::complex<double>(0.0, 0.0)) << g.name << " " << l << " " << m;
          }
          if (g.real) {
            EXPECT_EQ(v.imag(), 0.0) << g.name << " " << l << " " << m;
          }
        }
  }
}

// A body with A_00 alone: the three-fold sum and the rest of the group give the group order times
// the real part.
TEST_F(Oligomer, LoneMonopolePicksUpTheGroupOrder) {
  for (const Group& g : groups()) {
    AmplitudeArray a(4, 2);
    a(1, 1) = {1.5, -0.25};
    a(1, 2) = {-2.0, 0.75};
    g.symmetrise(a, 4, 2);
    const bool real = g.real;
    EXPECT_EQ(a(1, 1), std::complex<double>(g.copies * 1.5, real ? 0.0 : g.copies * -0.25)) << g.name;
    EXPECT_EQ(a(1, 2), std::complex<double>(g.copies * -2.0, real ? 0.0 : g.copies * 0.75)) << g.name;
    for (int p = 2; p <= INDXLM(4, 4); ++p) EXPECT_EQ(a(p, 1), std::complex<double>(0.0, 0.0)) << g.name;
  }
}

// Orders above LM and s points after NS are left as they are, in an array of a larger shape.
TEST_F(Oligomer, WorksOnTheGivenOrdersAndPointsOnly) {
  const int lm = 14, ns = 3;
  const std::vector<double> s = s_grid(5, 0.1, 0.5);
  const std::vector<Point> unit = random_points(5, 12.0, 9);
  const AmplitudeArray a = point_amplitudes(unit, 20, s);
  for (const Group& g : groups()) {
    AmplitudeArray sym = a;
    g.symmetrise(sym, lm, ns);
    const AmplitudeArray expected = point_amplitudes(with_copies(unit, g.copies, g.make_copies), lm, s);
    EXPECT_LT(max_difference(sym, expected, lm, ns), 1e-10 * max_magnitude(expected, lm, ns)) << g.name;
    for (int p = 1; p <= INDXLM(20, 20); ++p)
      for (int k = 1; k <= 5; ++k)
        if (p > INDXLM(lm, lm) || k > ns) {
          ASSERT_EQ(sym(p, k), a(p, k)) << g.name << " " << p << " " << k;
        }
  }
}

TEST_F(Oligomer, CubicSumStopsOnAnotherSymbol) {
  CaptureOutput out;
  AmplitudeArray a(2, 1);
  a(1, 1) = {1.0, 0.0};
  EXPECT_THROW(ALMCUB("P52 ", a, 2, 1), rt::Stop);
  EXPECT_EQ(out.take(), "  -E-- Not a cubic symmetry:\n P52 \n");
  EXPECT_EQ(a(1, 1), std::complex<double>(1.0, 0.0));
}

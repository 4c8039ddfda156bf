// Placing a subunit: the placed and symmetrised amplitudes equal the amplitudes of the turned,
// moved and copied atoms, for cyclic, dihedral, cubic and icosahedral groups; no turn below w0; the symmetrised
// intensity of a lone copy.
#include <gtest/gtest.h>

#include <cmath>

#include "bodies.hpp"
#include "euler.hpp"
#include "factorials.hpp"
#include "placement.hpp"
#include "answers.hpp"
#include "symmates.hpp"
#include "text.hpp"

using namespace korvel_testing;
using namespace testing_points;

namespace {

constexpr int lm = 20;      // orders carried by the arrays
constexpr int lcheck = 10;  // orders compared: the shift's truncation at lm leaves them exact
constexpr int ns = 7;

struct Placement : ::testing::Test {
  void SetUp() override {
    CFACT();
    state.w0 = 1e-18;
    state.grid = s_grid(ns, 0.0, 0.3);
    state.ns = ns;
    state.selection.assign(max_amplitude_entries, 1);
    std::array<double, 3> centre;
    body = centred(pseudo_ca_chain(30, 7), centre);
    subunit.lm = lm;
    subunit.reference = point_amplitudes(body, lm, state.grid);
  }
  void set_symmetry(const char* symbol) { state.symmetry = korvel::symmetry_of_answer(symbol); }
  // The amplitudes of the body turned, moved and copied by the run's symmetry.
  AmplitudeArray expected() const {
    double r[9];
    const auto& a = subunit.orientation;
    EULROT(a[0], a[1], a[2], r);
    std::vector<double> xyz = coordinates(moved(body, r, subunit.position.data()));
    int nat = static_cast<int>(body.size());
    const int nmax = nat * state.symmetry.ntot;
    xyz.resize(3 * nmax);
    std::string sym = rt::fixed_text(4, state.symmetry.symbol);
    if (state.symmetry.icosahedral()) ICOSYM(sym, nat, nmax, xyz.data());
    else if (state.symmetry.cubic()) CUBSYM(sym, nat, nmax, xyz.data());
    else GENSYMATE(sym, nat, nmax, xyz.data());
    return point_amplitudes(points_of(xyz), lm, state.grid);
  }
  korvel::RunState state;
  korvel::Subunit subunit;
  std::vector<Point> body;
};

TEST_F(Placement, EqualsTheAmplitudesOfTheMovedAndCopiedAtoms) {
  struct Case {
    const char* symbol;
    std::array<double, 3> angles, position;
  };
  const Case cases[] = {{"P1", {0.4, 1.2, -2.1}, {3.0, -2.0, 4.0}},
                        {"P1", {0.0, 0.0, 0.0}, {-1.0, 2.5, 0.5}},
                        {"P3", {-0.7, 2.2, 0.3}, {6.0, 1.0, -2.0}},
                        {"P5", {1.0, 0.5, 0.0}, {5.0, -3.0, 1.0}},
                        {"P22", {2.0, -1.0, 0.6}, {4.0, 3.0, 2.0}},
                        {"P42", {0.1, 0.9, 3.0}, {5.0, 1.0, -3.0}},
                        {"P23", {0.3, 0.4, 0.5}, {4.0, 2.0, 1.0}},
                        {"P432", {-1.0, 2.0, 0.2}, {2.0, -3.0, 5.0}},
                        {"PICO", {0.6, -0.3, 1.4}, {5.0, 2.0, 3.0}}};
  for (const Case& c : cases) {
    set_symmetry(c.symbol);
    subunit.orientation = c.angles;
    subunit.position = c.position;
    korvel::place_subunit(state, subunit);
    const AmplitudeArray want = expected();
    EXPECT_LT(max_difference(subunit.amplitudes, want, lcheck, ns), 1e-8 * max_magnitude(want, lcheck, ns))
        << c.symbol;
    // The intensity is that of the symmetrised amplitudes.
    std::vector<double> intensity(ns);
    INTSUM(want, 0, lm, ns, intensity.data());
    EXPECT_NEAR(subunit.intensity[0], intensity[0], 1e-8 * intensity[0]) << c.symbol;
  }
}

TEST_F(Placement, AnglesWithinTheFloorAreNotTurned) {
  // Angles of w0 size give, bit for bit, what angles of exactly 0 give; a larger one turns.
  state.w0 = 1e-6;
  subunit.position = {2.0, -1.0, 3.0};
  subunit.orientation = {0.0, 0.0, 0.0};
  korvel::place_subunit(state, subunit);
  const AmplitudeArray unturned = subunit.amplitudes;
  subunit.orientation = {1e-7, -1e-7, 1e-6};
  korvel::place_subunit(state, subunit);
  for (int p = 1; p <= INDXLM(lm, lm); ++p)
    for (int k = 1; k <= ns; ++k) ASSERT_EQ(subunit.amplitudes(p, k), unturned(p, k));
  subunit.orientation = {0.0, -2e-6, 0.0};
  korvel::place_subunit(state, subunit);
  EXPECT_NE(subunit.amplitudes(INDXLM(3, 1), 4), unturned(INDXLM(3, 1), 4));
}

}  // namespace

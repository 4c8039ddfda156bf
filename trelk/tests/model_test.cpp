// The model before the annealing: domains and loops from the model codes, the form-factor mode,
// the constructs of the curves, the domains' amplitudes in place, and the initial intensity of a
// curve against the Debye sum of the same model.
#include <gtest/gtest.h>

#include <cmath>

#include "console.hpp"
#include "dialogue.hpp"
#include "goal.hpp"
#include "model.hpp"
#include "protein_fixture.hpp"
#include "run.hpp"

using namespace trelk;
using namespace trelk_testing;

TEST(TrelkModel, DomainsAndLoopsFollowTheModelCodes) {
  struct Case {
    std::vector<int> codes;
    std::vector<std::array<int, 2>> domains, loops;
  };
  const Case cases[] = {
      {{0, 0, 3, 3, 3, 0, 3, 3, 0}, {{3, 5}, {7, 8}}, {{1, 2}, {6, 6}, {9, 9}}},
      {{3, 3, 3, 3}, {{1, 4}}, {}},
      {{3, 3, 0, 0}, {{1, 2}}, {{3, 4}}},
      {{3, 3, 4, 3, 3}, {{1, 2}, {4, 5}}, {{3, 3}}},
  };
  for (const Case& c : cases) {
    RunState state;
    state.ca.n = static_cast<int>(c.codes.size());
    state.ca.code = c.codes;
    state.ca.domain.assign(state.ca.n, 0);
    state.ca.loop.assign(state.ca.n, 0);
    make_domains_and_loops(state);
    ASSERT_EQ(state.domains.size(), c.domains.size());
    for (std::size_t k = 0; k < c.domains.size(); ++k) {
      EXPECT_EQ(state.domains[k].first, c.domains[k][0]);
      EXPECT_EQ(state.domains[k].last, c.domains[k][1]);
    }
    ASSERT_EQ(state.loops.size(), c.loops.size());
    for (std::size_t j = 0; j < c.loops.size(); ++j) {
      EXPECT_EQ(state.loops[j].first, c.loops[j][0]);
      EXPECT_EQ(state.loops[j].last, c.loops[j][1]);
      EXPECT_EQ(state.ca.loop[c.loops[j][0] - 1], static_cast<int>(j + 1));
      EXPECT_DOUBLE_EQ(state.loops[j].target, loop_target(state.loops[j].n()));
    }
  }
}

namespace {

// The model of the fixture protein loaded through the dialogue of a command-file run, up to the
// initial intensities.
struct Loaded {
  RunState state;
  cmdfile::FatalPath fatal{error_file_name, fatal_word};
  cmdfile::CommandFile command{fatal};

  int load(const std::string& cmd, const std::string& console, int lm = 8) {
    const Protein p = make_protein();
    write_run_files(p);
    write_domain(p, 2, 19, 28, lm);
    std::ofstream("run.cmd") << cmd;
    Console c(console);
    return fatal.run([&] {
      start_up(state);
      command.open("run.cmd");
      Dialogue d(state, fatal, &command);
      d.computation_mode();
      d.log_file();
      d.start_random_and_tables();
      d.initial_structure([&](const std::string& name) { return read_initial_structure(d, state, name); });
      set_form_factors(state, d.form_factor_multiplier());
      make_domains_and_loops(state);
      for (int j = 1; j <= static_cast<int>(state.loops.size()); ++j) d.loop_target(j);
      d.symmetry();
      d.number_of_curves();
      for (int i = 1; i <= static_cast<int>(state.curves.size()); ++i) {
        d.construct(i);
        d.data_file(i, [&](const std::string& name) { return load_curve_file(state, i, name); });
        prepare_curve(d, state, i);
      }
      for (int k = 1; k <= static_cast<int>(state.domains.size()); ++k) load_domain(d, state, k);
      prepare_grid(state);
      for (int c = 1; c <= static_cast<int>(state.curves.size()); ++c) curve_intensity(state, c);
    });
  }
};

// Console: structure, multiplier, 3 loops' target and weight, symmetry, two fixed flags.
std::string console(const std::string& multiplier, const std::string& symmetry) {
  return "initial.pdb\n" + multiplier + "\n" + std::string(6, '\n') + symmetry + "\nN\nN\n";
}

}  // namespace

TEST(TrelkModel, ConstructsFormFactorModesAndDomainsInPlace) {
  Loaded r;
  ASSERT_EQ(r.load("p.log\n2\n1 30\nprotein.dat\n1\n1.0\n5 16\nprotein.dat\n1\n0.5\ndom1.alm\ndom2.alm\n",
                   console("", "")),
            0);
  const RunState& s = r.state;
  // The averaged mode gives every residue the type 21.
  EXPECT_FALSE(s.individual_ff);
  for (int t : s.ca.type) EXPECT_EQ(t, 21);
  // Construct 5..16: domain 1 (4..13) although it is only partly covered, and residues 14..16.
  EXPECT_TRUE(s.curves[1].domain_flag[0]);
  EXPECT_FALSE(s.curves[1].domain_flag[1]);
  EXPECT_EQ(construct_residues(s, 2), (std::vector<int>{14, 15, 16}));
  EXPECT_EQ(construct_residues(s, 1).size(), 10u);
  // A fitting range of 0.5 keeps the points below half the last s (s(20) is that half itself, and
  // LOCATE places it above); code 1 leaves s alone.
  EXPECT_EQ(s.curves[1].n, 19);
  EXPECT_DOUBLE_EQ(s.curves[1].s[0], s.curves[0].s[0]);
  // Each domain is placed at the mean of its CA positions, not turned.
  for (const Domain& d : s.domains) {
    std::array<double, 3> mean{};
    for (int i = d.first; i <= d.last; ++i)
      for (int c = 0; c < 3; ++c) mean[c] += s.ca.xyz[3 * (i - 1) + c] / (d.last - d.first + 1);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(d.position[c], mean[c], 1e-12);
    EXPECT_EQ(d.atom_names[0][10], chain_letters[&d - s.domains.data()]);
  }
}

TEST(TrelkModel, InitialIntensityOfDomainsMatchesTheirDebyeSum) {
  // A construct of domain 1 alone: its intensity on the grid is the Debye sum of its atoms (to the
  // truncation of the series at order 8).
  Loaded r;
  ASSERT_EQ(r.load("p.log\n1\n4 13\nprotein.dat\n1\n1.0\ndom1.alm\ndom2.alm\n", console("", "")), 0);
  const RunState& s = r.state;
  const Protein p = make_protein();
  const std::vector<double> debye = body::debye(residues(p, 4, 13), 10.0, s.grid);
  for (int k = 0; k < s.ns; ++k) EXPECT_NEAR(s.curves[0].icalc_grid[k], debye[k], 1e-5 * debye[k]) << k;
}

TEST(TrelkModel, ALowerOrderDomainLeavesItsHigherOrdersZero) {
  Loaded r;
  ASSERT_EQ(r.load("p.log\n1\n1 30\nprotein.dat\n1\n1.0\ndom1.alm\ndom2.alm\n", console("", ""), 4), 0);
  const RunState& s = r.state;
  EXPECT_EQ(s.lm, 8);
  const AmplitudeArray& a = s.domains[1].reference;
  for (int l = 5; l <= 8; ++l)
    for (int m = 0; m <= l; ++m)
      for (int k = 1; k <= s.ns; ++k) EXPECT_EQ(std::abs(a(INDXLM(l, m), k)), 0.0);
}

// Annealing of trelk8e: the move rules and their edge cases, the models in which no move can be
// drawn, the chain and the domains kept intact by thousands of accepted moves, the incremental
// amplitudes, penalties and goal held against a full recomputation, and the schedule's ends.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "console.hpp"
#include "dialogue.hpp"
#include "euler.hpp"
#include "model_fixture.hpp"
#include "random.hpp"
#include "regrid.hpp"
#include "units.hpp"

using namespace trelk;

namespace {

std::vector<int> codes_of(const std::string& s) {
  std::vector<int> c;
  for (char ch : s) c.push_back(ch - '0');
  return c;
}

// Deviates from a list, then from RAN1.
struct Script {
  std::vector<double> values;
  std::size_t next = 0;
  int idum = -99;
  double operator()() { return next < values.size() ? values[next++] : RAN1(idum); }
};
// The deviate that draws residue r of n.
double residue(int r, int n) { return (r - 0.5) / n; }

TEST(MoveRules, PivotOnOddCountsCrankshaftOnEvenOnesWithAFreeEnd) {
  const std::vector<int> code = codes_of("000033330000333300000");
  const std::vector<double> xyz = fixture::chain(static_cast<int>(code.size()));
  std::vector<double> theta(4183, 0.5), phi(4183, 0.25);
  Script s;
  for (long e = 1; e <= 400; ++e) {
    std::function<double()> d = std::ref(s);
    const Move m = draw_move(code, static_cast<int>(code.size()), xyz.data(), true, e, 4182, theta, phi, d);
    EXPECT_EQ(m.pivot, e % 2 == 1);
    const Move c = draw_move(code, static_cast<int>(code.size()), xyz.data(), false, e, 4182, theta, phi, d);
    EXPECT_FALSE(c.pivot);
  }
}

TEST(MoveRules, PivotRetriesAChainEndAndTurnsTheSideAwayFromAFixedEnd) {
  const int n = 12;
  std::vector<double> theta(4183, 0.5), phi(4183, 0.25);
  const std::vector<double> xyz = fixture::chain(n);
  {
    // Residue 1 drawn first (a chain end): drawn again, still a pivot move; u = 0.9 turns 6..12.
    Script s{{residue(1, n), residue(5, n), 0.9, 0.0}};
    const Move m = draw_move(codes_of("000000000000"), 12, xyz.data(), true, 1, 4182, theta, phi, std::ref(s));
    EXPECT_TRUE(m.pivot);
    EXPECT_EQ(m.centre, 5);
    EXPECT_EQ(m.first, 6);
    EXPECT_EQ(m.last, n);
    EXPECT_EQ(m.upper, 0);
  }
  {
    // u = 0.2 turns 1..4.
    Script s{{residue(5, n), 0.2, 0.0}};
    const Move m = draw_move(codes_of("000000000000"), 12, xyz.data(), true, 1, 4182, theta, phi, std::ref(s));
    EXPECT_EQ(m.first, 1);
    EXPECT_EQ(m.last, 4);
  }
  // Residue 1 in a fixed domain: every pivot turns the C-terminal side.
  Script s;
  const std::vector<int> code = codes_of("444000033300");
  for (long e = 1; e <= 301; e += 2) {
    const Move m = draw_move(code, static_cast<int>(code.size()), xyz.data(), true, e, 4182, theta, phi, std::ref(s));
    EXPECT_TRUE(m.pivot);
    EXPECT_EQ(m.last, n);
    EXPECT_GT(m.centre, 3);
  }
}

TEST(MoveRules, CrankshaftPartnersAreNeitherAdjacentNorTheTwoEnds) {
  const int n = 12;
  std::vector<double> theta(4183, 0.5), phi(4183, 0.25);
  const std::vector<double> xyz = fixture::chain(n);
  {
    // i = 5: j = 6 (adjacent) and j = 4 are refused, j = 9 taken.
    Script s{{residue(5, n), residue(6, n), residue(4, n), residue(9, n)}};
    const Move m = draw_move(codes_of("000000000000"), 12, xyz.data(), false, 2, 4182, theta, phi, std::ref(s));
    EXPECT_FALSE(m.pivot);
    EXPECT_EQ(m.centre, 5);
    EXPECT_EQ(m.upper, 9);
    EXPECT_EQ(m.first, 6);
    EXPECT_EQ(m.last, 8);
    // The axis points from CA(5) to CA(9).
    double d[3], r, t, p;
    for (int c = 0; c < 3; ++c) d[c] = xyz[3 * 8 + c] - xyz[3 * 4 + c];
    DECPOL(d, r, t, p);
    EXPECT_EQ(m.theta, t);
    EXPECT_EQ(m.phi, p);
  }
  {
    // i = 1: j = 12 is refused (|i - j| = N - 1).
    Script s{{residue(1, n), residue(12, n), residue(3, n)}};
    const Move m = draw_move(codes_of("000000000000"), 12, xyz.data(), false, 2, 4182, theta, phi, std::ref(s));
    EXPECT_EQ(m.centre, 1);
    EXPECT_EQ(m.upper, 3);
  }
  // Both ends fixed: crankshaft moves only, never over the fixed domains, never 1..N.
  Script s;
  const std::vector<int> code = codes_of("44400000033300000444");
  const std::vector<double> longer = fixture::chain(static_cast<int>(code.size()));
  for (long e = 1; e <= 500; ++e) {
    const Move m =
        draw_move(code, static_cast<int>(code.size()), longer.data(), false, e, 4182, theta, phi, std::ref(s));
    EXPECT_FALSE(m.pivot);
    EXPECT_GE(m.upper - m.centre, 2);
    for (int r = m.first; r <= m.last; ++r) EXPECT_NE(code[r - 1], 4);
  }
}

TEST(MoveRules, ModelsWithoutADrawableMoveAreNamed) {
  struct Case {
    const char* codes;
    bool free_end;
    const char* reason;  // start of the message, "" when moves can be drawn
  };
  const Case cases[] = {
      {"3333", true, "No dummy residue"},
      {"0330", false, "No crankshaft move possible from dummy residue 1"},  // 1 and N are no partners
      {"40004", false, "No crankshaft move possible from dummy residue 3"},
      {"3303", true, "No crankshaft move possible from dummy residue 3"},
      {"03330", true, "No pivot move possible"},
      {"0044400", true, "No crankshaft move possible: every range"},
      {"000444000", true, ""},
      {"000033330000333300000", true, ""},
      {"44400000033300000444", false, ""},
  };
  for (const Case& c : cases) {
    const std::string why = movable_model(codes_of(c.codes), static_cast<int>(std::string(c.codes).size()), c.free_end);
    if (*c.reason == '\0') EXPECT_EQ(why, "") << c.codes;
    else EXPECT_EQ(why.rfind(c.reason, 0), 0u) << c.codes << ": " << why;
  }
  // Only the n residues count, whatever room the code array has; a chain of the largest size is
  // checked at once.
  std::vector<int> room = codes_of("4440444");
  room.resize(max_positions, 0);
  EXPECT_EQ(movable_model(room, 7, false).rfind("No crankshaft move possible from dummy residue 4", 0), 0u);
  EXPECT_EQ(movable_model(std::vector<int>(max_positions, 0), max_positions, true), "");
}

double distance(const std::vector<double>& xyz, int i, int j) {
  return std::sqrt(DIST2(xyz.data() + 3 * (i - 1), xyz.data() + 3 * (j - 1)));
}

double max_abs_difference(const AmplitudeArray& a, const AmplitudeArray& b, int lm, int ns, double& scale) {
  double diff = 0.0;
  scale = 0.0;
  for (int p = 1; p <= INDXLM(lm, lm); ++p)
    for (int j = 1; j <= ns; ++j) {
      diff = std::max(diff, std::abs(a(p, j) - b(p, j)));
      scale = std::max(scale, std::abs(b(p, j)));
    }
  return diff;
}

struct ModelCase {
  const char* codes;
  const char* symmetry;
  std::vector<fixture::CurveSpec> curves;
};

class AcceptedMoves : public testing::TestWithParam<ModelCase> {};

// Thousands of accepted moves at a high temperature keep the chain and the domains intact, and the
// incrementally kept amplitudes, penalties and goal agree with a full recomputation.
TEST_P(AcceptedMoves, KeepTheChainAndAgreeWithAFullRecomputation) {
  const ModelCase& mc = GetParam();
  RunState st = fixture::model(mc.codes, mc.curves, mc.symmetry);
  const int n = st.ca.n;
  const std::vector<double> start(st.ca.xyz.begin(), st.ca.xyz.begin() + 3 * n);
  ASSERT_EQ(movable_model(st.ca.code, st.ca.n, st.free_end), "");
  Annealing annealing(st);
  int accepted = 0;
  for (int t = 0; t < 3000; ++t) accepted += annealing.trial(1e9);
  EXPECT_GT(accepted, 2900);

  for (int i = 1; i < n; ++i) EXPECT_NEAR(distance(st.ca.xyz, i, i + 1), 3.8, 1e-9) << i;
  for (const Domain& d : st.domains) {
    std::array<double, 3> centroid{};
    for (int i = d.first; i <= d.last; ++i) {
      for (int j = i + 1; j <= d.last; ++j)
        EXPECT_NEAR(distance(st.ca.xyz, i, j), distance(start, i, j), 1e-9);
      for (int c = 0; c < 3; ++c) centroid[c] += st.ca.xyz[3 * (i - 1) + c] / (d.last - d.first + 1);
    }
    double start_centroid[3] = {0, 0, 0};
    for (int i = d.first; i <= d.last; ++i)
      for (int c = 0; c < 3; ++c) start_centroid[c] += start[3 * (i - 1) + c] / (d.last - d.first + 1);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(d.position[c], centroid[c], 1e-9);
    // The orientation turns the starting residues onto the present ones about the position.
    for (int i = d.first; i <= d.last; ++i) {
      double rel[3], turned[3];
      for (int c = 0; c < 3; ++c) rel[c] = start[3 * (i - 1) + c] - start_centroid[c];
      ROTVEC(rel, d.orientation[0], d.orientation[1], d.orientation[2], turned);
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(d.position[c] + turned[c], st.ca.xyz[3 * (i - 1) + c], 1e-9);
    }
    if (d.fixed) {
      for (int i = d.first; i <= d.last; ++i)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(st.ca.xyz[3 * (i - 1) + c], start[3 * (i - 1) + c]);
    }
  }

  // The literal road: every domain placed again from its reference, every curve summed again from
  // all its residues and domains, every penalty evaluated over the whole model.
  RunState full = st;
  for (Domain& d : full.domains) place_domain(full, d, d.orientation, d.position, d.current);
  for (int c = 1; c <= static_cast<int>(full.curves.size()); ++c) curve_intensity(full, c);
  evaluate_goal(full);
  for (std::size_t k = 0; k < st.domains.size(); ++k) {
    double scale;
    const double diff = max_abs_difference(st.domains[k].current, full.domains[k].current, st.lm, st.ns, scale);
    EXPECT_LE(diff, 1e-9 * scale);
  }
  for (std::size_t c = 0; c < st.curves.size(); ++c) {
    double scale;
    const double diff = max_abs_difference(st.curves[c].total, full.curves[c].total, st.lm, st.ns, scale);
    EXPECT_LE(diff, 1e-9 * scale) << "curve " << c + 1;
    EXPECT_NEAR(st.curves[c].chi2, full.curves[c].chi2, 1e-9 * full.curves[c].chi2);
  }
  // Angles and dihedrals are computed again only at the ends of each move: the others keep their
  // values from before the turn, equal to rounding.
  EXPECT_NEAR(st.penalties.angle, full.penalties.angle, 1e-9 * full.penalties.angle);
  EXPECT_NEAR(st.penalties.dihedral, full.penalties.dihedral, 1e-9 * full.penalties.dihedral);
  EXPECT_EQ(st.penalties.cross, full.penalties.cross);
  EXPECT_EQ(st.penalties.shift, full.penalties.shift);
  for (std::size_t j = 0; j < st.loops.size(); ++j) {
    EXPECT_EQ(st.loops[j].rg_penalty, full.loops[j].rg_penalty);
    EXPECT_EQ(st.loops[j].distance_penalty, full.loops[j].distance_penalty);
  }
  EXPECT_NEAR(st.penalties.total, full.penalties.total, 1e-9 * full.penalties.total);
  EXPECT_NEAR(st.goal, full.goal, 1e-9 * full.goal);
}

INSTANTIATE_TEST_SUITE_P(
    Models, AcceptedMoves,
    testing::Values(ModelCase{"000033333300000033333300000", "P1", {{1, 27}, {1, 16}}},
                    ModelCase{"00003333330000004444440000", "P1", {{1, 26}, {5, 26}}},
                    ModelCase{"0003333000033330000", "P2", {{1, 19}}},
                    ModelCase{"0003333000033330000", "P32", {{1, 19}, {8, 19}}}),
    [](const testing::TestParamInfo<ModelCase>& info) {
      return std::string(info.param.symmetry) + "_" + std::to_string(info.index);
    });

TEST(Annealing, AtZeroTemperatureEveryAcceptedTrialLowersTheGoal) {
  RunState st = fixture::model("000033333300000033333300000", {{1, 27}});
  Annealing annealing(st);
  EXPECT_EQ(st.best.goal, st.goal);
  int accepted = 0;
  for (int t = 0; t < 400; ++t) {
    const double before = st.goal;
    if (annealing.trial(0.0)) {
      ++accepted;
      EXPECT_LT(st.goal, before);
      EXPECT_EQ(st.best.goal, st.goal);
    } else {
      EXPECT_EQ(st.goal, before);
    }
  }
  EXPECT_GT(accepted, 0);
}

// Runs the schedule from a fresh copy of the model; gives the number of steps reported.
int steps_run(const Schedule& schedule, std::vector<int>* successes = nullptr) {
  Console console("");
  RunState st = fixture::model("000033333300000033333300000", {{1, 27}});
  st.schedule = schedule;
  rt::OpenOptions options;
  options.status = rt::FileStatus::replace;
  options.action = rt::Action::write;
  rt::open_unit(log_unit, "run.log", options);
  const RunState initial = st;
  Annealing annealing(st);
  int steps = 0;
  annealing.run([&](const RunState& s) {
    ++steps;
    EXPECT_EQ(s.step, steps);
    if (successes) successes->push_back(s.successes);
  });
  if (steps == 0) {
    EXPECT_EQ(st.evaluations, 0);
    EXPECT_EQ(st.best.goal, initial.goal);
    EXPECT_EQ(st.best.xyz, std::vector<double>(initial.ca.xyz.begin(), initial.ca.xyz.begin() + 3 * st.ca.n));
  }
  return steps;
}

TEST(Annealing, StepsEndAtMinsuccSuccessesAndWithoutSteps) {
  EXPECT_EQ(steps_run({1.0, 0.9, 100, 1000, -1, 0}), 0);
  std::vector<int> successes;
  ASSERT_EQ(steps_run({1.0, 0.9, 100, 1000, -1, 1}, &successes), 1);
  const int s = successes[0];
  ASSERT_GT(s, 1);
  EXPECT_EQ(steps_run({1.0, 0.9, 100, 1000, s, 3}), 1);      // exactly MINSUCC: the annealing ends
  EXPECT_EQ(steps_run({1.0, 0.9, 100, 1000, s - 1, 2}), 2);  // one more: it goes on
  // MAXSUCC ends a step early.
  successes.clear();
  steps_run({1.0, 0.9, 100, 5, -1, 1}, &successes);
  EXPECT_EQ(successes[0], 5);
}

}  // namespace

namespace {

// Data of the curves made from a "true" model: the start turned by many random moves.
void data_from_truth(RunState& st, int moves) {
  RunState truth = st;
  Annealing shuffle(truth);
  for (int t = 0; t < moves; ++t) shuffle.trial(1e9);
  for (std::size_t c = 0; c < st.curves.size(); ++c) {
    Curve& curve = st.curves[c];
    std::vector<double> exact(curve.n);
    REGRID(st.ns, st.grid.data(), truth.curves[c].icalc_grid.data(), curve.n, curve.s.data(), exact.data());
    for (int j = 0; j < curve.n; ++j) {
      curve.intensity[j] = exact[j];
      curve.weight[j] = 1.0 / std::pow(0.002 * exact[j], 2);  // the curves outweigh the penalties
    }
  }
  evaluate_goal(st);
}

TEST(Annealing, ADescentFromAModelFarFromTheTruthLowersGoalAndChi) {
  for (int seed : {-1, -12345, -999999}) {
    Console console("");
    RunState st = fixture::model("000033333300000033333300000", {{1, 27}, {1, 16}});
    data_from_truth(st, 60);
    st.idum = seed;
    st.schedule = {0.0, 0.9, 1000 * 2, 200, 2, 1};  // the command-file schedule for two domains
    rt::OpenOptions options;
    options.status = rt::FileStatus::replace;
    options.action = rt::Action::write;
    rt::open_unit(log_unit, "run.log", options);
    const RunState initial = st;
    Annealing annealing(st);
    annealing.run([](const RunState&) {});
    EXPECT_LT(st.best.goal, initial.goal) << seed;
    for (std::size_t c = 0; c < st.curves.size(); ++c) EXPECT_LT(st.best.chi2[c], initial.curves[c].chi2) << seed;
  }
}

}  // namespace

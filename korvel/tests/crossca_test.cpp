// Overlap and contact graph: hand-made configurations (touching, overlapping, apart), the
// component labelling, and the cell-grid evaluation and its pair-by-pair updates held bit for bit
// against the plain double loop.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "bodies.hpp"
#include "crossca.hpp"
#include "crossca_oracle.hpp"
#include "slots.hpp"

using korvel::CROSS_CA;

namespace {

constexpr double R = 3.8;

// Nodes given as lists of points, in the slot layout.
struct Nodes {
  explicit Nodes(const std::vector<std::vector<double>>& points) {
    n = static_cast<int>(points.size());
    // Every node gets a full slot of slot_points points, zero-filled, and node k is copied to slot
    // k + 1.
    xyz.assign(3 * static_cast<std::size_t>(slot_points) * n, 0.0);
    for (int k = 0; k < n; ++k) {
      nca.push_back(static_cast<int>(points[k].size() / 3));
      std::copy(points[k].begin(), points[k].end(), slot_start(xyz.data(), k + 1));
    }
  }
  int n = 0;
  std::vector<int> nca;
  std::vector<double> xyz;
};

struct Values {
  double overlap, disc;
};
Values cross(const Nodes& nodes) {
  Values v{};
  CROSS_CA(nodes.n, nodes.nca.data(), nodes.xyz.data(), R, v.overlap, v.disc);
  return v;
}

TEST(CrossCa, HandMadeConfigurations) {
  struct Case {
    const char* what;
    std::vector<std::vector<double>> nodes;
    double overlap, disc;
  };
  // Two pairs 5 apart add 0.2 each, summing to 0.4 > 0.25, so the nodes link and the result is log
  // 1 = 0. A single such pair gives 0.2, leaving two components of one node each: log(2 / 1).
  // Coinciding atoms give (1/0.01 - 1/3.8) / N with N = 2. Four nodes in two touching halves give
  // log(4 / 2).
  const Case cases[] = {
      {"one node", {{0, 0, 0, 1, 0, 0}}, 0.0, 0.0},
      {"two pairs 5 apart: neighbours (contact sum 0.4)", {{0, 0, 0, 0, 10, 0}, {5, 0, 0, 5, 10, 0}}, 0.0, 0.0},
      {"one pair 5 apart: contact sum 0.2, apart", {{0, 0, 0}, {5, 0, 0}}, 0.0, std::log(2.0)},
      {"exactly 3.8: contact 1/3.8 > 0.25, no overlap", {{0, 0, 0}, {3.8, 0, 0}}, 0.0, 0.0},
      {"exactly 7.6: nothing", {{0, 0, 0}, {7.6, 0, 0}}, 0.0, std::log(2.0)},
      {"coinciding atoms", {{1, 2, 3}, {1, 2, 3}}, (1.0 / 0.01 - 1.0 / R) / 2, std::log(2.0)},
      {"2 Angstrom apart", {{0, 0, 0}, {0, 2, 0}}, (1.0 / 2.0 - 1.0 / R) / 2, std::log(2.0)},
      {"three nodes, two touch", {{0, 0, 0}, {3.8, 0, 0}, {50, 0, 0}}, 0.0, std::log(1.5)},
      {"four nodes in two touching halves", {{0, 0, 0}, {3.8, 0, 0}, {40, 0, 0}, {40, 3.8, 0}}, 0.0, std::log(2.0)},
  };
  for (const Case& c : cases) {
    const Values v = cross(Nodes(c.nodes));
    EXPECT_DOUBLE_EQ(v.overlap, c.overlap) << c.what;
    EXPECT_DOUBLE_EQ(v.disc, c.disc) << c.what;
  }
}

TEST(CrossCa, BoxTestIsStrictAlongEachAxis) {
  // 7.6 along x but closer than 3.8 along the others would be inside a sphere test of 2R, never a box.
  const Values v = cross(Nodes({{0, 0, 0}, {7.6, 0.1, 0.1}}));
  EXPECT_EQ(v.overlap, 0.0);
  EXPECT_DOUBLE_EQ(v.disc, std::log(2.0));
}

TEST(Damgra, LabelsComponentsOfTheNodesThatTakePart) {
  // Path 1-2-3, node 4 alone, node 5 linked to 3 but not taking part.
  const int N = 5;
  // Adjacency rows hold N entries each, with 1-based neighbour numbers. Row 0 holds node 2, row 1
  // holds nodes 1 and 3, row 2 holds nodes 2 and 5, and row 4 holds node 3.
  const int deg[N] = {1, 2, 2, 0, 1};
  int adj[N * N] = {};
  adj[0] = 2;
  adj[5] = 1, adj[6] = 3;
  adj[10] = 2, adj[11] = 5;
  adj[20] = 3;
  const int sel[N] = {2, 2, 2, 2, 1};
  int phases[5 * N] = {};
  for (int n = 0; n < N; ++n) phases[5 * n + 1] = 1;
  int ncomp = 0, label[N];
  double disc = -1.0;
  korvel::DAMGRA(N, deg, adj, N, sel, phases, 1, ncomp, label, disc);
  EXPECT_EQ(ncomp, 2);
  const int expected[N] = {1, 1, 1, 2, 0};
  for (int n = 0; n < N; ++n) EXPECT_EQ(label[n], expected[n]) << n;
  // Four nodes are labelled, and the largest component is 1-2-3: log(4 / 3).
  EXPECT_DOUBLE_EQ(disc, std::log(4.0 / 3.0));
  int none[5 * N] = {};
  // With every phase entry zero, no node is labelled, so there are no components and the result is
  // 0.
  korvel::DAMGRA(N, deg, adj, N, sel, none, 1, ncomp, label, disc);
  EXPECT_EQ(ncomp, 0);
  EXPECT_EQ(disc, 0.0);
}

// Random chains packed closely, so that many node pairs overlap and touch.
Nodes random_nodes(int n, int atoms, double spread, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-spread, spread);
  std::vector<std::vector<double>> nodes;
  for (int k = 0; k < n; ++k) {
    // Chain k is built from seed + k and shifted by a uniform offset in [-spread, spread] on each
    // axis. A small spread packs the chains into overlaps and contacts.
    std::vector<double> xyz = korvel_testing::coordinates(korvel_testing::pseudo_ca_chain(atoms, seed + k));
    const double shift[3] = {u(gen), u(gen), u(gen)};
    for (std::size_t i = 0; i < xyz.size(); ++i) xyz[i] += shift[i % 3];
    nodes.push_back(xyz);
  }
  return Nodes(nodes);
}

TEST(CrossCa, EqualsThePlainDoubleLoopBitForBit) {
  struct Case {
    int n, atoms;
    double spread;
  };
  // The cases run from two chains within 5 Angstrom to five long chains spread over 1000, which
  // mostly lie apart. EXPECT_EQ demands the same bits, so the sums must accumulate in the same
  // order.
  for (const Case c : {Case{2, 40, 5}, Case{6, 60, 20}, Case{12, 30, 40}, Case{30, 20, 60}, Case{5, 200, 1000}}) {
    for (unsigned seed : {1u, 2u, 3u}) {
      const Nodes nodes = random_nodes(c.n, c.atoms, c.spread, seed);
      double o1, d1, o2, d2;
      korvel_testing::literal_cross_ca(nodes.n, nodes.nca.data(), nodes.xyz.data(), R, o1, d1);
      CROSS_CA(nodes.n, nodes.nca.data(), nodes.xyz.data(), R, o2, d2);
      EXPECT_EQ(o1, o2) << c.n << " " << seed;
      EXPECT_EQ(d1, d2) << c.n << " " << seed;
    }
  }
}

TEST(OverlapGraph, TrialsAndCommitsEqualTheFullLoop) {
  std::mt19937 gen(11);
  std::uniform_real_distribution<double> u(-3.0, 3.0);
  Nodes nodes = random_nodes(9, 40, 15, 5);
  korvel::OverlapGraph graph(R);
  double overlap, disc, o, d;
  graph.evaluate(nodes.n, nodes.nca.data(), nodes.xyz.data(), overlap, disc);
  for (int move = 0; move < 40; ++move) {
    // Move the nodes of "subunit" k of three (nodes k, k + 3, k + 6).
    const int k = 1 + move % 3;
    // Nodes k, k + 3 and k + 6 stand for one subunit and its copies, and they move together as one
    // trial.
    const std::vector<int> moved{k, k + 3, k + 6};
    const std::vector<double> kept = nodes.xyz;
    for (int m : moved) {
      const double shift[3] = {u(gen), u(gen), u(gen)};
      double* slot = slot_start(nodes.xyz.data(), m);
      for (int i = 0; i < 3 * nodes.nca[m - 1]; ++i) slot[i] += shift[i % 3];
    }
    // Each trial must match the full loop. Even moves are committed; odd moves restore the
    // coordinates without a commit, and the graph's kept results must still hold for them.
    graph.trial(moved, nodes.nca.data(), nodes.xyz.data(), overlap, disc);
    korvel_testing::literal_cross_ca(nodes.n, nodes.nca.data(), nodes.xyz.data(), R, o, d);
    EXPECT_EQ(overlap, o) << move;
    EXPECT_EQ(disc, d) << move;
    if (move % 2 == 0) graph.commit();
    else nodes.xyz = kept;  // rejected: the kept results still describe the restored nodes
  }
  // The last move, 39, was rejected, so a trial of node 1 at its restored place must still
  // reproduce the full loop.
  graph.trial({1}, nodes.nca.data(), nodes.xyz.data(), overlap, disc);
  korvel_testing::literal_cross_ca(nodes.n, nodes.nca.data(), nodes.xyz.data(), R, o, d);
  EXPECT_EQ(overlap, o);
  EXPECT_EQ(disc, d);
}

}  // namespace

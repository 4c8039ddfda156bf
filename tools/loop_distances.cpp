// Simulated CA chains for the loop distance table.
#include "loop_distances.hpp"

#include <cmath>
#include <string_view>

#include "chainangles.hpp"
#include "chainvectors.hpp"
#include "dihedrals.hpp"
#include "format.hpp"
#include "freeform.hpp"

namespace {

constexpr double pi = 3.141592653589793;
constexpr double bond = 3.8;
constexpr double closest = 4.0;
constexpr int tries_per_residue = 100;

// A virtual bond angle in degrees: a bin of the first histogram, then uniform inside it.
double draw_angle(ChainRandom& random) {
  const std::array<float, angle_bins>& h = angle_reference_histogram(1);
  double total = 0.0;
  for (float v : h) total += v;
  double u = random.uniform() * total;
  int bin = angle_bins;
  for (int j = 1; j <= angle_bins; ++j) {
    if (h[j - 1] == 0.0f) continue;
    bin = j;
    if (u < h[j - 1]) break;
    u -= h[j - 1];
  }
  return 5.0 * (bin - 1 + random.uniform());
}

// A dihedral in degrees for an angle: one of the cheapest map cells of the angle's column, then
// uniform inside its 10 degrees.
double draw_dihedral(ChainRandom& random, double angle) {
  const int a = angle_map_bin(angle);
  int cheapest = 4;
  for (int d = 1; d <= map_bins; ++d) cheapest = std::min(cheapest, angle_dihedral_cost(a, d));
  std::vector<int> rows;
  for (int d = 1; d <= map_bins; ++d)
    if (angle_dihedral_cost(a, d) == cheapest) rows.push_back(d);
  const int d = rows[std::min(static_cast<int>(random.uniform() * rows.size()), static_cast<int>(rows.size()) - 1)];
  // Row d holds the dihedrals whose 18 - DIH/10 has the integer part d - 1.
  return 10.0 * (18 - (d - 1) - random.uniform());
}

// D from A, B, C: |CD| = bond, angle BCD and dihedral ABCD in degrees.
void place(const double* A, const double* B, const double* C, double angle, double dihedral, double* D) {
  double bc[3] = {C[0] - B[0], C[1] - B[1], C[2] - B[2]};
  const double ab[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
  NORMVEC(bc);
  double n[3], m[3];
  VECPROD(ab, bc, n);
  NORMVEC(n);
  VECPROD(n, bc, m);
  const double a = angle * pi / 180.0, t = dihedral * pi / 180.0;
  const double step[3] = {-bond * std::cos(a), bond * std::sin(a) * std::cos(t), bond * std::sin(a) * std::sin(t)};
  for (int k = 0; k < 3; ++k) D[k] = C[k] + step[0] * bc[k] + step[1] * m[k] + step[2] * n[k];
}

bool clashes(const std::vector<double>& xyz, int placed) {
  const double* p = &xyz[3 * placed];
  for (int j = 0; j + 1 < placed; ++j) {
    const double dx = p[0] - xyz[3 * j], dy = p[1] - xyz[3 * j + 1], dz = p[2] - xyz[3 * j + 2];
    if (dx * dx + dy * dy + dz * dz < closest * closest) return true;
  }
  return false;
}

std::string number_text(double v) {
  std::string text = rt::list_record({static_cast<float>(v)}).substr(1);
  return text + "f";
}

}  // namespace

std::vector<double> sample_chain(ChainRandom& random, int n, std::vector<double>& angles,
                                 std::vector<double>& dihedrals) {
  std::vector<double> xyz(3 * n, 0.0);
  for (;;) {
    angles.assign(n, 0.0);
    dihedrals.assign(n, 0.0);
    xyz[3] = bond;
    angles[1] = draw_angle(random);
    const double a = angles[1] * pi / 180.0;
    xyz[6] = bond - bond * std::cos(a);
    xyz[7] = bond * std::sin(a);
    xyz[8] = 0.0;
    bool complete = true;
    for (int i = 3; i < n && complete; ++i) {
      // Residue i + 1 (1-based) makes the angle at residue i and the dihedral at residue i - 1.
      int t = 0;
      for (; t < tries_per_residue; ++t) {
        angles[i - 1] = draw_angle(random);
        dihedrals[i - 2] = draw_dihedral(random, angles[i - 2]);
        place(&xyz[3 * (i - 3)], &xyz[3 * (i - 2)], &xyz[3 * (i - 1)], angles[i - 1], dihedrals[i - 2], &xyz[3 * i]);
        if (!clashes(xyz, i)) break;
      }
      complete = t < tries_per_residue;
    }
    if (complete) return xyz;
  }
}

LoopSimulation simulate_loops(std::uint64_t seed, int chains, int length) {
  ChainRandom random(seed);
  std::vector<std::vector<double>> distances(loop_distance_rows);
  std::vector<double> angles, dihedrals;
  for (int c = 0; c < chains; ++c) {
    const std::vector<double> xyz = sample_chain(random, length, angles, dihedrals);
    for (int k = 1; k <= loop_distance_rows; ++k)
      for (int i = 0; i + k < length; ++i) {
        const double* p = &xyz[3 * i];
        const double* q = &xyz[3 * (i + k)];
        distances[k - 1].push_back(std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                                             (p[2] - q[2]) * (p[2] - q[2])));
      }
  }
  LoopSimulation sim{};
  for (int k = 1; k <= loop_distance_rows; ++k) {
    const std::vector<double>& dk = distances[k - 1];
    double sum = 0.0;
    for (double d : dk) sum += d;
    const double mean = sum / dk.size();
    const double stretch = loop_mean_distances[k - 1] / mean;
    std::array<long, loop_distance_bins> raw{}, stretched{};
    long kept = 0;
    for (double d : dk) {
      if (d < loop_distance_bins) ++raw[static_cast<int>(d)];
      const double s = d * stretch;
      if (s < loop_distance_bins) {
        ++stretched[static_cast<int>(s)];
        ++kept;
      } else {
        ++sim.dropped[k - 1];
      }
    }
    sim.raw_mean[k - 1] = mean;
    for (int d = 0; d < loop_distance_bins; ++d) {
      sim.raw[k - 1][d] = static_cast<double>(raw[d]) / dk.size();
      sim.stretched[k - 1][d] = static_cast<double>(stretched[d]) / kept;
    }
  }
  return sim;
}

std::string loop_table_source(const LoopSimulation& sim) {
  std::string out =
      "// Loop distance table, rows k = 4..20: written by tools/make_loop_distances (do not edit).\n"
      "// Reconstructed from " + std::to_string(loop_table_chains) + " simulated self-avoiding CA chains of " +
      std::to_string(loop_table_length) + " residues (seed " + std::to_string(loop_table_seed) +
      "),\n// each row's distances stretched so that their mean is the given mean distance.\n"
      "#include \"loopdistance.hpp\"\n\n"
      "const std::array<LoopDistanceRow, loop_distance_rows - given_loop_distance_rows>\n"
      "    simulated_loop_distances = {{\n";
  for (int k = given_loop_distance_rows + 1; k <= loop_distance_rows; ++k) {
    out += "    {  // k = " + std::to_string(k) + "\n";
    for (int d = 0; d < loop_distance_bins; d += 6) {
      out += "        ";
      for (int e = d; e < std::min(d + 6, loop_distance_bins); ++e) {
        out += number_text(sim.stretched[k - 1][e]) + ",";
        if (e + 1 < std::min(d + 6, loop_distance_bins)) out += " ";
      }
      out += "\n";
    }
    out += "    },\n";
  }
  out += "}};\n";
  return out;
}

std::string loop_table_report(const LoopSimulation& sim) {
  std::string out = " Rows 1..3: d, given, simulated (not stretched), simulated and stretched\n";
  for (int k = 1; k <= given_loop_distance_rows; ++k) {
    out += " k = " + std::to_string(k) + "\n";
    for (int d = 0; d < loop_distance_bins; ++d) {
      const double given = given_loop_distances[k - 1][d];
      if (given == 0.0 && sim.raw[k - 1][d] == 0.0 && sim.stretched[k - 1][d] == 0.0) continue;
      out += rt::format("(I6,3F10.5)", {d, given, sim.raw[k - 1][d], sim.stretched[k - 1][d]}) + "\n";
    }
  }
  out += " k, given mean, simulated mean, stretch, stretched distances of 68 or more\n";
  for (int k = 1; k <= loop_distance_rows; ++k)
    out += rt::format("(I4,3F10.4,I8)", {k, static_cast<double>(loop_mean_distances[k - 1]), sim.raw_mean[k - 1],
                                         loop_mean_distances[k - 1] / sim.raw_mean[k - 1], sim.dropped[k - 1]}) +
           "\n";
  return out;
}

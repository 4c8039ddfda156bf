// Test bodies of korvel6: pseudo-CA chains (points 3.8 Angstrom apart along the chain and never
// closer than 3.8 to any other), and their points moved, copied and centred.
#pragma once

#include <array>
#include <cmath>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../libscat/tests/point_amplitudes.hpp"
#include "body_amplitudes.hpp"

namespace korvel_testing {

using testing_points::Point;

// A chain of n points from the origin, each 3.8 from the one before and at least 3.8 from all.
inline std::vector<Point> pseudo_ca_chain(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::normal_distribution<double> g(0.0, 1.0);
  std::vector<Point> chain{{0.0, 0.0, 0.0, 1.0}};
  while (static_cast<int>(chain.size()) < n) {
    const Point& last = chain.back();
    double d[3] = {g(gen), g(gen), g(gen)};
    const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const Point p{last.x + 3.8 * d[0] / r, last.y + 3.8 * d[1] / r, last.z + 3.8 * d[2] / r, 1.0};
    bool clear = true;
    for (std::size_t i = 0; i + 1 < chain.size() && clear; ++i) {
      const double dx = p.x - chain[i].x, dy = p.y - chain[i].y, dz = p.z - chain[i].z;
      clear = dx * dx + dy * dy + dz * dz >= 3.8 * 3.8;
    }
    if (clear) chain.push_back(p);
  }
  return chain;
}

// The points shifted so that their mean lies at the origin; the mean is returned in centre.
inline std::vector<Point> centred(const std::vector<Point>& points, std::array<double, 3>& centre) {
  centre = {0.0, 0.0, 0.0};
  for (const Point& p : points) {
    centre[0] += p.x / points.size();
    centre[1] += p.y / points.size();
    centre[2] += p.z / points.size();
  }
  std::vector<Point> out;
  for (const Point& p : points) out.push_back({p.x - centre[0], p.y - centre[1], p.z - centre[2], p.f});
  return out;
}

// The points as x, y, z triples.
inline std::vector<double> coordinates(const std::vector<Point>& points) {
  std::vector<double> xyz;
  for (const Point& p : points) xyz.insert(xyz.end(), {p.x, p.y, p.z});
  return xyz;
}
inline std::vector<Point> points_of(const std::vector<double>& xyz, double f = 1.0) {
  std::vector<Point> out;
  for (std::size_t i = 0; i + 2 < xyz.size(); i += 3) out.push_back({xyz[i], xyz[i + 1], xyz[i + 2], f});
  return out;
}

// Writes the subunit files of a body as tormal would: its Alms file at order lm on the grid s
// (amplitudes about the atoms' mean, title `title`) and its PDB file `pdb` of CA records.
inline void write_subunit_files(const std::vector<Point>& points, const std::string& alms, const std::string& title,
                                const std::string& pdb, int lm, const std::vector<double>& s) {
  std::vector<body::Atom> atoms;
  for (const Point& p : points) atoms.push_back({p.x, p.y, p.z});
  if (body::write_alms_file(alms, title, lm, s, body::amplitudes(atoms, 1.0, lm, s)) != 0 ||
      (!pdb.empty() && body::write_pdb_file(pdb, atoms) != 0))
    throw std::runtime_error("cannot write the subunit files of " + alms);
}

}  // namespace korvel_testing

// A small multidomain model built in memory for the goal and annealing tests: a CA chain with
// exact 3.8 Angstrom steps, domains and loops from a string of model codes, residue types, the
// form factors and Bessel table on a short amplitude grid, domain amplitudes from the domains'
// own residues, and curves whose data are a distorted copy of the initial model curve.
#pragma once

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "annealing.hpp"
#include "factorials.hpp"
#include "fibgrid.hpp"
#include "formfactors.hpp"
#include "goal.hpp"
#include "model.hpp"
#include "residue_codes.hpp"
#include "symbol.hpp"

namespace fixture {

// Residue i of a helix-like trace (radius 2.3, 100 degrees and 1.5 Angstrom per residue) with
// every step scaled to exactly 3.8 Angstrom.
inline std::vector<double> chain(int n) {
  std::vector<double> xyz(3 * static_cast<std::size_t>(n), 0.0);
  auto helix = [](int i, int c) {
    const double a = 100.0 * i * 3.141592653589793 / 180.0;
    return c == 0 ? 2.3 * std::cos(a) + 0.3 * i : c == 1 ? 2.3 * std::sin(a) : 1.5 * i;
  };
  for (int i = 1; i < n; ++i) {
    double d[3], len = 0.0;
    for (int c = 0; c < 3; ++c) {
      d[c] = helix(i, c) - helix(i - 1, c);
      len += d[c] * d[c];
    }
    len = std::sqrt(len);
    for (int c = 0; c < 3; ++c) xyz[3 * i + c] = xyz[3 * (i - 1) + c] + 3.8 * d[c] / len;
  }
  // Centred, so that the shift penalty starts small.
  for (int c = 0; c < 3; ++c) {
    double m = 0.0;
    for (int i = 0; i < n; ++i) m += xyz[3 * i + c];
    for (int i = 0; i < n; ++i) xyz[3 * i + c] -= m / n;
  }
  return xyz;
}

struct CurveSpec {
  int first, last;
};

// codes: one character per residue, '0' dummy, '3' domain, '4' fixed domain. The construct flags
// are set before the fixed codes, as the run does.
inline trelk::RunState model(const std::string& codes, const std::vector<CurveSpec>& curves,
                             const std::string& symmetry = "P1", int lm = 6, int ns = 20) {
  using namespace trelk;
  RunState st;
  CFACT();
  st.theta.assign(max_directions, 0.0);
  st.phi.assign(max_directions, 0.0);
  FIBGRD(fibonacci_order, st.ndirections, st.theta.data(), st.phi.data(), max_directions);
  st.theta.resize(st.ndirections + 1);
  st.phi.resize(st.ndirections + 1);
  st.w0 = 1e-18;
  st.ts = std::pow(st.w0, 0.3);
  st.xmax = 700.0;
  st.idum = -4711;
  st.angular_step = 20.0 * degrees_to_radians;
  st.symmetry = symmetry;
  SYMIND(st.symmetry, st.nfold, st.ndih, st.nsym);

  const int n = static_cast<int>(codes.size());
  CaModel& ca = st.ca;
  ca.n = n;
  ca.xyz = chain(n);
  ca.xyz.resize(3 * static_cast<std::size_t>(n) * st.nsym);
  ca.domain.assign(n, 0);
  ca.loop.assign(n, 0);
  std::mt19937 types(7);
  for (int i = 0; i < n; ++i) {
    ca.code.push_back(codes[i] == '0' ? 0 : 3);
    ca.type.push_back(static_cast<int>(types() % 20) + 1);
  }
  make_domains_and_loops(st);
  for (int i = 0; i < n; ++i) {
    ca.name.emplace_back(residue_name(ca.type[i]));
    ca.second_code.push_back(2);
    ca.neighbour_count.push_back(2);
    ca.neighbours.insert(ca.neighbours.end(), {0, 1, 0, 0, 0});
  }

  st.lm = lm;
  st.ns = ns;
  for (int j = 0; j < ns; ++j) st.grid.push_back(0.01 + 0.3 * j / (ns - 1));
  st.selection.assign(max_amplitude_entries, 0);
  for (int p = 1; p <= INDXLM(lm, lm); ++p) st.selection[p - 1] = 1;
  st.multiplier = 1.0;
  st.ff_s.assign(256, 0.0);
  st.ff.assign(256 * 21, 0.0);
  st.ff_correction.assign(256, 0.0);
  FFSTORE(st.ff_s.data(), st.ff.data(), st.ff_correction.data(), 'I');
  prepare_grid(st);  // no curves yet: form factors on the grid and the Bessel table

  for (Domain& d : st.domains) {
    std::vector<int> residues;
    std::array<double, 3> centroid{};
    for (int i = d.first; i <= d.last; ++i) {
      residues.push_back(i);
      for (int c = 0; c < 3; ++c) centroid[c] += ca.xyz[3 * (i - 1) + c] / (d.last - d.first + 1);
    }
    std::vector<double> rel(ca.xyz.begin(), ca.xyz.begin() + 3 * n);
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < 3; ++c) rel[3 * i + c] -= centroid[c];
    d.reference.reshape(lm, ns);
    d.current.reshape(lm, ns);
    dummy_residue_amplitudes(st, residues, rel.data(), d.reference);
    d.position = centroid;
    // The domain's atoms: its CA positions, relative to their centroid.
    for (int i = d.first; i <= d.last; ++i) {
      for (int c = 0; c < 3; ++c) d.xyz.push_back(rel[3 * (i - 1) + c]);
      char block[17];
      std::snprintf(block, sizeof block, "  CA  %3s %c%4d ", ca.name[i - 1].c_str(),
                    chain_letters[ca.domain[i - 1] - 1], i);
      d.atom_names.emplace_back(block);
    }
    d.natoms = d.last - d.first + 1;
    d.alms_name = "dom" + std::to_string(ca.domain[d.first - 1]) + ".alm";
    d.pdb_name = "dom" + std::to_string(ca.domain[d.first - 1]) + ".pdb";
    place_domain(st, d, d.orientation, d.position, d.current);
  }

  for (const CurveSpec& spec : curves) {
    Curve c;
    c.first_residue = spec.first;
    c.last_residue = spec.last;
    c.residue_flag.assign(n, 0);
    for (int i = spec.first; i <= spec.last; ++i) {
      if (ca.code[i - 1] == domain_code) c.domain_flag[ca.domain[i - 1] - 1] = true;
      else c.residue_flag[i - 1] = 1;
    }
    for (int j = 2; j <= ns - 1; ++j) c.s.push_back(st.grid[j - 1] + 0.001);
    c.n = c.loaded_points = static_cast<int>(c.s.size());
    c.jfirst = 1;
    c.jlast = ns;
    c.ntheo = ns;
    c.total.reshape(lm, ns);
    st.curves.push_back(c);
  }
  for (int c = 1; c <= static_cast<int>(st.curves.size()); ++c) {
    Curve& curve = st.curves[c - 1];
    curve.intensity.assign(curve.n, 1.0);
    curve.weight.assign(curve.n, 1.0);
    curve_intensity(st, c);
    const std::vector<double> model = curve.fit;
    const double scale = curve.scale;
    curve.intensity.clear();
    curve.weight.clear();
    for (int j = 0; j < curve.n; ++j) {
      curve.intensity.push_back(model[j] / scale * (1.0 + 0.3 * std::sin(20.0 * curve.s[j])));
      const double err = 0.02 * curve.intensity[j];
      curve.weight.push_back(1.0 / std::max(err * err, st.w0));
    }
  }
  for (int i = 0; i < n; ++i)
    if (codes[i] == '4') {
      ca.code[i] = fixed_code;
      st.domains[ca.domain[i] - 1].fixed = true;
    }
  set_free_end(st);
  st.schedule = {1.0, 0.9, 1000, 100, 1, 1};
  evaluate_goal(st);
  return st;
}

}  // namespace fixture

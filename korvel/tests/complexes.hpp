// Synthetic complexes for the goal and the annealing: subunits that are pseudo-CA chains (every
// point a reference atom of factor 1), their amplitudes computed from the points, and curves that
// are the model curves of the true arrangement with 1 % errors. The state is then moved off the
// true pose and evaluated. The matching writes its lines on the screen: callers redirect it.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "answers.hpp"
#include "bodies.hpp"
#include "factorials.hpp"
#include "fibgrid.hpp"
#include "goal.hpp"
#include "placement.hpp"
#include "refatoms.hpp"
#include "units.hpp"

namespace korvel_testing {

// A compact body of n points 3.8 apart: the points of a cubic lattice of spacing 3.8 nearest to
// the origin, in a snake order through the layers, so that it is as dense as a folded protein.
inline std::vector<testing_points::Point> compact_globule(int n) {
  std::vector<std::array<int, 3>> cells;
  const int r = static_cast<int>(std::ceil(std::cbrt(n))) + 1;
  for (int z = -r; z <= r; ++z)
    for (int y = -r; y <= r; ++y)
      for (int x = -r; x <= r; ++x) cells.push_back({x, y, z});
  std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
    return a[0] * a[0] + a[1] * a[1] + a[2] * a[2] < b[0] * b[0] + b[1] * b[1] + b[2] * b[2];
  });
  cells.resize(n);
  std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
    const int ya = a[2] % 2 ? -a[1] : a[1], yb = b[2] % 2 ? -b[1] : b[1];
    const int xa = a[1] % 2 ? -a[0] : a[0], xb = b[1] % 2 ? -b[0] : b[0];
    return a[2] != b[2] ? a[2] < b[2] : a[1] != b[1] ? ya < yb : xa < xb;
  });
  std::vector<testing_points::Point> points;
  for (const auto& c : cells) points.push_back({3.8 * c[0], 3.8 * c[1], 3.8 * c[2], 1.0});
  return points;
}

struct ComplexSpec {
  const char* symbol = "P1";
  std::vector<std::array<double, 3>> positions;  // true positions of the subunits
  int atoms = 30;
  bool compact = false;  // compact globules instead of open chains
  int lm = 8;
  int ns = 16;
  double s_last = 0.3;
  std::vector<std::array<int, 2>> constructs{{1, 0}};  // first, last (0: the last subunit)
};

inline korvel::RunState synthetic_complex(const ComplexSpec& spec) {
  CFACT();
  korvel::RunState state;
  state.interactive = false;
  state.w0 = 0.01 * DBL_EPSILON;
  state.ts = std::pow(state.w0, 0.3);
  state.xmax = std::log(DBL_MAX);
  state.theta.assign(korvel::max_directions, 0.0);
  state.phi.assign(korvel::max_directions, 0.0);
  FIBGRD(korvel::fibonacci_order, state.ndirections, state.theta.data(), state.phi.data(), korvel::max_directions);
  state.ns = spec.ns;
  state.grid = testing_points::s_grid(spec.ns, 0.0, spec.s_last);
  state.selection.assign(max_amplitude_entries, 1);
  state.symmetry = korvel::symmetry_of_answer(spec.symbol);
  state.weights.shift = state.symmetry.ndih == 2 ? 0.0 : 1.0;
  const int nsub = static_cast<int>(spec.positions.size());
  for (int k = 1; k <= nsub; ++k) {
    korvel::Subunit s;
    std::array<double, 3> centre;
    const std::vector<testing_points::Point> body =
        centred(spec.compact ? compact_globule(spec.atoms) : pseudo_ca_chain(spec.atoms, 40 + k), centre);
    s.natoms = spec.atoms;
    s.xyz = coordinates(body);
    std::string name = "  CA  GLY A   1 ";
    name[10] = korvel::chain_letters[k - 1];
    s.atom_names.assign(spec.atoms, name);
    korvel::select_reference_atoms(s);
    s.lm = spec.lm;
    s.reference = testing_points::point_amplitudes(body, spec.lm, state.grid);
    s.position = spec.positions[k - 1];
    s.spatial_step = 5.0;
    s.angular_step = 20.0 * korvel::degrees_to_radians;
    korvel::place_subunit(state, s);
    state.nattot += s.natoms;
    state.subunits.push_back(s);
  }
  state.rgmax = 10.0;
  korvel::compute_cross_terms(state);
  for (auto c : spec.constructs) {
    korvel::Curve curve;
    curve.first_subunit = c[0];
    curve.last_subunit = c[1] == 0 ? nsub : c[1];
    std::vector<double> icalc;
    korvel::model_curve(state, curve, icalc);
    for (int j = 1; j < spec.ns - 1; ++j) {
      curve.s.push_back(state.grid[j]);
      curve.intensity.push_back(icalc[j]);
      curve.sigma.push_back(0.01 * icalc[j]);
      curve.weight.push_back(1.0 / (curve.sigma.back() * curve.sigma.back()));
    }
    curve.n = curve.loaded_points = static_cast<int>(curve.s.size());
    state.curves.push_back(curve);
  }
  for (int i = 1; i <= static_cast<int>(state.curves.size()); ++i) korvel::match_curve(state, i, "curve");
  return state;
}

// Moves subunit k (1-based) by the shift and the Euler angles and places its amplitudes again.
inline void move_subunit(korvel::RunState& state, int k, const std::array<double, 3>& shift,
                         const std::array<double, 3>& angles) {
  korvel::Subunit& s = state.subunits[k - 1];
  for (int c = 0; c < 3; ++c) s.position[c] += shift[c], s.orientation[c] += angles[c];
  korvel::place_subunit(state, s);
}

}  // namespace korvel_testing

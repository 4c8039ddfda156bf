// Goal function and penalties of korvel6.
#include "goal.hpp"

#include <algorithm>
#include <cmath>

#include "amplitudes.hpp"
#include "anisometry.hpp"
#include "conditions.hpp"
#include "crossca.hpp"
#include "format.hpp"
#include "freeform.hpp"
#include "loading.hpp"
#include "refatoms.hpp"
#include "regrid.hpp"
#include "results.hpp"
#include "tablesearch.hpp"

namespace korvel {

namespace {
// A run with no subunits has order 0, so cross_term then sums order 0 only.
int nsub_of(const RunState& state) { return static_cast<int>(state.subunits.size()); }
int lm_of(const RunState& state) { return state.subunits.empty() ? 0 : state.subunits[0].lm; }

void both_int(const char* label, int value) {
  OUTINUM(screen_unit, label, value);
  OUTINUM(log_unit, label, value);
}
}  // namespace

// The sum runs to the lowest of three orders. For example, with subunit 1 at 10, a1 at 8 and a2 at
// 12, orders 0..8 are summed. The result has ns entries, zero where CROSS adds nothing.
void cross_term(const RunState& state, const AmplitudeArray& a1, const AmplitudeArray& a2, std::vector<double>& ct) {
  ct.assign(state.ns, 0.0);
  // A subunit of lower order than subunit 1 holds no entries above its own order: they count as
  // zero, so the sum stops at the lower of the two orders.
  CROSS(a1, a2, 0, std::min({lm_of(state), a1.lm(), a2.lm()}), state.ns, ct.data());
}

// The larger index goes first, so (2, 5) and (5, 2) share one slot. INDXOFF is 1-based, hence the
// - 1.
const std::vector<double>& stored_cross_term(const RunState& state, int k1, int k2) {
  return state.cross_terms[INDXOFF(std::max(k1, k2), std::min(k1, k2)) - 1];
}
std::vector<double>& stored_cross_term(RunState& state, int k1, int k2) {
  return state.cross_terms[INDXOFF(std::max(k1, k2), std::min(k1, k2)) - 1];
}

// There is one slot per unordered pair: nsub 4 gives 6 slots, and nsub 1 gives none, so neither
// loop runs.
void compute_cross_terms(RunState& state) {
  const int nsub = nsub_of(state);
  state.cross_terms.assign(nsub * (nsub - 1) / 2, {});
  for (int k1 = 1; k1 <= nsub; ++k1)
    for (int k2 = k1 + 1; k2 <= nsub; ++k2)
      cross_term(state, state.subunits[k1 - 1].amplitudes, state.subunits[k2 - 1].amplitudes,
                 stored_cross_term(state, k1, k2));
}

namespace {

// How curve matches the amplitude grid: the grid range jfirst..jlast, the points the cut at the
// grid's end leaves (-1 when the curve ends inside the grid), then the points dropped below the
// grid's start (the re-gridding would give them 0 at every trial).
struct GridMatch {
  int jfirst = 0;
  int jlast = 0;
  int reduced = -1;
  int below = 0;
};

// jfirst is clamped to at least 1. When the curve's last s plus ts lies past the grid (jlast >=
// ns), reduced becomes the curve index of the grid's end less ts; jlast is then raised by one and
// capped at ns.
GridMatch grid_match(const RunState& state, const Curve& curve) {
  const int ns = state.ns;
  const double* grid = state.grid.data();
  GridMatch match;
  LOCATE(grid, ns, curve.s[0] - state.ts, match.jfirst);
  match.jfirst = std::max(match.jfirst, 1);
  LOCATE(grid, ns, curve.s[curve.n - 1] + state.ts, match.jlast);
  if (match.jlast >= ns) LOCATE(curve.s.data(), curve.n, grid[ns - 1] - state.ts, match.reduced);
  match.jlast = std::min(ns, match.jlast + 1);
  // Points below the grid's start by more than the re-gridding's margin would be fitted by 0.
  const double margin = 0.01 * (grid[match.jlast - 1] - grid[match.jfirst - 1]);
  const int n = match.reduced < 0 ? curve.n : match.reduced;
  while (match.below < n && curve.s[match.below] < grid[match.jfirst - 1] - margin) ++match.below;
  return match;
}

}  // namespace

// For example, 100 points with reduced 90 and below 3 keep 87.
int points_on_grid(const RunState& state, const Curve& curve) {
  const GridMatch match = grid_match(state, curve);
  return (match.reduced < 0 ? curve.n : match.reduced) - match.below;
}

// The cut at the grid's end only lowers n and leaves the vectors at full length. The dropped
// points are erased from the front of each of the four vectors that holds at least that many
// entries, so an empty weight vector is left alone.
void match_curve(RunState& state, int i, const std::string& ordinal) {
  Curve& curve = state.curves[i - 1];
  rt::write_list(screen_unit, {ordinal + " curve:"});
  rt::write_list(log_unit, {ordinal + " curve:"});
  const GridMatch match = grid_match(state, curve);
  if (match.reduced >= 0) {
    curve.n = match.reduced;
    both_int("NEXP reduced to ", curve.n);
  }
  if (match.below > 0) {
    for (auto* v : {&curve.s, &curve.intensity, &curve.sigma, &curve.weight})
      if (static_cast<int>(v->size()) >= match.below) v->erase(v->begin(), v->begin() + match.below);
    curve.n -= match.below;
    both_int("Points below the amplitude grid dropped", match.below);
  }
  curve.jfirst = match.jfirst;
  curve.jlast = match.jlast;
  curve.ntheo = match.jlast - match.jfirst + 1;
  const auto line = {rt::Arg("Theoretical  points from "), rt::Arg(match.jfirst), rt::Arg(" to "),
                     rt::Arg(match.jlast), rt::Arg(" used")};
  rt::write_list(screen_unit, line);
  rt::write_list(log_unit, line);
}

// For a construct 2..4 the model is the sum of three intensities plus the cross terms (2,3), (2,4)
// and (3,4), each pair taken once.
void model_curve(const RunState& state, const Curve& curve, std::vector<double>& icalc) {
  icalc.assign(state.ns, 0.0);
  for (int k = curve.first_subunit; k <= curve.last_subunit; ++k) {
    const std::vector<double>& ik = state.subunits[k - 1].intensity;
    for (int j = 0; j < state.ns; ++j) icalc[j] += ik[j];
  }
  for (int k1 = curve.first_subunit; k1 <= curve.last_subunit; ++k1)
    for (int k2 = k1 + 1; k2 <= curve.last_subunit; ++k2) {
      const std::vector<double>& ct = stored_cross_term(state, k1, k2);
      for (int j = 0; j < state.ns; ++j) icalc[j] += ct[j];
    }
}

double fit_curve(const RunState& state, const Curve& curve, const std::vector<double>& icalc,
                 std::vector<double>& ifit, double& scale) {
  ifit.assign(curve.n, 0.0);
  return cmdfile::fit_curve(state.grid.data(), icalc.data(), curve.jfirst, curve.ntheo, curve.n, curve.s.data(),
                            curve.intensity.data(), curve.weight.data(), state.w0, ifit.data(), scale);
}

// Each model curve is rebuilt from the stored cross terms, so compute_cross_terms must run before
// this.
void fit_all_curves(RunState& state) {
  for (Curve& curve : state.curves) {
    model_curve(state, curve, curve.icalc);
    curve.chi2 = fit_curve(state, curve, curve.icalc, curve.ifit, curve.scale);
  }
}

// A dihedral group with ndih 2 gives 0 with the centre left at zero. With nfold 1 all three axes
// count; otherwise only z does. Each position is weighted by its subunit's atom count over nattot.
double shift_penalty(const RunState& state, std::array<double, 3>& centre, int k, const std::array<double, 3>* position) {
  centre = {0.0, 0.0, 0.0};
  if (state.symmetry.ndih == 2) return 0.0;
  const int first_axis = state.symmetry.nfold == 1 ? 0 : 2;
  for (int m = 1; m <= nsub_of(state); ++m) {
    const Subunit& s = state.subunits[m - 1];
    const std::array<double, 3>& p = (m == k && position != nullptr) ? *position : s.position;
    for (int c = first_axis; c < 3; ++c) centre[c] += s.natoms * p[c];
  }
  for (double& c : centre) c /= state.nattot;
  return std::sqrt(centre[0] * centre[0] + centre[1] * centre[1] + centre[2] * centre[2]) / state.rgmax;
}

// SUBANI is used when the direction is unknown, and SUBANZ with the direction text otherwise. The
// result is the prolate measure for a prolate shape and the oblate one otherwise.
double anisometry_penalty(const RunState& state, double* nonpro, double* nonobl) {
  if (state.shape == Shape::unknown) return 0.0;
  double pro = 0.0, obl = 0.0;
  if (state.direction == Direction::unknown)
    SUBANI(state.nnodes, state.node_atoms.data(), state.node_xyz.data(), pro, obl);
  else
    SUBANZ(state.nnodes, state.node_atoms.data(), state.node_xyz.data(),
           state.direction == Direction::along_z ? "Along   " : "Across  ", pro, obl);
  if (nonpro) *nonpro = pro;
  if (nonobl) *nonobl = obl;
  return state.shape == Shape::prolate ? pro : obl;
}

double total_penalty(const PenaltyWeights& w, const Penalties& p) {
  return w.cross * p.cross + w.disconnectivity * p.disconnectivity + w.shift * p.shift + w.anisometry * p.anisometry +
         w.contacts * p.contacts;
}

// Each curve counts equally in the mean whatever its number of points, and PEN is added once.
double goal_value(const RunState& state) {
  double sum = 0.0;
  for (const Curve& curve : state.curves) sum += curve.chi2;
  return sum / static_cast<double>(state.curves.size()) + state.penalties.total;
}

// The nodes are reallocated only when their count no longer equals ntot times the number of
// subunits. Unlike the evaluate_ steps, this writes no lines.
void evaluate_state(RunState& state) {
  if (state.nnodes != state.symmetry.ntot * nsub_of(state)) allocate_nodes(state);
  for (int k = 1; k <= nsub_of(state); ++k) place_reference_atoms(state, k);
  Penalties& p = state.penalties;
  CROSS_CA(state.nnodes, state.node_atoms.data(), state.node_xyz.data(), contact_distance, p.cross, p.disconnectivity);
  std::vector<double> condition_penalties;
  p.contacts = contacts_penalty(state, condition_penalties);
  for (std::size_t c = 0; c < state.conditions.size(); ++c) state.conditions[c].penalty = condition_penalties[c];
  p.anisometry = anisometry_penalty(state);
  p.shift = shift_penalty(state, p.centre);
  p.total = total_penalty(state.weights, p);
  compute_cross_terms(state);
  fit_all_curves(state);
  state.goal = goal_value(state);
}

}  // namespace korvel

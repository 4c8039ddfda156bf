// Goal function and penalties of trelk8e.
#include "goal.hpp"

#include <cmath>

#include "chainangles.hpp"
#include "crosspen.hpp"
#include "dihedrals.hpp"
#include "euler.hpp"
#include "loopdistance.hpp"
#include "resalm.hpp"
#include "runresults.hpp"
#include "text.hpp"
#include "symmates.hpp"

namespace trelk {

namespace {
// 0.33 as the single-precision constant it always was.
constexpr double size_exponent = static_cast<double>(0.33f);
// Loop residues 3 to 20 apart in sequence enter the distance penalty.
constexpr int nearest_separation = 3;
constexpr int farthest_separation = 20;
}  // namespace

// E.g. n = 27: 27^0.33 ≈ 2.97, giving a target of about 8.9.
double loop_target(int n) { return 3.0 * std::pow(static_cast<double>(n), size_exponent); }
double shift_scale(int n) { return 3.0 * std::pow(static_cast<double>(n), size_exponent); }

// Residues first..last are 1-based. The Rg is the root mean squared distance from their centroid,
// and rg_penalty is its squared deviation from target.
void loop_penalties(const double* xyz, int first, int last, double target, double& rg_penalty,
                    double& distance_penalty) {
  const int n = last - first + 1;
  double c[3] = {0.0, 0.0, 0.0};
  for (int i = first; i <= last; ++i)
    for (int k = 0; k < 3; ++k) c[k] += xyz[3 * (i - 1) + k];
  for (double& v : c) v /= n;
  double sum = 0.0;
  for (int i = first; i <= last; ++i)
    for (int k = 0; k < 3; ++k) {
      const double d = xyz[3 * (i - 1) + k] - c[k];
      sum += d * d;
    }
  const double rg = std::sqrt(sum / n);
  rg_penalty = (rg - target) * (rg - target);

  double s = 0.0;
  int m = 0;
  for (int i = first; i <= last; ++i)
    for (int k = nearest_separation; k <= farthest_separation && i + k <= last; ++k) {
      const double d = std::sqrt(DIST2(xyz + 3 * (i - 1), xyz + 3 * (i + k - 1)));
      double p = 0.0, e = 0.0;
      PROBCADIST1(k, d, p, e);
      s += p;
      ++m;
    }
  // The max with 1 keeps a loop too short for any pair (under 4 residues) at 0 instead of dividing
  // by zero.
  distance_penalty = std::sqrt(s / std::max(m, 1));
}

// Only copy 1 (the first n positions) is used. With nfold 1 all three axes are averaged; otherwise
// only z, and x and y of centre stay 0. Returns the centroid's distance from the origin over
// shift_scale(n); 0 with a zero centre for ndih == 2.
double shift_penalty(int n, const double* xyz, int nfold, int ndih, std::array<double, 3>& centre) {
  centre = {0.0, 0.0, 0.0};
  if (ndih == 2) return 0.0;
  const int first_axis = nfold == 1 ? 0 : 2;
  for (int i = 0; i < n; ++i)
    for (int k = first_axis; k < 3; ++k) centre[k] += xyz[3 * i + k];
  for (int k = first_axis; k < 3; ++k) centre[k] /= n;
  return std::sqrt(centre[0] * centre[0] + centre[1] * centre[1] + centre[2] * centre[2]) / shift_scale(n);
}

// Each alternative gives a copy and a residue range for both ends; position r of copy c lies at
// (c-1)·n + r. The strict < keeps the first of equally near pairs. With no pairs the distance is
// sqrt(1e20).
NearestPair nearest_pair(const Condition& condition, int n, const double* xyz) {
  NearestPair best;
  double d2min = 1e20;
  for (const std::array<int, 6>& a : condition.alternatives)
    for (int r1 = a[1]; r1 <= a[2]; ++r1) {
      const double* p1 = xyz + 3 * (static_cast<std::size_t>(a[0] - 1) * n + r1 - 1);
      for (int r2 = a[4]; r2 <= a[5]; ++r2) {
        const double d2 = DIST2(p1, xyz + 3 * (static_cast<std::size_t>(a[3] - 1) * n + r2 - 1));
        if (d2 < d2min) {
          d2min = d2;
          best = {a[0], r1, a[3], r2, 0.0};
        }
      }
    }
  best.distance = std::sqrt(d2min);
  return best;
}

double contacts_penalty(const std::vector<Condition>& conditions, int n, const double* xyz,
                        std::vector<double>& penalties) {
  penalties.assign(conditions.size(), 0.0);
  if (conditions.empty()) return 0.0;
  double sum = 0.0;
  for (std::size_t c = 0; c < conditions.size(); ++c) {
    const double dmin = nearest_pair(conditions[c], n, xyz).distance;
    const double D = conditions[c].distance;
    // Only a nearest distance beyond the limit costs: dmin 12, D 10 gives 4.
    penalties[c] = dmin > D ? (dmin - D) * (dmin - D) : 0.0;
    sum += penalties[c];
  }
  return std::sqrt(sum / static_cast<double>(conditions.size()));
}

double cross_penalty(const RunState& state, const double* xyz) {
  // The domain bounds are copied into fixed arrays of max_domains, so nsub must not exceed it.
  std::array<int, max_domains> first{}, last{};
  const int nsub = static_cast<int>(state.domains.size());
  for (int k = 0; k < nsub; ++k) {
    first[k] = state.domains[k].first;
    last[k] = state.domains[k].last;
  }
  double pen = 0.0;
  CROSSPEN(state.ca.n, state.nsym, xyz, nsub, first.data(), last.data(), pen);
  return pen;
}

double total_penalty(const PenaltyWeights& w, const Penalties& p, const std::vector<Loop>& loops) {
  double pen = w.angle * p.angle + w.dihedral * p.dihedral + w.cross * p.cross + w.shift * p.shift +
               w.contacts * p.contacts;
  // Each loop uses its own Rg weight, but all loops share the distance weight.
  for (const Loop& loop : loops) pen += loop.weight * loop.rg_penalty + w.distance * loop.distance_penalty;
  return pen;
}

// Mean chi2 over the curves plus the penalty; with no curves the goal is the penalty alone.
double goal_value(const std::vector<Curve>& curves, double pen) {
  if (curves.empty()) return pen;
  double sum = 0.0;
  for (const Curve& c : curves) sum += c.chi2;
  return sum / static_cast<double>(curves.size()) + pen;
}

// Order matters. Angles are needed by DIHPEN. The chain penalties read copy 1 before GENSYMATE
// fills the symmetry copies, which the cross and contacts penalties then read.
void evaluate_penalties(RunState& state) {
  CaModel& ca = state.ca;
  const int n = ca.n;
  state.angles.assign(n, 0.0);
  state.dihedrals.assign(n, 0.0);
  GETANG2(n, ca.xyz.data(), state.angles.data());
  ANGPEN1(n, state.angles.data(), 1, ca.code.data(), state.penalties.angle);
  DIHEDRAL(n, ca.xyz.data(), state.dihedrals.data());
  DIHPEN(state.angles.data(), state.dihedrals.data(), n, state.penalties.dihedral);
  // Grows the coordinates to hold nsym copies; they are never shrunk.
  if (ca.xyz.size() < static_cast<std::size_t>(3) * n * state.nsym) ca.xyz.resize(3 * static_cast<std::size_t>(n) * state.nsym);
  GENSYMATE(state.symmetry, n, static_cast<int>(ca.xyz.size() / 3), ca.xyz.data());
  state.penalties.cross = cross_penalty(state, ca.xyz.data());
  std::vector<double> condition_penalties;
  state.penalties.contacts = contacts_penalty(state.conditions, n, ca.xyz.data(), condition_penalties);
  for (std::size_t c = 0; c < state.conditions.size(); ++c) state.conditions[c].penalty = condition_penalties[c];
  for (Loop& loop : state.loops)
    loop_penalties(ca.xyz.data(), loop.first, loop.last, loop.target, loop.rg_penalty, loop.distance_penalty);
  state.penalties.shift = shift_penalty(n, ca.xyz.data(), state.nfold, state.ndih, state.penalties.centre);
  state.penalties.total = total_penalty(state.weights, state.penalties, state.loops);
}

double scaled_fit(const RunState& state, const Curve& curve, const std::vector<double>& icalc_grid,
                  std::vector<double>& fit, double& scale) {
  fit.assign(curve.n, 0.0);
  return cmdfile::fit_curve(state.grid.data(), icalc_grid.data(), curve.jfirst, curve.ntheo, curve.n, curve.s.data(),
                            curve.intensity.data(), curve.weight.data(), state.w0, fit.data(), scale);
}

double fit_curve(const RunState& state, Curve& curve) {
  curve.icalc_grid.assign(state.ns, 0.0);
  // Sums the curve's total amplitudes into intensities on the ns grid before the scaled fit
  // against the data.
  INTSUM(curve.total, 0, state.lm, state.ns, curve.icalc_grid.data());
  curve.chi2 = scaled_fit(state, curve, curve.icalc_grid, curve.fit, curve.scale);
  return curve.chi2;
}

// No residues only reshapes alm. Otherwise each residue r (1-based) is stored as radius, cos θ and
// φ with its type. The static buffers keep their storage from call to call.
void dummy_residue_amplitudes(const RunState& state, const std::vector<int>& residues, const double* xyz,
                              AmplitudeArray& alm) {
  const int count = static_cast<int>(residues.size());
  if (count == 0) {
    alm.reshape(state.lm, state.ns);
    return;
  }
  static std::vector<double> polar;  // kept from call to call
  static std::vector<int> types;
  polar.resize(3 * static_cast<std::size_t>(count));
  types.resize(count);
  for (int i = 0; i < count; ++i) {
    const int r = residues[i];
    double rad, theta, phi;
    DECPOL(xyz + 3 * (r - 1), rad, theta, phi);
    polar[3 * i] = rad;
    polar[3 * i + 1] = std::cos(theta);
    polar[3 * i + 2] = phi;
    types[i] = state.ca.type[r - 1];
  }
  RESALM1(count, polar.data(), state.ff.data(), types.data(), state.lm, state.grid.data(), state.ns, alm,
          rt::fixed_text(4, state.symmetry));
}

}  // namespace trelk

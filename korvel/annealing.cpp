// Simulated annealing of korvel6.
#include "annealing.hpp"

#include <algorithm>
#include <cmath>

#include "almmove.hpp"
#include "conditions.hpp"
#include "euler.hpp"
#include "freeform.hpp"
#include "goal.hpp"
#include "loading.hpp"
#include "placement.hpp"
#include "random.hpp"
#include "refatoms.hpp"
#include "result_names.hpp"
#include "results.hpp"
#include "slots.hpp"
#include "units.hpp"

namespace korvel {

namespace {

// The count of subunits that are not fixed; trial needs at least one.
int free_subunits(const RunState& state) {
  int n = 0;
  for (const Subunit& s : state.subunits) n += s.fixed ? 0 : 1;
  return n;
}

void both_line(std::string_view text) {
  rt::write_list(screen_unit, {text});
  rt::write_list(log_unit, {text});
}

}  // namespace

Schedule default_schedule(bool interactive, int nfree) {
  return cmdfile::default_schedule(interactive, nfree, 10.0);
}

void annealing_schedule(RunState& state, bool ask) {
  // The defaults depend on the number of free subunits; schedule_answers then asks for changes or
  // only shows them.
  state.schedule = default_schedule(state.interactive, free_subunits(state));
  cmdfile::schedule_answers(state.schedule, ask, screen_unit, log_unit);
}

// A copy of the goal, penalties, per-curve fits and per-subunit placements, so later trials cannot
// change it.
BestState best_of(const RunState& state) {
  BestState b;
  b.goal = state.goal;
  b.penalties = state.penalties;
  for (const Curve& c : state.curves) {
    b.chi2.push_back(c.chi2);
    b.ifit.push_back(c.ifit);
  }
  for (const Subunit& s : state.subunits) {
    b.orientation.push_back(s.orientation);
    b.position.push_back(s.position);
  }
  for (const Condition& c : state.conditions) b.condition_penalties.push_back(c.penalty);
  return b;
}

// Each subunit k has one node per symmetry copy, for example 12 nodes when ntot is 12. The first
// evaluate sets the overlap graph that later trial and commit calls work against.
Annealing::Annealing(RunState& state) : state_(state), overlap_(contact_distance) {
  const int nsub = static_cast<int>(state.subunits.size());
  nodes_of_.resize(nsub);
  for (int k = 1; k <= nsub; ++k)
    for (int j = 1; j <= state.symmetry.ntot; ++j) nodes_of_[k - 1].push_back(node_of(state, k, j));
  double overlap = 0.0, disc = 0.0;
  overlap_.evaluate(state.nnodes, state.node_atoms.data(), state.node_xyz.data(), overlap, disc);
  best_ = best_of(state);
}

void Annealing::evaluate_penalties_of_trial(int k, const std::array<double, 3>& orientation,
                                            const std::array<double, 3>& centre, Penalties& p,
                                            std::vector<double>& condition_penalties) {
  // This moves subunit k's reference atoms in node_xyz, which is why trial keeps them beforehand
  // and restores them on rejection.
  place_reference_atoms(state_, k, orientation, centre);
  overlap_.trial(nodes_of_[k - 1], state_.node_atoms.data(), state_.node_xyz.data(), p.cross, p.disconnectivity);
  // Penalties whose case does not apply are not recomputed; they keep the values copied from
  // state.penalties into p.
  if (state_.shape != Shape::unknown) p.anisometry = anisometry_penalty(state_);
  if (state_.symmetry.ndih == 1) p.shift = shift_penalty(state_, p.centre, k, &centre);
  if (!state_.conditions.empty()) p.contacts = contacts_penalty(state_, condition_penalties);
  p.total = total_penalty(state_.weights, p);
}

bool Annealing::trial(double T) {
  RunState& st = state_;
  ++evaluations_;
  const int nsub = static_cast<int>(st.subunits.size());
  int k = 0;
  // Draws subunits until a free one comes up, for example RAN1 0.37 with 4 subunits gives 1 + 1 =
  // 2. This needs a free subunit, and run checks all_fixed before calling trial.
  do k = static_cast<int>(RAN1(st.idum) * nsub) + 1;
  while (st.subunits[k - 1].fixed);
  Subunit& sub = st.subunits[k - 1];
  // Direction i1 gives the turn's axis and i2 the shift's direction; the shift length is drawn up
  // to spatial_step and the turn angle up to angular_step.
  const int i1 = static_cast<int>(RAN1(st.idum) * st.ndirections) + 1;
  const int i2 = static_cast<int>(RAN1(st.idum) * st.ndirections) + 1;
  const double r = RAN1(st.idum) * sub.spatial_step;
  const double psi_step = RAN1(st.idum) * sub.angular_step;

  std::array<double, 3> shift{}, centre{};
  POLDEC(r, st.theta[i2 - 1], st.phi[i2 - 1], shift.data());
  for (int c = 0; c < 3; ++c) centre[c] = sub.position[c] + shift[c];

  double t = st.theta[i1 - 1], p = st.phi[i1 - 1], psi = psi_step;
  const int lm = sub.lm;
  // MUTALM3 writes every entry of an array of this shape: no zero fill per trial.
  if (trial_amplitudes_.lm() != lm || trial_amplitudes_.ns() != st.ns) trial_amplitudes_.reshape(lm, st.ns);
  // The orientation is built from t, p and psi only after this call.
  MUTALM3(sub.reference, lm, st.selection, st.grid.data(), st.ns, sub.orientation[0], sub.orientation[1],
          sub.orientation[2], t, p, psi, centre.data(), trial_amplitudes_);
  const std::array<double, 3> orientation{t, p, psi};
  symmetrise(st.symmetry, lm, st.ns, trial_amplitudes_);
  trial_intensity_.assign(st.ns, 0.0);
  INTSUM(trial_amplitudes_, 0, lm, st.ns, trial_intensity_.data());
  dI_.resize(st.ns);
  // dI_ is the change in subunit k's own intensity at each of the ns points.
  for (int j = 0; j < st.ns; ++j) dI_[j] = trial_intensity_[j] - sub.intensity[j];

  // Keep the reference atoms of k's nodes, place them for the trial and evaluate the penalties.
  const int nref = st.node_atoms[k - 1];
  // kept_xyz_ holds every node of k; for example 5 reference atoms and 12 nodes make 180 doubles.
  kept_xyz_.resize(static_cast<std::size_t>(3) * nref * nodes_of_[k - 1].size());
  for (std::size_t m = 0; m < nodes_of_[k - 1].size(); ++m) {
    const double* slot = slot_start(st.node_xyz.data(), nodes_of_[k - 1][m]);
    std::copy(slot, slot + 3 * nref, kept_xyz_.begin() + 3 * nref * m);
  }
  Penalties trial_pen = st.penalties;
  evaluate_penalties_of_trial(k, orientation, centre, trial_pen, trial_conditions_);

  // dCT_[i-1] is the change of the cross term between k and subunit i; the entry for k itself is
  // skipped and left unused.
  dCT_.resize(nsub);
  for (int i = 1; i <= nsub; ++i) {
    if (i == k) continue;
    cross_term(st, trial_amplitudes_, st.subunits[i - 1].amplitudes, dCT_[i - 1]);
    const std::vector<double>& ct = stored_cross_term(st, k, i);
    for (int j = 0; j < st.ns; ++j) dCT_[i - 1][j] -= ct[j];
  }
  // The trial goal swaps the old total penalty for the new one, then adds each changed curve's
  // chi2 difference divided by the number of curves. For example, goal 2.0, penalty 0.5 to 0.7,
  // and one of two curves going from 1.2 to 1.0 gives 2.0 − 0.5 + 0.7 − 0.1 = 2.1.
  double f_trial = st.goal - st.penalties.total + trial_pen.total;
  const int ncurves = static_cast<int>(st.curves.size());
  trial_icalc_.resize(ncurves);
  trial_ifit_.resize(ncurves);
  trial_chi2_.assign(ncurves, 0.0);
  trial_scale_.assign(ncurves, 0.0);
  for (int c = 0; c < ncurves; ++c) {
    const Curve& curve = st.curves[c];
    // Curves whose subunit range leaves out k keep their values, and their trial slots are neither
    // filled nor swapped in.
    if (k < curve.first_subunit || k > curve.last_subunit) continue;
    std::vector<double>& icalc = trial_icalc_[c];
    icalc = curve.icalc;
    for (int j = 0; j < st.ns; ++j) icalc[j] += dI_[j];
    for (int i = curve.first_subunit; i <= curve.last_subunit; ++i) {
      if (i == k) continue;
      for (int j = 0; j < st.ns; ++j) icalc[j] += dCT_[i - 1][j];
    }
    trial_chi2_[c] = fit_curve(st, curve, icalc, trial_ifit_[c], trial_scale_[c]);
    f_trial += (trial_chi2_[c] - curve.chi2) / ncurves;
  }

  const double u = RAN1(st.idum);
  const bool accepted = metropolis(f_trial - st.goal, T, st.xmax, u);
  // On rejection only the coordinates need restoring; the overlap graph is not committed and
  // nothing else in the state was changed.
  if (!accepted) {
    for (std::size_t m = 0; m < nodes_of_[k - 1].size(); ++m) {
      double* slot = slot_start(st.node_xyz.data(), nodes_of_[k - 1][m]);
      std::copy(kept_xyz_.begin() + 3 * nref * m, kept_xyz_.begin() + 3 * nref * (m + 1), slot);
    }
    return false;
  }
  overlap_.commit();
  st.goal = f_trial;
  st.penalties = trial_pen;
  // The swap leaves the old amplitudes in the work array, which the next MUTALM3 call overwrites
  // entirely.
  std::swap(sub.amplitudes, trial_amplitudes_);
  for (int j = 0; j < st.ns; ++j) sub.intensity[j] += dI_[j];
  sub.orientation = orientation;
  sub.position = centre;
  for (int i = 1; i <= nsub; ++i) {
    if (i == k) continue;
    std::vector<double>& ct = stored_cross_term(st, k, i);
    for (int j = 0; j < st.ns; ++j) ct[j] += dCT_[i - 1][j];
  }
  for (int c = 0; c < ncurves; ++c) {
    Curve& curve = st.curves[c];
    if (k < curve.first_subunit || k > curve.last_subunit) continue;
    std::swap(curve.icalc, trial_icalc_[c]);
    std::swap(curve.ifit, trial_ifit_[c]);
    curve.chi2 = trial_chi2_[c];
    curve.scale = trial_scale_[c];
  }
  // trial_conditions_ is filled by contacts_penalty; with no conditions this loop does nothing.
  for (std::size_t c = 0; c < st.conditions.size(); ++c) st.conditions[c].penalty = trial_conditions_[c];
  // The best state is replaced only on a strict improvement of the goal.
  if (st.goal < best_.goal) best_ = best_of(st);
  return true;
}

void Annealing::run(const std::function<void(const StepReport&)>& step_done) {
  const Schedule& s = state_.schedule;
  best_ = best_of(state_);
  TUSED(0);
  both_line(" ====  Simulated annealing procedure started  ====");
  // The log is closed before any trial, so the trials write nothing to it.
  if (rt::unit_is_open(log_unit)) cmdfile::close_result(log_unit, state_.log_name);
  if (s.nsteps <= 0) return;
  const bool all_fixed = free_subunits(state_) == 0;
  double T = s.t0;
  for (int j = 1; j <= s.nsteps; ++j) {
    int successes = 0, trials = 0;
    // Each step ends at maxsucc successes or maxiter trials, whichever comes first; with every
    // subunit fixed no trial is made.
    while (!all_fixed && successes < s.maxsucc && trials < s.maxiter) {
      ++trials;
      if (trial(T)) ++successes;
    }
    step_done({j, T, successes, evaluations_});
    // With maxiter 0 or every subunit fixed, one report is made for step 1 and the run stops.
    if (s.maxiter == 0 || all_fixed) {
      rt::write_list(screen_unit, {" All atoms are fixed. Nothing to mutate "});
      return;
    }
    // The annealing stops when a step has minsucc successes or fewer; otherwise it cools, for
    // example T0 10 with factor 0.9 gives 9, then 8.1.
    if (successes <= s.minsucc) return;
    T *= s.factor;
  }
}

}  // namespace korvel

// Annealing of trelk8e: move drawing, incremental trial, Metropolis rule, best state.
#include "annealing.hpp"

#include <algorithm>
#include <cmath>

#include "chainangles.hpp"
#include "chainvectors.hpp"
#include "dialogue.hpp"
#include "dihedrals.hpp"
#include "euler.hpp"
#include "freeform.hpp"
#include "goal.hpp"
#include "inttext.hpp"
#include "model.hpp"
#include "random.hpp"
#include "result_names.hpp"
#include "results.hpp"
#include "runresults.hpp"
#include "symmates.hpp"
#include "text.hpp"
#include "units.hpp"

namespace trelk {

namespace {

// True when any residue of first..last (1-based, both ends included) carries fixed_code; an empty
// range (first > last) holds none and gives false.
bool holds_fixed(const std::vector<int>& code, int first, int last) {
  for (int r = first; r <= last; ++r)
    if (code[r - 1] == fixed_code) return true;
  return false;
}

// Two residues can be a crankshaft pair only with at least one residue between them and when they
// are not the two chain ends; e.g. n = 10: (3, 5) pairs, (3, 4) and (1, 10) do not.
bool partners(int i, int j, int n) { return std::abs(i - j) >= 2 && std::abs(i - j) != n - 1; }

// A deviate in [0, 1) maps to a residue 1..n; e.g. n = 10 and deviate 0.37 give int(3.7) + 1 = 4.
int draw_residue(int n, const std::function<double()>& deviate) {
  return static_cast<int>(deviate() * n) + 1;
}

}  // namespace

Move draw_move(const std::vector<int>& code, int n, const double* xyz, bool free_end, long evaluation,
               int ndirections, const std::vector<double>& theta, const std::vector<double>& phi,
               const std::function<double()>& deviate) {
  Move m;
  // Each pass draws a whole move; the loop ends only when the drawn range holds no fixed residue,
  // which movable_model is there to guarantee can happen.
  for (;;) {
    int i = draw_residue(n, deviate);
    while (code[i - 1] != dummy_code) i = draw_residue(n, deviate);
    // Odd evaluation counts with free_end draw pivot moves, even counts (or free_end off)
    // crankshaft moves; trial increments the count before calling, so its first trial is a pivot
    // move.
    if (free_end && evaluation % 2 == 1) {
      // A chain end cannot be the pivot: the whole draw starts again from a new residue.
      if (i == 1 || i == n) continue;
      const double u = deviate();
      m.pivot = true;
      // The upper side i+1..n is chosen when u > 0.5 and the last residue is not fixed, or
      // whenever residue 1 is fixed; otherwise the lower side 1..i-1. A fixed first residue thus
      // never has its side turned.
      if ((u > 0.5 && code[n - 1] != fixed_code) || code[0] == fixed_code) {
        m.first = i + 1;
        m.last = n;
      } else {
        m.first = 1;
        m.last = i - 1;
      }
      // Picks one of the ndirections precomputed axes, index 1..ndirections.
      const int d = static_cast<int>(deviate() * ndirections) + 1;
      m.theta = theta[d - 1];
      m.phi = phi[d - 1];
      m.centre = i;
      // upper 0 marks a pivot move; trial_penalties skips an end of 0.
      m.upper = 0;
    } else {
      int j = draw_residue(n, deviate);
      while (code[j - 1] != dummy_code || !partners(i, j, n)) j = draw_residue(n, deviate);
      m.pivot = false;
      m.centre = std::min(i, j);
      m.upper = std::max(i, j);
      // The moved range lies strictly between the pair, so both ends stay put and turning about
      // the line through them keeps the bonds at both ends.
      m.first = m.centre + 1;
      m.last = m.upper - 1;
      const double* a = xyz + 3 * (m.centre - 1);
      const double* b = xyz + 3 * (m.upper - 1);
      const double axis[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
      double r = 0.0;
      // The axis from CA(centre) to CA(upper) as polar angles; its length r is not used.
      DECPOL(axis, r, m.theta, m.phi);
    }
    if (!holds_fixed(code, m.first, m.last)) return m;
  }
}

std::string movable_model(const std::vector<int>& code, int n, bool free_end) {
  // fixed_before[r]: residues of fixed domains among 1..r.
  std::vector<int> fixed_before(n + 1, 0), dummies;
  for (int r = 1; r <= n; ++r) {
    // Prefix count: fixed_before[last] - fixed_before[first - 1] is the number of fixed residues
    // in first..last.
    fixed_before[r] = fixed_before[r - 1] + (code[r - 1] == fixed_code);
    if (code[r - 1] == dummy_code) dummies.push_back(r);
  }
  // True for an empty range or one without fixed residues; e.g. residue 5 fixed: free_range(3, 7)
  // compares fixed_before[7] = 1 with fixed_before[2] = 0 and gives false.
  auto free_range = [&](int first, int last) { return first > last || fixed_before[last] == fixed_before[first - 1]; };
  if (dummies.empty()) return "No dummy residue in the model: nothing can be moved";
  // Mirrors the side choice of draw_move: with residue 1 fixed only the upper side is ever drawn,
  // with only residue n fixed only the lower side, otherwise either; one usable dummy residue is
  // enough because draw_move redraws the pivot.
  if (free_end) {
    bool pivot = false;
    for (int i : dummies) {
      if (i == 1 || i == n) continue;
      const bool upper_free = free_range(i + 1, n), lower_free = free_range(1, i - 1);
      if (code[0] == fixed_code) pivot = pivot || upper_free;
      else if (code[n - 1] == fixed_code) pivot = pivot || lower_free;
      else pivot = pivot || upper_free || lower_free;
    }
    if (!pivot) return "No pivot move possible: no dummy residue inside the chain turns a free part";
  }
  // Every dummy residue needs a partner: a dummy residue that is neither itself, nor a neighbour,
  // nor the other chain end.
  auto is_dummy = [&](int r) { return r >= 1 && r <= n && code[r - 1] == dummy_code; };
  const int count = static_cast<int>(dummies.size());
  for (int i : dummies) {
    // Counts the dummy residues partners() excludes for i: i itself, its dummy neighbours and,
    // below, the other chain end. E.g. n = 10, dummies {1, 2, 10}: i = 1 refuses 1, 2 and 10,
    // leaving none.
    int refused = 1 + is_dummy(i - 1) + is_dummy(i + 1);
    // n > 2 so that for n = 2 the other end, already counted as the neighbour, is not counted
    // twice.
    if (n > 2 && i == 1 && is_dummy(n)) ++refused;
    if (n > 2 && i == n && is_dummy(1)) ++refused;
    if (count - refused <= 0)
      return "No crankshaft move possible from dummy residue " + std::string(rt::trim_right(integer_text(i)));
  }
  // Some pair must leave no fixed residue between: both in one stretch free of fixed residues.
  bool crankshaft = false;
  // Groups the sorted dummy residues into runs in which no fixed residue lies between the run's
  // first dummy and any later one; a crankshaft pair from one run moves no fixed residue.
  for (std::size_t a = 0; a < dummies.size() && !crankshaft;) {
    std::size_t b = a;
    while (b + 1 < dummies.size() && free_range(dummies[a], dummies[b + 1])) ++b;
    // Dummies a..b lie in one free stretch: its widest pair, or the next widest when that is 1..N.
    const int lo = dummies[a], hi = dummies[b];
    // The run's widest pair works if it spans at least two and is not the excluded pair 1..n.
    if (hi - lo >= 2 && !(hi - lo == n - 1)) crankshaft = true;
    else if (hi - lo == n - 1 && b - a >= 1) {
      // For the pair 1..n, try dropping one end; e.g. n = 10, dummies {1, 2, 10}: 10 - 2 = 8 >= 2
      // gives a crankshaft.
      crankshaft = (hi - dummies[a + 1] >= 2) || (dummies[b - 1] - lo >= 2);
    }
    a = b + 1;
  }
  if (!crankshaft) return "No crankshaft move possible: every range between dummy residues holds a fixed domain";
  return "";
}

// Penalties come first because goal_value takes their total; trials then update this goal
// incrementally instead of calling here.
void evaluate_goal(RunState& state) {
  evaluate_penalties(state);
  for (Curve& curve : state.curves) fit_curve(state, curve);
  state.goal = goal_value(state.curves, state.penalties.total);
}

void keep_best(RunState& state) {
  BestState& b = state.best;
  b.goal = state.goal;
  b.penalties = state.penalties;
  b.loops = state.loops;
  // The vectors are resized to the present sizes, so a best state copied earlier with other counts
  // is brought in line.
  b.condition_penalties.resize(state.conditions.size());
  for (std::size_t c = 0; c < state.conditions.size(); ++c) b.condition_penalties[c] = state.conditions[c].penalty;
  b.chi2.resize(state.curves.size());
  b.fit.resize(state.curves.size());
  for (std::size_t c = 0; c < state.curves.size(); ++c) {
    b.chi2[c] = state.curves[c].chi2;
    b.fit[c] = state.curves[c].fit;
  }
  b.orientation.resize(state.domains.size());
  b.position.resize(state.domains.size());
  for (std::size_t k = 0; k < state.domains.size(); ++k) {
    b.orientation[k] = state.domains[k].orientation;
    b.position[k] = state.domains[k].position;
  }
  // Only the 3n coordinates of the chain itself are kept, not the symmetry mates.
  b.xyz.assign(state.ca.xyz.begin(), state.ca.xyz.begin() + 3 * static_cast<std::ptrdiff_t>(state.ca.n));
}

// All trial buffers are sized once here so trials do not reallocate; xyz_ has room for n positions
// per symmetry copy because GENSYMATE writes the mates after the first n.
Annealing::Annealing(RunState& state) : state_(state) {
  const std::size_t nsub = state.domains.size(), nc = state.curves.size();
  orientation_.resize(nsub);
  position_.resize(nsub);
  placed_.assign(nsub, AmplitudeArray(state.lm, state.ns));
  total_.assign(nc, AmplitudeArray(state.lm, state.ns));
  icalc_.resize(nc);
  fit_.resize(nc);
  chi2_.resize(nc);
  scale_.resize(nc);
  xyz_.assign(3 * static_cast<std::size_t>(state.ca.n) * state.nsym, 0.0);
  old_.reshape(state.lm, state.ns);
  new_.reshape(state.lm, state.ns);
  keep_best(state);
}

// R is the trial rotation and C its centre; every penalty starts as the present one and only the
// terms the move can change are recomputed.
void Annealing::trial_penalties(const double* R, const double* C) {
  RunState& st = state_;
  const int n = st.ca.n;
  // Shift, clash and contacts penalties of the whole trial model.
  penalties_ = st.penalties;
  // Taken on the trial chain before the symmetry mates are written into xyz_.
  penalties_.shift = shift_penalty(n, xyz_.data(), st.nfold, st.ndih, penalties_.centre);
  // Fills the positions beyond the first n from the first n; the clash and contacts penalties read
  // them.
  GENSYMATE(st.symmetry, n, static_cast<int>(xyz_.size() / 3), xyz_.data());
  penalties_.cross = cross_penalty(st, xyz_.data());
  // condition_penalties_ is only filled when conditions exist; accept copies it only while it is
  // non-empty.
  if (!st.conditions.empty()) penalties_.contacts = contacts_penalty(st.conditions, n, xyz_.data(), condition_penalties_);

  // Domains inside the moved range turn and move with it.
  moved_domains_.clear();
  for (std::size_t k = 0; k < st.domains.size(); ++k) {
    const Domain& d = st.domains[k];
    // Only a domain lying wholly inside first..last moves with the range.
    if (d.first < move_.first || d.last > move_.last) continue;
    moved_domains_.push_back(static_cast<int>(k));
    const double rel[3] = {d.position[0] - C[0], d.position[1] - C[1], d.position[2] - C[2]};
    double turned[3];
    MATVEC(R, 3, 3, 3, 0, rel, turned);
    // The same turn as the residues: C + R(p - C).
    for (int c = 0; c < 3; ++c) position_[k][c] = C[c] + turned[c];
    double Rk[9], RRk[9];
    EULROT(d.orientation[0], d.orientation[1], d.orientation[2], Rk);
    // The domain's new orientation is R applied after its own rotation Rk, read back as Euler
    // angles.
    MATMAT(3, 3, R, Rk, RRk);
    EULGET(RRk, orientation_[k][0], orientation_[k][1], orientation_[k][2]);
    // placed_[k] holds the domain's amplitudes at the trial place; trial_curves and accept both
    // read it.
    place_domain(st, d, orientation_[k], position_[k], placed_[k]);
  }

  // The loops at the ends of the moved range.
  loops_ = st.loops;
  for (int end : {move_.centre, move_.upper}) {
    if (end == 0) continue;
    // The loop (1-based, 0 for none) that the end residue belongs to; only those loops can change
    // shape.
    const int j = st.ca.loop[end - 1];
    if (j == 0) continue;
    Loop& loop = loops_[j - 1];
    loop_penalties(xyz_.data(), loop.first, loop.last, loop.target, loop.rg_penalty, loop.distance_penalty);
  }

  // Angles and dihedrals at the ends of the moved range.
  angles_ = st.angles;
  dihedrals_ = st.dihedrals;
  for (int c : {move_.centre, move_.upper}) {
    // An end residue has no angle, and 0 is the absent upper end of a pivot move.
    if (c == 0 || c == 1 || c == n) continue;
    // GETANG2 on the three positions CA(c-1)..CA(c+1) writes only ANG(c); angles inside the
    // rigidly turned range and outside it are unchanged.
    GETANG2(3, xyz_.data() + 3 * (c - 2), angles_.data() + (c - 2));
    // The dihedrals over up to five positions from s; e.g. n = 20, c = 5: positions 3..7; c = 19:
    // s = 17, length 4, positions 17..20.
    const int s = std::max(c - 2, 1), length = std::min(n - c + 3, 5);
    DIHEDRAL(length, xyz_.data() + 3 * (s - 1), dihedrals_.data() + (s - 1));
  }
  // The angle penalty itself is recomputed over the whole chain with MODE 1, the first reference
  // histogram.
  ANGPEN1(n, angles_.data(), 1, st.ca.code.data(), penalties_.angle);
  DIHPEN(angles_.data(), dihedrals_.data(), n, penalties_.dihedral);
  penalties_.total = total_penalty(st.weights, penalties_, loops_);
  // Only the penalty change enters here; trial_curves adds the curves' chi2 changes.
  goal_ = st.goal - st.penalties.total + penalties_.total;
}

void Annealing::trial_curves() {
  RunState& st = state_;
  changed_curves_.clear();
  previous_residues_.clear();
  bool have_previous = false;
  // The number of (l, m) rows up to order lm.
  const int entries = INDXLM(st.lm, st.lm);
  const double nc = static_cast<double>(st.curves.size());
  for (std::size_t c = 0; c < st.curves.size(); ++c) {
    const Curve& curve = st.curves[c];
    residues_.clear();
    for (int r = move_.first; r <= move_.last; ++r)
      if (curve.residue_flag[r - 1]) residues_.push_back(r);
    flagged_domains_.clear();
    for (int k : moved_domains_)
      if (curve.domain_flag[k]) flagged_domains_.push_back(k);
    // An untouched curve stays out of changed_curves_, so accept leaves it and its stale trial
    // buffers alone.
    if (residues_.empty() && flagged_domains_.empty()) continue;
    // Curves with the same moved residues share their two sums.
    if (!residues_.empty() && (!have_previous || residues_ != previous_residues_)) {
      dummy_residue_amplitudes(st, residues_, st.ca.xyz.data(), old_);
      dummy_residue_amplitudes(st, residues_, xyz_.data(), new_);
      previous_residues_ = residues_;
      have_previous = true;
    }
    // The trial amplitudes row by row: the present ones, less the moved residues' old sum and
    // plus their new one, then each moved domain's change (its placed amplitudes less its present
    // ones, as an accepted trial adds it to them).
    AmplitudeArray& total = total_[c];
    for (int p = 1; p <= entries; ++p) {
      std::complex<double>* t = total.row(p);
      const std::complex<double>* cur = curve.total.row(p);
      if (residues_.empty()) {
        std::copy(cur, cur + st.ns, t);
      } else {
        const std::complex<double>* o = old_.row(p);
        const std::complex<double>* w = new_.row(p);
        // Present total less the moved residues' old sum plus their new sum, element by element
        // over the ns grid points.
        for (int j = 0; j < st.ns; ++j) t[j] = cur[j] - o[j] + w[j];
      }
      for (int k : flagged_domains_) {
        const std::complex<double>* placed = placed_[k].row(p);
        const std::complex<double>* present = st.domains[k].current.row(p);
        for (int j = 0; j < st.ns; ++j) t[j] += placed[j] - present[j];
      }
    }
    changed_curves_.push_back(static_cast<int>(c));
    icalc_[c].resize(st.ns);
    // The trial intensities on the ns grid points, from the trial amplitudes.
    INTSUM(total, 0, st.lm, st.ns, icalc_[c].data());
    chi2_[c] = scaled_fit(st, curve, icalc_[c], fit_[c], scale_[c]);
    // The goal takes the mean chi2 over curves: e.g. two curves, one going from 3.0 to 2.0, lower
    // the goal by 0.5.
    goal_ += (chi2_[c] - curve.chi2) / nc;
  }
}

// Swaps move the trial buffers into the state; the buffers then hold the old values, which is
// harmless because each trial copies from the state again before using them.
void Annealing::accept() {
  RunState& st = state_;
  st.goal = goal_;
  st.penalties = penalties_;
  st.angles.swap(angles_);
  st.dihedrals.swap(dihedrals_);
  st.loops.swap(loops_);
  for (std::size_t c = 0; c < st.conditions.size() && !condition_penalties_.empty(); ++c)
    st.conditions[c].penalty = condition_penalties_[c];
  const int entries = INDXLM(st.lm, st.lm);
  for (int k : moved_domains_) {
    Domain& d = st.domains[k];
    for (int p = 1; p <= entries; ++p) {
      std::complex<double>* cur = d.current.row(p);
      const std::complex<double>* placed = placed_[k].row(p);
      // The domain's present amplitudes become its placed ones, the difference trial_curves
      // counted.
      for (int j = 0; j < st.ns; ++j) cur[j] += placed[j] - cur[j];
    }
    d.orientation = orientation_[k];
    d.position = position_[k];
  }
  for (int c : changed_curves_) {
    Curve& curve = st.curves[c];
    // total_[c] receives the old array and serves as the buffer of a later trial.
    std::swap(curve.total, total_[c]);
    curve.icalc_grid.swap(icalc_[c]);
    curve.fit.swap(fit_[c]);
    curve.chi2 = chi2_[c];
    curve.scale = scale_[c];
  }
  // Copies all n positions of every symmetry copy, so st.ca.xyz must hold at least 3 n nsym
  // values.
  std::copy(xyz_.begin(), xyz_.end(), st.ca.xyz.begin());
  // The best state is replaced only on a strict improvement.
  if (st.goal < st.best.goal) keep_best(st);
}

bool Annealing::trial(double T) {
  RunState& st = state_;
  const int n = st.ca.n;
  // The turn angle is drawn before the move, so the order of RAN1 calls fixes the sequence of a
  // run.
  const double angle = RAN1(st.idum) * st.angular_step;
  // Incremented before the draw, as the parity test in draw_move expects.
  ++st.evaluations;
  move_ = draw_move(st.ca.code, n, st.ca.xyz.data(), st.free_end, st.evaluations, st.ndirections, st.theta, st.phi,
                    [&st] { return RAN1(st.idum); });

  // Trial positions: the moved range turned about the axis through the rotation centre.
  double A, B, G, R[9];
  AXREUL(move_.theta, move_.phi, angle, A, B, G);
  EULROT(A, B, G, R);
  // Only the first n positions are copied; trial_penalties regenerates the mates.
  std::copy(st.ca.xyz.begin(), st.ca.xyz.begin() + 3 * static_cast<std::ptrdiff_t>(n), xyz_.begin());
  // The centre residue is never in first..last, so C keeps its place.
  const double* C = st.ca.xyz.data() + 3 * (move_.centre - 1);
  for (int r = move_.first; r <= move_.last; ++r) {
    const double* p = st.ca.xyz.data() + 3 * (r - 1);
    const double rel[3] = {p[0] - C[0], p[1] - C[1], p[2] - C[2]};
    double turned[3];
    MATVEC(R, 3, 3, 3, 0, rel, turned);
    for (int c = 0; c < 3; ++c) xyz_[3 * (r - 1) + c] = C[c] + turned[c];
  }
  trial_penalties(R, C);
  trial_curves();

  const double u = RAN1(st.idum);
  // On rejection nothing of the state has changed; only the trial buffers hold the dropped trial.
  if (!cmdfile::metropolis(goal_ - st.goal, T, st.xmax, u)) return false;
  accept();
  return true;
}

void Annealing::run(const std::function<void(const RunState&)>& step_done) {
  RunState& st = state_;
  const Schedule& s = st.schedule;
  // The best state restarts from the present one for this run.
  keep_best(st);
  TUSED(0);
  for (int u : {screen_unit, log_unit}) rt::write_list(u, {" ====  Simulated annealing procedure started  ===="});
  // The log is closed once the start message is written.
  if (rt::unit_is_open(log_unit)) cmdfile::close_result(log_unit, st.log_name);
  if (s.nsteps <= 0) return;
  st.temperature = s.t0;
  for (st.step = 1; st.step <= s.nsteps; ++st.step) {
    st.successes = 0;
    // Up to maxiter trials per step, stopping early at maxsucc accepted ones.
    for (int trials = 0; trials < s.maxiter && st.successes < s.maxsucc; ++trials)
      if (trial(st.temperature)) ++st.successes;
    step_done(st);
    // With maxiter 0 no trial runs; the run stops after the first step's output.
    if (s.maxiter == 0) {
      rt::write_list(screen_unit, {" All atoms are fixed. Nothing to mutate "});
      return;
    }
    // Too few accepted trials end the run after that step's output.
    if (st.successes <= s.minsucc) return;
    // Cooling only before another step, so st.temperature stays that of the last step done.
    if (st.step < s.nsteps) st.temperature *= s.factor;
  }
}

}  // namespace trelk

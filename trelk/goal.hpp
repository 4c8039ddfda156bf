// The goal function of trelk8e: the mean misfit of the model curves to the measured curves plus
// the weighted chain penalties (loop compactness and loop distance statistics, virtual bond
// angles and dihedrals, clashes, the centre of the model and the contacts conditions).
// Positions are packed x, y, z with residue i at xyz[3(i - 1)]; symmetry copy c of residue r is
// position (c - 1) n + r.
#pragma once

#include <array>
#include <vector>

#include "amplitudes.hpp"
#include "state.hpp"

namespace trelk {

// The default target Rg of a loop of n residues: 3.0 n^0.33, the exponent in single precision.
double loop_target(int n);
// 3.0 n^0.33: the length the shift penalty measures the centre against.
double shift_scale(int n);

// The loop Rg penalty (Rg - target)^2 and the loop distance penalty (sqrt of the mean PROBCADIST1
// value of the pairs 3..20 residues apart, 0 without such a pair) of residues first..last.
void loop_penalties(const double* xyz, int first, int last, double target, double& rg_penalty,
                    double& distance_penalty);

// The shift penalty |centre| / (3.0 n^0.33) of the n residues: the centre is the mean position,
// only its z component for an n-fold axis (nfold > 1), and the origin for a dihedral group.
double shift_penalty(int n, const double* xyz, int nfold, int ndih, std::array<double, 3>& centre);

// The nearest pair of residues over the alternatives of a condition in xyz (copies appended): the
// first pair found keeps its place on a tie.
struct NearestPair {
  int copy1 = 0, residue1 = 0, copy2 = 0, residue2 = 0;
  double distance = 0.0;
};
NearestPair nearest_pair(const Condition& condition, int n, const double* xyz);
// Penalty of every condition, (dmin - D)^2 when dmin > D, into penalties; gives the contacts penalty
// sqrt(sum / number of conditions), 0 without conditions.
double contacts_penalty(const std::vector<Condition>& conditions, int n, const double* xyz,
                        std::vector<double>& penalties);

// The clash penalty of the n residues and their symmetry copies in xyz (CROSSPEN over the domains).
double cross_penalty(const RunState& state, const double* xyz);

// PEN: the weighted sum of the penalties and of the loops' terms.
double total_penalty(const PenaltyWeights& w, const Penalties& p, const std::vector<Loop>& loops);
// f: the mean chi^2 of the curves (no term without curves) plus pen.
double goal_value(const std::vector<Curve>& curves, double pen);

// Every penalty of the present CA model from scratch: angles and dihedrals, the symmetry copies
// (appended to state.ca.xyz), cross, contacts (each condition's penalty), loops, shift and PEN.
void evaluate_penalties(RunState& state);

// The model intensity icalc_grid of a curve on the amplitude grid carried to the curve's points and
// scaled by least squares into fit (scale = sum w I Icalc / max(sum w Icalc^2, weight floor)); gives
// chi^2 = sum w (I - scale Icalc)^2 / (n - 1).
double scaled_fit(const RunState& state, const Curve& curve, const std::vector<double>& icalc_grid,
                  std::vector<double>& fit, double& scale);
// The model intensity of the curve's total amplitudes on the grid (INTSUM, orders 0..LM), its
// scaled fit and chi^2, stored in the curve; gives chi^2.
double fit_curve(const RunState& state, Curve& curve);

// RESALM1 of the listed residues (1-based, in chain order) at their positions in xyz, with their
// types and the form factors on the amplitude grid: the dummy-residue amplitudes, into alm (zero,
// shaped to the grid, when the list is empty).
void dummy_residue_amplitudes(const RunState& state, const std::vector<int>& residues, const double* xyz,
                              AmplitudeArray& alm);

}  // namespace trelk

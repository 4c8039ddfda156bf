// The goal function of korvel6: the mean misfit of the model curves to the measured curves plus
// the weighted penalties. A model curve is the sum of the intensities of its construct's subunits
// and of their cross terms on the amplitude grid, carried over to the measured s values, scaled
// by least squares and compared by chi^2 over n - 1.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "runresults.hpp"
#include "state.hpp"

namespace korvel {

// Every cross term CT(k1, k2) of the subunits' present amplitudes (orders 0..LM of subunit 1).
void compute_cross_terms(RunState& state);
// The cross term of two amplitude arrays on the grid over the orders of subunit 1; the entries
// above an array's own order count as zero.
void cross_term(const RunState& state, const AmplitudeArray& a1, const AmplitudeArray& a2, std::vector<double>& ct);
// The stored cross term of subunits k1 != k2 (1-based).
const std::vector<double>& stored_cross_term(const RunState& state, int k1, int k2);
std::vector<double>& stored_cross_term(RunState& state, int k1, int k2);

// Matches curve i (1-based) to the amplitude grid once, before the first evaluation: the grid
// range jfirst..jlast, the points beyond the grid's end cut ("NEXP reduced to "), and the points
// below its start dropped (the re-gridding would give them 0 at every trial). Writes its lines to
// the screen and the log.
void match_curve(RunState& state, int i, const std::string& ordinal);
// The points of curve that match_curve would keep: those in the amplitudes' s range. The loading
// refuses a curve that keeps fewer than a fit needs (check_curves_on_grid).
int points_on_grid(const RunState& state, const Curve& curve);

// The model curve of curve i on the grid from the subunits' intensities and cross terms.
void model_curve(const RunState& state, const Curve& curve, std::vector<double>& icalc);
// The scaled fit of icalc on the curve's measured points (ifit, its scale) and chi^2 over n - 1.
double fit_curve(const RunState& state, const Curve& curve, const std::vector<double>& icalc,
                 std::vector<double>& ifit, double& scale);
// Model curve, fit, scale and chi^2 of every curve into the curves.
void fit_all_curves(RunState& state);

// The shift penalty |C|/RgMax and the overall centre C, with subunit k (1-based, 0 for none) at
// position instead of its own.
double shift_penalty(const RunState& state, std::array<double, 3>& centre, int k = 0,
                     const std::array<double, 3>* position = nullptr);
// The anisometry penalty of the present nodes for the expected shape (0 for an unknown shape),
// with the initial non-prolateness and non-oblateness.
double anisometry_penalty(const RunState& state, double* nonpro = nullptr, double* nonobl = nullptr);
// PEN of the penalty values and weights.
double total_penalty(const PenaltyWeights& w, const Penalties& p);
// f: the mean chi^2 of the curves plus PEN.
double goal_value(const RunState& state);

// Evaluates the whole state from the subunits' placement: reference atoms and their mates, every
// penalty, the conditions' penalties, the cross terms, the curves' fits and the goal f.
void evaluate_state(RunState& state);

// The records of the chi values sqrt(chi2) of the curves, ten to a record, each starting with the
// text (" The best chi values:" on the screen and in the log, "REMARK The best chi values:" in
// the model file).
using cmdfile::chi_records;

}  // namespace korvel

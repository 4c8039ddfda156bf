// Preparing a loaded curve: the angular-unit factor, the fitting range and the weights.
#pragma once

#include "loadrules.hpp"
#include "state.hpp"

namespace korvel {

// The factor of an angular-unit code (shared with trelk8e).
using ::angular_unit_factor;
// Multiplies the curve's s values by the factor of its code; gives the factor.
double apply_angular_units(Curve& curve);

// Points kept by the fitting range f of a curve of n points: n for f >= 1, otherwise the index
// that LOCATE gives for f x s(n) (the points below f x s(n)). 0 when nothing is left.
int fitting_range_points(const Curve& curve, double f);
// Fewest points a fitting range must leave for the fit.
inline constexpr int min_fit_points = 2;

// w(j) = 1 / max(sigma(j)^2, w0) for the first n points.
void set_weights(Curve& curve, double w0);

}  // namespace korvel

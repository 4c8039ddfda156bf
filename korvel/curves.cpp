// Preparing a loaded curve.
#include "curves.hpp"

#include <algorithm>

#include "loadrules.hpp"

namespace korvel {

// Multiplies only when the factor differs from 1.0, so a curve already in the base unit keeps its
// s values untouched.
double apply_angular_units(Curve& curve) {
  const double factor = angular_unit_factor(curve.angular_units);
  if (factor != 1.0)
    for (double& s : curve.s) s *= factor;
  return factor;
}

int fitting_range_points(const Curve& curve, double f) {
  return ::fitting_range_points(curve.s.data(), curve.n, f);
}

void set_weights(Curve& curve, double w0) {
  curve.weight.assign(curve.n, 0.0);
  // The floor w0 caps every weight at 1/w0, so a sigma of zero gives 1/w0; e.g. sigma 0.1, w0
  // 0.001 gives 1/0.01 = 100.
  for (int j = 0; j < curve.n; ++j) curve.weight[j] = 1.0 / std::max(curve.sigma[j] * curve.sigma[j], w0);
}

}  // namespace korvel

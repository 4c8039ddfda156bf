// Preparing a loaded curve.
#include "curves.hpp"

#include <algorithm>

#include "tablesearch.hpp"

namespace korvel {

double angular_unit_factor(int code) {
  switch (code) {
    case 2: return 0.1;
    case 3: return 6.2831852;
    case 4: return 0.62831852;
    default: return 1.0;
  }
}

double apply_angular_units(Curve& curve) {
  const double factor = angular_unit_factor(curve.angular_units);
  if (factor != 1.0)
    for (double& s : curve.s) s *= factor;
  return factor;
}

int fitting_range_points(const Curve& curve, double f) {
  if (f >= 1.0) return curve.n;
  if (curve.n < 1 || f <= 0.0) return 0;
  int j = 0;
  LOCATE(curve.s.data(), curve.n, f * curve.s[curve.n - 1], j);
  return j;
}

void set_weights(Curve& curve, double w0) {
  curve.weight.assign(curve.n, 0.0);
  for (int j = 0; j < curve.n; ++j) curve.weight[j] = 1.0 / std::max(curve.sigma[j] * curve.sigma[j], w0);
}

}  // namespace korvel

// The fit target and its misfit: the target intensity on the fit grid from the prax p(r), the
// optional removal of a constant background (user-given, or fitted to the Porod tail of the
// regularised curve), the weights of the grid points and the R-factor of a model curve scaled
// to the target by weighted least squares.
#pragma once

#include <cstdint>
#include <vector>

#include "amplitudes.hpp"
#include "enumerations.hpp"
#include "log_file.hpp"
#include "prax.hpp"

namespace veskan {

using constant_subtraction_status = std::int32_t;
inline constexpr constant_subtraction_status constant_subtraction_none = 0;
inline constexpr constant_subtraction_status constant_subtraction_automatic = 1;
inline constexpr constant_subtraction_status constant_subtraction_user = 2;
inline constexpr constant_subtraction_status constant_subtraction_negative = -1;
inline constexpr constant_subtraction_status constant_subtraction_too_short = -2;
inline constexpr constant_subtraction_status constant_subtraction_undetermined = -3;

// An intensity on the fit grid; only the target uses the status and the constant.
struct intensity_curve {
  std::vector<double> intensity;
  constant_subtraction_status status = constant_subtraction_none;
  double constant = 0.0;
};

struct curve_weights {
  std::vector<double> weight;
  weighting_function code = weighting_none;
};

// No values, status 0, constant 0.
void curve_init(intensity_curve& curve);
// destination := a copy of source.
void curve_assign(intensity_curve& destination, const intensity_curve& source);
// Frees the values.
void curve_delete(intensity_curve& curve);
// Multiplies every value by the factor.
void curve_scale(intensity_curve& curve, double factor);
// The model intensity of the amplitude sums on their grid.
void curve_from_amplitudes(intensity_curve& curve, const amplitude_sums& sums);
// target := 4 pi x trapezoid of p(r) sinc(s r) on each grid point, times the unit's scale; then
// the constant is subtracted (the largest double: fitted automatically).
void curve_prepare_target(intensity_curve& target, const std::vector<double>& fit_grid, const prax_data& prax,
                          angular_unit unit, double constant);
// Fits I = K s^-4 + C to the regularised curve up to s_last and removes C from the target when
// that is meaningful; the status tells what happened.
void constant_subtraction_auto(intensity_curve& target, const prax_data& prax, double s_last);
// The "Constant subtraction" entry of the run log (none for status 0).
void constant_subtraction_log(const intensity_curve& target, log_file& log);
// result := c x model, c = sum w T M / sum w M^2.
void curve_fit_scale(intensity_curve& result, const intensity_curve& target, const intensity_curve& model,
                     const curve_weights& weights);
// The R-factor of the model scaled to the target (logarithmic for the "log" weighting).
double curve_rfactor(const intensity_curve& target, const intensity_curve& model, const curve_weights& weights);
// The weights of the weighting function on the grid for the target.
void weights_init(curve_weights& weights, weighting_function code, const std::vector<double>& fit_grid,
                  const intensity_curve& target);
// Forgets the weights; code 0.
void weights_clear(curve_weights& weights);

}  // namespace veskan

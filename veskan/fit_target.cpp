// Fit target, constant subtraction, weights and R-factor. curve_rfactor runs after every trial
// move: it scales the model on the fly instead of building the scaled copy that curve_fit_scale
// makes, with the same products in the same order, so both give the same bits.
#include "fit_target.hpp"

#include <cmath>
#include <limits>

#include "libutil.hpp"
#include "numeric.hpp"

namespace veskan {

namespace {

constexpr double four_pi = 12.566370614359172;
constexpr double two_to_minus_126 = 1.1754943508222875e-38;
constexpr double two_to_minus_511 = 1.4916681462400413e-154;
constexpr double two_to_511 = 6.703903964971299e153;

// sum w T M / sum w M^2 over the grid.
double fit_scale(const intensity_curve& target, const intensity_curve& model, const curve_weights& weights) {
  // Both curve_fit_scale and curve_rfactor take their scale c from this function, so the scale
  // they apply is the same value.
  double numerator = 0.0, denominator = 0.0;
  // The loop runs over the model's length and reads target and weights at the same indices, so
  // both must hold at least that many values.
  const std::size_t n = model.intensity.size();
  for (std::size_t k = 0; k < n; ++k) {
    const double w = weights.weight[k], m = model.intensity[k];
    numerator += w * target.intensity[k] * m;
    denominator += w * m * m;
  }
  // c minimises sum w (c M - T)^2, because setting the derivative in c to zero gives this ratio;
  // for example, T = 2M at every point gives c = 2.
  return numerator / denominator;
}

}  // namespace

void curve_init(intensity_curve& curve) { curve = intensity_curve{}; }

void curve_assign(intensity_curve& destination, const intensity_curve& source) { destination = source; }

void curve_delete(intensity_curve& curve) { curve.intensity = {}; }

void curve_scale(intensity_curve& curve, double factor) {
  for (double& value : curve.intensity) value *= factor;
}

void curve_from_amplitudes(intensity_curve& curve, const amplitude_sums& sums) {
  // The vector is sized to grid_points and zeroed before its data pointer is handed to
  // amplitudes_intensity.
  curve.intensity.assign(static_cast<std::size_t>(sums.grid_points), 0.0);
  amplitudes_intensity(sums, curve.intensity.data());
}

void curve_prepare_target(intensity_curve& target, const std::vector<double>& fit_grid, const prax_data& prax,
                          angular_unit unit, double constant) {
  // The distances are copied into a contiguous array because trapezoid takes raw pointers to r and
  // to the integrand.
  const int m = static_cast<int>(prax.distances.size());
  std::vector<double> r(m), integrand(m);
  for (int j = 0; j < m; ++j) r[j] = prax.distances[j].r;
  target.intensity.assign(fit_grid.size(), 0.0);
  const double scale = angular_unit_scale(unit);
  for (std::size_t k = 0; k < fit_grid.size(); ++k) {
    // The integrand is rebuilt for each grid point s, and its trapezoid over r, times 4 pi and the
    // unit's scale, gives the target at s.
    for (int j = 0; j < m; ++j) integrand[j] = prax.distances[j].p * sinc(fit_grid[k] * r[j]);
    target.intensity[k] = four_pi * trapezoid(m, r.data(), integrand.data()) * scale;
  }
  // The largest double selects the automatic fit; any other value, 0 included, is subtracted as
  // given and recorded as user-defined.
  if (constant == std::numeric_limits<double>::max()) {
    // With an empty grid s_last is minus infinity, so no prax row passes the filter and the
    // automatic fit gives up as too short.
    const double s_last = fit_grid.empty() ? -std::numeric_limits<double>::infinity() : fit_grid.back();
    constant_subtraction_auto(target, prax, s_last);
  } else {
    for (double& value : target.intensity) value -= constant;
    target.status = constant_subtraction_user;
    target.constant = constant;
  }
}

void constant_subtraction_auto(intensity_curve& target, const prax_data& prax, double s_last) {
  // Every failure leaves the target intensities unchanged and records the status with constant 0.
  const auto give_up = [&](constant_subtraction_status status) {
    target.status = status;
    target.constant = 0.0;
  };
  std::vector<double> S, I;
  for (const prax_curve_point& row : prax.curve)
    if (row.s <= s_last) {
      S.push_back(row.s);
      I.push_back(row.regularised);
    }
  const std::size_t n = S.size();
  // No rows up to the last grid point: no Kratky maximum and no tail to fit.
  if (n == 0) return give_up(constant_subtraction_too_short);

  // Find the first Kratky maximum of s^2 I, where k is its 1-based index. NaN rows are skipped,
  // and only a strictly larger value replaces the current best, so the first of equal maxima wins.
  // If every value is NaN, k stays 1.
  std::size_t k = 1;  // 1-based index of the first Kratky maximum
  double kratky_max = std::numeric_limits<double>::quiet_NaN();
  for (std::size_t i = 1; i <= n; ++i) {
    const double value = S[i - 1] * S[i - 1] * I[i - 1];
    if (std::isnan(value)) continue;
    if (std::isnan(kratky_max) || value > kratky_max) {
      kratky_max = value;
      k = i;
    }
  }
  // The tail fit uses rows 2k..n, so it needs 2k <= n; for example, n = 10 and k = 4 gives rows
  // 8..10 and m = 3.
  if (2 * k > n) return give_up(constant_subtraction_too_short);
  const double m = static_cast<double>(n - 2 * k + 1);

  double sx = 0.0, sxx = 0.0, si = 0.0, sxi = 0.0;
  for (std::size_t i = 2 * k; i <= n; ++i) {
    const double s2 = S[i - 1] * S[i - 1];
    // With x = s^-4 the model I = K x + C is a straight line in x, and C is its intercept.
    const double x = 1.0 / (s2 * s2);
    sx += x;
    sxx += x * x;
    si += I[i - 1];
    sxi += x * I[i - 1];
  }
  // This is the least-squares intercept: (sum x^2 sum I - sum x sum xI) / (m sum x^2 - (sum x)^2).
  double C = (sxx * si - sx * sxi) / (m * sxx - sx * sx);
  // The negated test also catches a NaN C; for example, one tail row gives 0/0 here.
  if (!(C > 0.0)) return give_up(constant_subtraction_negative);

  // 0.9 is rounded to float and then widened, so the threshold is that float's value times the
  // last s, not exactly 0.9 s.
  const double threshold = static_cast<double>(0.9f) * S[n - 1];
  std::size_t j = 0;
  // j becomes the 1-based index of the largest s strictly below the threshold, found without
  // assuming S is sorted.
  for (std::size_t i = 1; i <= n; ++i)
    if (S[i - 1] < threshold && (j == 0 || S[i - 1] > S[j - 1])) j = i;
  // No s below the threshold: the tail has no first row.
  if (j == 0) return give_up(constant_subtraction_too_short);

  bool below = false;
  double smallest = std::numeric_limits<double>::quiet_NaN();
  // If any non-NaN tail intensity from row j on lies below the fitted C, C becomes the smallest of
  // them, so C never exceeds any non-NaN tail value.
  for (std::size_t i = j; i <= n; ++i) {
    const double value = I[i - 1];
    if (std::isnan(value)) continue;
    if (value < C) below = true;
    if (std::isnan(smallest) || value < smallest) smallest = value;
  }
  if (below) C = smallest;

  // A target value below C would turn negative after the subtraction, so the target is left as it
  // was.
  for (double value : target.intensity)
    if (value < C) return give_up(constant_subtraction_undetermined);
  // After the check every difference is at least 0, and adding 2^-126 keeps each result strictly
  // positive and above the 2^-511 cut-off in weights_init.
  for (double& value : target.intensity) value = (value - C) + two_to_minus_126;
  target.status = constant_subtraction_automatic;
  target.constant = C;
}

void constant_subtraction_log(const intensity_curve& target, log_file& log) {
  switch (target.status) {
    case constant_subtraction_none:
      break;
    case constant_subtraction_automatic:
      log_real8(log, "Constant subtraction", target.constant);
      break;
    case constant_subtraction_user:
      log_real8(log, "Constant subtraction (user defined)", target.constant);
      break;
    case constant_subtraction_negative:
      log_entry(log, "Constant subtraction", "skipped (negative value)");
      break;
    case constant_subtraction_too_short:
      log_entry(log, "Constant subtraction", "skipped (curve to short)");
      break;
    case constant_subtraction_undetermined:
      log_entry(log, "Constant subtraction", "skipped (unable to determine constant)");
      break;
    default:
      die_detail("internal error", "unknown constant subtraction status");
  }
}

void curve_fit_scale(intensity_curve& result, const intensity_curve& target, const intensity_curve& model,
                     const curve_weights& weights) {
  const double c = fit_scale(target, model, weights);
  result.intensity.resize(model.intensity.size());
  for (std::size_t k = 0; k < model.intensity.size(); ++k) result.intensity[k] = c * model.intensity[k];
  result.status = constant_subtraction_none;
  result.constant = 0.0;
}

double curve_rfactor(const intensity_curve& target, const intensity_curve& model, const curve_weights& weights) {
  const double c = fit_scale(target, model, weights);
  const std::size_t n = model.intensity.size();
  double numerator = 0.0, denominator = 0.0;
  if (weights.code == weighting_log) {
    for (std::size_t k = 0; k < n; ++k) {
      const double log_t = std::log(target.intensity[k]);
      // The log branch computes R = sum (ln cM - ln T)^2 / sum (ln T)^2; weights.weight enters
      // only through c.
      const double difference = std::log(c * model.intensity[k]) - log_t;
      numerator += difference * difference;
      denominator += log_t * log_t;
    }
  } else {
    // The other branch computes R = sum w (cM - T)^2 / sum w T^2, so an exact fit cM = T gives 0.
    for (std::size_t k = 0; k < n; ++k) {
      const double w = weights.weight[k], t = target.intensity[k];
      const double difference = c * model.intensity[k] - t;
      numerator += w * (difference * difference);
      denominator += w * (t * t);
    }
  }
  return numerator / denominator;
}

void weights_init(curve_weights& weights, weighting_function code, const std::vector<double>& fit_grid,
                  const intensity_curve& target) {
  // The code is checked before any field changes, so an unknown code stops the run with the
  // weights untouched.
  if (code != weighting_none && code != weighting_log && code != weighting_porod &&
      code != weighting_emphasised_porod)
    die_detail("weights_init", "unknown weighting function");
  const std::size_t n = fit_grid.size();
  // Every weight starts at 1, which is all that weighting_none needs.
  weights.weight.assign(n, 1.0);
  switch (code) {
    case weighting_none:
      break;
    case weighting_log:
      for (std::size_t k = 0; k < n; ++k) {
        const double t = target.intensity[k];
        // A positive target T gets weight 1/T, so T = 0.5 gives 2; a NaN target or one below
        // 2^-511 gets the fixed 2^511 instead.
        weights.weight[k] = (std::isnan(t) || t < two_to_minus_511) ? two_to_511 : 1.0 / t;
      }
      break;
    case weighting_porod:
      for (std::size_t k = 0; k < n; ++k) weights.weight[k] = fit_grid[k] * fit_grid[k];
      break;
    case weighting_emphasised_porod: {
      // u is the largest s^2 T on the grid and q is its 1-based index; points up to q get the mean
      // of s^2 and u/T, and later points get s^2 alone. At q itself u/T equals s_q^2, so the
      // weight there is s_q^2, which joins the Porod weights that follow.
      double u = std::numeric_limits<double>::quiet_NaN();
      std::size_t q = 0;  // 1-based; 0 when every value is not a number
      for (std::size_t k = 1; k <= n; ++k) {
        const double value = fit_grid[k - 1] * fit_grid[k - 1] * target.intensity[k - 1];
        if (!std::isnan(value) && (std::isnan(u) || value > u)) {
          u = value;
          q = k;
        }
      }
      for (std::size_t k = 1; k <= n; ++k) {
        const double s2 = fit_grid[k - 1] * fit_grid[k - 1];
        weights.weight[k - 1] = k <= q ? (s2 + u / target.intensity[k - 1]) / 2 : s2;
      }
      break;
    }
    default:
      break;
  }
  // The code is stored last; curve_rfactor uses it to choose between its log and weighted
  // branches.
  weights.code = code;
}

void weights_clear(curve_weights& weights) {
  weights.weight = {};
  weights.code = weighting_none;
}

}  // namespace veskan

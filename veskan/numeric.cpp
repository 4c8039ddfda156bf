// Scalar helpers of veskan.
#include "numeric.hpp"

#include <cmath>

namespace veskan {

// The series replaces sin(x)/x at and below 0.01, so sinc(0) gives 1 instead of 0/0.
double sinc(double x) {
  if (x > 0.01) return std::sin(x) / x;
  const double x2 = x * x;
  return 1.0 - x2 / 6.0 + x2 * x2 / 120.0;
}

double trapezoid(int n, const double* x, const double* y) {
  double sum = 0.0;
  // Each interval adds its width times the mean of its two end values: x from 0 to 2 with y 1 and
  // 3 adds 4.
  for (int i = 1; i < n; ++i) sum += (x[i] - x[i - 1]) * (y[i] + y[i - 1]) / 2.0;
  return sum;
}

double util_mean(const double* x, int n, int stride) {
  double sum = 0.0;
  // The index is widened to long before it is multiplied by the stride, so i * stride is not
  // computed in int.
  for (int i = 0; i < n; ++i) sum += x[static_cast<long>(i) * stride];
  return sum / n;
}

double util_stddev(const double* x, int n, int stride) {
  const double mean = util_mean(x, n, stride);
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    const double d = x[static_cast<long>(i) * stride] - mean;
    sum += d * d;
  }
  return std::sqrt(sum / (n - 1));
}

}  // namespace veskan

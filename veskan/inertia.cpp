// Inertia accumulators: running sums of a point set's inertia tensor, position sum and count.
#include "inertia.hpp"

#include <cmath>
#include <vector>

#include "numeric.hpp"

namespace veskan {

namespace {

// acc + sign (|p|^2 I - p p^T, p, 1).
inertia_accumulator with_point(const inertia_accumulator& acc, const vector& p, int sign) {
  inertia_accumulator out = acc;
  const double c[3] = {p.x, p.y, p.z};
  const double r2 = p.x * p.x + p.y * p.y + p.z * p.z;
  for (int j = 0; j < 3; ++j)
    for (int k = 0; k < 3; ++k) {
      double term = (j == k ? r2 : 0.0) - c[j] * c[k];
      out.tensor[j][k] = sign > 0 ? out.tensor[j][k] + term : out.tensor[j][k] - term;
    }
  out.position_sum = sign > 0 ? vector_add(acc.position_sum, p) : vector_subtract(acc.position_sum, p);
  out.count = acc.count + sign;
  return out;
}

// The tensor about the centre: T - n (|c|^2 I - c c^T).
void centred_tensor(const inertia_accumulator& acc, double tc[3][3]) {
  const vector centre = inertia_center(acc);
  const double c[3] = {centre.x, centre.y, centre.z};
  const double c2 = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
  const double n = acc.count;
  for (int j = 0; j < 3; ++j)
    for (int k = 0; k < 3; ++k)
      tc[j][k] = j == k ? acc.tensor[j][j] - n * (c2 - c[j] * c[j]) : acc.tensor[j][k] + n * c[j] * c[k];
}

}  // namespace

void inertia_init(inertia_accumulator& acc) { acc = inertia_accumulator{}; }

inertia_accumulator inertia_add_point(const inertia_accumulator& acc, const vector& p) {
  return with_point(acc, p, +1);
}

inertia_accumulator inertia_remove_point(const inertia_accumulator& acc, const vector& p) {
  return with_point(acc, p, -1);
}

void inertia_assign(inertia_accumulator& acc, const inertia_accumulator& other) { acc = other; }

vector inertia_center(const inertia_accumulator& acc) { return vector_divide_int(acc.position_sum, acc.count); }

double inertia_rg(const inertia_accumulator& acc) {
  if (acc.count == 0) return 0.0;
  double tc[3][3];
  centred_tensor(acc, tc);
  return std::sqrt((tc[0][0] + tc[1][1] + tc[2][2]) / (2.0 * acc.count));
}

void inertia_eigenvalues(const inertia_accumulator& acc, double& e1, double& e2, double& e3) {
  e1 = e2 = e3 = 0.0;
  if (acc.count == 0) return;
  double tc[3][3];
  centred_tensor(acc, tc);
  // Column-major copy for the eigenvalue routine (the tensor is symmetric, so either order does).
  double a[9];
  for (int j = 0; j < 3; ++j)
    for (int k = 0; k < 3; ++k) a[j + 3 * k] = tc[j][k];
  std::vector<double> e(3);
  util_eigen_symmetric(a, 3, 3, e);
  // The centred tensor is positive semi-definite: a moment that is zero up to the rounding of
  // the sums (relative to the largest) is set to exactly 0, so it never comes out negative.
  const double relative_zero = 1e-12 * std::fabs(e[0]);
  for (double& v : e)
    if (std::fabs(v) < zeroing_threshold || std::fabs(v) <= relative_zero) v = 0.0;
  e1 = e[0];
  e2 = e[1];
  e3 = e[2];
}

}  // namespace veskan

// Position vectors and spherical coordinates of veskan's dummy-atom model.
#include "vector.hpp"

#include <cmath>

namespace veskan {

namespace {
// Only magnitudes strictly below the threshold become zero: 1e-9 and -1e-9 both give +0.0, while
// 2^-23 itself stays.
double cleared(double v) { return std::fabs(v) < zeroing_threshold ? 0.0 : v; }
}  // namespace

vector vector_new(double x, double y, double z) { return {cleared(x), cleared(y), cleared(z)}; }

vector vector_zero() { return {0.0, 0.0, 0.0}; }

vector vector_add(const vector& a, const vector& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

vector vector_subtract(const vector& a, const vector& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

vector vector_divide_int(const vector& a, int n) { return {a.x / n, a.y / n, a.z / n}; }

vector vector_divide_real(const vector& a, double d) { return {a.x / d, a.y / d, a.z / d}; }

vector vector_times_int(int n, const vector& a) { return {n * a.x, n * a.y, n * a.z}; }

vector vector_times_real(double d, const vector& a) { return {d * a.x, d * a.y, d * a.z}; }

double vector_distance(const vector& a, const vector& b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

spherical_coordinates spherical_from_cartesian(const vector& p) {
  spherical_coordinates s;
  s.r = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
  if (s.r == 0.0) return s;  // the origin, signed zeros included (atan2(0, -0) would give pi)
  // atan2 of a non-negative radius gives theta in 0..pi; for example, (0, 0, -1) gives pi. Only
  // angles near zero are cleared, never those near pi.
  s.theta = cleared(std::atan2(std::sqrt(p.x * p.x + p.y * p.y), p.z));
  // phi lies in -pi..pi; a point on the z axis has x = y = 0 and gets phi = 0.
  s.phi = cleared(std::atan2(p.y, p.x));
  return s;
}

// r is kept exactly as given; only the two angles pass through the zeroing.
spherical_coordinates spherical_new(double r, double theta, double phi) {
  return {r, cleared(theta), cleared(phi)};
}

}  // namespace veskan

// Position vectors and spherical coordinates of veskan's dummy-atom model. Lengths in Angstrom.
// Only vector_new (and the spherical conversion, for the angles) clears components below 2^-23,
// so that lattice positions meant to lie on an axis or a plane get exact zeros and exact angles.
#pragma once

namespace veskan {

// Magnitudes strictly below this become exactly 0 in vector_new and in the spherical angles.
inline constexpr double zeroing_threshold = 1.1920928955078125e-07;  // 2^-23

struct vector {
  double x = 0.0, y = 0.0, z = 0.0;
};

struct spherical_coordinates {
  double r = 0.0;      // distance from the origin
  double theta = 0.0;  // polar angle from +z, 0..pi
  double phi = 0.0;    // azimuth from +x towards +y, -pi..pi
};

// The vector (x, y, z), each component of magnitude below 2^-23 replaced by 0.
vector vector_new(double x, double y, double z);
// (0, 0, 0).
vector vector_zero();
// a + b.
vector vector_add(const vector& a, const vector& b);
// a - b.
vector vector_subtract(const vector& a, const vector& b);
// a / n component-wise (no guard for n = 0).
vector vector_divide_int(const vector& a, int n);
// a / d component-wise (no guard for d = 0).
vector vector_divide_real(const vector& a, double d);
// n a.
vector vector_times_int(int n, const vector& a);
// d a.
vector vector_times_real(double d, const vector& a);
// Euclidean distance between a and b.
double vector_distance(const vector& a, const vector& b);

// r, theta, phi of p; theta and phi below 2^-23 in magnitude become 0; the origin gives (0, 0, 0).
spherical_coordinates spherical_from_cartesian(const vector& p);
// The triple (r, theta, phi) with theta and phi zeroed below 2^-23.
spherical_coordinates spherical_new(double r, double theta, double phi);

}  // namespace veskan

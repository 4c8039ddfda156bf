// Test helper: amplitudes of point sets computed directly from the amplitude convention,
// A_lm(s) = i^l sum over points of f j_l(s r) conj Y_lm(theta, phi), Y_lm with the phase (-1)^m,
// using the standard library's special functions only. Also the Debye sum of the same points.
#pragma once

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "amplitudes.hpp"

namespace testing_points {

struct Point {
  double x, y, z;
  double f;  // scattering factor, the same at every s
};

inline AmplitudeArray point_amplitudes(const std::vector<Point>& points, int lm, const std::vector<double>& s) {
  const int ns = static_cast<int>(s.size());
  AmplitudeArray a(lm, ns);
  for (const Point& p : points) {
    const double r = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    const double theta = r > 0.0 ? std::acos(p.z / r) : 0.0;
    const double phi = std::atan2(p.y, p.x);
    for (int l = 0; l <= lm; ++l) {
      const std::complex<double> il = std::pow(std::complex<double>(0.0, 1.0), l);
      for (int m = 0; m <= l; ++m) {
        const std::complex<double> conj_y = std::sph_legendre(l, m, theta) * std::polar(1.0, -m * phi);
        for (int k = 0; k < ns; ++k)
          a(INDXLM(l, m), k + 1) += il * (p.f * std::sph_bessel(l, s[k] * r)) * conj_y;
      }
    }
  }
  return a;
}

// sum over pairs i, j of f_i f_j sin(s r_ij)/(s r_ij).
inline std::vector<double> debye_sum(const std::vector<Point>& points, const std::vector<double>& s) {
  std::vector<double> sum(s.size(), 0.0);
  for (const Point& p : points)
    for (const Point& q : points) {
      const double d = std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z));
      for (std::size_t k = 0; k < s.size(); ++k) {
        const double x = s[k] * d;
        sum[k] += p.f * q.f * (x == 0.0 ? 1.0 : std::sin(x) / x);
      }
    }
  return sum;
}

// n points uniformly in a ball of the given radius, factors in [0.5, 1.5).
inline std::vector<Point> random_points(int n, double radius, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0), f(0.5, 1.5);
  std::vector<Point> points;
  while (static_cast<int>(points.size()) < n) {
    const double x = u(gen), y = u(gen), z = u(gen);
    if (x * x + y * y + z * z > 1.0) continue;
    points.push_back({radius * x, radius * y, radius * z, f(gen)});
  }
  return points;
}

// Points moved by Y = R X + V (R by columns).
inline std::vector<Point> moved(const std::vector<Point>& points, const double* R, const double* V) {
  std::vector<Point> out;
  for (const Point& p : points) {
    const double x[3] = {p.x, p.y, p.z};
    double y[3];
    for (int i = 0; i < 3; ++i) y[i] = R[i] * x[0] + R[i + 3] * x[1] + R[i + 6] * x[2] + V[i];
    out.push_back({y[0], y[1], y[2], p.f});
  }
  return out;
}

// s grid of ns points from s_first to s_last.
inline std::vector<double> s_grid(int ns, double s_first, double s_last) {
  std::vector<double> s(ns);
  for (int k = 0; k < ns; ++k) s[k] = ns == 1 ? s_first : s_first + (s_last - s_first) * k / (ns - 1);
  return s;
}

// Largest |a - b| over orders 0..lmax and the first ns s points, and the largest |b| there.
inline double max_difference(const AmplitudeArray& a, const AmplitudeArray& b, int lmax, int ns) {
  double d = 0.0;
  for (int p = 1; p <= INDXLM(lmax, lmax); ++p)
    for (int k = 1; k <= ns; ++k) d = std::max(d, std::abs(a(p, k) - b(p, k)));
  return d;
}
inline double max_magnitude(const AmplitudeArray& a, int lmax, int ns) {
  double d = 0.0;
  for (int p = 1; p <= INDXLM(lmax, lmax); ++p)
    for (int k = 1; k <= ns; ++k) d = std::max(d, std::abs(a(p, k)));
  return d;
}

}  // namespace testing_points

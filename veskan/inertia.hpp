// Running inertia sums of a set of unit-mass points: a point is added or removed in constant
// time, and the centre, radius of gyration and principal moments follow from the sums.
#pragma once

#include <cstdint>

#include "vector.hpp"

namespace veskan {

struct inertia_accumulator {
  double tensor[3][3] = {};  // sum over points of |p|^2 I - p p^T, about the origin (kept full)
  vector position_sum;       // sum of the points
  std::int32_t count = 0;    // number of points
};

// Zero tensor, zero sum, count 0.
void inertia_init(inertia_accumulator& acc);
// acc with p added (the caller assigns it back).
inertia_accumulator inertia_add_point(const inertia_accumulator& acc, const vector& p);
// acc with p removed, whether or not p was ever added.
inertia_accumulator inertia_remove_point(const inertia_accumulator& acc, const vector& p);
// Copies tensor, sum and count of other into acc.
void inertia_assign(inertia_accumulator& acc, const inertia_accumulator& other);
// Centre of the points, sum / count (not guarded for an empty accumulator).
vector inertia_center(const inertia_accumulator& acc);
// Root mean square distance of the points from their centre; 0 when empty.
double inertia_rg(const inertia_accumulator& acc);
// Principal moments about the centre, by decreasing absolute value; values below 2^-23, or
// below 1e-12 e1 in magnitude, are exactly 0 (so rounding never yields a negative moment).
void inertia_eigenvalues(const inertia_accumulator& acc, double& e1, double& e2, double& e3);

}  // namespace veskan

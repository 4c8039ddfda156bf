// Reference-atom slots: korvel6 keeps the reference atoms of every subunit and of their symmetry
// copies as XYZ(3, 5000, slots), x, y, z of point i of slot k (both 1-based) at
// XYZ[3 (i - 1) + 3 * 5000 (k - 1)].
#pragma once

#include <cstddef>

inline constexpr int slot_points = 5000;  // points one slot holds

// First coordinate of slot k (1-based).
inline double* slot_start(double* XYZ, int k) { return XYZ + static_cast<std::size_t>(3) * slot_points * (k - 1); }
inline const double* slot_start(const double* XYZ, int k) {
  return XYZ + static_cast<std::size_t>(3) * slot_points * (k - 1);
}

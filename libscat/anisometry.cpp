// Anisometry from the principal moments of the inertia tensor of unit masses, each moment a mean
// over the atoms.
#include "anisometry.hpp"

#include <algorithm>
#include <cstdint>

#include "eigen.hpp"
#include "machine.hpp"
#include "slots.hpp"
#include "text.hpp"

namespace {

// Calls f(x, y, z) for every atom of slots 1..NSUB; returns the atom count.
template <class F>
std::int64_t for_each_atom(int NSUB, const int* NAT, const double* XYZ, F f) {
  std::int64_t count = 0;
  for (int k = 1; k <= NSUB; ++k) {
    const double* slot = slot_start(XYZ, k);
    for (int i = 0; i < NAT[k - 1]; ++i) f(slot[3 * i], slot[3 * i + 1], slot[3 * i + 2]);
    count += std::max(NAT[k - 1], 0);
  }
  return count;
}

// Second moments about the centre c: mean dx^2, dy^2, dz^2, dx dy, dx dz, dy dz.
struct SecondMoments {
  double xx = 0.0, yy = 0.0, zz = 0.0, xy = 0.0, xz = 0.0, yz = 0.0;
};

SecondMoments second_moments(int NSUB, const int* NAT, const double* XYZ, const double* c, std::int64_t count) {
  SecondMoments s;
  for_each_atom(NSUB, NAT, XYZ, [&](double x, double y, double z) {
    const double dx = x - c[0], dy = y - c[1], dz = z - c[2];
    s.xx += dx * dx, s.yy += dy * dy, s.zz += dz * dz;
    s.xy += dx * dy, s.xz += dx * dz, s.yz += dy * dz;
  });
  const double n = static_cast<double>(count);
  s.xx /= n, s.yy /= n, s.zz /= n, s.xy /= n, s.xz /= n, s.yz /= n;
  return s;
}

// Ten times the machine precision, taken on the first call.
double eps10() {
  static const double value = 10.0 * X02RMDC(2);
  return value;
}

}  // namespace

void SUBANI(int NSUB, const int* NAT, const double* XYZ, double& NONPRO, double& NONOBL) {
  NONPRO = NONOBL = 0.0;
  const double tiny = eps10();
  double c[3] = {0.0, 0.0, 0.0};
  const std::int64_t count = for_each_atom(NSUB, NAT, XYZ, [&](double x, double y, double z) {
    c[0] += x, c[1] += y, c[2] += z;
  });
  if (count == 0) return;  // an empty body has no shape
  for (double& v : c) v /= static_cast<double>(count);
  const SecondMoments s = second_moments(NSUB, NAT, XYZ, c, count);
  // Lower triangle by columns.
  double tensor[9] = {s.yy + s.zz, -s.xy, -s.xz, 0.0, s.xx + s.zz, -s.yz, 0.0, 0.0, s.xx + s.yy};
  double d[3], work[3];
  int ierr = 0;
  F02RSM1(tensor, d, work, 3, 3, ierr);
  // The eigenproblem has written its lines; its values would be a shape that was never measured.
  if (ierr != 0) return;
  if (d[0] - d[2] <= tiny || d[0] + d[2] <= tiny) return;
  const double t = d[1] - (d[0] + d[2]) / 2.0;
  if (t < 0.0)
    NONPRO = -3.0 * t / (d[0] + d[2]);
  else
    NONOBL = 2.0 * t / (d[0] + d[2]);
}

void SUBANZ(int NSUB, const int* NAT, const double* XYZ, std::string_view DIR, double& NONPRO,
            double& NONOBL) {
  NONPRO = NONOBL = 0.0;
  double c[3] = {0.0, 0.0, 0.0};
  const std::int64_t count = for_each_atom(NSUB, NAT, XYZ, [&](double, double, double z) { c[2] += z; });
  if (count == 0) return;
  c[2] /= static_cast<double>(count);
  const SecondMoments s = second_moments(NSUB, NAT, XYZ, c, count);
  double block[4] = {s.yy + s.zz, -s.xy, 0.0, s.xx + s.zz};
  const double izz = s.xx + s.yy;
  double d[2], work[2];
  int ierr = 0;
  F02RSM1(block, d, work, 2, 2, ierr);
  if (ierr != 0) return;
  // A single point on the axis has no moments: every ratio below would be zero over zero.
  if (d[0] + izz <= eps10()) return;
  const std::string_view word = rt::trim_right(DIR);  // compared as a blank-padded text
  if (word == "Along") {
    NONPRO = 3.0 * std::max(0.0, 0.5 - d[1] / (d[0] + izz));
    NONOBL = 2.0 * std::max(0.0, d[0] / (d[1] + izz) - 0.5);
  } else if (word == "Across") {
    NONPRO = 3.0 * std::max(0.0, 0.5 - std::min(d[0], izz) / (std::max(d[0], izz) + d[1]));
    NONOBL = 2.0 * std::max(0.0, std::max(d[1], izz) / (std::min(d[1], izz) + d[0]) - 0.5);
  }
}

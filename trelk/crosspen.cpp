// Clash penalty. The positions are sorted into cells of 4 Angstrom (a pair closer than 4 lies in
// neighbouring cells); each residue of copy 1 collects its clashes from the 27 cells around it,
// sorts them by partner and adds them, residue after residue, as the plain double loop would.
#include "crosspen.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr double clash_distance = 4.0;
// Beyond this coordinate magnitude the cell numbers would not fit: the plain loop is used.
constexpr double largest_gridded_coordinate = 1.0e15;

struct Cell {
  std::int64_t x, y, z;
  auto operator<=>(const Cell&) const = default;
};

Cell cell_of(const double* p) {
  return {static_cast<std::int64_t>(std::floor(p[0] / clash_distance)),
          static_cast<std::int64_t>(std::floor(p[1] / clash_distance)),
          static_cast<std::int64_t>(std::floor(p[2] / clash_distance))};
}

double plain_sum(int NAT, int NSYM, const double* XYZ, int NSUB, const int* ISTART, const int* IEND) {
  double pen = 0.0;
  for (int i = 1; i <= NAT; ++i)
    for (int j = crosspen_first_partner(i, NSUB, ISTART, IEND); j <= NAT * NSYM; ++j)
      pen += crosspen_pair(XYZ, i, j, NAT, NSYM);
  return pen;
}

}  // namespace

int crosspen_first_partner(int i, int NSUB, const int* ISTART, const int* IEND) {
  for (int k = 0; k < NSUB; ++k)
    if (ISTART[k] <= i && i <= IEND[k]) return IEND[k] + 1;
  return i + 2;
}

double crosspen_pair(const double* XYZ, int i, int j, int NAT, int NSYM) {
  const double* a = XYZ + 3 * static_cast<std::size_t>(i - 1);
  const double* b = XYZ + 3 * static_cast<std::size_t>(j - 1);
  const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  if (std::fabs(dx) >= clash_distance || std::fabs(dy) >= clash_distance || std::fabs(dz) >= clash_distance) return 0.0;
  const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (!(r < clash_distance)) return 0.0;
  const double t = (r - clash_distance) * (r - clash_distance);
  return j <= NAT ? t * NSYM : t;
}

void CROSSPEN(int NAT, int NSYM, const double* XYZ, int NSUB, const int* ISTART, const int* IEND, double& PEN) {
  if (NAT <= 0 || NSYM <= 0) {
    PEN = 0.0;
    return;
  }
  const int total = NAT * NSYM;
  // Positions that are not finite never clash (their differences are infinite or not a number).
  std::vector<std::pair<Cell, int>> cells;
  cells.reserve(total);
  for (int j = 1; j <= total; ++j) {
    const double* p = XYZ + 3 * static_cast<std::size_t>(j - 1);
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) continue;
    if (std::fabs(p[0]) > largest_gridded_coordinate || std::fabs(p[1]) > largest_gridded_coordinate ||
        std::fabs(p[2]) > largest_gridded_coordinate) {
      PEN = plain_sum(NAT, NSYM, XYZ, NSUB, ISTART, IEND) / (static_cast<double>(NSYM) * NAT);
      return;
    }
    cells.push_back({cell_of(p), j});
  }
  std::sort(cells.begin(), cells.end());

  double pen = 0.0;
  std::vector<std::pair<int, double>> clashes;
  for (int i = 1; i <= NAT; ++i) {
    const double* p = XYZ + 3 * static_cast<std::size_t>(i - 1);
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) continue;
    const int first = crosspen_first_partner(i, NSUB, ISTART, IEND);
    const Cell c = cell_of(p);
    clashes.clear();
    for (std::int64_t dx = -1; dx <= 1; ++dx)
      for (std::int64_t dy = -1; dy <= 1; ++dy) {
        // The three cells along z are neighbours in the sorted order.
        const auto lo = std::lower_bound(cells.begin(), cells.end(), std::pair<Cell, int>{{c.x + dx, c.y + dy, c.z - 1}, 0});
        const auto hi = std::lower_bound(lo, cells.end(), std::pair<Cell, int>{{c.x + dx, c.y + dy, c.z + 2}, 0});
        for (auto it = lo; it != hi; ++it) {
          const int j = it->second;
          if (j < first) continue;
          const double t = crosspen_pair(XYZ, i, j, NAT, NSYM);
          if (t != 0.0) clashes.push_back({j, t});
        }
      }
    std::sort(clashes.begin(), clashes.end());
    for (const auto& [j, t] : clashes) pen += t;
  }
  PEN = pen / (static_cast<double>(NSYM) * NAT);
}

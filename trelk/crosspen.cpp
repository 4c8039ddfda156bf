// Clash penalty. The positions are put into cells of 4 Angstrom (a pair closer than 4 lies in
// neighbouring cells), the cells hashed into a table of buckets; each residue of copy 1 collects
// its clashes from the buckets of the 27 cells around it, sorts them by partner and adds them,
// residue after residue, as the plain double loop would. Small models take the double loop itself.
#include "crosspen.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

constexpr double clash_distance = 4.0;
// Beyond this coordinate magnitude the cell numbers would not fit: the plain loop is used.
constexpr double largest_gridded_coordinate = 1.0e15;
// Up to this many positions (copies included) the plain loop is faster than making the grid.
constexpr int largest_plain_model = 200;

struct Cell {
  std::int64_t x, y, z;
};

// Bucket of a cell in a table of `buckets` (a power of two) entries.
std::size_t bucket_hash(const Cell& c, std::size_t buckets) {
  const std::uint64_t h = static_cast<std::uint64_t>(c.x) * 73856093u ^ static_cast<std::uint64_t>(c.y) * 19349663u ^
                          static_cast<std::uint64_t>(c.z) * 83492791u;
  return static_cast<std::size_t>((h ^ (h >> 29)) & (buckets - 1));
}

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
  if (total <= largest_plain_model) {
    PEN = plain_sum(NAT, NSYM, XYZ, NSUB, ISTART, IEND) / (static_cast<double>(NSYM) * NAT);
    return;
  }
  // Positions that are not finite never clash (their differences are infinite or not a number).
  std::vector<int> bucket_of(total, -1);
  std::size_t buckets = 1;
  while (buckets < 2 * static_cast<std::size_t>(total)) buckets *= 2;
  std::vector<int> bucket_start(buckets + 1, 0);
  for (int j = 1; j <= total; ++j) {
    const double* p = XYZ + 3 * static_cast<std::size_t>(j - 1);
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) continue;
    if (std::fabs(p[0]) > largest_gridded_coordinate || std::fabs(p[1]) > largest_gridded_coordinate ||
        std::fabs(p[2]) > largest_gridded_coordinate) {
      PEN = plain_sum(NAT, NSYM, XYZ, NSUB, ISTART, IEND) / (static_cast<double>(NSYM) * NAT);
      return;
    }
    bucket_of[j - 1] = static_cast<int>(bucket_hash(cell_of(p), buckets));
    ++bucket_start[bucket_of[j - 1] + 1];
  }
  for (std::size_t b = 0; b < buckets; ++b) bucket_start[b + 1] += bucket_start[b];
  std::vector<int> members(bucket_start[buckets]);
  {
    std::vector<int> fill(bucket_start.begin(), bucket_start.end() - 1);
    for (int j = 1; j <= total; ++j)
      if (bucket_of[j - 1] >= 0) members[fill[bucket_of[j - 1]]++] = j;
  }

  double pen = 0.0;
  std::vector<std::pair<int, double>> clashes;
  std::vector<int> visited_by(buckets, 0);  // the residue that last went through each bucket
  for (int i = 1; i <= NAT; ++i) {
    if (bucket_of[i - 1] < 0) continue;
    const int first = crosspen_first_partner(i, NSUB, ISTART, IEND);
    const Cell c = cell_of(XYZ + 3 * static_cast<std::size_t>(i - 1));
    // The buckets of the 27 cells around, each once: positions of other cells that share a bucket
    // are 4 Angstrom or more apart along some axis and add nothing.
    clashes.clear();
    for (std::int64_t dx = -1; dx <= 1; ++dx)
      for (std::int64_t dy = -1; dy <= 1; ++dy)
        for (std::int64_t dz = -1; dz <= 1; ++dz) {
          const std::size_t b = bucket_hash({c.x + dx, c.y + dy, c.z + dz}, buckets);
          if (visited_by[b] == i) continue;
          visited_by[b] = i;
          for (int m = bucket_start[b]; m < bucket_start[b + 1]; ++m) {
            const int j = members[m];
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

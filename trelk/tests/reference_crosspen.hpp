// Test oracle: the clash penalty as the plain double loop over every pair, in chain order, against
// which the cell-grid CROSSPEN is held bit for bit (also measured beside it in bench/).
#pragma once

#include <cmath>
#include <vector>

namespace reference {

inline double crosspen(int nat, int nsym, const std::vector<double>& xyz, const std::vector<int>& start,
                       const std::vector<int>& end) {
  double pen = 0.0;
  for (int i = 1; i <= nat; ++i) {
    int first = i + 2;
    for (std::size_t k = 0; k < start.size(); ++k)
      if (start[k] <= i && i <= end[k]) {
        first = end[k] + 1;
        break;
      }
    for (int j = first; j <= nat * nsym; ++j) {
      const double dx = xyz[3 * (i - 1)] - xyz[3 * (j - 1)], dy = xyz[3 * (i - 1) + 1] - xyz[3 * (j - 1) + 1],
                   dz = xyz[3 * (i - 1) + 2] - xyz[3 * (j - 1) + 2];
      if (std::fabs(dx) >= 4 || std::fabs(dy) >= 4 || std::fabs(dz) >= 4) continue;
      const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
      if (r < 4) pen += (r - 4) * (r - 4) * (j <= nat ? nsym : 1);
    }
  }
  return pen / (nsym * nat);
}

}  // namespace reference

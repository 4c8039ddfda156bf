// Whether numbers are finite: a NaN or an infinity read from a file or reached by a computation
// would make every later sum, fit and goal value meaningless.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

// True when none of the count values is NaN or infinite.
inline bool all_finite(const double* values, std::size_t count) {
  return std::all_of(values, values + count, [](double v) { return std::isfinite(v); });
}

// Rules shared around the loaders.
#include "loadrules.hpp"

#include <algorithm>

#include "tablesearch.hpp"

std::optional<std::string> pdb_name_from_title(std::string_view title) {
  const std::size_t slash = title.find_last_of("/\\");
  const std::size_t base = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = title.find('.', base);
  std::string name(dot == std::string_view::npos ? std::string_view() : title.substr(0, dot + 1));
  name += "pdb";
  if (static_cast<int>(name.size()) > pdb_name_length) return std::nullopt;
  return name;
}

GridMatch compare_grid(const std::vector<double>& first, const std::vector<double>& grid) {
  if (grid.size() != first.size()) return GridMatch::different_count;
  return std::equal(first.begin(), first.end(), grid.begin()) ? GridMatch::same : GridMatch::different_axes;
}

double angular_unit_factor(int code) {
  switch (code) {
    case 2: return 0.1;
    case 3: return 6.2831852;
    case 4: return 0.62831852;
    default: return 1.0;
  }
}

int fitting_range_points(const double* S, int n, double f) {
  if (f >= 1.0) return n;
  if (n < 1 || f <= 0.0) return 0;
  int j = 0;
  LOCATE(S, n, f * S[n - 1], j);
  return j;
}

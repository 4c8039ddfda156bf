// Rules shared around the loaders.
#include "loadrules.hpp"

#include <algorithm>

#include "almsfile.hpp"
#include "freeform.hpp"
#include "results.hpp"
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

AlmsLoad load_body_alms(int IUNIT, std::string_view FNAME, bool FIRST, std::string& TITLE, int& LM,
                        AmplitudeArray& ALM, std::vector<double>& GRID, std::vector<int>& SEL) {
  constexpr int screen = 6;
  int ns = 0, ierr = 0;
  std::vector<double> s(max_s_points);
  LOALMS("READ", IUNIT, FNAME, TITLE, LM, ns, s.data(), ALM, ierr);
  if (ierr < 0) return AlmsLoad::not_loaded;
  s.resize(ns);
  if (FIRST) {
    GRID = s;
    SEL.assign(max_amplitude_entries, 0);
    for (int p = 1; p <= INDXLM(LM, LM); ++p) SEL[p - 1] = 1;
    OUTINUM(screen, "Maximum order of harmonics ", LM);
    OUTINUM(screen, "Number of points in partial ampliudes", ns);
  }
  if (FIRST) return AlmsLoad::loaded;
  switch (compare_grid(GRID, s)) {
    case GridMatch::different_count:
      rt::write_list(screen, {"Different number of angular points", static_cast<int>(GRID.size()), ns});
      return AlmsLoad::different_count;
    case GridMatch::different_axes:
      rt::write_list(screen, {"Different angular axes"});
      return AlmsLoad::different_axes;
    case GridMatch::same:
      break;
  }
  return AlmsLoad::loaded;
}

void log_body_alms(int LOGUNIT, int NS, int LM) {
  OUTINUM(LOGUNIT, "Number of points in partial ampliudes", NS);
  OUTINUM(LOGUNIT, "Maximum order of harmonics ", LM);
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

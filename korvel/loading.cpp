// Loading of the subunits and curves of a run.
#include "loading.hpp"

#include <vector>

#include "almsfile.hpp"
#include "freeform.hpp"
#include "results.hpp"
#include "strings.hpp"
#include "subunits.hpp"
#include "text.hpp"

namespace korvel {

AlmsLoad load_subunit_amplitudes(RunState& state, int k) {
  Subunit& subunit = state.subunits[k - 1];
  std::string title = rt::blank_text(alms_title_length);
  int lm = 0, ns = 0, ierr = 0;
  std::vector<double> s(max_grid_points);
  LOALMS("READ", file_unit, subunit.alms_name, title, lm, ns, s.data(), subunit.reference, ierr);
  if (ierr < 0) return AlmsLoad::not_loaded;
  s.resize(ns);
  if (k == 1) {
    state.ns = ns;
    state.grid = s;
    state.lm_grid = lm;
    state.selection.assign(max_amplitude_entries, 0);
    for (int p = 1; p <= INDXLM(lm, lm); ++p) state.selection[p - 1] = 1;
    OUTINUM(screen_unit, "Maximum order of harmonics ", lm);
    OUTINUM(screen_unit, "Number of points in partial ampliudes", ns);
  }
  OUTINUM(log_unit, "Number of points in partial ampliudes", ns);
  OUTINUM(log_unit, "Maximum order of harmonics ", lm);
  if (k > 1) {
    switch (compare_grid(state.grid, s)) {
      case GridMatch::different_count:
        rt::write_list(screen_unit, {"Different number of angular points", state.ns, ns});
        return AlmsLoad::different_count;
      case GridMatch::different_axes:
        rt::write_list(screen_unit, {"Different angular axes"});
        return AlmsLoad::different_axes;
      case GridMatch::same:
        break;
    }
  }
  const int lm_first = k == 1 ? -1 : state.subunits[0].lm;
  const UsedOrder used = used_order(lm, lm_first);
  if (used.reduced_to_used) rt::write_list(screen_unit, {" KORVEL --W- Lm reduced to compute cross term"});
  const int lm_compared = used.reduced_to_used ? used_amplitude_order : lm;
  if (k > 1 && lm_compared != lm_first) {
    rt::write_list(screen_unit, {" Warning:  different LMs ", lm_first, lm_compared});
    if (used.capped_at_first) {
      // A higher order than subunit 1's would lose its top orders when the subunit moves.
      const std::vector<rt::Arg> line{" Warning:  Lm reduced to that of the first subunit:", lm_first};
      rt::write_list(screen_unit, line);
      rt::write_list(log_unit, line);
    }
  }
  subunit.lm_loaded = lm;
  subunit.lm = used.lm;
  subunit.alms_title = std::string(rt::trim_right(title));
  OUTCSTR(log_unit, "Evaluated from the file ", subunit.alms_title);
  subunit.pdb_name = pdb_name_from_title(subunit.alms_title).value_or("");
  return AlmsLoad::loaded;
}

}  // namespace korvel

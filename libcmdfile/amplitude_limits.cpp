// The shift-table limit of loaded amplitudes.
#include "amplitude_limits.hpp"

#include "almshift.hpp"
#include "freeform.hpp"
#include "units.hpp"

namespace cmdfile {

std::string shift_table_refusal(const std::string& alms_name, int lm, std::span<const int> sel, int ns) {
  if (shift_table_holds(lm, sel, ns, lm)) return "";
  return " Error: recompute amplitudes with lower LM or NS: LM " + std::to_string(lm) + ", NS " + std::to_string(ns) +
         ", file " + alms_name;
}

bool amplitudes_fit_shift_table(FatalPath& fatal, bool interactive, const std::string& alms_name, int lm,
                                std::span<const int> sel, int ns) {
  const std::string refusal = shift_table_refusal(alms_name, lm, sel, ns);
  if (refusal.empty()) return true;
  rt::write_list(rt::output_unit, {refusal});
  if (!interactive) fatal.stop(refusal);
  return false;
}

}  // namespace cmdfile

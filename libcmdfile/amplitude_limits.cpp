// The shift-table limit of loaded amplitudes.
#include "amplitude_limits.hpp"

#include "almshift.hpp"

namespace cmdfile {

// Returns the empty string when the amplitudes fit the shift table. lm is passed to
// shift_table_holds twice, as the order and as its last argument.
std::string shift_table_refusal(const std::string& alms_name, int lm, std::span<const int> sel, int ns) {
  if (shift_table_holds(lm, sel, ns, lm)) return "";
  return " Error: recompute amplitudes with lower LM or NS: LM " + std::to_string(lm) + ", NS " + std::to_string(ns) +
         ", file " + alms_name;
}

}  // namespace cmdfile

/*
 * Scans the model codes once in chain order: a code-3 residue after a residue of another code, or
 * at residue 1, opens a domain, and every code-3 residue moves the current domain's end.
 */
#include "domains.hpp"

#include "freeform.hpp"
#include "stop.hpp"
#include "units.hpp"

namespace {
constexpr int domain_code = 3;
}

void DETSUB(int NRES, const int* ICODE, int MAXSUB, int& NSUB, int* ISTART, int* IEND) {
  for (int j = 0; j < MAXSUB; ++j) ISTART[j] = IEND[j] = 0;
  NSUB = 0;
  for (int k = 1; k <= NRES; ++k) {
    if (ICODE[k - 1] != domain_code) continue;
    if (k == 1 || ICODE[k - 2] != domain_code) {
      if (NSUB == MAXSUB) {
        rt::write_list(rt::output_unit, {" --- WARNING: DetSub: number of subunits exceeds", MAXSUB});
        rt::stop();
      }
      ISTART[NSUB++] = k;
    }
    IEND[NSUB - 1] = k;
  }
}

// Rules of the subunits.
#include "subunits.hpp"

#include <algorithm>

namespace korvel {

UsedOrder used_order(int lm_loaded, int lm_first) {
  UsedOrder used{lm_loaded, false, false};
  if (used.lm > used_amplitude_order) {
    used.lm = used_amplitude_order;
    used.reduced_to_used = true;
  }
  if (lm_first >= 0 && used.lm > lm_first) {
    used.lm = lm_first;
    used.capped_at_first = true;
  }
  return used;
}

void centre_atoms(Subunit& subunit, int k) {
  for (int i = 0; i < subunit.natoms; ++i)
    for (int c = 0; c < 3; ++c) subunit.xyz[3 * i + c] -= subunit.old_centre[c];
  const char letter = chain_letters[k - 1];
  for (std::string& name : subunit.atom_names) {
    if (name.size() < atom_name_length) name.resize(atom_name_length, ' ');
    name[10] = letter;  // column 22 of the record: position 11 of the block that starts at column 12
  }
}

}  // namespace korvel

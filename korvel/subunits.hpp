// Rules of the subunits: the PDB file an Alms title names, the order a subunit is used with,
// the check of its amplitude grid against subunit 1's, and its atoms centred and lettered.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "loadrules.hpp"
#include "state.hpp"

namespace korvel {

// The PDB file name of an Alms title and the grid comparison are shared with trelk8e.
using ::compare_grid;
using ::GridMatch;
using ::pdb_name_from_title;

// The order a subunit's amplitudes are used with: its loaded order, at most 14 and at most
// subunit 1's order (lm_first, negative for subunit 1 itself), so that no order is lost when it moves.
struct UsedOrder {
  int lm;
  bool reduced_to_used;   // the loaded order exceeded 14
  bool capped_at_first;   // the order exceeded subunit 1's
};
UsedOrder used_order(int lm_loaded, int lm_first);

// Moves the subunit's atoms by minus their centre (its old centre) and writes the chain letter of
// subunit k (1-based) into column 22 of every name block.
void centre_atoms(Subunit& subunit, int k);

}  // namespace korvel

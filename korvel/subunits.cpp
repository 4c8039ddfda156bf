// Rules of the subunits.
#include "subunits.hpp"

#include <algorithm>

namespace korvel {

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

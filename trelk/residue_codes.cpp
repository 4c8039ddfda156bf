/*
 * Finds residue codes 1..20 from their position in the packed letter and name strings, and maps
 * codes back to three-letter names; 0 means not found.
 */
#include "residue_codes.hpp"

int residue_code_of_letter(char letter) {
  const std::size_t k = residue_letters.find(letter);
  return k == std::string_view::npos ? 0 : static_cast<int>(k) + 1;
}

int residue_code_of_name(std::string_view name) {
  if (name.size() != 3) return 0;
  for (int k = 0; k < residue_count; ++k)
    if (residue_names.substr(3 * k, 3) == name) return k + 1;
  return 0;
}

std::string_view residue_name(int code) { return residue_names.substr(3 * (code - 1), 3); }

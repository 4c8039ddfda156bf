// veskan's small settings: angular unit, annealing mode, atom phase, anisometry, weighting
// function and the packed symmetry code. Each has a fixed-width text form (blank for a value
// outside the enumeration), a case-folding parser of several spellings and validity tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace veskan {

// What every parser returns for a spelling it does not know.
inline constexpr std::int32_t enumeration_invalid = -2147483647;

using angular_unit = std::int32_t;
inline constexpr angular_unit angular_unit_unknown = 0;
inline constexpr angular_unit angular_unit_angstrom = 1;
inline constexpr angular_unit angular_unit_nanometer = 2;

using annealing_mode = std::int32_t;
inline constexpr annealing_mode annealing_mode_interactive = 0;
inline constexpr annealing_mode annealing_mode_fast = 1;
inline constexpr annealing_mode annealing_mode_slow = 2;

using phase = std::int32_t;
inline constexpr phase phase_solvent = 0;
inline constexpr phase phase_particle = 1;

using anisometry_code = std::int32_t;
inline constexpr anisometry_code anisometry_unknown = 0;
inline constexpr anisometry_code anisometry_prolate = 1;
inline constexpr anisometry_code anisometry_oblate = 2;

using weighting_function = std::int32_t;
inline constexpr weighting_function weighting_none = 0;
inline constexpr weighting_function weighting_log = 1;
inline constexpr weighting_function weighting_porod = 2;
inline constexpr weighting_function weighting_emphasised_porod = 3;

// Symmetry: byte 0 is 0, byte 1 is 1, byte 2 the kind, byte 3 the order of the z axis.
using symmetry_code = std::int32_t;
inline constexpr std::int32_t symmetry_cyclic = 1;
inline constexpr std::int32_t symmetry_dihedral = 2;
// The code of a kind and an order (valid or not).
constexpr symmetry_code symmetry_code_of(std::int32_t kind, std::int32_t order) {
  return static_cast<symmetry_code>((static_cast<std::uint32_t>(order & 0xff) << 24) |
                                    (static_cast<std::uint32_t>(kind & 0xff) << 16) | 0x0100u);
}
inline constexpr symmetry_code symmetry_p1 = symmetry_code_of(symmetry_cyclic, 1);

// Angular unit: text of 11 columns; scale 1.0 for angstrom, 0.1 for nanometer, else 0.0.
std::string angular_unit_to_string(angular_unit code);
bool angular_unit_is_valid(angular_unit code);
angular_unit angular_unit_from_string(std::string_view text);
bool angular_unit_string_is_valid(std::string_view text);
double angular_unit_scale(angular_unit code);

// Annealing mode: text of 11 columns.
std::string annealing_mode_to_string(annealing_mode code);
bool annealing_mode_is_valid(annealing_mode code);
annealing_mode annealing_mode_from_string(std::string_view text);
bool annealing_mode_string_is_valid(std::string_view text);

// Phase of a dummy atom: text of 8 columns.
std::string phase_to_string(phase code);
bool phase_is_valid(phase code);
phase phase_from_string(std::string_view text);
bool phase_string_is_valid(std::string_view text);

// Anisometry: text of 7 columns.
std::string anisometry_to_string(anisometry_code code);
bool anisometry_is_valid(anisometry_code code);
anisometry_code anisometry_from_string(std::string_view text);
bool anisometry_string_is_valid(std::string_view text);

// Weighting function: text of 16 columns.
std::string weighting_to_string(weighting_function code);
bool weighting_is_valid(weighting_function code);
weighting_function weighting_from_string(std::string_view text);
bool weighting_string_is_valid(std::string_view text);

// Symmetry: text of 4 columns, "p1".."p19" cyclic, "p22".."p122" dihedral.
std::string symmetry_to_string(symmetry_code code);
bool symmetry_is_valid(symmetry_code code);
symmetry_code symmetry_from_string(std::string_view text);
bool symmetry_string_is_valid(std::string_view text);
// Number of symmetric copies of a position, itself included: byte1 x kind x order.
std::int32_t symmetry_mates(symmetry_code code);
std::int32_t symmetry_order(symmetry_code code);
std::int32_t symmetry_kind(symmetry_code code);
std::int32_t symmetry_byte1(symmetry_code code);

// Copies min(out.size(), in.size()) characters of in to out, A-Z folded to a-z except inside
// single quotes (the quotes are copied); the rest of out is left as it was.
void to_lower(std::string& out, std::string_view in);

}  // namespace veskan

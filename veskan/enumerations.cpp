// Text forms, spellings and validity of veskan's enumerations and of the symmetry code.
#include "enumerations.hpp"

#include <initializer_list>

#include "text.hpp"

namespace veskan {

namespace {

// One accepted spelling, already in lower case, and the code it stands for; parse compares the
// folded input against text exactly.
struct Spelling {
  std::string_view text;
  std::int32_t code;
};


// The text form of a code from its list of names, in a field of the given width; blank when the
// code is not in the list.
std::string text_form(std::int32_t code, std::initializer_list<std::string_view> names, std::size_t width) {
  // The field starts as width blanks and the name overwrites it from column 0, so shorter names
  // come back blank-padded; "emphasised porod" fills its 16 columns exactly.
  std::string text(width, ' ');
  // A negative code or one past the list leaves the field blank, e.g. annealing_mode_to_string(5)
  // gives 11 blanks.
  if (code >= 0 && static_cast<std::size_t>(code) < names.size()) {
    std::string_view name = names.begin()[code];
    text.replace(0, name.size(), name);
  }
  return text;
}

std::string folded(std::string_view text) {
  // out is sized to the input so that to_lower, which copies only the shorter length, folds every
  // character.
  std::string out(text.size(), ' ');
  to_lower(out, text);
  return out;
}

std::int32_t parse(std::string_view text, std::initializer_list<Spelling> spellings) {
  std::string lower = folded(text);
  // Only the end is trimmed, by rt::trim_right, so a spelling with leading blanks matches nothing.
  std::string_view word = rt::trim_right(lower);
  for (const Spelling& s : spellings)
    if (!word.empty() && word == s.text) return s.code;
  return enumeration_invalid;
}

std::uint32_t byte_of(symmetry_code code, int byte) {
  // Byte 0 is the lowest; symmetry_p1 is 0x01010100, so bytes 1, 2 and 3 are each 1 and byte 0 is
  // 0.
  return (static_cast<std::uint32_t>(code) >> (8 * byte)) & 0xffu;
}

}  // namespace

void to_lower(std::string& out, std::string_view in) {
  // Only the shorter of the two lengths is copied; characters of out beyond in keep their old
  // values.
  std::size_t n = out.size() < in.size() ? out.size() : in.size();
  // Each apostrophe toggles the quoted state and is copied as it is, so "A'B'C" becomes "a'B'c".
  bool quoted = false;
  for (std::size_t i = 0; i < n; ++i) {
    char c = in[i];
    if (c == '\'') quoted = !quoted;
    else if (!quoted && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    out[i] = c;
  }
}

std::string angular_unit_to_string(angular_unit code) {
  return text_form(code, {"unknown", "angstrom", "nanometer"}, 11);
}
bool angular_unit_is_valid(angular_unit code) { return code >= 0 && code <= 2; }
angular_unit angular_unit_from_string(std::string_view text) {
  // Single letters and alternate spellings share codes: "n", "nm", "nanometre" and "nanometer" all
  // give nanometer.
  return parse(text, {{"a", 1}, {"angstrom", 1}, {"n", 2}, {"nanometer", 2}, {"nanometre", 2}, {"nm", 2},
                      {"u", 0}, {"undefined", 0}, {"unknown", 0}});
}
bool angular_unit_string_is_valid(std::string_view text) {
  return angular_unit_is_valid(angular_unit_from_string(text));
}
double angular_unit_scale(angular_unit code) {
  if (code == angular_unit_angstrom) return 1.0;
  if (code == angular_unit_nanometer) return 0.1;
  // Unknown and any invalid code scale to 0.0.
  return 0.0;
}

std::string annealing_mode_to_string(annealing_mode code) {
  return text_form(code, {"interactive", "fast", "slow"}, 11);
}
bool annealing_mode_is_valid(annealing_mode code) { return code >= 0 && code <= 2; }
annealing_mode annealing_mode_from_string(std::string_view text) {
  return parse(text, {{"f", 1}, {"fast", 1}, {"i", 0}, {"interactive", 0}, {"s", 2}, {"slow", 2}});
}
bool annealing_mode_string_is_valid(std::string_view text) {
  return annealing_mode_is_valid(annealing_mode_from_string(text));
}

std::string phase_to_string(phase code) { return text_form(code, {"solvent", "particle"}, 8); }
bool phase_is_valid(phase code) { return code == 0 || code == 1; }
phase phase_from_string(std::string_view text) { return parse(text, {{"particle", 1}, {"solvent", 0}}); }
bool phase_string_is_valid(std::string_view text) { return phase_is_valid(phase_from_string(text)); }

std::string anisometry_to_string(anisometry_code code) {
  return text_form(code, {"unknown", "prolate", "oblate"}, 7);
}
bool anisometry_is_valid(anisometry_code code) { return code >= 0 && code <= 2; }
anisometry_code anisometry_from_string(std::string_view text) {
  return parse(text, {{"o", 2}, {"oblate", 2}, {"p", 1}, {"prolate", 1}, {"u", 0}, {"unknown", 0}});
}
bool anisometry_string_is_valid(std::string_view text) {
  return anisometry_is_valid(anisometry_from_string(text));
}

std::string weighting_to_string(weighting_function code) {
  return text_form(code, {"none", "log", "porod", "emphasised porod"}, 16);
}
bool weighting_is_valid(weighting_function code) { return code >= 0 && code <= 3; }
weighting_function weighting_from_string(std::string_view text) {
  return parse(text, {{"e", 3}, {"emphasised porod", 3}, {"l", 1}, {"log", 1}, {"n", 0}, {"none", 0},
                      {"p", 2}, {"porod", 2}});
}
bool weighting_string_is_valid(std::string_view text) { return weighting_is_valid(weighting_from_string(text)); }

std::string symmetry_to_string(symmetry_code code) {
  std::string text(4, ' ');
  // An invalid code gives four blanks.
  if (!symmetry_is_valid(code)) return text;
  // The text is built from the order, not from a table: dihedral order 12 becomes "p122", exactly
  // the four columns, and cyclic 19 becomes "p19".
  std::string name = "p" + std::to_string(symmetry_order(code));
  if (symmetry_kind(code) == symmetry_dihedral) name += "2";
  text.replace(0, name.size(), name);
  return text;
}

bool symmetry_is_valid(symmetry_code code) {
  // Bytes 0 and 1 are fixed, so a code built by symmetry_code_of passes this test and only kind
  // and order can fail.
  if (byte_of(code, 0) != 0 || byte_of(code, 1) != 1) return false;
  std::uint32_t kind = byte_of(code, 2), order = byte_of(code, 3);
  if (kind == symmetry_cyclic) return order >= 1 && order <= 19;
  if (kind == symmetry_dihedral) return order >= 2 && order <= 12;
  return false;
}

symmetry_code symmetry_from_string(std::string_view text) {
  std::string lower = folded(text);
  std::string_view word = rt::trim_right(lower);
  // "p222" is a second spelling of dihedral order 2, which symmetry_to_string prints as "p22".
  if (word == "p222") return symmetry_code_of(symmetry_dihedral, 2);
  // For each order the cyclic name is tried before the dihedral one; the order >= 2 guard keeps
  // "p12" cyclic order 12 rather than dihedral order 1.
  for (int order = 1; order <= 19; ++order) {
    std::string name = "p" + std::to_string(order);
    if (word == name) return symmetry_code_of(symmetry_cyclic, order);
    if (order >= 2 && order <= 12 && word == name + "2") return symmetry_code_of(symmetry_dihedral, order);
  }
  return enumeration_invalid;
}

bool symmetry_string_is_valid(std::string_view text) { return symmetry_is_valid(symmetry_from_string(text)); }

std::int32_t symmetry_mates(symmetry_code code) {
  // The count is the product of the three bytes, with byte 1 always 1 in a valid code: "p6" gives
  // 6 and "p62" gives 12.
  return static_cast<std::int32_t>(byte_of(code, 1) * byte_of(code, 2) * byte_of(code, 3));
}
std::int32_t symmetry_order(symmetry_code code) { return static_cast<std::int32_t>(byte_of(code, 3)); }
std::int32_t symmetry_kind(symmetry_code code) { return static_cast<std::int32_t>(byte_of(code, 2)); }
std::int32_t symmetry_byte1(symmetry_code code) { return static_cast<std::int32_t>(byte_of(code, 1)); }

}  // namespace veskan

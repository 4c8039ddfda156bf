// Text forms, spellings and validity of veskan's enumerations.
#include <gtest/gtest.h>

#include <string>

#include "enumerations.hpp"

using namespace veskan;

namespace {

// Each case pairs a from_string parser with an input text and the code it must return.
struct ParseCase {
  std::int32_t (*parse)(std::string_view);
  const char* text;
  std::int32_t code;
};

TEST(Enumerations, SpellingsParseRegardlessOfCase) {
  // Case is ignored, and a full spelling, a listed short form ("Nm") or a first letter ("a", "F",
  // "e", "P") is accepted. Trailing blanks are allowed ("n  ") but leading ones are not (" fast").
  // Empty or all-blank text, a partial word ("nano"), a doubled inner space, quotes, and the
  // letter "p" for a phase all give enumeration_invalid. Code 0 of the angular unit is spelled
  // "undefined" or "u".
  const ParseCase cases[] = {
      {angular_unit_from_string, "a", 1},           {angular_unit_from_string, "ANGSTROM", 1},
      {angular_unit_from_string, "NANOMETER", 2},   {angular_unit_from_string, "nanometre", 2},
      {angular_unit_from_string, "Nm", 2},          {angular_unit_from_string, "n  ", 2},
      {angular_unit_from_string, "undefined", 0},   {angular_unit_from_string, "u", 0},
      {angular_unit_from_string, "", enumeration_invalid},
      {angular_unit_from_string, "   ", enumeration_invalid},
      {angular_unit_from_string, "nano", enumeration_invalid},
      {annealing_mode_from_string, "Slow", 2},      {annealing_mode_from_string, "F", 1},
      {annealing_mode_from_string, "interactive", 0},
      {annealing_mode_from_string, " fast", enumeration_invalid},
      {annealing_mode_from_string, "fastest", enumeration_invalid},
      {phase_from_string, "PARTICLE", 1},           {phase_from_string, "solvent", 0},
      {phase_from_string, "p", enumeration_invalid},
      {anisometry_from_string, "O", 2},             {anisometry_from_string, "prolate", 1},
      {anisometry_from_string, "unknown", 0},
      {weighting_from_string, "Emphasised Porod", 3}, {weighting_from_string, "e", 3},
      {weighting_from_string, "log", 1},            {weighting_from_string, "none", 0},
      {weighting_from_string, "P", 2},
      {weighting_from_string, "emphasised  porod", enumeration_invalid},
      {weighting_from_string, "'P'", enumeration_invalid},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(c.parse(c.text), c.code) << '"' << c.text << '"';
}

// Each case pairs a to_string form with a code and the exact text it must produce, padding
// included.
struct TextCase {
  std::string (*form)(std::int32_t);
  std::int32_t code;
  const char* text;
};

TEST(Enumerations, TextFormsHaveFixedWidthAndBlankForInvalid) {
  // Each text form is padded with blanks to one width per enumeration (11 for angular unit and
  // annealing mode, 8 for phase, 7 for anisometry, 16 for weighting). A code out of range gives
  // all blanks of that width. Code 0 of the angular unit prints as "unknown" although it parses
  // from "undefined".
  const TextCase cases[] = {
      {angular_unit_to_string, 0, "unknown    "},   {angular_unit_to_string, 2, "nanometer  "},
      {angular_unit_to_string, 3, "           "},   {angular_unit_to_string, enumeration_invalid, "           "},
      {annealing_mode_to_string, 0, "interactive"}, {annealing_mode_to_string, 2, "slow       "},
      {annealing_mode_to_string, -1, "           "},
      {phase_to_string, 1, "particle"},            {phase_to_string, 0, "solvent "},
      {phase_to_string, 2, "        "},
      {anisometry_to_string, 2, "oblate "},        {anisometry_to_string, 7, "       "},
      {weighting_to_string, 3, "emphasised porod"}, {weighting_to_string, 1, "log             "},
      {weighting_to_string, 4, "                "},
  };
  for (const TextCase& c : cases) EXPECT_EQ(c.form(c.code), c.text) << c.code;
}

TEST(Enumerations, ValidityFollowsTextForm) {
  // A code is valid exactly when its text form is not all blanks; this is checked on codes on both
  // sides of each range and on enumeration_invalid.
  for (std::int32_t code : {-1, 0, 1, 2, 3, 4, enumeration_invalid}) {
    EXPECT_EQ(angular_unit_is_valid(code), angular_unit_to_string(code) != std::string(11, ' '));
    EXPECT_EQ(annealing_mode_is_valid(code), annealing_mode_to_string(code) != std::string(11, ' '));
    EXPECT_EQ(phase_is_valid(code), phase_to_string(code) != std::string(8, ' '));
    EXPECT_EQ(anisometry_is_valid(code), anisometry_to_string(code) != std::string(7, ' '));
    EXPECT_EQ(weighting_is_valid(code), weighting_to_string(code) != std::string(16, ' '));
  }
  EXPECT_FALSE(angular_unit_string_is_valid(""));
  EXPECT_TRUE(angular_unit_string_is_valid("NM"));
  EXPECT_FALSE(annealing_mode_string_is_valid("quick"));
  EXPECT_TRUE(weighting_string_is_valid("porod"));
  // The unit scale is 1.0 for code 1 and 0.1 for code 2; code 0 and invalid codes give 0.0.
  EXPECT_EQ(angular_unit_scale(0), 0.0);
  EXPECT_EQ(angular_unit_scale(1), 1.0);
  EXPECT_EQ(angular_unit_scale(2), 0.1);
  EXPECT_EQ(angular_unit_scale(enumeration_invalid), 0.0);
}

TEST(Symmetry, EveryValidCodeRoundTripsThroughItsText) {
  int valid = 0;
  // Kinds 0 to 3 and orders 0 to 25 are tried. Only cyclic orders 1 to 19 and dihedral orders 2 to
  // 12 are valid, 30 codes in all. Each gives a four-character text that parses back to the same
  // code, and it has kind times order mates, so p12 has 12 and p122 has 24.
  for (int kind = 0; kind <= 3; ++kind)
    for (int order = 0; order <= 25; ++order) {
      symmetry_code code = symmetry_code_of(kind, order);
      std::string text = symmetry_to_string(code);
      ASSERT_EQ(text.size(), 4u);
      bool expected = (kind == 1 && order >= 1 && order <= 19) || (kind == 2 && order >= 2 && order <= 12);
      EXPECT_EQ(symmetry_is_valid(code), expected) << kind << ' ' << order;
      if (!expected) {
        EXPECT_EQ(text, "    ");
        continue;
      }
      ++valid;
      EXPECT_EQ(symmetry_from_string(text), code) << text;
      EXPECT_EQ(symmetry_mates(code), kind * order);
      EXPECT_EQ(symmetry_order(code), order);
      EXPECT_EQ(symmetry_kind(code), kind);
      EXPECT_EQ(symmetry_byte1(code), 1);
    }
  EXPECT_EQ(valid, 19 + 11);
}

TEST(Symmetry, SpellingsAndCodes) {
  // "P222" and "p22" parse to the same code, which prints as "p22 ". Order 20, a dihedral order of
  // 13, a leading zero, an inner blank, a missing order or trailing characters are rejected, while
  // a trailing blank ("P6 ") is accepted.
  EXPECT_EQ(symmetry_p1, 0x01010100);
  EXPECT_EQ(symmetry_from_string("p1"), symmetry_p1);
  EXPECT_EQ(symmetry_from_string("P222"), symmetry_from_string("p22"));
  EXPECT_EQ(symmetry_to_string(symmetry_from_string("P222")), "p22 ");
  EXPECT_EQ(symmetry_to_string(symmetry_from_string("p12")), "p12 ");  // a twelve-fold axis
  EXPECT_EQ(symmetry_kind(symmetry_from_string("p12")), symmetry_cyclic);
  EXPECT_EQ(symmetry_to_string(symmetry_from_string("P122")), "p122");
  EXPECT_EQ(symmetry_mates(symmetry_from_string("p5")), 5);
  EXPECT_EQ(symmetry_mates(symmetry_from_string("p122")), 24);
  EXPECT_EQ(symmetry_mates(symmetry_p1), 1);
  for (const char* bad : {"p20", "p132", "d2", "p 22", "p0", "p", "", "p12x", "p02"})
    EXPECT_EQ(symmetry_from_string(bad), enumeration_invalid) << '"' << bad << '"';
  EXPECT_FALSE(symmetry_string_is_valid("p20"));
  EXPECT_TRUE(symmetry_string_is_valid("P6 "));
  // Byte 0 and byte 1 are part of validity.
  EXPECT_FALSE(symmetry_is_valid(symmetry_p1 | 1));
  EXPECT_FALSE(symmetry_is_valid(symmetry_p1 & ~0x100));
}

// to_lower writes only as many characters as the shorter of the output and the input and leaves
// the rest of the output untouched; text between single quotes keeps its case. For example, an
// output of length 8 and the input "'ABC'D" give "'ABC'd##".
TEST(ToLower, QuotesProtectCaseAndLengthIsTheShorter) {
  std::string out(5, '#');
  to_lower(out, "'ABC'D");
  EXPECT_EQ(out, "'ABC'");
  out.assign(8, '#');
  to_lower(out, "'ABC'D");
  EXPECT_EQ(out, "'ABC'd##");
  out.assign(3, '#');
  to_lower(out, "Xy9Z");
  EXPECT_EQ(out, "xy9");
}

}  // namespace

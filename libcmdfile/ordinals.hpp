// Ordinal words of the dialogues: "1-st", "2-nd", "3-rd", "4-th" ... as questions and labels
// show them ("11-th", "12-th" and "13-th" take "-th").
#pragma once

#include <string>
#include <vector>

namespace cmdfile {

inline constexpr int ordinal_count = 45;  // words made at the start of a run

// The ordinal word of i: i at its shortest, then "-st", "-nd", "-rd" or "-th".
std::string ordinal(int i);
// The words for 1..count, word i at index i - 1.
std::vector<std::string> ordinal_words(int count = ordinal_count);

}  // namespace cmdfile

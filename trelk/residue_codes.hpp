// The 20 amino acids numbered 1..20 in the order ARNDCQEGHILKMFPSTWYV: the residue codes of
// sequence files, of the residue names of PDB records and of the residue form-factor columns.
#pragma once

#include <string_view>

inline constexpr int residue_count = 20;
// One-letter codes, code k at position k - 1.
inline constexpr std::string_view residue_letters = "ARNDCQEGHILKMFPSTWYV";
// Three-letter names, code k at positions 3(k - 1) .. 3k - 1.
inline constexpr std::string_view residue_names =
    "ALAARGASNASPCYSGLNGLUGLYHISILELEULYSMETPHEPROSERTHRTRPTYRVAL";

// The code of a one-letter code (upper case only), 0 when it is none of the 20.
int residue_code_of_letter(char letter);
// The code of a three-letter name compared exactly (upper case), 0 when it is none of the 20.
int residue_code_of_name(std::string_view name);
// The three-letter name of code 1..20.
std::string_view residue_name(int code);

// The sequence file: the one-letter codes of the whole protein as plain text, any number of lines,
// blanks ignored, no header.
#pragma once

#include <string_view>
#include <vector>

// Reads the sequence file NAME into SEQ (residue codes 1..20), NRES their number. Each line counts
// whole, up to its last non-space character, however long it is. Returns false, with NRES = 0,
// when the file cannot be opened. A character that is not one of the 20 upper-case letters (a
// lower-case letter, the ">" of a FASTA title line) stops the run with the INVSEQ line and one that
// names the file, the line, the column and the character and says what the file may hold. A
// residue beyond MAXRES stops the run with a message.
bool INVSEQ(std::string_view NAME, int& NRES, std::vector<int>& SEQ, int MAXRES);

// Answer lines and prompt lines of the console dialogue: one answer line read with its comment
// cut off (text from a comment character on), the same keeping a default for an empty answer, and
// the prompt line composed of the question, a dot leader and the default in "< ... >".
// Reader statuses: 0 a line (L may be 0), 1 end of input, 2 a line holding only a comment in
// column 1, -1 a read error (error-code line written), -2 a zero-length STR.
#pragma once

#include <string>
#include <string_view>

// Reads one record of unit IU into STR, cuts the answer comment (characters of COMCH, any case);
// L the answer's significant length. A unit of 0 or less writes a message and stops the run.
void I05RSL(int IU, std::string& STR, int& L, std::string_view COMCH, int& IERR);
// As I05RSL, but an empty answer (or end of input, or a read error) gives back the default that STR
// held on entry, itself cut at a comment character.
void I05RSLD(int IU, std::string& STR, int& L, std::string_view COMCH, int& IERR);
// The whole record the last I05RSL call read, before it was cut to LEN(STR) ("" after the end of
// input or a read error): what a question names when it refuses the answer.
const std::string& last_answer_record();
// Composes in LINE the question Q, a dot leader and DEF between "< " and " >", at least W columns
// wide with a default field of at least DW columns.
void R02MPLF(std::string_view Q, std::string_view DEF, std::string& LINE, int W, int DW);

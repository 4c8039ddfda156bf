// String primitives on fixed-length texts (std::string whose size is the declared length, positions
// from 1): measuring, case folding, comparing, searching and compacting in place. A space character
// is a blank, NUL, HT, LF, VT, FF or CR; the significant length is the position of the last
// character that is not one. Case mode: 0 none, -1 to lower, 1 to upper, 2 swap, other values none.
#pragma once

#include <string>
#include <string_view>

// True when CH is one of the seven space characters.
bool R02ISSP(char CH);
// The significant length of STR (0 for an empty or all-space text).
int R02LEN(std::string_view STR);
// Fills STR with blanks.
void R02CLEAR(std::string& STR);
// Applies case mode MODE to STR(1:significant length) in place.
void R02CASE(std::string& STR, int MODE);
// True when CH(1:1) occurs in the significant part of STR, both folded by MODE.
bool R02CCO1(std::string_view CH, std::string_view STR, int MODE);
// True when any character of the significant part of S1 occurs in the significant part of S2.
bool R02CCO2(std::string_view S1, std::string_view S2, int MODE);
// True when the significant parts of S1 and S2 are equal under MODE.
bool R02CTS1(std::string_view S1, std::string_view S2, int MODE);
// True when S1 begins with the (non-empty) significant part of S2 under MODE; both blank is true.
bool R02CTS2(std::string_view S1, std::string_view S2, int MODE);
// First position from I1 towards I2 (0: ends of the text, negative: reversed ends) whose character
// occurs in SET; 0 if none.
int R02LPC(std::string_view SET, std::string_view STR, int I1, int I2, int MODE);
// Removes every space character and compacts the rest to the left; N the kept count.
void R02RMSP(std::string& STR, int& N);
// Removes characters of SET (matched regardless of case) as MODE says; L the new significant length.
void R02RMCH(std::string& STR, std::string_view SET, int MODE, int& L);
// Moves STR(I1:I2) to the front, its spaces kept (ISQ 0), squeezed (1) or removed (other), then
// applies case mode MODE; L the kept length, or -LEN(STR) for a bad range.
void R02XSS(std::string& STR, int I1, int I2, int ISQ, int MODE, int& L);
// Removes leading and trailing space characters; L the remaining length.
void R02TRIM(std::string& STR, int& L);
// The first (SIDE "R"/"r": the last) non-space character of STR folded by MODE, IPOS its position;
// a blank and IPOS 0 for a blank text.
char R02BCHA1(std::string_view STR, std::string_view SIDE, int& IPOS, int MODE);

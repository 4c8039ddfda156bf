// Word lexer: splits a line into words at delimiters, keeps bounded groups (brackets, quotes)
// whole and glues words joined by linkers. R02GEL keeps its position in variables owned by the
// caller, so a line can be walked word by word (N = -1) or asked for its N-th word; the front
// ends keep that position in an integer array saveTTW of 9 elements (element 1 first).
// Statuses: 0 a word (more may follow), 1 the last word, 2 and 3 the same for a cut word (-2 from
// the front ends), -1 no such word, -2 linker without a left word, -3 unmatched boundaries,
// -4 a character in two sets, -5 a state outside 1..8 (also every call in the failed state 8).
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One word of LINE (N >= 1 the N-th, -1 the next, 0 the last); see the head comment.
void R02GEL(std::string_view LINE, int N, std::string_view DELIM, std::string_view BOUNDS,
            std::string_view LINKERS, int FLAG, std::string& WORD, int& LW, int& NW, int& IWS, int& POS,
            char& CH, char& PREV, int& STATE, int& DEPTH, std::string& STACK, int& IERR);
// Puts CH at position LW of WORD when LW is within limit (IWARN 0), else one warning line (IWARN 2).
void R02GEL_ADD_TO_WORD(char CH, std::string& WORD, int limit, int LW, int& IWARN);
// One word with delimiters DELIM only; position in saveTTW.
void R02TNW(std::string_view LINE, int N, std::string_view DELIM, std::string& WORD, int& LW,
            int* saveTTW, int& IERR);
// One word with boundaries and linkers; FLAG from saveTTW element 8, nesting in element 7 and STACK.
void R02TNW3(std::string_view LINE, int N, std::string_view DELIM, std::string_view BOUNDS,
             std::string_view LINKERS, std::string& WORD, int& LW, int* saveTTW, std::string& STACK,
             int& IERR);
// One word with delimiters DELIM only, giving back the last character read and the delimiter before it.
void R02GEL0(std::string_view LINE, int N, std::string_view DELIM, std::string& WORD, int& LW, char& CH,
             char& PREV, int* saveTTW, int& IERR);
// The number of words of LINE, 0 after a lexer failure.
int R02NUMW3(std::string_view LINE, std::string_view DELIM, std::string_view BOUNDS, std::string_view LINKERS);
// Sorts the words of LINE into keyword tokens (first character in KEYS) and value tokens; the
// token arrays are filled up to their sizes; IERR 0, or the lexer status that stopped the walk.
void R02TTP1(std::string_view LINE, std::string_view DELIM, std::string_view BOUNDS, std::string_view LINKERS,
             std::string_view KEYS, std::vector<std::string>& KEYTOK, int& NKEY,
             std::vector<std::string>& VALTOK, int& NVAL, int& IERR);
// True when the first non-space character of WORD is one of KEYS (with case).
bool R02ISKEY(std::string_view WORD, std::string_view KEYS);

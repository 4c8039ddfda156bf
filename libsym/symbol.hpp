// Symmetry symbols: "P1", Pn (n-fold axis along z, n up to 19), Pn2 (dihedral), P222. The special
// groups P23, P432 and PICO are not symbols of this parser; the programs test for them themselves.
#pragma once

#include <string>
#include <string_view>

// Parses the 4-character symbol SYM into the order of the z axis NFOLD, NDIH (1 cyclic, 2
// dihedral) and the number of copies NTOT = NFOLD NDIH (at most 24). An invalid symbol is replaced
// by "P1  " (1, 1, 1) after a warning line on the screen. SYM keeps its length.
void SYMIND(std::string& SYM, int& NFOLD, int& NDIH, int& NTOT);
// The same parse of a symbol of at most 4 characters (blank-filled to 4), without a replacement or
// a warning: true for a valid symbol; an invalid one (or a longer text) gives false and 1, 1, 1.
bool symmetry_orders(std::string_view SYM, int& NFOLD, int& NDIH, int& NTOT);

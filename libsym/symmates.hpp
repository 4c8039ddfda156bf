// Symmetry mates of a point set. The set is XYZ(3, NMAX): x, y, z of point i at XYZ[3 (i - 1)].
// Copy c (copy 1 the given set of NAT points) holds points (c - 1) NAT + 1 .. c NAT; the routines
// write copies 2 and onwards from copy 1 and never move copy 1.
// Copy rules: the cyclic step turns by EULROT(2 pi/NFOLD, 0, 0), the dihedral flip by
// EULROT(0, pi, 0) (two-fold about y); the cubic groups add the cyclic permutations of x, y, z
// (and for P432 the turn (x, y, z) -> (-y, x, z)); the icosahedral group a three-fold and a
// two-fold axis in the plane of azimuth pi/5 before the P52 copies.
// The CA variants spread the copies of slot ISUB of the reference-atom slots (slots.hpp) over the
// slots ISUB + NSUB (c - 1).
#pragma once

#include <string>

// Highest number of points the CA variants generate (60 copies of a full slot).
inline constexpr int max_mate_points = 300000;

// Appends the NTOT - 1 mates of the valid Pn or Pn2 symbol SYM; NAT is not changed. Stops the run
// when NAT NTOT exceeds NMAX.
void GENSYMATE(const std::string& SYM, int NAT, int NMAX, double* XYZ);
// SYM "PICO": appends the 59 icosahedral mates and sets NAT to 60 NAT. Another symbol, or NMAX
// below 60 NAT, writes a line, makes no mates and sets SYM to "P1  ".
void ICOSYM(std::string& SYM, int& NAT, int NMAX, double* XYZ);
// SYM "P23 " or "P432": appends the 11 or 23 cubic mates and sets NAT to 12 NAT or 24 NAT. Another
// symbol, or too small an NMAX, writes a line, makes no mates and sets SYM to "P1  ".
void CUBSYM(std::string& SYM, int& NAT, int NMAX, double* XYZ);
// The 59 icosahedral mates of the NAT points of slot ISUB into slots ISUB + NSUB, ..., ISUB + 59 NSUB.
// More points than a slot holds writes a line and makes no mates.
void ICOSYMCA(int NAT, double* XYZ, int ISUB, int NSUB);
// The 11 (P23) or 23 (P432) cubic mates of slot ISUB likewise; another symbol or more points than a
// slot holds writes a line, makes no mates and sets SYM to "P1  ".
void CUBSYMCA(std::string& SYM, int NAT, double* XYZ, int ISUB, int NSUB);

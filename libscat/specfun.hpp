// Special functions of the shift along z: spherical Bessel functions and Wigner 3j symbols.
#pragma once

// j_L(|X|), L >= 0; relative accuracy near the machine precision.
double BESSPH(int L, double X);
// 3j symbol (L1 L2 L3; 0 0 0). Reads the ln n! column of FACTOR.
double WIGZER(int L1, int L2, int L3);
// 3j symbol (J1 J2 J3; M1 M2 -M1-M2), Racah's formula in logarithms. Reads the ln n! column of FACTOR.
double WIGNER(int J1, int J2, int J3, int M1, int M2);

// Machine constants of the floating-point arithmetic, found by probing it on the first call of
// each look-up function (radix, digits, rounding, exponent range, epsilon, safe large number, the
// finite range of the Gamma function). The S-named set does the same in single precision.
#pragma once

// Real constant for a code 1..9 (epsilon/radix, epsilon, RMIN, RMAX, safe large number, Gamma
// argument range, ln and log10 of the safe number); a wrong code gives a message and code 2.
double X02RMDC(int code);
// Integer constant for a code 1..10, 12..18; a wrong code gives a message and 0.
int X02IMDC(int code);

// Probes (double). Epsilon, RMIN, RMAX, safe large number and decimal digits (kept after the first call).
void X02MDC1(double& EPS, double& RMIN, double& RMAX, double& SAFE, int& NDIG);
// Radix, significand digits, whether addition rounds, whether it rounds the IEEE way (kept).
void X02MDC2(int& BETA, int& T, bool& RND, bool& IEEE1);
// Minimum exponent, RMIN and whether IEEE gradual underflow was found, from radix and digits.
void X02MDC3(int& EMIN, double& RMIN, bool& IEEE, int BETA, int T);
// The exponent at which repeated division of START by the radix stops being reversible.
void X02MDC4(int& EMIN, double START, int BETA);
// Maximum exponent, RMAX and the bits of the exponent field.
void X02MDC5(int& EMAX, double& RMAX, int& EXBITS, int BETA, int T, int EMIN, bool IEEE);
// The argument range of the Gamma function; stops the run (" FATAL ERROR") when not found.
void X02MDC6(double& GXMIN, double& GXMAX, int& STATUS);
// A + B, rounded to double in memory.
double A01SUM2(double A, double B);
// F(A, B), its result stored to memory.
double A01BOP1(double (*F)(double, double), double A, double B);

// The same in single precision.
float X02RMDCS(int code);
int X02IMDCS(int code);
void X02MDCS1(float& EPS, float& RMIN, float& RMAX, float& SAFE, int& NDIG);
void X02MDCS2(int& BETA, int& T, bool& RND, bool& IEEE1);
void X02MDCS3(int& EMIN, float& RMIN, bool& IEEE, int BETA, int T);
void X02MDCS4(int& EMIN, float START, int BETA);
void X02MDCS5(int& EMAX, float& RMAX, int& EXBITS, int BETA, int T, int EMIN, bool IEEE);
void X02MDCS6(float& GXMIN, float& GXMAX, int& STATUS);
float A01SUMS2(float A, float B);
float A01BOPS1(float (*F)(float, float), float A, float B);

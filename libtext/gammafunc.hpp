// The Gamma family in double precision: ln(1 + x), Gamma by a Chebyshev series and by rational
// approximation, ln abs(Gamma), the correction term of Stirling's series, ln B(a, b) and the
// binomial coefficient. Each ends with a status IERR: 0, a warning above 0 (the value computed) or
// an error below 0 with a substitute value; messages are written whatever IERR held on entry.
#pragma once

// ln(1 + X); IERR 1 for X <= -1 (the result is then minus the safe large number), 2 when X is so
// close to -1 that precision is lost. Relative error below 1e-15.
double S05LN1PX(double X, int& IERR);
// ln Gamma(X) - ((X - 1/2) ln X - X + ln sqrt(2 pi)) for X >= 10; 0 with a warning below 10. IERR
// is left alone unless the result underflows (-1, the smallest normalised number returned).
double S14LGCF(double X, int& IERR);
// Gamma(X). Errors: -1 a negative integer, -2 zero, -3 so near zero that Gamma overflows, -4
// beyond the finite range (the safe large number, or 0 below it); 1 the argument too near a
// negative integer for full precision. Relative error below 3e-15 for abs(X) <= 10, 1e-13 up to 30,
// and about |ln Gamma| times 4e-16 beyond (0.05 or more away from the poles).
double S14GAM(double X, int& IERR);
// Gamma(X) by the rational approximations of SPECFUN GAMMA. Errors: -2 zero or a negative
// integer, -3 too close to zero, -4 too large; each with the safe large number.
double S14GAM2(double X, int& IERR);
// ln abs(Gamma(X)). Errors: -1 a negative integer, -2 zero (ln of the safe large number), -3
// overflow (the safe large number); 1 too near a negative integer for full precision. Error below
// 4e-15 relative (absolute where ln abs(Gamma) is below 1).
double S14LGAM(double X, int& IERR);
// ln B(A, B) for positive A and B, within 2e-14 (relative where it exceeds 1); IERR -1 with the
// result 0 otherwise.
double S14LBETA(double A, double B, int& IERR);
// The binomial coefficient C(M, N). Errors: -1 outside 0 <= N <= M (result 0), -3 overflow (the
// largest number); -2 a value above 2147483647, still returned.
double S03NOC(int M, int N, int& IERR);

// Reals as text: the decimal digits made one at a time, rounded with a threshold a little below one
// half, laid out fixed or with an exponent by a format code. The text is left-justified with no
// padding so that callers can join it into messages, answers and records.
#pragma once

#include <string>

// X as text in STR(1:L), the rest of STR blank. NI, NF: integer and fraction digits (a negative
// value taken as its magnitude); IPREC 1 single-precision digits (7), otherwise double (16).
// IFMT 0: exponent layout with a sign column and a full exponent; +-1: NI + NF significant digits,
// fixed when the decimal exponent lies in 0..NI + NF, otherwise with an exponent; +-2: fixed with
// NF fraction digits; +-3: NI + NF places, always fixed. A negative IFMT drops trailing zeros.
// IERR below -9 on entry asks for messages. On return 0, a warning 1, 2, 3 or 10, or an error
// -1..-4 with asterisks (or the zero layout for a number too small for a fixed layout) in STR.
void R02R2C1(double X, std::string& STR, int NI, int NF, int& L, int IPREC, int IFMT, int& IERR);

// Places the digits D(1..NDIG) into BUF with the decimal point after E digits (E < 0: a point and
// -E zeros first), leaving column 1 to a sign when BUF(1) is "-" or S is 0 and writing a leading
// "0" for a number below 1 under format codes +-1 and +-2 when NI > 0. A negative S drops trailing
// zeros. L is the last column written.
void R2C_EXPRES(std::string& BUF, int NDIG, int E, const int* D, int S, int NI, int& L);

// The text of X blank-filled to the caller's declared length RL, L its length. IERR below -5 on
// entry asks for this routine's own message, below -9 for the conversion's too. When RL < L the
// result is "*" and blanks with IERR = -3.
std::string R02R2C2(double X, int NI, int NF, int& L, int IPREC, int IFMT, int& IERR, int RL);

// X as numbers stand inside the library's messages: R02R2C1 with one integer digit, NF fraction
// digits, double precision and format code 1.
std::string real_in_message(double X, int NF);

// Integers as text: the decimal digits from column 1 with a minus sign when negative, used wherever
// a number is joined into a message, a file name or an answer.
#pragma once

#include <string>

// I as text in STR (blank-filled), L its length; IERR 0, -2 for a zero-length STR (message
// written) or -4 when STR is too short (STR = "*", L = LEN(STR), no message).
void R02I2C1(int I, std::string& STR, int& L, int& IERR);
// The text of I blank-filled to the caller's declared length RL, L its length; when RL < L a
// message is written, IERR = -4 and the result is "*" and blanks.
std::string R02I2C2(int I, int& L, int& IERR, int RL);
// CH = the digit character of I, "*" when I lies outside 0 to 9.
void R02D2C1(char& CH, int I);
// The digits of I with its sign and nothing else, as numbers stand inside messages.
std::string integer_text(int I);

// Labelled results and time stamps. Every value a program reads, derives or reaches is reported
// as a labelled line with a dot leader and the value from column 60; a unit of 0 or less, 5 or 6
// is the screen (the host description's output unit), any other unit is written as given. The
// writer's status is kept here and not returned.
#pragma once

#include <string>
#include <string_view>

// A labelled line with the text value STR.
void OUTCSTR(int UNIT, std::string_view TEXT, std::string_view STR);
// A labelled line with the integer I.
void OUTINUM(int UNIT, std::string_view TEXT, int I);
// A labelled line with I1 at column 48 followed by MIDTEXT, and I2 at column 60.
void OUTINUM2(int UNIT, std::string_view TEXT, int I1, int I2, std::string_view MIDTEXT);
// A labelled line with the real X as text with 1 integer and 3 fraction digits, format code 1
// (four significant digits, an exponent outside the fixed range).
void OUTDNUM(int UNIT, std::string_view TEXT, double X);

// STR = two blanks, the date dd-Mon-yyyy, three blanks and the time hh:mm:ss (24 characters), cut
// or blank-filled to the length of STR.
void F_DATE(std::string& STR);
// STR = the current time hh:mm:ss, cut or blank-filled to the length of STR.
void WHATTI(std::string& STR);
// At the first call and whenever IFLAG is 0: takes the CPU time as the start and returns 0;
// otherwise the CPU seconds since the start.
double TUSED(int IFLAG);

// Labelled output lines: a label, a fill of dots, a colon and the value in a fixed column, so that
// a column of results lines up on the screen and in the log. R02ACL3 composes the line; the
// writers convert a value, compose and write it as one record with I05WSL. A unit of 0 or less,
// 5 or 6 is the host description's output unit. IERR of the writers is the write status.
#pragma once

#include <string>
#include <string_view>

// Composes LABEL, VALUE and TRAIL in LINE (its size is the line length); L the last column
// written. |ICOL| is the value column (the colon two columns before it); a negative ICOL puts the
// label against the colon. ITCOL is the trailing text's column. FILL(1:1) fills between label and
// colon (blank: no fill; only when ICOL > 3). Parts that do not fit are cut: label, then trailing
// text, then value.
void R02ACL3(std::string_view LABEL, std::string_view VALUE, std::string_view TRAIL, int ICOL, int ITCOL,
             std::string_view FILL, std::string& LINE, int& L);
// A labelled line with the text value STR.
void I05WSC(int IU, std::string_view TEXT, std::string_view STR, int ICOL, std::string_view FILL, int& IERR);
// A labelled line with the integer value I.
void I05WIC(int IU, std::string_view TEXT, int I, int ICOL, std::string_view FILL, int& IERR);
// A labelled line with the value I1 followed at once by MID, and I2 at column ICOL2.
void I05WTIC(int IU, std::string_view TEXT, int I1, std::string_view MID, int I2, int ICOL1, int ICOL2,
             std::string_view FILL, int& IERR);
// A labelled line with the real X as text (NI integer and NF fraction digits, format code IFMT of
// the real-to-text conversion; 1 and 3 when NI + NF <= 0); exactly 0 reads 0.0. A value that does
// not fit shows as the conversion's asterisks.
void I05WRC(int IU, std::string_view TEXT, double X, int NI, int NF, int IFMT, int ICOL, std::string_view FILL,
            int& IERR);

// Graphics windows of the plotting library: opening one of a fixed fraction of the frame at a
// fixed place, and centred text lines on it.
#pragma once

#include <string>
#include <string_view>

// Opens a graphics window on unit 15. SIZE: "FULL" the frame, "HALF" half its width, "QUART" half
// its width and height, any other word 0.625 of its width and 0.75 of its height. POS: "UPRIGHT",
// "DNLEFT", "DNRIGHT", "CENTER", "UPCENTER", "DNCENTER", any other word the upper left.
void OPENGR(std::string_view SIZE, std::string_view POS);
// The same on unit IUNIT, placed by (IUNIT - 15) mod 7: upper left, "DNLEFT", "UPRIGHT",
// "DNRIGHT", "UPCENTER", "CENTER", "DNCENTER"; the word chosen is returned in POS.
void OPENGR1(std::string_view SIZE, std::string& POS, int IUNIT);
// Writes TEXT's significant part centred on text row LINE of the window (LINE <= 0 counts from the
// bottom: 0 the second row from the bottom, -1 the third).
void GTITLE(std::string_view TEXT, int LINE);
// Writes the date and time (F_DATE, 24 characters) in black at pixel (3, height - 15) of the window.
void STAMP();

// The frame of korvel6's windows: sizing the frame and the text window at the start, the kind of
// graphics the program has, and the end of a completed run with its key wait.
#pragma once

#include <string>

// Sizes the frame (95 % of a screen at least 900 pixels wide), fills SIZEFRAME and places the
// 82-column text window at the frame's right edge.
void STAPRO();
// TYPE = "QW": result plots, HELP boxes and the file chooser are there.
void GRATYP(std::string& TYPE);
// Writes " Press CR to terminate the program", waits for one line of standard input (end of input
// counts) and ends the run with status 0 (throws rt::Stop).
[[noreturn]] void ENDPRO();

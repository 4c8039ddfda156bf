// File-name question: asks for the name of a file, offers a default extension and appends it when
// the answer names none. Every call fills the host description again. Names are parsed with "/"
// as the directory separator, so "./run", "../d/x.dat" and "a.v2.dat" keep their dots. A name
// longer than the text that holds it is refused and the question asked again, never cut.
#pragma once

#include <string>
#include <string_view>

// FNAME = the name typed for QUESTION, with "." and EXT (at most 11 characters) appended when it
// names no extension; blank when the answer is empty (also at the end of input).
void ASKNAM(std::string_view QUESTION, std::string_view EXT, std::string& FNAME);
// As ASKNAM, asking again while the answer is blank; stops the run (status 2) when standard input
// ends first.
void ask_required_name(std::string_view QUESTION, std::string_view EXT, std::string& FNAME);

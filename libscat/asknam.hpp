// File-name question: asks for the name of a file, offers a default extension and appends it when
// the answer names none. Every call fills the host description again. Names are parsed with "/"
// as the directory separator, so "./run", "../d/x.dat" and "a.v2.dat" keep their dots. A name
// longer than the text that holds it is refused (refuse_answer), never cut.
#pragma once

#include <string>
#include <string_view>

// FNAME = the name typed for QUESTION, with "." and EXT (at most 11 characters) appended when it
// names no extension; blank when the answer is empty (also at the end of input).
void ASKNAM(std::string_view QUESTION, std::string_view EXT, std::string& FNAME);
// As ASKNAM for a name that is needed: a blank answer is refused (refuse_answer), and the end of
// standard input has no default (the run's handler stops it; without one, status 2).
void ask_required_name(std::string_view QUESTION, std::string_view EXT, std::string& FNAME);

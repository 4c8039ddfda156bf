// File-name question: asks for the name of a file, offers a default extension and appends it when
// the answer names none. Every call fills the host description again. Names are parsed with "/"
// as the directory separator, so "./run", "../d/x.dat" and "a.v2.dat" keep their dots. The name is
// the answer without the blanks and tabs around it (blanks inside it stay); a name longer than
// what holds it is refused (refuse_answer), never cut, and so is an answer that holds a control
// character, before any file is opened by it.
#pragma once

#include <string>
#include <string_view>

// FNAME = the name typed for QUESTION, with "." and EXT (at most 11 characters) appended when it
// names no extension; blank when the answer is empty (also at the end of input).
void ASKNAM(std::string_view QUESTION, std::string_view EXT, std::string& FNAME);
// The name ASKNAM would give, of at most characters characters, the extension included (a name
// that is valid UTF-8 counts its characters, any other its bytes); "" when the answer is empty.
std::string ask_file_name(std::string_view QUESTION, std::string_view EXT, std::size_t characters);
// As ask_file_name for a name that is needed: a blank answer is refused (refuse_answer), and the
// end of standard input has no default (the run's handler stops it; without one, status 2).
std::string ask_required_name(std::string_view QUESTION, std::string_view EXT, std::size_t characters);

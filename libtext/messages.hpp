// Message lines: the one-record messages of the libraries on standard output, the error-code line
// of a run-time status, and the single-line writer to a chosen unit.
#pragma once

#include <string>
#include <string_view>

// The output unit of the host description (where units 5, 6 and 0 or below go in I05WSL).
int host_output_unit();
// Writes a blank and MSG (cut to 255 characters, trailing spaces dropped) as one record on
// standard output; a failed write is reported by an error-code line.
void I05MES(std::string_view MSG);
// The same with MSG cut to 79 characters; a failed write is ignored.
void I05MES2(std::string_view MSG);
// Writes the error-code line of routine NAME for run-time status IOS.
void Z01ERR1(std::string_view NAME, int IOS);
// TEXT = "Error code: {IOS}" cut or blank-filled to its length; L its significant length.
void S_ERROR(int IOS, std::string& TEXT, int& L);
// Writes a blank and TEXT(1:significant length, at most 127) as one record on unit IU (nothing for
// a blank TEXT); IOS the write status.
void I05WSL(int IU, std::string_view TEXT, int& IOS);

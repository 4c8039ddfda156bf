// Host services: the command line as words (the arguments joined into one line and split again
// by the word lexer, so quoted groups and words linked by "=" count as one word), the date and
// time as fixed texts, and the CPU time of the process.
#pragma once

#include <ctime>
#include <string>

// Keeps the program's arguments (argv[1..argc-1]) for the command-line routines; each main calls
// it first. Calling it again starts the command line afresh (for tests).
void S_SETARGS(int argc, const char* const* argv);
// The number of command-line words.
int S_IARGC();
// The N-th command-line word (N = 0: the last), one enclosing quote pair removed, blank-filled
// to the declared result length RL; blank when there is no such word.
std::string S_GETARG(int N, int RL);
// The local time hh:mm:ss cut to RL characters (a message when RL < 8).
std::string S_TIMECH(int RL);
// The local date dd-Mon-yyyy cut to RL characters (a message when RL < 11).
std::string S_DATECH(int RL);
// The CPU time of the process in seconds.
float S_CPUTIM();

// Hooks for tests: replace the local clock that the date and time texts read, and the CPU clock;
// nullptr restores the host's clocks.
using LocalClock = std::tm (*)();
void set_local_clock(LocalClock clock);
using CpuClock = float (*)();
void set_cpu_clock(CpuClock clock);

// The time text of hour, minute and second, and the date text of year, month (1..12) and day.
std::string clock_time_text(int hour, int minute, int second);
std::string calendar_date_text(int year, int month, int day);

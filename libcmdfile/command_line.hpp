// The command line of korvel6, trelk8e and pre_trelk, read before a run starts: --help (or -h)
// shows how to run the program and ends it, and a word that starts with "-" is an option, of which
// there is no other: it is refused naming it, never taken for a command file. Both end the program
// before it writes anything, in the folder or elsewhere (no error file: no run has started).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace cmdfile {

// How a program is run, as --help shows it.
struct ProgramUsage {
  std::string program;             // the program's name: "korvel6"
  std::string synopsis;            // the command line after the name: "[COMMAND_FILE]", "" for none
  std::vector<std::string> lines;  // what --help says after the usage line
  bool takes_command_file = false;  // false: no argument but the options
};

// Reads the program's command-line words (S_IARGC, S_GETARG). The exit status when the program
// ends here: 0 after --help or -h among them, the usage line and the usage's lines on standard
// output; 1 after an unknown option, "PROGRAM: unknown option WORD (PROGRAM --help shows how to
// run it)" on standard error, and for a program without a command file after any other word too
// ("PROGRAM: unexpected argument WORD (...)"). None when the run goes on: the first word, if any,
// names its command file; later words are ignored.
std::optional<int> take_command_line(const ProgramUsage& usage);

}  // namespace cmdfile

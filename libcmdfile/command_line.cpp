// The command line of korvel6, trelk8e and pre_trelk.
#include "command_line.hpp"

#include "cmdfile.hpp"
#include "hostinfo.hpp"
#include "text.hpp"
#include "units.hpp"

namespace cmdfile {

namespace {

// Writes the refusal on standard error, followed by the pointer to --help, then flushes every unit
// so the line is out before the program ends. It returns exit status 1.
int refused(const ProgramUsage& usage, const std::string& what) {
  rt::write_error_line(usage.program + ": " + what + " (" + usage.program + " --help shows how to run it)");
  rt::flush_all_units();
  return 1;
}

}  // namespace

std::optional<int> take_command_line(const ProgramUsage& usage) {
  std::vector<std::string> words;
  // Each word is read up to argument_length characters with its trailing blanks trimmed; S_GETARG
  // numbers the words from 1.
  for (int n = 1; n <= S_IARGC(); ++n) words.emplace_back(rt::trim_right(S_GETARG(n, argument_length)));
  // The whole list is scanned for --help first, so "FILE --help" or "-x -h" still shows the usage
  // and returns 0.
  for (const std::string& word : words)
    if (word == "--help" || word == "-h") {
      rt::write_line(rt::output_unit, "usage: " + usage.program + (usage.synopsis.empty() ? "" : " " + usage.synopsis));
      for (const std::string& line : usage.lines) rt::write_line(rt::output_unit, line);
      rt::flush_all_units();
      return 0;
    }
  for (const std::string& word : words) {
    // Tested before the command-file check, so "-x" is refused as an option even by a program that
    // takes a file.
    if (word.starts_with("-")) return refused(usage, "unknown option " + rt::shown_text(word));
    if (!usage.takes_command_file) return refused(usage, "unexpected argument " + rt::shown_text(word));
  }
  return std::nullopt;
}

}  // namespace cmdfile

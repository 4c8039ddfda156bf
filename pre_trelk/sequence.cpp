#include "sequence.hpp"

#include <string>

#include "freeform.hpp"
#include "residue_codes.hpp"
#include "stop.hpp"
#include "strings.hpp"
#include "status.hpp"
#include "text.hpp"
#include "units.hpp"

namespace {

constexpr int sequence_unit = 3;

[[noreturn]] void sequence_stop(std::initializer_list<rt::Arg> message) {
  rt::close_unit(sequence_unit);
  rt::write_list(rt::output_unit, message);
  rt::stop();
}

}  // namespace

bool INVSEQ(std::string_view NAME, int& NRES, std::vector<int>& SEQ, int MAXRES) {
  NRES = 0;
  SEQ.clear();
  if (rt::open_unit(sequence_unit, std::string(NAME), {rt::FileStatus::old, rt::Action::read}) != rt::ok)
    return false;
  std::string line;
  int line_number = 0;
  // A read error ends the sequence like the end of the file. A line counts whole, however long: a
  // sequence pasted on one line is the usual way to give it.
  while (rt::read_line(sequence_unit, line) == rt::ok) {
    ++line_number;
    const int length = R02LEN(line);
    for (int i = 0; i < length; ++i) {
      const char letter = line[static_cast<std::size_t>(i)];
      if (letter == ' ') continue;
      const int code = residue_code_of_letter(letter);
      if (code == 0) {
        // The letter as the user can find it: a lower-case letter or a FASTA title line is the
        // usual cause, so the line says what the file may hold.
        rt::write_list(rt::output_unit, {" INVSEQ --E- Unknown residue encountered ", std::string(1, letter)});
        const std::string_view before = std::string_view(line).substr(0, static_cast<std::size_t>(i));
        const std::string_view rest = std::string_view(line).substr(static_cast<std::size_t>(i));
        const std::string_view character = rest.substr(0, rt::leading_characters(rest, 1));  // a whole UTF-8 letter
        sequence_stop({" Sequence file " + rt::shown_text(NAME) + ", line " + std::to_string(line_number) +
                       ", column " + std::to_string(rt::character_count(before) + 1) + ": \"" +
                       (letter == '\t' ? std::string("\\t") : rt::shown_text(character)) +
                       "\"; it is read as one-letter codes in upper case (" + std::string(residue_letters) +
                       ") and blanks, with no title line"});
      }
      if (NRES >= MAXRES)
        sequence_stop({" INVSEQ --E- The sequence has more residues than the", MAXRES, "this program holds"});
      SEQ.push_back(code);
      ++NRES;
    }
  }
  rt::close_unit(sequence_unit);
  return true;
}

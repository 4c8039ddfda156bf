#include "sequence.hpp"

#include <string>

#include "freeform.hpp"
#include "residue_codes.hpp"
#include "stop.hpp"
#include "strings.hpp"
#include "status.hpp"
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
  // A read error ends the sequence like the end of the file. A line counts whole, however long: a
  // sequence pasted on one line is the usual way to give it.
  while (rt::read_line(sequence_unit, line) == rt::ok) {
    const int length = R02LEN(line);
    for (int i = 0; i < length; ++i) {
      const char letter = line[static_cast<std::size_t>(i)];
      if (letter == ' ') continue;
      const int code = residue_code_of_letter(letter);
      if (code == 0) sequence_stop({" INVSEQ --E- Unknown residue encountered ", std::string(1, letter)});
      if (NRES >= MAXRES)
        sequence_stop({" INVSEQ --E- The sequence has more residues than the", MAXRES, "this program holds"});
      SEQ.push_back(code);
      ++NRES;
    }
  }
  rt::close_unit(sequence_unit);
  return true;
}

// What korvel6 makes of some answers of its dialogue.
#include "answers.hpp"

#include <algorithm>

#include "askans.hpp"
#include "runanswers.hpp"
#include "strings.hpp"
#include "symbol.hpp"
#include "text.hpp"

namespace korvel {

// The answer is cut or padded to four characters and upper-cased, so "p23" becomes "P23 " and
// matches its literal with the trailing blank. Other symbols go to SYMIND, and the symbol they
// give is kept with trailing blanks trimmed.
Symmetry symmetry_of_answer(std::string_view answer) {
  std::string sym = rt::blank_text(4);
  UPCASE(rt::fixed_text(4, answer), sym);
  Symmetry s;
  if (sym == "PICO") s = {"PICO", 5, 2, 60};
  else if (sym == "P23 ") s = {"P23", 2, 2, 12};
  else if (sym == "P432") s = {"P432", 4, 2, 24};
  else {
    SYMIND(sym, s.nfold, s.ndih, s.ntot);
    s.symbol = std::string(rt::trim_right(sym));
  }
  return s;
}

Symmetry ask_symmetry() { return symmetry_of_answer(cmdfile::symmetry_answer(true)); }

}  // namespace korvel

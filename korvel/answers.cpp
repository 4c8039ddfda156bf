// What korvel6 makes of some answers of its dialogue.
#include "answers.hpp"

#include <algorithm>

#include "askans.hpp"
#include "strings.hpp"
#include "symbol.hpp"
#include "text.hpp"

namespace korvel {

std::optional<Symmetry> symmetry_of_answer(std::string_view answer) {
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
  if (s.ndih > 2 || s.nfold * s.ndih > 24 || s.nfold < s.ndih || s.symbol.empty() || s.symbol[0] != 'P')
    return std::nullopt;
  return s;
}

Symmetry ask_symmetry() {
  const char* question = "Symmetry: P1...19 or Pn2 (n=1,..,12)";
  for (;;) {
    std::string answer = rt::blank_text(4);
    ASKANS(question, "P1", answer);
    if (const auto s = symmetry_of_answer(answer)) return *s;
    // The default is always accepted, so the end of input ends the question.
    refuse_answer(question, taken_answer(),
                  reason_naming(" Not a point group of at most 24 positions (Pn, Pn2, P23, P432 or PICO)",
                                taken_answer()));
  }
}

}  // namespace korvel

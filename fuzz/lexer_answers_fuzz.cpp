// The word lexer on one line of the input and the answer-line readers on standard input. The
// first byte of the input picks the delimiter, boundary and linker sets.
#include <string>
#include <vector>

#include "answers.hpp"
#include "fuzz_support.hpp"
#include "lexer.hpp"
#include "stop.hpp"
#include "units.hpp"

namespace {

// One choice of the lexer's character sets; every lexer call below takes the three unchanged.
struct Sets {
  const char* delim;
  const char* bounds;
  const char* linkers;
};

// Picked by the first input byte modulo 4: the byte 6 picks the third set, whose linker set is
// empty.
constexpr Sets sets[] = {
    {" ,", "()''\"\"", "-"},
    {" ", "[]{}", "+-"},
    {" ,;=", "''", ""},
    {"\t ", "()[]", ":"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An empty input has no byte to pick the sets with.
  if (size == 0) return 0;
  const Sets& s = sets[data[0] % 4];
  const std::string_view input = fuzz::text(data + 1, size - 1);
  const std::string_view line = input.substr(0, input.find('\n'));
  fuzz::Console console(input);
  try {
    R02NUMW3(line, s.delim, s.bounds, s.linkers);
    std::vector<std::string> keys(6, std::string(20, ' ')), values(6, std::string(20, ' '));
    int nkey = 0, nval = 0, ierr = 0;
    R02TTP1(line, s.delim, s.bounds, s.linkers, "-/", keys, nkey, values, nval, ierr);
    int save[9] = {};
    std::string word(32, ' '), stack(16, ' ');
    int lw = 0;
    // Takes at most 64 words and stops at the first nonzero ierr, so a line the lexer never
    // finishes cannot keep it going.
    for (int n = 0; n < 64; ++n) {
      R02TNW3(line, -1, s.delim, s.bounds, s.linkers, word, lw, save, stack, ierr);
      if (ierr != 0) break;
    }
    // save2 starts zeroed, apart from the save array the loop above filled.
    int save2[9] = {};
    R02TNW(line, 3, s.delim, word, lw, save2, ierr);
    std::string answer(80, ' ');
    int l = 0;
    // Up to eight rounds of answers come from standard input; the rounds stop when I05RSL sets
    // ierr to 1.
    for (int n = 0; n < 8; ++n) {
      I05RSL(rt::input_unit, answer, l, "!#", ierr);
      if (ierr == 1) break;
      // "default answer" is 14 characters; the 66 blanks make it 80, the length of answer.
      std::string with_default = "default answer" + std::string(66, ' ');
      I05RSLD(rt::input_unit, with_default, l, "!", ierr);
      std::string prompt(80, ' ');
      R02MPLF(answer, with_default, prompt, 50, 8);
    }
  } catch (const rt::Stop&) {
  }
  return 0;
}

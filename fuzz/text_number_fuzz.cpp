// The text-to-number readers on the fuzz input, with messages asked for, the readers of numbers
// given as answers and their decimal-comma remedy, and the real-to-text conversion of every value
// read under each format code.
#include <string>

#include "fuzz_support.hpp"
#include "realtext.hpp"
#include "textnumber.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::text(data, size);
  fuzz::Console console("");
  int ierr = -10;
  const double x = R02C2R1(input, ierr);
  ierr = -10;
  R02C2I1(input, ierr);
  A01DINT(x, ierr);
  int whole = 0, first = 0, last = 0;
  double real = 0.0;
  whole_number_answer(input, whole);
  real_number_answer(input, real);
  whole_pair_answer(input, first, last);
  decimal_comma_remedy(input);
  for (int ifmt = -4; ifmt <= 4; ++ifmt) {
    std::string text(static_cast<std::size_t>(size % 24), ' ');
    int l = 0;
    ierr = -10;
    R02R2C1(x, text, static_cast<int>(size % 7) - 1, static_cast<int>(size % 19) - 2, l, size % 3 == 0 ? 1 : 2, ifmt,
            ierr);
  }
  return 0;
}

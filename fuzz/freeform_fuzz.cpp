// Free-form (list-directed) reading: the input as one text and as records of standard input.
#include <string>

#include "freeform.hpp"
#include "fuzz_support.hpp"
#include "stop.hpp"
#include "units.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::text(data, size);
  fuzz::Console console(input);
  int i = 0;
  long long j = 0;
  double x = 0.0;
  float y = 0.0f;
  std::string a(16, ' ');
  try {
    rt::read_list_text(input, {&i, &x, &a, &j, &y, &x, &i});
  } catch (const rt::Stop&) {
  }
  try {
    for (int n = 0; n < 8; ++n)
      if (rt::read_list(rt::input_unit, {&x, &i, &a}) != 0) break;
  } catch (const rt::Stop&) {
  }
  return 0;
}

// Run-time format texts: the first line of the input is a format, written with a fixed set of
// values and read back from the rest of the input as a record of fields.
#include <string>
#include <vector>

#include "format.hpp"
#include "fuzz_support.hpp"
#include "stop.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Console console("");
  const std::string_view input = fuzz::text(data, size);
  const std::size_t eol = input.find('\n');
  const std::string_view format = input.substr(0, eol);
  const std::string_view record = eol == std::string_view::npos ? std::string_view() : input.substr(eol + 1);
  try {
    std::vector<std::string> records;
    rt::format_records(format, {7, -3.25, "text", 1.0e30, 42LL, 0.0}, records);
  } catch (const rt::Stop&) {
  }
  try {
    int i = 0;
    long long j = 0;
    double x = 0.0;
    float y = 0.0f;
    std::string a(12, ' ');
    rt::read_fields(record, format, {&i, &x, &a, &j, &y, &i, &x});
  } catch (const rt::Stop&) {
  }
  return 0;
}

// The experimental data file reader LOAINT on arbitrary file contents, at a capacity of 300 points
// (beyond the smoothing windows' largest half width), then the curve written back (the written file
// removed again). A curve that loads must be finite throughout: s, intensities, errors and the
// relative error level.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "datafile.hpp"
#include "directories.hpp"
#include "fuzz_support.hpp"
#include "stop.hpp"
#include "units.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Console console("");
  const std::string file = fuzz::scratch_file(fuzz::text(data, size), ".dat");
  constexpr int capacity = 300;
  std::vector<double> s(capacity), i(capacity), e(capacity);
  std::string title(80, ' ');
  int n = 0, ierr = 0;
  double relerr = 0;
  try {
    LOAINT("READ", 4, file, title, s.data(), i.data(), e.data(), capacity, n, relerr, ierr);
    const auto finite = [n](const std::vector<double>& v) {
      return std::all_of(v.begin(), v.begin() + n, [](double x) { return std::isfinite(x); });
    };
    if (ierr == 0 && n > 0 && !(finite(s) && finite(i) && finite(e) && std::isfinite(relerr))) __builtin_trap();
    if (ierr == 0) LOAINT("WRITE", 4, file + ".out", title, s.data(), i.data(), e.data(), capacity, n, relerr, ierr);
  } catch (const rt::Stop&) {
  }
  rt::close_unit(4);
  rt::remove_file(file + ".out");
  return 0;
}

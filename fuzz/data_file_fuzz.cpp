// The experimental data file reader LOAINT on arbitrary file contents.
#include "datafile.hpp"
#include "fuzz_support.hpp"
#include "stop.hpp"
#include "units.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Console console("");
  const std::string file = fuzz::scratch_file(fuzz::text(data, size), ".dat");
  constexpr int nmax = 2048;
  static double s[nmax], ai[nmax], err[nmax];
  std::string title(80, ' ');
  int npts = 0, ierr = 0;
  double relerr = 0.0;
  try {
    LOAINT("READ", 4, file, title, s, ai, err, nmax, npts, relerr, ierr);
  } catch (const rt::Stop&) {
  }
  rt::close_unit(4);
  return 0;
}

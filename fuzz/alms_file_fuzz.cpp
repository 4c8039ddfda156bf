// The Alms file reader LOALMS on arbitrary file contents. A file that loads holds finite s values
// and amplitudes only.
#include <cmath>

#include "almsfile.hpp"
#include "fuzz_support.hpp"
#include "stop.hpp"
#include "units.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Console console("");
  const std::string file = fuzz::scratch_file(fuzz::text(data, size), ".alm");
  static AmplitudeArray alm(0, 1);
  static double s[max_s_points];
  std::string title(30, ' ');
  int lm = 0, ns = 0, ierr = 0;
  try {
    LOALMS("READ", 4, file, title, lm, ns, s, alm, ierr);
    if (ierr == 0) {
      for (int j = 0; j < ns; ++j)
        if (!std::isfinite(s[j])) __builtin_trap();
      for (int p = 1; p <= INDXLM(lm, lm); ++p)
        for (int j = 1; j <= ns; ++j)
          if (!std::isfinite(alm(p, j).real()) || !std::isfinite(alm(p, j).imag())) __builtin_trap();
    }
  } catch (const rt::Stop&) {
  }
  rt::close_unit(4);
  return 0;
}

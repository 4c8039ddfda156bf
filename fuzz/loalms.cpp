// Fuzz target: any bytes as an Alms file read by LOALMS. A refusal is a status or a stop of the
// run, never a crash, an overrun or an allocation beyond the file's size.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include <unistd.h>

#include "almsfile.hpp"
#include "stop.hpp"
#include "units.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "fuzz-loalms-" + std::to_string(::getpid()) + ".alm";
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  std::ostringstream screen;
  rt::set_standard_output(&screen);
  static AmplitudeArray alm(0, 1);
  static double s[max_s_points];
  std::string title(30, ' ');
  int lm = 0, ns = 0, ierr = 0;
  try {
    LOALMS("READ", 4, path, title, lm, ns, s, alm, ierr);
  } catch (const rt::Stop&) {
  }
  rt::close_unit(4);
  rt::set_standard_output(nullptr);
  return 0;
}

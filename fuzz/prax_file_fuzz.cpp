// The prax result-file reader on arbitrary file contents.
#include "fuzz_support.hpp"
#include "prax.hpp"
#include "stop.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Console console("");
  const std::string file = fuzz::scratch_file(fuzz::text(data, size), ".out");
  veskan::prax_data prax;
  try {
    // An rt::Stop from the reader is caught, so the run reaches the cleanup below.
    veskan::prax_read(prax, file, veskan::angular_unit_unknown);
  } catch (const rt::Stop&) {
  }
  // Reached whether the read finished or stopped partway.
  veskan::prax_delete(prax);
  return 0;
}

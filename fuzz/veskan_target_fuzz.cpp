// veskan's path from a prax result file to the fit target: read the file, derive the data
// defaults and the fast preset, and build the fit grid, target curve, weights and first model.
#include <vector>

#include "dialogue.hpp"
#include "fuzz_support.hpp"
#include "prax.hpp"
#include "stop.hpp"
#include "veskan_data_interface.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Console console("");
  const std::string file = fuzz::scratch_file(fuzz::text(data, size), ".out");
  veskan::veskan_data_interface engine;
  try {
    veskan::prax_read(engine.prax, file, veskan::angular_unit_unknown);
    std::vector<double> s_values;
    for (const veskan::prax_curve_point& row : engine.prax.curve) s_values.push_back(row.s);
    veskan::veskan_application_configure_from_data(engine.settings, engine.prax.maximum_diameter, s_values);
    veskan::veskan_application_configure_fast(engine.settings);
    veskan::anneal_init(engine);
  } catch (const rt::Stop&) {
  }
  veskan::prax_delete(engine.prax);
  return 0;
}

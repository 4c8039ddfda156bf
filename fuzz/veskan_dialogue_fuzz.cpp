// veskan's console dialogue with the input as the user's answers: the general questions and the
// interactive annealing questions.
#include <fstream>

#include "dialogue.hpp"
#include "fuzz_support.hpp"
#include "settings.hpp"
#include "stop.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The file question accepts only readable files: the seeds answer it with "fuzz.out", made in the
  // scratch folder, where the questions are asked.
  std::ofstream(fuzz::scratch_root() / "fuzz.out") << "a prax result file is not needed by the questions\n";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Console console(fuzz::text(data, size));
  veskan::application_settings application;
  veskan::annealing_settings settings;
  try {
    veskan::veskan_application_ask_general(application, settings);
    veskan::veskan_application_configure_from_data(settings, 45.0, {0.01, 0.1, 0.2, 0.3});
    veskan::veskan_application_configure_interactive(settings);
  } catch (const rt::Stop&) {
  }
  return 0;
}

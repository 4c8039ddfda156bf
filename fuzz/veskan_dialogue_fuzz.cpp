// veskan's console dialogue with the input as the user's answers: the general questions and the
// interactive annealing questions. The questions are asked in a folder of the scratch folder that
// holds "fuzz.out" (the file question accepts only readable files, and the seeds answer it with
// that name); every answer line is kept to a name inside it, and what a run wrote there goes after
// each input.
#include <filesystem>
#include <set>
#include <string>

#include "dialogue.hpp"
#include "fuzz_support.hpp"
#include "scratch_runs.hpp"
#include "settings.hpp"
#include "stop.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path made = fuzz::scratch_folder("veskan-dialogue-fuzz");
    fuzz::write_bytes(made / "fuzz.out", "a prax result file is not needed by the questions\n");
    return made;
  }();
  static const std::set<std::string> fixture = fuzz::names_in(folder);
  fuzz::run_in(folder, fixture, fuzz::text(data, size), [] {
    veskan::application_settings application;
    veskan::annealing_settings settings;
    try {
      veskan::veskan_application_ask_general(application, settings);
      veskan::veskan_application_configure_from_data(settings, 45.0, {0.01, 0.1, 0.2, 0.3});
      veskan::veskan_application_configure_interactive(settings);
    } catch (const rt::Stop&) {
    }
  });
  return 0;
}

// veskan's console dialogue with the input as the user's answers: the general questions and the
// interactive annealing questions. The questions are asked in a folder of the scratch folder that
// holds "fuzz.out" (the file question accepts only readable files, and the seeds answer it with
// that name); every answer line is kept to a name inside it (keep_inside after its leading blanks),
// and what a run leaves there is removed before the next one.
#include <filesystem>
#include <set>
#include <string>

#include "dialogue.hpp"
#include "fuzz_support.hpp"
#include "scratch_answers.hpp"
#include "settings.hpp"
#include "stop.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path root = [] {
    const std::filesystem::path folder = fuzz::scratch_folder("veskan-dialogue-fuzz");
    fuzz::write_bytes(folder / "fuzz.out", "a prax result file is not needed by the questions\n");
    return folder;
  }();
  static const std::set<std::string> fixture = fuzz::names_in(root);
  fuzz::run_answering(root, fixture, fuzz::text(data, size), [] {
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

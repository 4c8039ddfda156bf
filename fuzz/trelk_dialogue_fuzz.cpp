// trelk8e's console dialogue on arbitrary answers (trelk_runs.hpp): the input is standard input of
// a run without a command file, in a folder of the scratch folder that holds a small protein of two
// domains and a conditions file. Every answer line is kept to a name inside the folder, and what a
// run wrote there goes after each input.
#include "fuzz_support.hpp"
#include "trelk_runs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path folder = fuzz::scratch_folder("trelk-dialogue-fuzz");
  static const std::set<std::string> fixture = fuzz::trelk_dialogue_fixture(folder);
  fuzz::trelk_dialogue_run(folder, fixture, fuzz::text(data, size));
  return 0;
}

// korvel6's console dialogue on arbitrary answers (korvel_runs.hpp): the input is standard input of
// a run without a command file, in a folder of the scratch folder that holds a small complex of two
// subunits, its data file and a conditions file, with the file chooser's memory there too. Every
// answer line is kept to a name inside the folder, and what a run wrote there goes after each input.
#include "fuzz_support.hpp"
#include "korvel_runs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path folder = fuzz::scratch_folder("korvel-dialogue-fuzz");
  static const std::set<std::string> fixture = fuzz::korvel_dialogue_fixture(folder);
  fuzz::korvel_dialogue_run(folder, fixture, fuzz::text(data, size));
  return 0;
}

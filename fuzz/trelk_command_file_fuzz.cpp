// trelk8e's command file read through its dialogue on arbitrary contents (trelk_runs.hpp): every
// record is kept inside the target's folder, wherever a blank record puts the log name, and what a
// run wrote there (its log, its error file) goes after each input.
#include "fuzz_support.hpp"
#include "trelk_runs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path folder = fuzz::scratch_folder("trelk-command-file-fuzz");
  fuzz::trelk_command_file_run(folder, fuzz::text(data, size));
  return 0;
}

// korvel6's command file read through its dialogue on arbitrary contents (korvel_runs.hpp): every
// record is kept inside the target's folder, wherever a blank record puts the log name, and what a
// run wrote there (its log, its error file) goes after each input.
#include "fuzz_support.hpp"
#include "korvel_runs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path folder = fuzz::scratch_folder("korvel-command-file-fuzz");
  fuzz::korvel_command_file_run(folder, fuzz::text(data, size));
  return 0;
}

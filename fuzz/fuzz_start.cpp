// The start of every fuzz target, before its first input: the scratch folder is made, the file
// chooser's memory goes into it, and the process is confined so that it changes nothing outside the
// scratch folder and the folders libFuzzer writes in (a warning says so when the kernel cannot).
#include <cstdlib>
#include <string>
#include <vector>

#include "confinement.hpp"
#include "fuzz_support.hpp"
#include "units.hpp"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const std::string scratch = fuzz::scratch_root().string();
  ::setenv("XDG_CONFIG_HOME", (scratch + "/config").c_str(), 1);
  std::vector<std::string> folders = fuzz::fuzzer_output_folders(*argc, *argv);
  folders.push_back(scratch);
  std::string said = "fuzz: changes confined to";
  for (const std::string& folder : folders) said += " " + folder;
  if (const std::string refused = fuzz::confine_changes(folders); !refused.empty())
    said = "fuzz: WARNING: changes are not confined to the scratch folder " + scratch + ": " + refused;
  rt::write_error_line(said);
  return 0;
}

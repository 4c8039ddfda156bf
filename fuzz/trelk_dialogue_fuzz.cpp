// trelk8e's console dialogue on arbitrary answers: the input is standard input of a run without a
// command file, through the dialogue, the model and the initial goal to the angular step and the
// schedule; the annealing is left out. The run works in a scratch folder of this process that holds
// a small protein of two domains (its initial structure, the domains' PDB and Alms files, a data
// file) and a conditions file; what a run writes is removed before the next one. Every answer line
// is kept to a name inside the folder (keep_inside after its leading blanks). The working
// directory the fuzzer started in is put back after every run (its corpus paths are relative to it).
#include <filesystem>
#include <set>
#include <string>

#include "../trelk/tests/protein_fixture.hpp"
#include "dialogue.hpp"
#include "directories.hpp"
#include "fatal.hpp"
#include "fuzz_support.hpp"
#include "logfiles.hpp"
#include "run.hpp"
#include "scratch_answers.hpp"
#include "state.hpp"

namespace {

namespace fs = std::filesystem;

// The two-domain protein of the run tests and a conditions file tying its domains.
void write_protein(const fs::path& folder) {
  const std::string start = rt::current_directory();
  rt::change_directory(folder.string());
  trelk_testing::write_run_files(trelk_testing::make_protein());
  fs::remove("run.cmd");
  fuzz::write_bytes("ties.cnd", "DIST 10\n1 4 13 1 19 28\n");
  rt::change_directory(start);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path root = [] {
    const fs::path folder = fuzz::scratch_folder("trelk-dialogue-fuzz");
    write_protein(folder);
    return folder;
  }();
  static const std::set<std::string> fixture = fuzz::names_in(root);
  fuzz::run_answering(root, fixture, fuzz::text(data, size), [] {
    trelk::RunState state;
    trelk::start_up(state);
    cmdfile::FatalPath fatal(trelk::error_file_name, trelk::fatal_word, trelk::log_unit);
    fatal.run([&] {
      trelk::Dialogue dialogue(state, fatal, nullptr);
      trelk::build_model(dialogue, state);
      dialogue.angular_step();
      dialogue.schedule();
    });
    cmdfile::unlock_log(state.log_name);
  });
  return 0;
}

// trelk8e's reading of its initial structure (the CA model, then the residue names record by
// record, checked against it) on arbitrary file contents, ending on the fatal path or not at all.
#include "dialogue.hpp"
#include "fatal.hpp"
#include "fuzz_support.hpp"
#include "model.hpp"
#include "state.hpp"
#include "units.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Console console("");
  const std::string file = fuzz::scratch_file(fuzz::text(data, size), ".pdb");
  trelk::RunState state;
  cmdfile::FatalPath fatal("fuzz-pandor.err", trelk::fatal_word);
  fatal.run([&] {
    trelk::Dialogue dialogue(state, fatal, nullptr);
    if (trelk::read_initial_structure(dialogue, state, file).empty()) trelk::report_initial_structure(state);
    trelk::make_domains_and_loops(state);
  });
  return 0;
}

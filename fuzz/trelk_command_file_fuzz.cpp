// trelk8e's command file read through its dialogue on arbitrary contents: the core answers of the
// log, curves, constructs, data file names, units, ranges, Alms names and the angular step, for a model of two
// domains, every unusable answer ending on the fatal path. The log name (the first record) is kept
// inside the scratch folder, and the log the run opens there goes again after each input.
#include "cmdfile.hpp"
#include "dialogue.hpp"
#include "directories.hpp"
#include "fatal.hpp"
#include "fuzz_support.hpp"
#include "logfiles.hpp"
#include "state.hpp"
#include "units.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Console console("P1\n");
  const std::string file = fuzz::scratch_file(fuzz::first_line_inside(fuzz::text(data, size)), ".cmd");
  trelk::RunState state;
  state.ca.n = 60;
  state.domains.resize(2);
  cmdfile::FatalPath fatal("fuzz-pandor.err", trelk::fatal_word);
  cmdfile::CommandFile command(fatal);
  fatal.run([&] {
    command.open(file);
    trelk::Dialogue d(state, fatal, &command);
    d.computation_mode();
    d.log_file();
    d.number_of_curves();
    for (int i = 1; i <= static_cast<int>(state.curves.size()); ++i) {
      d.construct(i);
      d.data_file(i, [](const std::string&) { return true; });
      d.angular_units(i);
      d.fitting_range(i, 1.0, [](double) { return std::string(); });
    }
    for (int k = 1; k <= static_cast<int>(state.domains.size()); ++k) d.alms_file_name(k);
    d.angular_step();
  });
  rt::close_all_units();
  if (!state.log_name.empty() && !rt::same_file(state.log_name, file)) {
    cmdfile::unlock_log(state.log_name);
    rt::remove_file(state.log_name);
  }
  return 0;
}

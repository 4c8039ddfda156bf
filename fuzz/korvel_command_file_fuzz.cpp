// korvel6's command file read through its dialogue on arbitrary contents: the core answers of the
// subunits, curves, constructs and placements, every unusable answer ending on the fatal path. The
// log name (the first record) is kept inside the scratch folder.
#include "cmdfile.hpp"
#include "dialogue.hpp"
#include "fatal.hpp"
#include "fuzz_support.hpp"
#include "stop.hpp"
#include "units.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Console console("P1\n");
  const std::string file = fuzz::scratch_file(fuzz::first_line_inside(fuzz::text(data, size)), ".cmd");
  korvel::RunState state;
  cmdfile::FatalPath fatal("korvel.err", "KorVel");
  cmdfile::CommandFile command(fatal);
  fatal.run([&] {
    command.open(file);
    korvel::Dialogue d(state, fatal, &command);
    d.computation_mode();
    d.log_file();
    d.number_of_subunits();
    d.symmetry();
    d.number_of_curves();
    for (int i = 1; i <= static_cast<int>(state.curves.size()); ++i) {
      d.construct(i);
      d.angular_units(i);
      d.fitting_range(i, 1.0, [](double) { return std::string(); });
    }
    for (int k = 1; k <= static_cast<int>(state.subunits.size()); ++k) {
      d.initial_placement(k);
      d.fixed_and_steps(k);
    }
  });
  rt::close_all_units();
  return 0;
}

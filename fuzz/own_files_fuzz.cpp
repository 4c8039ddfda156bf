// The checks that tell a program's own earlier results from a user's file under a result name, on
// arbitrary file contents: pre_trelk's initial structure, veskan's results of every kind, and the
// logs, models, fit files, plots and theoretical curves of korvel6 and trelk8e; then the same
// contents under the results' names as each result takes its name (own_files_takes.hpp), standing
// there from before, held by another run's lock, put there an instant before the taking, or in a
// name that holds a folder or a link to itself, so that the taking's refusals (another program's
// file, a held file, a failure) meet them too.
#include <string>

#include "fuzz_support.hpp"
#include "logfiles.hpp"
#include "output_file.hpp"
#include "own_files_takes.hpp"
#include "result_files.hpp"
#include "stop.hpp"
#include "units.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path folder = fuzz::scratch_folder("own-files-fuzz");
  {
    fuzz::Console console("");
    const std::string file = fuzz::scratch_file(fuzz::text(data, size), ".out");
    try {
      written_by_pre_trelk(file, 4);
      for (veskan::result_kind kind : {veskan::result_kind::answers, veskan::result_kind::fir, veskan::result_kind::fit,
                                       veskan::result_kind::pdb, veskan::result_kind::log})
        veskan::written_by_veskan(file, kind);
      cmdfile::log_program(file, 4);
      cmdfile::model_program(file, 4);
      cmdfile::is_theoretical_curve_file(file, 4);
      cmdfile::is_fit_file(file, 4);
      cmdfile::is_plot_file(file, 4);
    } catch (const rt::Stop&) {
    }
  }
  fuzz::take_result_names(folder, fuzz::text(data, size), fuzz::standing_of(size));
  return 0;
}

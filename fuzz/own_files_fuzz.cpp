// The checks that tell a program's own earlier results from a user's file under a result name, on
// arbitrary file contents: pre_trelk's initial structure, veskan's results of every kind, and the
// logs, models, fit files, plots and theoretical curves of korvel6 and trelk8e, also as the checks
// that a result makes again as it takes its name.
#include <string>

#include "fuzz_support.hpp"
#include "logfiles.hpp"
#include "output_file.hpp"
#include "result_files.hpp"
#include "stop.hpp"
#include "units.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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
    for (cmdfile::ResultKind kind : {cmdfile::ResultKind::model, cmdfile::ResultKind::fit, cmdfile::ResultKind::plot,
                                     cmdfile::ResultKind::curve})
      cmdfile::own_result(cmdfile::trelk_program, kind, {}, 4)(file);
  } catch (const rt::Stop&) {
  }
  rt::close_all_units();
  return 0;
}

// The layer between veskan's annealing engine and the outside world: it checks that the output
// files can be written, reads the prax file again, prepares the engine (refusing data or settings
// it cannot run), opens the run log and runs the annealing,
// reporting the configuration, the progress of every temperature step (with the particle model
// rewritten after each) and, at the end, the answers file, the PDB files and the two fit files.
#pragma once

#include <array>
#include <string>

#include "log_file.hpp"
#include "settings.hpp"
#include "veskan_data_interface.hpp"

namespace veskan {

// Positions of the six output names.
enum output_file : int { output_in = 0, output_fir, output_fit, output_pdb0, output_pdb1, output_log };

// The name of the output of the prefix: PREFIX.in, PREFIX.fir, PREFIX.fit, PREFIX-0.pdb, PREFIX-1.pdb
// or PREFIX.log.
std::string output_name(std::string_view prefix, output_file which);

class veskan_file_interface : public veskan_data_interface {
 public:
  void run(int& status) override;
  void report_step(annealing_record& record) override;
  void log_configuration() override;
  void destroy() override;
  void report_warming_up() override;
  void report_started() override;
  void report_finished() override;

  // Prax file name, requested unit, quiet and chained flags (and the application's own fields).
  application_settings general;
  // PREFIX.in, PREFIX.fir, PREFIX.fit, PREFIX-0.pdb, PREFIX-1.pdb, PREFIX.log; blank: not written.
  std::array<std::string, 6> output_names{std::string(file_name_length, ' '), std::string(file_name_length, ' '),
                                          std::string(file_name_length, ' '), std::string(file_name_length, ' '),
                                          std::string(file_name_length, ' '), std::string(file_name_length, ' ')};
  log_file log;
};

// Output checks (a name that is the input, not a regular file, a file no veskan run wrote, or
// not writeable stops the run with status 1 before anything is written), prax re-read and the
// checks of the data and settings, then removal of the earlier result set of the names, log,
// annealing.
void veskan_file_interface_run(veskan_file_interface& object, int& status);
// veskan_data_interface_destroy.
void veskan_file_interface_destroy(veskan_file_interface& object);
// "PRAX file:" and "Configured as:" blocks and the constant subtraction entry.
void veskan_file_interface_log_configuration(veskan_file_interface& object);
void veskan_file_interface_report_warming_up(veskan_file_interface& object);
void veskan_file_interface_report_started(veskan_file_interface& object);
// Two progress lines, the last R-factor and the per-step particle PDB file.
void veskan_file_interface_report_step(veskan_file_interface& object, annealing_record& record);
// Status entries, then PREFIX.in, the PDB files, PREFIX.fit and PREFIX.fir.
void veskan_file_interface_report_finished(veskan_file_interface& object);

// The two progress lines of a temperature step.
std::string progress_line_step(int step, double temperature, int particle_atoms, int tree_atoms,
                               int successes, int evaluations, int cpu_seconds);
std::string progress_line_fit(const annealing_record& record, int particle_atoms);
// One line of PREFIX.in: the value in 30 columns, "! " and the description.
std::string write_in_line(std::string_view value, std::string_view description);
// The result files.
void write_in_file(veskan_file_interface& object);
void write_pdb_files(veskan_file_interface& object);
void write_fit(veskan_file_interface& object);
void write_fir(veskan_file_interface& object);
// The square root of the reduced chi-square of the data against the fit; rows with an error
// that is 0 or not a number are left out, and fewer than two rows give an unreduced sum.
double fir_chi(const std::vector<double>& intensity, const std::vector<double>& error,
               const std::vector<double>& fit);

}  // namespace veskan

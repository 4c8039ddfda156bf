// Result files of korvel6 after every temperature step, all from the best state: the step line and
// the best chi values (screen and log), the model file <id>.pdb (REMARK block, then the atoms of
// every subunit and of its symmetry copies, TER after each copy) and the fit file <id>-<i>.fit of
// every curve.
#pragma once

#include <string>
#include <vector>

#include "annealing.hpp"
#include "logfiles.hpp"
#include "state.hpp"

namespace korvel {

// The run's own folder, where the log, the results and the error file go (a log name with a
// folder puts the log and the results into that folder below it): the folder of the first data
// file in an interactive run, the folder the run started in from a command file.
std::string output_folder(const RunState& state);

// Makes the output directory the working directory: the directory the file dialog held when the
// first curve was loaded, or, when none was remembered (a command-file run), the directory the run
// started in. A change that fails writes "Warning: cannot change directory to " and the directory.
void enter_output_directory(const RunState& state);

// The step record (' j: ',I3,' T:',E10.3,' Suc: ',I5,' Eva: ',I8,' CPU: ',E10.3,' F:',F7.4,' Pen: ',F7.4)
// after prefix ("" or "REMARK").
std::string step_record(const std::string& prefix, const StepReport& report, double cpu, double goal, double pen);

// The model file's name and a fit file's name (curve i, 1-based), in the log's folder below the
// output folder.
std::string model_file_name(const RunState& state);
std::string fit_file_name(const RunState& state, int i);

// The names of the files a temperature step writes: the log, the model file, the fit and plot files.
std::vector<std::string> result_file_names(const RunState& state);
// The run's input files (Alms, PDB, data, conditions and command files) by the names it opened them,
// then as absolute paths: no result may replace one.
std::vector<std::string> result_inputs(const RunState& state);
// What a result of the kind may replace when it takes its name (cmdfile::own_result): korvel6's
// own file of that kind, never an input. unit: a free unit for reading.
rt::ReplaceCheck own_result(const RunState& state, cmdfile::ResultKind kind, int unit);

// Writes the model file of the best state (the state's placement is restored afterwards).
void write_model_file(RunState& state, const BestState& best, const StepReport& report, double cpu);
// Writes the fit file of every curve.
void write_fit_files(const RunState& state, const BestState& best);
// Everything of one step: directory, log opened for appending, step line and best chi values on
// the screen and in the log, model and fit files; the log is closed again. A result or log that
// cannot be written stops the run naming it.
void write_step_outputs(RunState& state, const BestState& best, const StepReport& report);
// Opens the log in the output folder for appending; a log that does not open stops the run.
void open_log_for_appending(const RunState& state);

// The atoms of subunit k (1-based) placed by an orientation and position, and of all its symmetry
// copies: copy c holds atoms (c - 1) natoms + 1 .. c natoms.
std::vector<double> placed_copies(const RunState& state, int k, const std::array<double, 3>& orientation,
                                  const std::array<double, 3>& position);

}  // namespace korvel

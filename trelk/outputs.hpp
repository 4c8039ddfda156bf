// Result files of trelk8e, all from the best state: after every temperature step the step line
// and the best chi values (screen and log), the model file <id>.pdb (REMARK block, the chain with
// its dummy residues in the initial structure's layout and a block of atoms per domain, then the
// symmetry copies) and the fit file <id>-<i>.fit of every curve; at the end of a completed run the
// domains' final amplitudes, the theoretical curve files t-<c>.dat and the final chain penalties.
#pragma once

#include <string>
#include <vector>

#include "logfiles.hpp"
#include "state.hpp"

namespace trelk {

inline constexpr int curve_file_unit = 55;

// The model file's name, fit file i's name and the theoretical curve file c's name (1-based; the
// curve number written whole, so that curves 10 to 45 get names of their own), in the log's folder.
std::string model_file_name(const RunState& state);
std::string fit_file_name(const RunState& state, int i);
std::string curve_file_name(const RunState& state, int c);
// The theoretical curve file's name without a folder.
std::string curve_file_name(int c);
// The files the run writes: the log, the model file, the fit and theoretical curve files.
std::vector<std::string> result_file_names(const RunState& state);
// The run's input files by the names it opened them.
std::vector<std::string> result_inputs(const RunState& state);
// What a result of the kind may replace when it takes its name (cmdfile::own_result): trelk8e's
// own file of that kind, never an input. unit: a free unit for reading.
rt::ReplaceCheck own_result(const RunState& state, cmdfile::ResultKind kind, int unit);
// The first theoretical curve file name under which a file stands that trelk8e did not write (it
// has not the file's exact layout and is not empty), "" when there is none.
std::string foreign_curve_file(const RunState& state);

// The model file of the best state; cpu is the CPU time of the step.
void write_model_file(const RunState& state, double cpu);
// The fit file of every curve.
void write_fit_files(const RunState& state);
// Everything of one temperature step: the log opened for appending, the step line and the best
// chi values on the screen and in the log, the model and fit files; the log is closed again. A
// result or log that cannot be written stops the run naming it.
void write_step_outputs(const RunState& state);
// Opens the log for appending; a log that does not open stops the run.
void open_log_for_appending(const RunState& state);

// The end of a completed run: every domain's amplitudes placed at its best place, the theoretical
// curve file of every curve (unscaled model intensity on the amplitude grid), and the line of the
// best state's angle, dihedral and cross penalties on the screen.
void write_final_outputs(RunState& state);

}  // namespace trelk

// Loading of the subunits and curves of a run, as the dialogue names their files: each step reads
// its file, reports what it found on the screen and in the log, and tells the dialogue whether
// the file can be used (the dialogue asks again or ends the run).
#pragma once

#include "loadrules.hpp"
#include "state.hpp"

namespace korvel {

class Dialogue;

inline constexpr int log_unit = 3;
inline constexpr int file_unit = 4;
inline constexpr int screen_unit = 6;

// The log's first record is this text and the start date; it tells an earlier log of korvel6.
inline constexpr const char* log_start_text = "  === KORVEL06  started at         ";

// Opens the log anew at the first curve and writes its head: the start line and the echo of the
// answers so far (mode, identificator, description, seed, subunits, symmetry, curves). The file
// dialog may have moved the working folder since the log name was given: a file there that is
// not an earlier log gets the log name asked again (interactive) or ends the run; a log that
// cannot be opened ends the run.
void open_log(Dialogue& dialogue, RunState& state);
// The log's echo of curve i's construct and data file name.
void echo_curve(const RunState& state, int i, const std::string& ordinal);

// Curve i (1-based): its data file named by the dialogue and read, asked again (interactive) or
// ending the run (command file) when it does not load or holds fewer than the 10 points the
// Guinier estimate needs; the log opened at the first curve; then prepared as below.
void load_curve(Dialogue& dialogue, RunState& state, int i);

// Every curve against the amplitude grid, once subunit 1 has set it: a curve that the cut to the
// grid's s range (points_on_grid) would leave with fewer than the 10 points the Guinier estimate
// needs is refused naming its data file, the points left and its angular-unit code, likely a wrong
// one (RunDialogue::refuse_curves_off_grid): fatal from the command file or a pipe, and at a terminal
// the curve is asked again from its data file on (data file, units, fitting range).
void check_curves_on_grid(Dialogue& dialogue, RunState& state);

// Curve i (1-based) after its file is read (s, intensity, sigma and its point count in n): reports
// the points, asks its angular units and fitting range, and makes its Guinier estimate and weights.
// A fitting range that leaves fewer than 2 points, or fewer than the 10 the Guinier estimate needs,
// is a refused answer (interactive) or ends the run; nothing of it reaches the log.
void prepare_curve(Dialogue& dialogue, RunState& state, int i);

// Reads the Alms file of subunit k (1-based; state.subunits[k - 1].alms_name) into its reference
// amplitudes. Subunit 1 sets the common grid and the selection flags; a later subunit must have
// exactly the same grid, or mismatch gets the line that names both Alms files. The order used is
// at most 14 and at most subunit 1's. Reports the order and points and the warnings on the screen,
// and sets the title and the PDB file name from it.
AlmsLoad load_subunit_amplitudes(RunState& state, int k, std::string& mismatch);
// The log's lines of subunit k's Alms file once it is taken: its points and order, the warning of
// an order cut to subunit 1's, and its title.
void log_subunit_amplitudes(const RunState& state, int k);

// Subunit k (1-based) from its Alms file and the PDB file that the file's title names: a name whose
// files cannot be used (the PDB file refused with a line naming it and the Alms file) is a refused
// answer on the console (refuse_answer) and ends a command-file run; then logged and finished as
// below.
void load_subunit(Dialogue& dialogue, RunState& state, int k);

// Subunit k after its amplitudes and atoms are read (natoms, xyz, atom_names and old_centre as
// read): reports the atoms and their centre, takes the Guinier radius of its own intensity into
// RgMax, centres and letters its atoms, asks its placement, fixed flag and steps, and places its
// amplitudes in the model.
void finish_subunit(Dialogue& dialogue, RunState& state, int k);

}  // namespace korvel

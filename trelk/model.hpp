// The model trelk8e builds before the annealing: the CA model of the initial structure, the
// dummy-residue form factors, the domains and loops, the curves with their constructs, each
// domain's atoms and amplitudes placed in the model, the theoretical ranges of the curves and
// their initial model intensities. Each step reports what it found on the screen and in the log.
#pragma once

#include <string>
#include <vector>

#include "fatal.hpp"
#include "state.hpp"

namespace trelk {

class Dialogue;

// Reads the CA model of the initial structure file `name` (LOADAM), then its residue names and
// types record by record. A record count that disagrees with the CA model ("Corrupted input
// file") or a residue name outside the 20 codes (" Unknown residue") ends the run. Gives "" when
// the structure holds a domain (a residue of model code 3), else the line that refuses it.
std::string read_initial_structure(Dialogue& dialogue, RunState& state, const std::string& name);
// The CA model read: its number of residues, centre and maximum radius, on the screen and in the log.
void report_initial_structure(const RunState& state);

// The form-factor mode of the multiplier as answered (negative: individual form factors, else the
// averaged residue for every residue) and the table of that mode on its 101-point grid; the
// multiplier is kept as its absolute value.
void set_form_factors(RunState& state, double multiplier);

// The domains (runs of model code 3) and the loops between, before and after them, with every
// residue's domain and loop number and each loop's default target 3.0 n^0.33 and weight 1.0.
void make_domains_and_loops(RunState& state);

// Loads curve i's data file `name`: not_opened or refused (after the loader's lines) when it gives
// no usable curve, with why in fatal's message buffer (when given): the file and the system's reason
// when it did not open, else the loader's line or that it holds no data point.
CurveLoad load_curve_file(RunState& state, int i, const std::string& name, cmdfile::FatalPath* fatal = nullptr);
// Curve i: its data file (Dialogue::data_file, load_curve_file), then prepare_curve.
void load_curve(Dialogue& dialogue, RunState& state, int i);
// Curve i after its file is loaded: construct flags, point count, angular units, fitting range,
// Guinier estimate and weights. A range that leaves fewer than 10 points is asked again on the
// console or ends a command-file run.
void prepare_curve(Dialogue& dialogue, RunState& state, int i);

// Domain k (1-based): its Alms file and the PDB file its title names, asked again on the console
// (interactive) or ending the run (command file) while they cannot be used, also when the CA atoms
// of the PDB file are not the domain's residues in the initial structure (as many, of the same
// names in the same order); then the fixed flag, the centred and lettered atoms, the reference
// amplitudes and the amplitudes in the model.
void load_domain(Dialogue& dialogue, RunState& state, int k);

// The free-end flag: false only when both chain ends belong to fixed domains.
void set_free_end(RunState& state);

// Amplitudes of domain k placed with the given orientation and position, symmetrised.
void place_domain(const RunState& state, const Domain& domain, const std::array<double, 3>& orientation,
                  const std::array<double, 3>& position, AmplitudeArray& out);

// The residues of curve c's construct that are dummy residues of it, in chain order.
std::vector<int> construct_residues(const RunState& state, int c);

// The points of curve that the cut to the amplitude grid's s range keeps: when it reaches beyond
// the grid's last s (less the s tolerance), those up to it, else all.
int points_on_grid(const RunState& state, const Curve& curve);
// Every curve against the amplitude grid, once domain 1 has set it: a curve that the cut to the
// grid's s range would leave with fewer than 10 points is refused naming its data file, the points
// left and its angular-unit code, likely a wrong one (RunDialogue::refuse_curves_off_grid): fatal from
// the command file or a pipe, and at a terminal the curve is asked again from its data file on.
void check_curves_on_grid(Dialogue& dialogue, RunState& state);

// The form factors carried to the amplitude grid and corrected, the theoretical range of every
// curve on the grid ("NEXP reduced to " the points_on_grid of a curve cut), and the Bessel table.
void prepare_grid(RunState& state);

// The total amplitudes of curve c from the current model (its dummy residues and its domains),
// its model intensity, scaled fit and chi value.
void curve_intensity(RunState& state, int c);

}  // namespace trelk

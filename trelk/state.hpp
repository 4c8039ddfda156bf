// The run state of trelk8e: the answers of the dialogue, the CA model with its domains, loops and
// curves, the penalties and the goal of the current state, and the best state the annealing has
// found. One `RunState` lives for the whole run; every phase fills or reads its part of it.
// Texts are held without trailing blanks. Residues, domains, loops and curves are numbered from 1
// in the output; in the vectors below residue i, domain k, loop j and curve c sit at index i - 1,
// k - 1, j - 1 and c - 1. Coordinates are packed x, y, z: residue i at xyz[3(i - 1)].
#pragma once

#include <array>
#include <string>
#include <vector>

#include "amplitudes.hpp"
#include "runopening.hpp"
#include "schedule.hpp"
#include "textlengths.hpp"

namespace trelk {

// Limits of the run.
inline constexpr int max_positions = 50000;       // CA positions, the symmetry mates included
inline constexpr int max_domains = 10;
inline constexpr int max_loops = max_domains + 1;
inline constexpr int max_curves = 45;             // curve slots
inline constexpr int max_curve_points = 2048;     // points per data file
inline constexpr int min_curve_points = 10;       // fewest points a curve's Guinier estimate needs
inline constexpr int max_grid_points = 256;       // points of the amplitude grid
inline constexpr int max_order = 20;              // highest order of the amplitudes
inline constexpr int max_atoms = 50000;           // atoms per domain
inline constexpr int neighbour_slots = 5;         // neighbour codes per residue record
inline constexpr double bessel_max_distance = 400.0;  // Angstrom, reach of the Bessel table

// The direction grid's order and capacity, and the lengths of the texts read, are those korvel6
// and trelk8e share; trelk8e's own lengths follow.
using cmdfile::fibonacci_order, cmdfile::max_directions;
using cmdfile::log_name_length, cmdfile::description_length, cmdfile::data_name_length, cmdfile::alms_name_length;
using cmdfile::curve_title_length, cmdfile::alms_title_length, cmdfile::atom_name_length;
inline constexpr int structure_name_length = 78;
inline constexpr int conditions_name_length = 20;

// Model codes of the CA model.
inline constexpr int dummy_code = 0;              // dummy residue of a loop
inline constexpr int domain_code = 3;             // residue of a movable domain
inline constexpr int fixed_code = 4;              // residue of a fixed domain

// Numbers of the run.
inline constexpr double degrees_to_radians = 0.017453292519943295;
inline constexpr double radians_to_degrees = 57.29577951308232;
inline constexpr double preset_occupancy = 1.0;
inline constexpr double preset_bfactor = 20.0;
inline constexpr double default_angular_step = 20.0;  // degrees
inline constexpr char chain_letters[] = "ABCDEFGHIJ";  // domain k gets chain_letters[k - 1]
inline constexpr const char* error_file_name = "pandor.err";
inline constexpr const char* fatal_word = "Pandor";

// The CA model: one entry per residue in chain order, the symmetry mates of copy c (c = 2..nsym)
// appended as positions (c - 1) n + 1 .. c n of xyz when they are made.
struct CaModel {
  int n = 0;                          // residues
  std::vector<double> xyz;            // 3 max_positions values
  std::vector<int> code;              // model code: dummy_code, domain_code or fixed_code
  std::vector<int> second_code;       // carried through to the model file
  std::vector<int> neighbour_count;
  std::vector<int> neighbours;        // neighbour_slots per residue
  std::vector<std::string> name;      // residue name, 3 characters
  std::vector<int> type;              // 1..20 by the residue codes, 21 the averaged residue
  std::vector<int> domain;            // domain number k, 0 outside the domains
  std::vector<int> loop;              // loop number j, 0 outside the loops
  std::array<double, 3> centre{};     // centre of the initial structure
  double rmax = 0.0;                  // its maximum radius
};

// One rigid domain: a run of domain residues with its atomic model and amplitudes.
struct Domain {
  int first = 0, last = 0;            // residues first..last of the CA model
  std::string alms_name;              // Alms file name (at most 30 characters)
  std::string alms_title;             // Alms title; replaced by the PDB file name once it opened
  std::string pdb_name;               // PDB file name taken from the title
  int lm = 0;                         // order of the Alms file
  AmplitudeArray reference{0, 1};     // about the CA centroid, not turned
  AmplitudeArray current{0, 1};       // in the current place, symmetrised

  int natoms = 0;
  std::vector<double> xyz;            // atoms relative to the CA centroid
  std::vector<std::string> atom_names;  // 16-character name blocks, column 22 the chain letter
  std::array<double, 3> ca_centroid{};  // mean CA position of the PDB file
  std::array<double, 3> old_centre{};   // mean of all atoms of the PDB file
  std::array<double, 3> orientation{};  // Euler angles A, B, G, radians
  std::array<double, 3> position{};     // place of the CA centroid in the model
  bool fixed = false;
};

// One loop: the residues between two consecutive domains, or a terminal tail.
struct Loop {
  int first = 0, last = 0;            // residues first..last
  int n() const { return last - first + 1; }
  double target = 0.0;                // target Rg
  double weight = 1.0;                // Rg penalty weight
  double rg_penalty = 0.0;            // (Rg - target)^2
  double distance_penalty = 0.0;      // loop distance statistics penalty
};

// One measured curve and the model of its construct.
struct Curve {
  std::string file_name;              // data file name (at most 30 characters)
  std::string title;                  // title line of the data file (at most 80 characters)
  int first_residue = 1, last_residue = 1;  // the construct
  std::array<bool, max_domains> domain_flag{};  // domains of the construct
  std::vector<char> residue_flag;     // dummy residues of the construct, one per residue
  int angular_units = 1;
  double fitting_range = 1.0;
  int loaded_points = 0;              // points found in the file
  int n = 0;                          // points used
  std::vector<double> s;              // 1/Angstrom after the unit factor
  std::vector<double> intensity;
  std::vector<double> weight;         // 1/max(err^2, weight floor)
  double rg = 0.0;                    // Guinier estimate
  int guinier_points = 0;

  int jfirst = 0, jlast = 0, ntheo = 0;  // grid range of the curve (1-based)
  AmplitudeArray total{0, 1};         // dummy-residue and domain amplitudes of the construct
  std::vector<double> icalc_grid;     // model intensity on the amplitude grid
  std::vector<double> fit;            // scaled model intensity at the curve's n points
  double scale = 0.0;
  double chi2 = 0.0;
};

// Weights of the penalties (defaults of the dialogue).
struct PenaltyWeights {
  double angle = 10.0;
  double dihedral = 1.0;
  double cross = 100.0;
  double distance = 10.0;
  double shift = 1.0;                 // 0.0 by default for a dihedral group
  double contacts = 10.0;
};

// Raw values of the penalties of one state; the loop terms sit in the loops.
struct Penalties {
  double angle = 0.0;
  double dihedral = 0.0;
  double cross = 0.0;
  double shift = 0.0;
  double contacts = 0.0;
  double total = 0.0;                 // PEN
  std::array<double, 3> centre{};     // centre of the shift penalty
};

// One contacts condition: some alternative must bring a residue of copy1 (first1..last1) within D
// of one of copy2 (first2..last2). Bounds of 0 are stored replaced by the number of residues.
struct Condition {
  double distance = 0.0;
  std::vector<std::array<int, 6>> alternatives;  // copy1 first1 last1 copy2 first2 last2
  double penalty = 0.0;
};

// Annealing schedule.
using Schedule = cmdfile::AnnealingSchedule;

// The best state found by the annealing, the source of every result file.
struct BestState {
  double goal = 0.0;
  Penalties penalties;
  std::vector<Loop> loops;            // loop penalties
  std::vector<double> condition_penalties;
  std::vector<double> chi2;           // per curve
  std::vector<std::vector<double>> fit;  // per curve, the scaled fit at its points
  std::vector<std::array<double, 3>> orientation, position;  // per domain
  std::vector<double> xyz;            // CA positions of the n residues
};

// The run frame, the opening answers, the random sequence and the direction grid of the pivot
// moves are the RunOpening's.
// What became of a curve's data file: not_opened when the file did not open, refused when it gave
// no usable curve.
enum class CurveLoad { loaded, not_opened, refused };

struct RunState : cmdfile::RunOpening {
  std::vector<std::string> ordinals;  // "1-st" .. "45-th"

  // Dialogue.
  std::string structure_name;         // initial structure file
  double multiplier = 1.0;            // dummy-residue form-factor multiplier (absolute value)
  bool individual_ff = false;         // individual form factors (negative multiplier)
  std::string symmetry = "P1";        // as SYMIND left it
  int nfold = 1, ndih = 1, nsym = 1;
  PenaltyWeights weights;
  std::string conditions_file;        // empty for none
  double angular_step = 0.0;          // radians
  Schedule schedule;

  // Model.
  CaModel ca;
  std::vector<Domain> domains;
  std::vector<Loop> loops;
  bool free_end = true;               // pivot moves allowed: not both chain ends fixed
  std::vector<Curve> curves;
  std::vector<Condition> conditions;

  // Amplitude grid (the first domain's) and the form factors.
  int ns = 0;
  std::vector<double> grid;           // S(1..NS)
  int lm = 0;                         // the first domain's order, used for all amplitude algebra
  std::vector<int> selection;         // selection flags, one per packed entry
  std::vector<double> ff_s;           // the 101 s values of the form-factor table
  std::vector<double> ff;             // 21 curves, curve t at (t - 1) 256 (table grid, then amplitude grid)
  std::vector<double> ff_correction;  // correction curve of the mode

  // Chain geometry of the current state (element i - 1 for residue i).
  std::vector<double> angles;         // virtual bond angles, degrees
  std::vector<double> dihedrals;      // virtual dihedrals, degrees

  // Goal of the current state.
  Penalties penalties;
  double goal = 0.0;                  // f

  // Annealing counters and the best state.
  int step = 0;                       // temperature step j
  double temperature = 0.0;
  int successes = 0;                  // of the current step
  long evaluations = 0;               // trials since the annealing started
  BestState best;
};

}  // namespace trelk

// The run state of korvel6: what the dialogue answers, what the loading of curves and subunits
// makes of them, and what the penalties, the goal and the annealing work on. One `RunState` lives
// for the whole run; every phase fills or reads its part of it.
// Texts are held without trailing blanks (names at most their declared length); indices that the
// output shows (subunits, curves, atoms, grid points) are 1-based where a field says so.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "amplitudes.hpp"
#include "runopening.hpp"
#include "schedule.hpp"
#include "textlengths.hpp"

namespace korvel {

// Limits of the run.
inline constexpr int max_subunits = 10;
inline constexpr int max_curves = 45;               // curve slots (the dialogue's own bound can reach 55)
inline constexpr int max_curve_points = 2048;       // points per data file
inline constexpr int max_grid_points = 256;         // points of the amplitude grid
inline constexpr int loaded_amplitude_order = 20;   // highest order an Alms file may bring
inline constexpr int used_amplitude_order = 14;     // highest order used for intensities and cross terms
inline constexpr int max_atoms = 50000;             // atoms per subunit
inline constexpr int max_reference_atoms = 5000;    // reference atoms per subunit
inline constexpr int max_positions = 60;            // equivalent positions of the symmetry
inline constexpr int max_nodes = max_positions * max_subunits;  // subunit copies
inline constexpr int max_conditions = 20;           // contacts conditions
inline constexpr int max_alternatives = 10;         // alternatives of one condition
inline constexpr int min_guinier_points = 10;       // fewest points of a curve that its Guinier estimate needs

// The direction grid's order and capacity, and the lengths of the texts read, are those korvel6
// and trelk8e share.
using cmdfile::fibonacci_order, cmdfile::max_directions;
using cmdfile::log_name_length, cmdfile::description_length, cmdfile::data_name_length, cmdfile::alms_name_length;
using cmdfile::curve_title_length, cmdfile::alms_title_length, cmdfile::atom_name_length;

// Numbers of the run.
inline constexpr double degrees_to_radians = 0.017453292519943295;
inline constexpr double radians_to_degrees = 57.29577951308232;
inline constexpr double contact_distance = 3.8;     // Angstrom, overlap and contacts of the reference atoms
inline constexpr double preset_occupancy = 1.0;
inline constexpr double preset_bfactor = 20.0;
inline constexpr char chain_letters[] = "ABCDEFGHIJ";  // subunit k gets chain_letters[k - 1]
inline constexpr const char* error_file_name = "korvel.err";

// Point-group symmetry common to every construct.
struct Symmetry {
  std::string symbol = "P1";  // as answered, upper-cased, at most 4 characters
  int nfold = 1;              // order of the main axis (along z)
  int ndih = 1;               // 1, or 2 for a dihedral or special group
  int ntot = 1;               // number of equivalent positions
  bool icosahedral() const { return symbol == "PICO"; }
  bool cubic() const { return symbol == "P23" || symbol == "P432"; }
};

// One measured curve fitted by the model of its construct.
struct Curve {
  std::string file_name;             // data file name (at most 30 characters)
  std::string title;                 // title line of the data file (at most 80 characters)
  int first_subunit = 1;             // construct: subunits first..last (1-based)
  int last_subunit = 1;
  std::array<int, max_subunits> construct{};  // flag(k - 1) = 1 for the subunits of the construct
  int loaded_points = 0;             // points found in the file
  int n = 0;                         // points used: after the fitting range (and later the grid match)
  int angular_units = 1;             // the code answered (1..4 convert, others leave s alone)
  double fitting_range = 1.0;        // fraction of Smax answered
  std::vector<double> s;             // 1/Angstrom, 4 pi sin(theta)/lambda, after the unit factor
  std::vector<double> intensity;     // measured intensity
  std::vector<double> sigma;         // errors as read
  std::vector<double> weight;        // 1/max(sigma^2, w0) for the first n points
  double rg = 0.0;                   // Guinier estimate of the first n points
  int guinier_points = 0;

  // Model of the curve (goal function).
  int jfirst = 0, jlast = 0, ntheo = 0;  // grid range matched to the measured s (1-based)
  std::vector<double> icalc;         // model curve on the amplitude grid
  std::vector<double> ifit;          // scaled fit on the measured s(1..n)
  double scale = 0.0;
  double chi2 = 0.0;
};

// One rigid subunit: its amplitudes, its atoms and where it stands in the model.
struct Subunit {
  std::string alms_name;             // Alms file name (at most 30 characters)
  std::string alms_title;            // title of the Alms file
  std::string pdb_name;              // PDB file name taken from the Alms title
  int lm_loaded = 0;                 // order found in the Alms file (at most 20)
  int lm = 0;                        // order used (at most 14, and at most subunit 1's)
  AmplitudeArray reference{0, 1};    // amplitudes as loaded: centre at the origin, orientation of the PDB file
  AmplitudeArray amplitudes{0, 1};   // turned, moved to the position and symmetrised
  std::vector<double> intensity;     // of the symmetrised amplitudes on the grid, NS values
  double rg = 0.0;                   // Guinier radius of the loaded amplitudes' intensity

  int natoms = 0;
  std::vector<double> xyz;           // x, y, z of atom i at 3(i-1)..3(i-1)+2, centred on the old centre
  std::vector<std::string> atom_names;  // 16-character name blocks, column 22 (position 11) the chain letter
  std::array<double, 3> old_centre{};   // centre of the atoms as read
  std::array<double, 3> position{};     // centre of the subunit in the model, Angstrom
  std::array<double, 3> orientation{};  // Euler angles A, B, G, radians

  bool fixed = false;
  double spatial_step = 0.0;         // largest shift of one move, Angstrom (0 when fixed)
  double angular_step = 0.0;         // largest rotation of one move, radians (0 when fixed)

  // Reference atoms ("CA" or "P " at PDB columns 14-15), in file order.
  std::vector<int> reference_atoms;        // 1-based indices into the atoms
  std::vector<double> reference_xyz;       // their centred coordinates, 3 per atom
};

enum class Shape { unknown, prolate, oblate };
enum class Direction { unknown, along_z, across_z };

// Weights of the penalties (defaults of the dialogue).
struct PenaltyWeights {
  double cross = 10.0;            // wc
  double disconnectivity = 10.0;  // wd
  double contacts = 10.0;         // wk
  double anisometry = 0.0;        // wa: 1.0 by default for a prolate or oblate shape
  double shift = 1.0;             // ws: 0.0 by default for NDIH = 2 or any fixed subunit
};

// Values of the penalties and the goal in one state.
struct Penalties {
  double cross = 0.0;
  double disconnectivity = 0.0;
  double shift = 0.0;
  double anisometry = 0.0;
  double contacts = 0.0;
  double total = 0.0;             // PEN
  std::array<double, 3> centre{}; // overall centre C
};

// One contacts condition: some alternative must bring a reference atom of copy1 (numbered
// first1..last1) within D of one of copy2 (first2..last2). Bounds of 0 are stored replaced by the
// copy's number of reference atoms.
struct Condition {
  double distance = 0.0;                         // D, Angstrom
  std::vector<std::array<int, 6>> alternatives;  // copy1 first1 last1 copy2 first2 last2
  double penalty = 0.0;                          // (dmin - D)^2 when dmin > D, else 0
  double best_penalty = 0.0;                     // the penalty in the best state
};

// Annealing schedule.
using Schedule = cmdfile::AnnealingSchedule;

// The run frame, the opening answers, the random sequence and the direction grid of the moves are
// the RunOpening's.
struct RunState : cmdfile::RunOpening {
  // Dialogue.
  Symmetry symmetry;
  Shape shape = Shape::unknown;
  Direction direction = Direction::unknown;
  PenaltyWeights weights;
  Schedule schedule;
  std::string conditions_file;      // contacts conditions file name, empty for none
  std::string data_directory;       // directory the file dialog held when the first curve was loaded
  std::string start_directory;      // working directory at start: a command-file run's outputs go there
  std::vector<std::string> input_paths;  // every input file as opened, absolute (the file dialog moves the working folder)

  // Curves.
  std::vector<Curve> curves;

  // Subunits and their common amplitude grid.
  std::vector<Subunit> subunits;
  int ns = 0;                       // points of the amplitude grid (subunit 1's)
  std::vector<double> grid;         // s(1..NS) of the amplitude grid
  int lm_grid = 0;                  // order of subunit 1 as loaded (selection flags up to it)
  std::vector<int> selection;       // selection flags of the amplitude algebra, one per packed entry
  int nattot = 0;                   // atoms of all subunits
  int nfixed = 0;                   // fixed subunits
  double rgmax = 1.0;               // largest Guinier radius of the subunits' intensities, at least 1.0

  // Reference atoms of every subunit copy (node) in the model frame: node (j - 1) nsub + k is copy
  // j of subunit k; node n holds node_atoms[n - 1] points in slot n of node_xyz (slots.hpp layout).
  int nnodes = 0;
  std::vector<int> node_atoms;
  std::vector<double> node_xyz;

  // Cross terms CT of subunits I > J on the grid, NS values each, at entry INDXOFF(I, J) - 1.
  std::vector<std::vector<double>> cross_terms;

  // Contacts conditions (none when the file is not given).
  std::vector<Condition> conditions;

  // Goal.
  Penalties penalties;
  double goal = 0.0;                // f
};

}  // namespace korvel

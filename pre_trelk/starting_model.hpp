// pre_trelk's starting model: the sequence of the whole protein, its domains placed where their
// residues occur in the sequence with their CA positions as read, and generated CA chains for the
// rest (random walks for the terminal tails, zigzags for the loops between domains).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "command_line.hpp"

inline constexpr int max_residues = 10000;
inline constexpr int max_domains = 10;
inline constexpr int direction_count = 4182;  // the Fibonacci grid of order 18
inline constexpr double moved_domain_spacing = 2.508;  // per loop residue, for a loop too short to close

struct starting_model {
  int nres = 0;
  std::vector<int> seq;          // residue codes 1..20
  std::vector<double> xyz;       // CA positions, residue k at 3(k - 1)
  std::vector<int> code;         // model code: 3 taken from a domain file, 0 generated
  std::vector<int> istart, iend;  // first and last residue of each domain, in chain order
  std::vector<double> theta, phi;  // step directions of the random walks
  int seed = -1;                  // random generator seed shared by every walk
};

// The residues of a domain file: codes and CA positions in file order.
struct domain_residues {
  std::vector<int> codes;
  std::vector<double> xyz;
};

// Starts a model of the sequence: every residue generated, at the origin; the direction grid built.
void starting_model_init(starting_model& model, const std::vector<int>& seq, int seed);

// Reads the CA records ("ATOM" in columns 1-4, "CA" in 14-15) of the PDB file on the open unit LU.
// An unknown residue name stops the run; false, with PROBLEM saying why, when a line or a position
// cannot be read or when the file holds no CA record.
bool read_domain_residues(int LU, domain_residues& domain, std::string& problem);

// Places the next domain (at least one residue), read from the domain file FILE, at the first
// stretch of the sequence after the previous domain whose codes equal its own; when there is none
// the run stops, naming the file and the domain's residues.
void place_domain(starting_model& model, const domain_residues& domain, std::string_view file);

// Generates the N-terminal tail, the loops between domains (moving a domain whose loop cannot
// span the distance to the previous one) and the C-terminal tail.
void build_missing_chains(starting_model& model);

// Subtracts the mean CA position from every position.
void shift_to_origin(starting_model& model);

// The records of the initial structure file, one per residue.
std::vector<std::string> initial_structure_records(const starting_model& model);

// The whole pre_trelk run on the console.
void DAMCHA01();

// How pre_trelk is run, as --help shows it: no argument.
const cmdfile::ProgramUsage& command_line_usage();

// What pre_trelk's main does: a file-size limit made a write error (not a signal that ends the
// process), the command line given to the host layer and read (--help, an option or an argument
// ends the program there: cmdfile::take_command_line), the run; gives the exit status: 0 after a
// completed run and after --help, 1 after a fatal message or a refused option or argument, 2 at the
// end of standard input at a question.
int pre_trelk_main(int argc, const char* const* argv);

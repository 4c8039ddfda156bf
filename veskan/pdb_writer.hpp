// PDB output of veskan's dummy-atom model: the atoms of the model (symmetry mates included) are
// copied into a flat record set, optionally with the particle atoms ordered into pseudo chains,
// then one phase at a time is written as ATOM records of CA atoms of aspartate residues with TER
// records between chains, after a REMARK 265 block of summary values.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dummy_atom.hpp"
#include "dummy_atom_model.hpp"
#include "enumerations.hpp"
#include "vector.hpp"

namespace veskan {

struct pdb_record {
  int serial = 0;
  double x = 0.0, y = 0.0, z = 0.0;
  char chain = 'A';
  phase atom_phase = phase_solvent;
};

struct pdb_record_set {
  std::vector<pdb_record> records;  // one slot per atom of the model's tree
  double radius = 0.0;
  int chain_index = 0;              // 0 to 60
  int count = 0;
};

// The 61 chain letters in use, "A" to "8".
inline constexpr int pdb_chain_letters = 61;
// The letter of a chain index.
char pdb_chain_letter(int chain_index);
// Advances the chain index modulo 61.
void pdb_advance_chain(pdb_record_set& set);

// Fills the set from the model: solvent atoms, then particle atoms (in pseudo-chain order when
// chained), each list followed by its symmetry mates.
void pdb_from_model(pdb_record_set& set, const dummy_atom_model& model, bool chained);
// Appends the atoms of the list and their mates (the model's sentinel left out).
void pdb_fill_records(pdb_record_set& set, const std::vector<dummy_atom*>& atoms,
                      const dummy_atom_model& model, bool chained);
// The pseudo-chain order of the positions: the insertion path from the first one.
std::vector<int> pdb_insertion_path(const std::vector<vector>& positions, double radius);
// pdb_write_phase for the given phase (particle unless given).
void pdb_write(const pdb_record_set& set, int unit, phase which = phase_particle);
// The ATOM and TER records of one phase, ending with a TER record.
void pdb_write_phase(const pdb_record_set& set, int unit, phase which);
// One ATOM record (record names "ATOM  "); an unknown phase stops the run.
void pdb_write_records(int unit, int serial, std::string_view record, char chain, int residue,
                       phase which, double x, double y, double z);
// One TER record.
void pdb_write_ter(int unit, int serial, char chain, int residue);
// The REMARK 265 block; each optional value adds its lines.
void pdb_write_remarks(int unit, std::string_view software, int overall_count, int phase_count,
                       std::string_view phase_text, std::optional<double> radius = std::nullopt,
                       std::optional<double> atom_volume = std::nullopt,
                       std::optional<vector> centre = std::nullopt,
                       std::optional<double> radius_of_gyration = std::nullopt,
                       std::optional<double> max_diameter = std::nullopt,
                       std::optional<double> rfactor = std::nullopt);
// Frees the records.
void pdb_delete(pdb_record_set& set);

// The ATOM and TER records as texts (what the writers put on their unit).
std::string pdb_atom_line(int serial, std::string_view record, char chain, int residue, phase which,
                          double x, double y, double z);
std::string pdb_ter_line(int serial, char chain, int residue);

}  // namespace veskan

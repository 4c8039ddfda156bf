// PDB records of the dummy-atom model: record set, pseudo chains, ATOM, TER and REMARK lines.
#include "pdb_writer.hpp"

#include <algorithm>
#include <limits>

#include "format.hpp"
#include "libutil.hpp"
#include "units.hpp"

namespace veskan {

namespace {

// pdb_chain_letter takes the index modulo pdb_chain_letters, so after the last letter the chains
// start again at 'A'.
constexpr char chain_alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Consecutive atoms farther apart than this start a new chain (only when atoms are small enough
// for neighbours to lie closer).
constexpr double chain_break_distance = 4.1;

// Every remark carries the "REMARK 265 " prefix; an empty text gives the prefix alone, the blank
// remark line.
void write_remark(int unit, std::string_view text) {
  std::string line = "REMARK 265 ";
  line += text;
  rt::write_line(unit, line);
}

}  // namespace

char pdb_chain_letter(int chain_index) { return chain_alphabet[chain_index % pdb_chain_letters]; }

void pdb_advance_chain(pdb_record_set& set) { set.chain_index = (set.chain_index + 1) % pdb_chain_letters; }

// Cheapest insertion: the path starts with atom 0 and its nearest atom, then each round inserts an
// unvisited atom between the path pair where the detour d(a,j) + d(b,j) - d(a,b) is smallest. The
// result holds each index from 0 to n-1 exactly once.
std::vector<int> pdb_insertion_path(const std::vector<vector>& positions, double radius) {
  // Distances are recomputed where needed rather than held as an n by n matrix; the values are
  // the same either way, as vector_distance is symmetric to the last bit.
  const int n = static_cast<int>(positions.size());
  std::vector<int> path;
  if (n == 0) return path;
  path.reserve(static_cast<std::size_t>(n));
  std::vector<char> visited(static_cast<std::size_t>(n), 0);
  auto d = [&](int i, int j) { return vector_distance(positions[i], positions[j]); };

  path.push_back(0);
  visited[0] = 1;
  if (n == 1) return path;
  int nearest = -1;
  double nearest_distance = std::numeric_limits<double>::max();
  // A strict comparison keeps the lowest index among equally near atoms.
  for (int j = 1; j < n; ++j) {
    const double dj = d(0, j);
    if (nearest < 0 || dj < nearest_distance) nearest = j, nearest_distance = dj;
  }
  path.push_back(nearest);
  visited[static_cast<std::size_t>(nearest)] = 1;

  // A detour no longer than one atom diameter is taken at once, without scanning the remaining
  // pairs; for example, radius 1.9 accepts any detour up to 3.8.
  const double enough = 2.0 * radius;
  for (int inserted = 2; inserted < n; ++inserted) {
    double best = std::numeric_limits<double>::max();
    std::size_t best_pair = 0;
    int best_atom = -1;
    for (std::size_t k = 0; k + 1 < path.size(); ++k) {
      const int a = path[k], b = path[k + 1];
      int atom = -1;
      double smallest = 0.0;
      // For the pair (a, b), this finds the unvisited atom with the smallest sum of distances to
      // both, the first one on ties.
      for (int j = 0; j < n; ++j) {
        if (visited[static_cast<std::size_t>(j)]) continue;
        const double sum = d(a, j) + d(b, j);
        if (atom < 0 || sum < smallest) atom = j, smallest = sum;
      }
      const double cost = smallest - d(a, b);
      // With <=, the later pair wins among equal costs.
      if (cost <= best) best = cost, best_pair = k, best_atom = atom;
      if (best <= enough) break;
    }
    // The atom goes between path[best_pair] and path[best_pair + 1].
    path.insert(path.begin() + static_cast<std::ptrdiff_t>(best_pair + 1), best_atom);
    visited[static_cast<std::size_t>(best_atom)] = 1;
  }
  return path;
}

// Columns: record name padded to 6, serial in 5, the fixed "  CA  ASP " atom and residue, chain,
// residue in 4, coordinates as F8.3, occupancy 1.0, B factor 20.0, then the digit '1' + which.
// Only the solvent and particle phases pass the check; any other phase stops the run.
std::string pdb_atom_line(int serial, std::string_view record, char chain, int residue, phase which,
                          double x, double y, double z) {
  if (which != phase_solvent && which != phase_particle)
    die_detail("internal error", "pdb_write_records: unknown particle phase");
  std::string line = rt::field_a(record, 6);
  line += rt::field_i(serial, 5);
  line += "  CA  ASP ";
  line += chain;
  line += rt::field_i(residue, 4);
  line += "    ";
  line += rt::field_f(x, 8, 3);
  line += rt::field_f(y, 8, 3);
  line += rt::field_f(z, 8, 3);
  line += rt::field_f(1.0, 6, 1);
  line += rt::field_f(20.0, 6, 1);
  line += " 0 ";
  line += static_cast<char>('1' + which);
  line += " 201";
  return line;
}

std::string pdb_ter_line(int serial, char chain, int residue) {
  std::string line = "TER   ";
  line += rt::field_i(serial, 5);
  line += "      ASP ";
  line += chain;
  line += rt::field_i(residue, 4);
  return line;
}

void pdb_write_records(int unit, int serial, std::string_view record, char chain, int residue,
                       phase which, double x, double y, double z) {
  rt::write_line(unit, pdb_atom_line(serial, record, chain, residue, which, x, y, z));
}

void pdb_write_ter(int unit, int serial, char chain, int residue) {
  rt::write_line(unit, pdb_ter_line(serial, chain, residue));
}

// Resets the set, then splits the model's atoms by phase; every atom whose phase is not particle
// goes with the solvent. The solvent is always filled unchained and first, so its chain letters
// come before the particle's. Atom list positions run from 1 to the size.
void pdb_from_model(pdb_record_set& set, const dummy_atom_model& model, bool chained) {
  set.records.clear();
  set.records.reserve(static_cast<std::size_t>(dummy_atom_kdtree_count(model.tree)));
  set.radius = model.radius;
  set.chain_index = 0;
  set.count = 0;
  std::vector<dummy_atom*> solvent, particle;
  for (std::int32_t i = 1; i <= dummy_atom_list_size(model.atoms); ++i) {
    dummy_atom* atom = dummy_atom_list_get(model.atoms, i);
    (atom->phase == phase_particle ? particle : solvent).push_back(atom);
  }
  pdb_fill_records(set, solvent, model, false);
  // Only a chained run reorders the particle atoms, along the insertion path of their positions.
  if (chained && !particle.empty()) {
    std::vector<vector> positions;
    positions.reserve(particle.size());
    for (const dummy_atom* atom : particle) positions.push_back(atom->position);
    std::vector<dummy_atom*> ordered;
    ordered.reserve(particle.size());
    // The path indexes positions, which run parallel to particle, so the same index selects the
    // atom.
    for (const int i : pdb_insertion_path(positions, set.radius)) ordered.push_back(particle[static_cast<std::size_t>(i)]);
    particle.swap(ordered);
  }
  pdb_fill_records(set, particle, model, chained);
}

// Appends the atoms in list order, then their symmetry mates pass by pass, so mate j of every atom
// follows mate j - 1 of all atoms.
void pdb_fill_records(pdb_record_set& set, const std::vector<dummy_atom*>& atoms,
                      const dummy_atom_model& model, bool chained) {
  auto append = [&set](const dummy_atom* atom) {
    set.records.push_back({atom->serial, atom->position.x, atom->position.y, atom->position.z,
                           pdb_chain_letter(set.chain_index), atom->phase});
    set.count = static_cast<int>(set.records.size());
  };
  // A new chain after atom i when its successor in the list lies too far away for a bond.
  const bool may_break = chained && 2.0 * set.radius < chain_break_distance;
  // The test uses atoms i and i + 1 of the list in every pass, so the mates break their chains
  // where the originals do.
  auto breaks_after = [&](std::size_t i) {
    return may_break && i + 1 < atoms.size() &&
           dummy_atom_distance(atoms[i], atoms[i + 1]) > chain_break_distance;
  };

  for (std::size_t i = 0; i < atoms.size(); ++i) {
    append(atoms[i]);
    if (breaks_after(i)) pdb_advance_chain(set);
  }
  // Advanced after the original atoms, so that the first mate pass starts a new chain letter.
  pdb_advance_chain(set);

  std::int32_t passes = 0;
  // The number of passes is the largest mate count; in later passes, atoms with fewer mates are
  // skipped.
  for (const dummy_atom* atom : atoms) passes = std::max(passes, dummy_atom_list_size(atom->symmetry_mates));
  for (std::int32_t j = 1; j <= passes; ++j) {
    for (std::size_t i = 0; i < atoms.size(); ++i) {
      const dummy_atom_list& mates = atoms[i]->symmetry_mates;
      if (dummy_atom_list_size(mates) < j) continue;
      const dummy_atom* mate = dummy_atom_list_get(mates, j);
      // A mate equal to model.sentinel is not written, but the break test for position i still
      // runs.
      if (mate != model.sentinel) append(mate);
      if (breaks_after(i)) pdb_advance_chain(set);
    }
    pdb_advance_chain(set);
  }
}

void pdb_write(const pdb_record_set& set, int unit, phase which) { pdb_write_phase(set, unit, which); }

// Writes only the records of the given phase. A TER line closes each chain where the letter
// changes, and another closes the last one; ATOM and TER lines share one running serial. With no
// record of the phase, the only line is a TER with serial 1 and a blank chain.
void pdb_write_phase(const pdb_record_set& set, int unit, phase which) {
  int serial = 0;
  int residues = 0;
  char chain = ' ';
  // Residue numbers run 2, 3, ..., 10, 1, 2, ... over the ATOM and TER records written.
  auto next_residue = [&residues] { return ++residues % 10 + 1; };
  for (int i = 0; i < set.count; ++i) {
    const pdb_record& r = set.records[static_cast<std::size_t>(i)];
    if (r.atom_phase != which) continue;
    // A blank chain means that no record of the phase has been seen yet; the first record sets it.
    if (chain == ' ') chain = r.chain;
    if (r.chain != chain) {
      const int s = ++serial;
      pdb_write_ter(unit, s, chain, next_residue());
      chain = r.chain;
    }
    const int s = ++serial;
    pdb_write_records(unit, s, "ATOM  ", r.chain, next_residue(), r.atom_phase, r.x, r.y, r.z);
  }
  const int s = ++serial;
  pdb_write_ter(unit, s, chain, next_residue());
}

void pdb_write_remarks(int unit, std::string_view software, int overall_count, int phase_count,
                       std::string_view phase_text, std::optional<double> radius,
                       std::optional<double> atom_volume, std::optional<vector> centre,
                       std::optional<double> radius_of_gyration, std::optional<double> max_diameter,
                       std::optional<double> rfactor) {
  write_remark(unit, "");
  write_remark(unit, "EXPERIMENT TYPE: THEORETICAL MODELLING");
  write_remark(unit, " METHOD USED TO DETERMINE THE STRUCTURE: AB INITIO SHAPE");
  write_remark(unit, std::string(41, ' ') + "DETERMINATION");
  write_remark(unit, "");
  write_remark(unit, " SOFTWARE USED    : " + std::string(software));
  write_remark(unit, " SOFTWARE AUTHORS : KRAV Vostrel");
  write_remark(unit, "");
  write_remark(unit, "EXPERIMENTAL DETAILS :");
  write_remark(unit, " Overall number of dummy atoms : " + rt::field_i(overall_count, 0));
  write_remark(unit, " Output phase                  : " + std::string(phase_text));
  write_remark(unit, " Dummy atoms in output phase   : " + rt::field_i(phase_count, 0));
  if (radius) write_remark(unit, " Dummy atom radius             : " + rt::field_f(*radius, 10, 3));
  if (atom_volume) {
    // The float 0.74 widened to double, not the exact decimal 0.74; each atom volume is divided by
    // it, so 100 atoms of volume 7.4 give a total of about 1000 and a mass estimate of about 500.
    const double packing = static_cast<double>(0.74f);
    const double total = phase_count * *atom_volume / packing;
    write_remark(unit, " Dummy atom volume             : " + rt::field_e(*atom_volume / packing, 10, 3));
    write_remark(unit, " Total excluded DAM volume     : " + rt::field_e(total, 10, 3));
    write_remark(unit, " Molecular Mass Estimate       : " + rt::field_e(total / 2.0, 10, 3));
  }
  if (centre)
    write_remark(unit, " Phase center                  : " + rt::field_f(centre->x, 10, 3) +
                           rt::field_f(centre->y, 10, 3) + rt::field_f(centre->z, 10, 3));
  if (radius_of_gyration)
    write_remark(unit, " Phase radius of gyration      : " + rt::field_f(*radius_of_gyration, 10, 3));
  if (max_diameter) write_remark(unit, " Maximum phase diameter        : " + rt::field_e(*max_diameter, 10, 3));
  if (rfactor) write_remark(unit, " Final R-factor                : " + rt::field_e(*rfactor, 10, 3));
  write_remark(unit, "");
}

// Releases the records' storage; radius and chain_index keep their values.
void pdb_delete(pdb_record_set& set) {
  set.records.clear();
  set.records.shrink_to_fit();
  set.count = 0;
}

}  // namespace veskan

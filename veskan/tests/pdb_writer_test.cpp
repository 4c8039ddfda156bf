// PDB writer: ATOM, TER and REMARK layouts column by column, chain letters, phases written
// apart, symmetry mates, pseudo chains, and the insertion path against the literal algorithm.
#include "pdb_writer.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "stop.hpp"
#include "stop_capture.hpp"
#include "units.hpp"

namespace {

// Sends rt standard output into a string stream while the object lives and clears the redirection
// (nullptr) when it is destroyed; lines() splits on newlines, so a final newline yields no
// trailing empty entry.
struct CaptureStdout {
  std::ostringstream out;
  CaptureStdout() { rt::set_standard_output(&out); }
  ~CaptureStdout() { rt::set_standard_output(nullptr); }
  std::vector<std::string> lines() const {
    std::vector<std::string> all;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) all.push_back(line);
    return all;
  }
};

// Columns first..last (1-based, inclusive) of a record.
std::string columns(const std::string& line, std::size_t first, std::size_t last) {
  // Converts 1-based inclusive columns to substr arguments, e.g. columns 7..11 become substr(6,
  // 5).
  return line.substr(first - 1, last - first + 1);
}

// A hand-built model: atoms at the given positions and phases, without mates.
struct TestModel {
  veskan::dummy_atom_model model;
  // The model starts with one stored atom reached through first(); the tests rely on it, e.g.
  // eleven add() calls give a record count of 12.
  TestModel(double radius, veskan::symmetry_code symmetry = veskan::symmetry_p1) {
    veskan::dummy_atom_model_init(model, symmetry, radius);
  }
  ~TestModel() { veskan::dummy_atom_model_delete(model); }
  veskan::dummy_atom* first() { return veskan::dummy_atom_list_get(model.atoms, 1); }
  veskan::dummy_atom* add(double x, double y, double z, veskan::phase p) {
    veskan::dummy_atom* atom = nullptr;
    veskan::dummy_atom_new(atom, x, y, z, model.radius);
    // Serials continue from the list size, so the added atoms are numbered 2, 3, ... after the
    // initial atom.
    atom->serial = veskan::dummy_atom_list_size(model.atoms) + 1;
    atom->phase = p;
    veskan::dummy_atom_list_append(model.atoms, atom);
    // Each atom goes into both the list and the kd-tree; pdb_from_model's record count is checked
    // against the tree count.
    veskan::dummy_atom_kdtree_insert(model.tree, atom);
    return atom;
  }
  veskan::dummy_atom* add_mate(veskan::dummy_atom* atom, double x, double y, double z) {
    veskan::dummy_atom* mate = nullptr;
    veskan::dummy_atom_new(mate, x, y, z, model.radius);
    // Mate serials are offset by 1000 so that mate records can be told apart in the expected
    // output, e.g. 1002 for atom 2.
    mate->serial = 1000 + atom->serial;
    mate->phase = atom->phase;
    // Mates are attached to their atom and the tree but not to the atom list.
    veskan::dummy_atom_add_symmetry_mate(atom, mate);
    veskan::dummy_atom_kdtree_insert(model.tree, mate);
    return mate;
  }
};

TEST(PdbRecords, AtomLineColumnByColumn) {
  const std::string line = veskan::pdb_atom_line(12, "ATOM  ", 'B', 7, veskan::phase_particle, 1.5, -2.25, 10.0);
  ASSERT_EQ(line.size(), 74u);
  EXPECT_EQ(columns(line, 1, 6), "ATOM  ");
  EXPECT_EQ(columns(line, 7, 11), "   12");
  EXPECT_EQ(columns(line, 12, 12), " ");
  EXPECT_EQ(columns(line, 13, 16), " CA ");
  EXPECT_EQ(columns(line, 17, 17), " ");
  EXPECT_EQ(columns(line, 18, 20), "ASP");
  EXPECT_EQ(columns(line, 21, 21), " ");
  EXPECT_EQ(columns(line, 22, 22), "B");
  EXPECT_EQ(columns(line, 23, 26), "   7");
  EXPECT_EQ(columns(line, 27, 30), "    ");
  EXPECT_EQ(columns(line, 31, 38), "   1.500");
  EXPECT_EQ(columns(line, 39, 46), "  -2.250");
  EXPECT_EQ(columns(line, 47, 54), "  10.000");
  EXPECT_EQ(columns(line, 55, 60), "   1.0");
  EXPECT_EQ(columns(line, 61, 66), "  20.0");
  EXPECT_EQ(columns(line, 67, 74), " 0 2 201");

  // Serial 99999 is the widest value that fits columns 7-11, and '8' is the chain letter at index
  // 60. -999.9994 rounds to -999.999, which fills all eight columns.
  const std::string solvent = veskan::pdb_atom_line(99999, "ATOM  ", '8', 1, veskan::phase_solvent,
                                                    -999.9994, 0.0, -10000.0);
  EXPECT_EQ(columns(solvent, 7, 11), "99999");
  EXPECT_EQ(columns(solvent, 22, 22), "8");
  EXPECT_EQ(columns(solvent, 31, 38), "-999.999");
  // -10000.000 needs nine characters, so the field is filled with asterisks instead.
  EXPECT_EQ(columns(solvent, 47, 54), "********");  // does not fit F8.3
  // Column 70 separates the phases: '2' for particle in the first line, '1' for solvent.
  EXPECT_EQ(columns(solvent, 70, 70), "1");
}

TEST(PdbRecords, TerLineAndUnknownPhase) {
  const std::string ter = veskan::pdb_ter_line(1, ' ', 2);
  // A blank chain character leaves column 22 empty. The residue name stays ASP, as in ATOM lines.
  EXPECT_EQ(ter, "TER       1      ASP     2");
  EXPECT_EQ(columns(veskan::pdb_ter_line(123, 'C', 10), 7, 26), "  123      ASP C  10");

  // A phase value the writer does not handle ends in a stop, and error_of_stop captures its
  // message.
  EXPECT_EQ(error_of_stop([] { veskan::pdb_write_records(6, 1, "ATOM  ", 'A', 2, 2, 0.0, 0.0, 0.0); }),
            " internal error: pdb_write_records: unknown particle phase\n");
}

TEST(PdbRemarks, FullAndShortBlocks) {
  CaptureStdout capture;
  veskan::pdb_write_remarks(6, "veskan (r3709)", 5000, 1234, "particle", 2.5, 65.44984694978736,
                            veskan::vector{0.5, -0.25, 12.0}, 17.25, 61.0, 0.0123);
  // The dummy atom volume is 65.4498 / 0.74 ≈ 88.45. The total excluded volume is 1234 x 88.45 ≈
  // 109142. The expected mass matches half of that, about 54571.
  const std::vector<std::string> expected = {
      "REMARK 265 ",
      "REMARK 265 EXPERIMENT TYPE: THEORETICAL MODELLING",
      "REMARK 265  METHOD USED TO DETERMINE THE STRUCTURE: AB INITIO SHAPE",
      "REMARK 265 " + std::string(41, ' ') + "DETERMINATION",
      "REMARK 265 ",
      "REMARK 265  SOFTWARE USED    : veskan (r3709)",
      "REMARK 265  SOFTWARE AUTHORS : KRAV Vostrel",
      "REMARK 265 ",
      "REMARK 265 EXPERIMENTAL DETAILS :",
      "REMARK 265  Overall number of dummy atoms : 5000",
      "REMARK 265  Output phase                  : particle",
      "REMARK 265  Dummy atoms in output phase   : 1234",
      "REMARK 265  Dummy atom radius             :      2.500",
      "REMARK 265  Dummy atom volume             :  0.884E+02",  // 65.45 / 0.74
      "REMARK 265  Total excluded DAM volume     :  0.109E+06",  // 1234 x 88.45
      "REMARK 265  Molecular Mass Estimate       :  0.546E+05",
      "REMARK 265  Phase center                  :      0.500    -0.250    12.000",
      "REMARK 265  Phase radius of gyration      :     17.250",
      "REMARK 265  Maximum phase diameter        :  0.610E+02",
      "REMARK 265  Final R-factor                :  0.123E-01",
      "REMARK 265 ",
  };
  EXPECT_EQ(capture.lines(), expected);

  CaptureStdout short_block;
  // Without the geometry arguments, only the first twelve lines of the full block are written,
  // followed by the closing blank REMARK.
  veskan::pdb_write_remarks(6, "veskan (r3709)", 5000, 3766, "solvent");
  const auto lines = short_block.lines();
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[10], "REMARK 265  Output phase                  : solvent");
  EXPECT_EQ(lines[11], "REMARK 265  Dummy atoms in output phase   : 3766");
  EXPECT_EQ(lines[12], "REMARK 265 ");
}

// Letters run A-Z for 0-25, a-z for 26-51, then digits, so index 60 is '8'. Advancing 61 times
// wraps the index back to 0.
TEST(PdbChains, LettersAdvanceModulo61) {
  EXPECT_EQ(veskan::pdb_chain_letter(0), 'A');
  EXPECT_EQ(veskan::pdb_chain_letter(26), 'a');
  EXPECT_EQ(veskan::pdb_chain_letter(60), '8');
  veskan::pdb_record_set set;
  for (int i = 0; i < 61; ++i) veskan::pdb_advance_chain(set);
  EXPECT_EQ(set.chain_index, 0);
  EXPECT_EQ(veskan::pdb_chain_letter(set.chain_index), 'A');
}

TEST(PdbModel, SolventChainAParticleChainBAndOneTerPerFile) {
  TestModel t(1.0);
  t.first()->phase = veskan::phase_solvent;
  // Odd i are particle and even i are solvent, so with the solvent first atom each phase holds six
  // atoms.
  for (int i = 1; i <= 11; ++i) t.add(2.0 * i, 0.0, 0.0, i % 2 ? veskan::phase_particle : veskan::phase_solvent);
  veskan::pdb_record_set set;
  veskan::pdb_from_model(set, t.model, false);
  ASSERT_EQ(set.count, 12);
  for (const auto& r : set.records) EXPECT_EQ(r.chain, r.atom_phase == veskan::phase_particle ? 'B' : 'A');
  // The solvent pass uses letter A and the particle pass uses B, leaving the index at 2.
  EXPECT_EQ(set.chain_index, 2);

  CaptureStdout particle;
  // Called without a phase, pdb_write writes only the particle records. Serials are renumbered
  // from 1 and residue numbers start at 2.
  veskan::pdb_write(set, 6);
  const auto lines = particle.lines();
  ASSERT_EQ(lines.size(), 7u);  // six particle atoms and one TER
  EXPECT_EQ(columns(lines[0], 1, 26), "ATOM      1  CA  ASP B   2");
  // Particle records keep model order: the first one is the atom added at i = 1, x = 2.0.
  EXPECT_EQ(columns(lines[0], 31, 38), "   2.000");
  EXPECT_EQ(columns(lines[5], 7, 11), "    6");
  // The TER record takes the next serial (7) and residue number (8) after the last atom.
  EXPECT_EQ(lines[6], "TER       7      ASP B   8");

  // Residue numbers run 2 .. 10, 1, 2 over the records of the solvent file.
  CaptureStdout solvent;
  // pdb_write_phase selects the solvent records. They keep chain A and the solvent marker in
  // column 70.
  veskan::pdb_write_phase(set, 6, veskan::phase_solvent);
  const auto solvent_lines = solvent.lines();
  ASSERT_EQ(solvent_lines.size(), 7u);
  const char* residues[] = {"   2", "   3", "   4", "   5", "   6", "   7"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(columns(solvent_lines[i], 23, 26), residues[i]);
    EXPECT_EQ(columns(solvent_lines[i], 22, 22), "A");
    EXPECT_EQ(columns(solvent_lines[i], 70, 70), "1");
  }
  veskan::pdb_delete(set);
  EXPECT_EQ(set.count, 0);
  EXPECT_TRUE(set.records.empty());
}

TEST(PdbModel, PhaseWithoutAtomsWritesOneTer) {
  TestModel t(1.0);
  veskan::pdb_record_set set;
  // The initial atom does not end up in the particle file. With no records to write, the output is
  // a lone TER with serial 1, residue 2 and a blank chain.
  veskan::pdb_from_model(set, t.model, true);
  CaptureStdout capture;
  veskan::pdb_write(set, 6, veskan::phase_particle);
  EXPECT_EQ(capture.out.str(), "TER       1      ASP     2\n");
}

TEST(PdbModel, ResidueNumbersWrapAfterTen) {
  TestModel t(1.0);
  t.first()->phase = veskan::phase_particle;
  for (int i = 1; i < 12; ++i) t.add(2.0 * i, 0.0, 0.0, veskan::phase_particle);
  veskan::pdb_record_set set;
  veskan::pdb_from_model(set, t.model, false);
  CaptureStdout capture;
  veskan::pdb_write(set, 6);
  const auto lines = capture.lines();
  // Twelve atoms and one TER. Residue numbers go 2..10, then restart at 1 rather than 0, so the
  // TER gets residue 4 after residue 3.
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(columns(lines[8], 23, 26), "  10");
  EXPECT_EQ(columns(lines[9], 23, 26), "   1");
  EXPECT_EQ(columns(lines[10], 23, 26), "   2");
  EXPECT_EQ(lines[12], "TER      13      ASP B   4");
}

TEST(PdbModel, SymmetryMatesGetPassLettersAndTheSentinelIsLeftOut) {
  TestModel t(1.0, veskan::symmetry_from_string("p2"));
  veskan::dummy_atom* a = t.first();
  a->phase = veskan::phase_particle;
  // A mate that is the model's sentinel is attached but must produce no record. The tree count of
  // 5 (a, b, c and two mates) excludes it.
  veskan::dummy_atom_add_symmetry_mate(a, t.model.sentinel);  // its mate fell on a stored atom
  veskan::dummy_atom* b = t.add(2.0, 0.0, 0.0, veskan::phase_particle);
  t.add_mate(b, -2.0, 0.0, 0.0);
  veskan::dummy_atom* c = t.add(0.0, 2.0, 0.0, veskan::phase_solvent);
  t.add_mate(c, 0.0, -2.0, 0.0);

  veskan::pdb_record_set set;
  veskan::pdb_from_model(set, t.model, false);
  ASSERT_EQ(set.count, veskan::dummy_atom_kdtree_count(t.model.tree));
  ASSERT_EQ(set.count, 5);
  // Solvent: c "A", its mate pass "B"; particle: a, b "C", the mate pass "D" holds b's mate only.
  struct Expected {
    int serial;
    char chain;
  } expected[] = {{3, 'A'}, {1003, 'B'}, {1, 'C'}, {2, 'C'}, {1002, 'D'}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(set.records[i].serial, expected[i].serial) << i;
    EXPECT_EQ(set.records[i].chain, expected[i].chain) << i;
  }
  // Mate records carry the mate's own coordinates, not those of the atom they belong to.
  EXPECT_EQ(set.records[4].x, -2.0);

  CaptureStdout capture;
  veskan::pdb_write(set, 6);
  const auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 5u);
  // Each chain in the file ends with its own TER. A TER uses up a serial and a residue number, so
  // the D atom becomes serial 4, residue 5.
  EXPECT_EQ(lines[2], "TER       3      ASP C   4");
  EXPECT_EQ(columns(lines[3], 1, 26), "ATOM      4  CA  ASP D   5");
  EXPECT_EQ(lines[4], "TER       5      ASP D   6");
}

// The literal insertion path: the full distance matrix with the largest double on its diagonal.
std::vector<int> literal_insertion_path(const std::vector<veskan::vector>& p, double radius) {
  // Builds the cheapest-insertion path by brute force for comparison.
  const int n = static_cast<int>(p.size());
  const double big = std::numeric_limits<double>::max();
  // The largest double on the diagonal keeps an atom from being chosen as its own neighbour.
  std::vector<std::vector<double>> d(n, std::vector<double>(n, big));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (i != j) d[i][j] = veskan::vector_distance(p[i], p[j]);
  std::vector<int> path = {0};
  std::vector<bool> visited(n, false);
  visited[0] = true;
  if (n == 1) return path;
  // The second path atom is the nearest to atom 0. Because the comparison is strict, ties go to
  // the lower index.
  int second = 0;
  for (int j = 0; j < n; ++j)
    if (d[0][j] < d[0][second]) second = j;
  path.push_back(second);
  visited[second] = true;
  while (static_cast<int>(path.size()) < n) {
    double best = big;
    int best_k = -1, best_j = -1;
    // For each neighbouring pair (a, b), the candidate is the unvisited j with the smallest
    // d[a][j] + d[b][j]. Its cost is that sum minus d[a][b].
    for (std::size_t k = 0; k + 1 < path.size(); ++k) {
      const int a = path[k], b = path[k + 1];
      double smallest = big;
      int jmin = -1;
      for (int j = 0; j < n; ++j)
        if (!visited[j] && (jmin < 0 || d[a][j] + d[b][j] < smallest)) smallest = d[a][j] + d[b][j], jmin = j;
      // Using <= lets a later pair with an equal cost replace an earlier one.
      if (smallest - d[a][b] <= best) best = smallest - d[a][b], best_k = static_cast<int>(k), best_j = jmin;
      // Once the best cost is at most twice the radius, the remaining pairs are not scanned.
      if (best <= 2.0 * radius) break;
    }
    // Atoms are only ever inserted between two path atoms, never after the last, so the path
    // always ends at the second atom.
    path.insert(path.begin() + best_k + 1, best_j);
    visited[best_j] = true;
  }
  return path;
}

TEST(PdbChains, InsertionPathMatchesTheLiteralAlgorithm) {
  // The fixed seed makes the random point sets, and therefore any failure, reproducible.
  std::mt19937 generator(7);
  std::uniform_real_distribution<double> coordinate(-20.0, 20.0);
  for (const int n : {1, 2, 3, 5, 17, 60}) {
    for (const double radius : {0.5, 1.5, 2.5, 10.0}) {
      std::vector<veskan::vector> points;
      for (int i = 0; i < n; ++i) points.push_back({coordinate(generator), coordinate(generator), coordinate(generator)});
      const auto path = veskan::pdb_insertion_path(points, radius);
      EXPECT_EQ(path, literal_insertion_path(points, radius)) << n << " " << radius;
      // Besides matching, the path must be a permutation of 0..n-1, with each atom exactly once.
      std::vector<int> sorted = path;
      std::sort(sorted.begin(), sorted.end());
      for (int i = 0; i < n; ++i) EXPECT_EQ(sorted[i], i);
    }
  }
  // Points on a line: nothing is ever added after the last atom of the path, and of equal
  // costs the later pair wins, so the path ends at the atom nearest to the first.
  const std::vector<veskan::vector> line = {{0, 0, 0}, {6, 0, 0}, {2, 0, 0}, {4, 0, 0}, {8, 0, 0}};
  // Trace: 2 is nearest to 0, giving {0, 2}. Atom 3 costs 4+2-2 = 4, giving {0, 3, 2}. Atom 1
  // costs 4 against both pairs and the later pair (3, 2) wins, giving {0, 3, 1, 2}. Atom 4 costs 4
  // against (1, 2) and against (3, 1), and again the later pair wins.
  EXPECT_EQ(veskan::pdb_insertion_path(line, 1.0), (std::vector<int>{0, 3, 1, 4, 2}));
}

TEST(PdbChains, PseudoChainsBreakOnlyForSmallAtomsAndLongSteps) {
  // Radius 1.5: two path atoms 4.5 Angstrom apart; the second starts chain C after a TER.
  TestModel pair(1.5);
  pair.first()->phase = veskan::phase_particle;
  pair.add(4.5, 0.0, 0.0, veskan::phase_particle);
  veskan::pdb_record_set set;
  // The true argument turns on pseudo chains. The particle chain still starts at B even though no
  // solvent atom takes A.
  veskan::pdb_from_model(set, pair.model, true);
  CaptureStdout capture;
  veskan::pdb_write(set, 6);
  const auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(columns(lines[0], 1, 26), "ATOM      1  CA  ASP B   2");
  // A step of 4.5 exceeds 4.1 at radius 1.5, so the chain is closed with a TER and the next atom
  // opens chain C.
  EXPECT_EQ(lines[1], "TER       2      ASP B   3");
  EXPECT_EQ(columns(lines[2], 1, 26), "ATOM      3  CA  ASP C   4");
  EXPECT_EQ(columns(lines[2], 31, 38), "   4.500");
  EXPECT_EQ(lines[3], "TER       4      ASP C   5");

  // A cluster: along the path, the letter changes exactly where a step exceeds 4.1 Angstrom
  // for radius 1.5, and never for radius 2.5.
  std::mt19937 generator(11);
  std::uniform_int_distribution<int> cell(-3, 3);
  for (const double radius : {1.5, 2.5}) {
    TestModel cluster(radius);
    cluster.first()->phase = veskan::phase_particle;
    for (int i = 0; i < 40; ++i)
      cluster.add(3.0 * cell(generator) + 0.1 * i, 3.0 * cell(generator), 3.0 * cell(generator),
                  veskan::phase_particle);
    veskan::pdb_record_set chained;
    veskan::pdb_from_model(chained, cluster.model, true);
    ASSERT_EQ(chained.count, 41);
    int breaks = 0;
    for (int i = 0; i + 1 < chained.count; ++i) {
      const auto& a = chained.records[i];
      const auto& b = chained.records[i + 1];
      const double step = veskan::vector_distance({a.x, a.y, a.z}, {b.x, b.y, b.z});
      // The rule under test: a letter change happens exactly when the radius is below 2.05 and the
      // step between consecutive records exceeds 4.1.
      const bool expect_break = radius < 2.05 && step > 4.1;
      EXPECT_EQ(a.chain != b.chain, expect_break) << radius << " " << i << " " << step;
      breaks += expect_break;
    }
    if (radius < 2.05) {
      // With seed 11 the cluster must contain at least one long step, so the break rule is
      // actually exercised.
      EXPECT_GT(breaks, 0);
    } else {
      EXPECT_EQ(breaks, 0);
    }
  }
}

}  // namespace

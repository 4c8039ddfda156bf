/*
 * Tests the building of a starting model. A sequence is turned into residue codes, and straight CA
 * domains are aligned onto it in order with place_domain. build_missing_chains then fills tails
 * and loops with 3.8 Angstrom bond chains, moving a later domain when its loop cannot span the
 * gap. shift_to_origin centers the coordinates, and the written records are read back through
 * LOADAM. Failures are checked through stop_status and the text the Console captures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "console.hpp"
#include "format.hpp"
#include "initial_structure.hpp"
#include "residue_codes.hpp"
#include "starting_model.hpp"
#include "units.hpp"

namespace {

// Euclidean distance between two points given as three consecutive doubles.
double distance(const double* a, const double* b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Each letter goes through residue_code_of_letter, so a letter without a code adds a 0 rather than
// being skipped.
std::vector<int> codes_of(std::string_view letters) {
  std::vector<int> codes;
  for (char c : letters) codes.push_back(residue_code_of_letter(c));
  return codes;
}

// A domain of the given letters: a straight CA chain along x from start, one bond per residue.
domain_residues straight_domain(std::string_view letters, const double* start) {
  domain_residues d;
  d.codes = codes_of(letters);
  // Residue i sits at start plus (3.8 i, 0, 0); for "MKV" from the origin that is x = 0, 3.8 and
  // 7.6, so neighbours are one bond apart.
  for (std::size_t i = 0; i < letters.size(); ++i) {
    d.xyz.push_back(start[0] + 3.8 * static_cast<double>(i));
    d.xyz.push_back(start[1]);
    d.xyz.push_back(start[2]);
  }
  return d;
}

// Residue numbers are 1-based and each takes three doubles, so residue k starts at index 3(k-1);
// residue 6 starts at index 15.
const double* ca(const starting_model& m, int k) { return m.xyz.data() + 3 * (k - 1); }

// Every step between consecutive residues of [first, last] is one bond.
void expect_bonds(const starting_model& m, int first, int last) {
  // Checks each pair k, k+1 for k from first to last-1, so the bond into residue last is included.
  for (int k = first; k < last; ++k) EXPECT_NEAR(distance(ca(m, k), ca(m, k + 1)), 3.8, 1e-6) << "residues " << k;
}

}  // namespace

TEST(StartingModel, DomainsArePlacedAtTheirFirstOccurrenceAfterThePreviousOne) {
  starting_model m;
  starting_model_init(m, codes_of("MKVGAMKVGAMKV"), -3);
  const double origin[3] = {0, 0, 0};
  place_domain(m, straight_domain("MKV", origin), "mkv.pdb");
  place_domain(m, straight_domain("MKV", origin), "mkv.pdb");
  // The first MKV matches residues 1-3. The search for the second starts after residue 3, so it
  // takes 6-8, not 11-13. Domain residues get code 3 and all others 0.
  EXPECT_EQ(m.istart, (std::vector<int>{1, 6}));
  EXPECT_EQ(m.iend, (std::vector<int>{3, 8}));
  EXPECT_EQ(m.code, (std::vector<int>{3, 3, 3, 0, 0, 3, 3, 3, 0, 0, 0, 0, 0}));

  Console console("");
  // After residue 8 only GAMKV (residues 9-13) remains, five residues, so the six-residue GAMKVG
  // cannot match.
  EXPECT_EQ(stop_status([&] { place_domain(m, straight_domain("GAMKVG", origin), "gamkvg.pdb"); }), 1);
  EXPECT_EQ(console.take(),
            "  - E -- sequence alignment failed check your sequence and/or pdb files\n"
            "  Domain file gamkvg.pdb: its 6 residues GAMKVG occur nowhere in the sequence after residue 8, where the "
            "domain before it ends\n");
}

TEST(StartingModel, DomainsGivenOutOfSequenceOrderFailTheAlignment) {
  starting_model m;
  starting_model_init(m, codes_of("AAAMKVGGGWWY"), -3);
  const double origin[3] = {0, 0, 0};
  // WWY takes residues 10-12, so MKV at 4-6 lies before it and the search after residue 12 fails.
  place_domain(m, straight_domain("WWY", origin), "wwy.pdb");
  Console console("");
  EXPECT_EQ(stop_status([&] { place_domain(m, straight_domain("MKV", origin), "mkv.pdb"); }), 1);
}

// A domain the sequence does not hold stops the run naming its file and its residues (the first
// 30, then "..."): nowhere in the sequence for the first domain, nowhere after the domain before it
// for a later one (given out of order, here).
TEST(StartingModel, AnUnalignedDomainIsNamedWithItsResidues) {
  const double origin[3] = {0, 0, 0};
  struct Case {
    const char* placed;  // the domain placed before it, "" for none
    std::string letters;
    std::string shown;  // the line after the alignment failure's, from its residues on
  } const cases[] = {
      {"", "MKW", "3 residues MKW occur nowhere in the sequence"},
      {"", std::string(40, 'W'), "40 residues " + std::string(30, 'W') + "... occur nowhere in the sequence"},
      {"WWY", "MKV", "3 residues MKV occur nowhere in the sequence after residue 12, where the domain before it ends"},
  };
  for (const Case& c : cases) {
    starting_model m;
    starting_model_init(m, codes_of("AAAMKVGGGWWY"), -3);
    // An empty placed string means the domain under test is the first one placed.
    if (*c.placed != '\0') place_domain(m, straight_domain(c.placed, origin), "first.pdb");
    Console console("");
    // The file name, with its space, is echoed verbatim in the message.
    EXPECT_EQ(stop_status([&] { place_domain(m, straight_domain(c.letters, origin), "d one.pdb"); }), 1);
    EXPECT_EQ(console.take(), "  - E -- sequence alignment failed check your sequence and/or pdb files\n"
                              "  Domain file d one.pdb: its " + c.shown + "\n")
        << c.letters;
  }
}

TEST(StartingModel, TailsAndLoopsAreBondChainsAndDomainsStayAsRead) {
  starting_model m;
  // The layout is AAAAA (1-5), MKV (6-8), GGGGGG (9-14), WWY (15-17) and LLLLLLL (18-24).
  starting_model_init(m, codes_of("AAAAAMKVGGGGGGWWYLLLLLLL"), -11);
  const double a[3] = {0.0, 0.0, 0.0}, b[3] = {6.0, 7.0, -2.0};
  const domain_residues first = straight_domain("MKV", a), second = straight_domain("WWY", b);
  place_domain(m, first, "first.pdb");
  place_domain(m, second, "second.pdb");
  Console console("");
  build_missing_chains(m);
  EXPECT_EQ(console.take(), "");
  // Residue 6 begins at index 15 and residue 15 at index 42; both domains must keep their
  // coordinates unchanged.
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(m.xyz[15 + i], first.xyz[i]);
    EXPECT_EQ(m.xyz[42 + i], second.xyz[i]);
  }
  // Each range runs into or out of a domain residue, so the bonds joining a chain to a domain are
  // checked too.
  expect_bonds(m, 1, 6);    // N-terminal tail onto the first domain
  expect_bonds(m, 8, 15);   // loop from the first domain's end to the second's start
  expect_bonds(m, 17, 24);  // C-terminal tail
  // code[0] is tail residue 1; code[5] is residue 6, the first residue of the first domain.
  EXPECT_EQ(m.code[0], 0);
  EXPECT_EQ(m.code[5], 3);
}

TEST(StartingModel, ALoopTooShortToSpanItsEndsMovesTheLaterDomain) {
  struct Case {
    const char* sequence;
    double apart;     // distance between the joining CA atoms as read
    double expected;  // their distance after the move
  };
  // Gap 5 (four loop residues): 30 Angstrom is more than 5 bonds, moved to 2.508 x 5. Gap 1:
  // adjacent domains 10 Angstrom apart are brought to one bond.
  const Case cases[] = {{"MKVAAAAWWY", 30.0, 12.54}, {"MKVWWY", 10.0, 3.8}};
  for (const Case& c : cases) {
    starting_model m;
    starting_model_init(m, codes_of(c.sequence), -5);
    const double a[3] = {0.0, 0.0, 0.0};
    // MKV ends at x = 7.6, so WWY's first CA starts exactly apart from it.
    const double b[3] = {7.6 + c.apart, 0.0, 0.0};
    place_domain(m, straight_domain("MKV", a), "mkv.pdb");
    place_domain(m, straight_domain("WWY", b), "wwy.pdb");
    Console console("");
    build_missing_chains(m);
    EXPECT_EQ(console.take(), " Too small number of residues in the loop: subunit # 2 was moved\n");
    // In the first case e = 3 and s = 8, five bonds apart. In the second case e = 3 and s = 4.
    const int e = m.iend[0], s = m.istart[1];
    EXPECT_NEAR(distance(ca(m, e), ca(m, s)), c.expected, 1e-9);
    // Residues s and s+2 of a straight domain are 7.6 apart, so the move did not stretch the
    // domain.
    EXPECT_NEAR(distance(ca(m, s), ca(m, s + 2)), 7.6, 1e-12);  // the domain moved rigidly
    // After the move the loop, or the single joining bond, consists of exact 3.8 Angstrom bonds.
    expect_bonds(m, e, s);
  }
}

TEST(StartingModel, WithoutDomainsTheWholeChainIsOneWalkFromTheOrigin) {
  starting_model m;
  starting_model_init(m, codes_of("MKVLLA"), -2);
  build_missing_chains(m);
  const double origin[3] = {0, 0, 0};
  // With nothing placed, the walk starts one bond from the origin.
  EXPECT_NEAR(distance(origin, ca(m, 1)), 3.8, 1e-9);
  expect_bonds(m, 1, 6);
  for (int code : m.code) EXPECT_EQ(code, 0);
}

TEST(StartingModel, ShiftSubtractsTheMeanExactly) {
  starting_model m;
  starting_model_init(m, codes_of("MKV"), -2);
  // The means are x = (1+4+7)/3 = 4, y = 5 and z = (3+6+12)/3 = 7. These differences are exact in
  // floating point, so EXPECT_EQ can be used.
  m.xyz = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 12.0};
  shift_to_origin(m);
  EXPECT_EQ(m.xyz, (std::vector<double>{-3.0, -3.0, -4.0, 0.0, 0.0, -1.0, 3.0, 3.0, 5.0}));
}

TEST(StartingModel, RecordsReadBackThroughTheModelReader) {
  starting_model m;
  starting_model_init(m, codes_of("MKVGW"), -2);
  const double a[3] = {1.25, -2.5, 3.0};
  // KVG aligns to residues 2-4, so residue 2 (LYS) keeps (1.25, -2.5, 3.0), which record 2 shows.
  place_domain(m, straight_domain("KVG", a), "kvg.pdb");
  build_missing_chains(m);
  const std::vector<std::string> records = initial_structure_records(m);
  // Each of the five residues gets one record.
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[1].substr(0, 54), "ATOM      2  CA  LYS     2       1.250  -2.500   3.000");
  {
    std::ofstream out("initial.pdb");
    for (const std::string& r : records) out << r << "\n";
  }
  std::vector<double> xyz(15);
  std::vector<int> icode(5), itype2(5), nnb(5), inb(25);
  int nat = 0;
  double center[3], rmax = 0, ratom = 0;
  Console console("");
  rt::open_unit(4, "initial.pdb", {rt::FileStatus::old, rt::Action::read});
  LOADAM("READ", 4, nat, 50, center, rmax, xyz.data(), icode.data(), itype2.data(), nnb.data(), inb.data(), ratom);
  rt::close_unit(4);
  EXPECT_EQ(nat, 5);
  // The domain marks written for residues 2-4 come back as icode.
  EXPECT_EQ(icode, (std::vector<int>{0, 3, 3, 3, 0}));
  // The tolerance allows for the three decimals the records carry.
  for (int k = 0; k < 15; ++k) EXPECT_NEAR(xyz[k], m.xyz[k], 5e-4);
}

TEST(StartingModel, DomainFileReaderTakesUpperCaseCaRecordsOnly) {
  // Only records 2 and 5 qualify: the N atom, the lower-case "atom" record and the lower-case "ca"
  // atom name are all skipped.
  std::ofstream("domain.pdb") << "HEADER x\n"
                              << "ATOM      1  N   MET A   1       0.000   0.000   0.000\n"
                              << "ATOM      2  CA  MET A   1       1.000   2.000   3.000\n"
                              << "atom      3  CA  LYS A   2       9.000   9.000   9.000\n"
                              << "ATOM      4  ca  LYS A   2       9.000   9.000   9.000\n"
                              << "ATOM      5  CA  LYS A   2       4.000   5.000   6.000\n";
  rt::open_unit(3, "domain.pdb", {rt::FileStatus::old, rt::Action::read});
  domain_residues d;
  std::string problem;
  EXPECT_TRUE(read_domain_residues(3, d, problem));
  rt::close_unit(3);
  EXPECT_EQ(d.codes, (std::vector<int>{13, 12}));
  EXPECT_EQ(d.xyz, (std::vector<double>{1, 2, 3, 4, 5, 6}));

  std::ofstream("unknown.pdb") << "ATOM      2  CA  MET A   1       1.000   2.000   3.000\n"
                               << "ATOM      3  CA  MSE A   2       1.000   2.000   3.000\n";
  rt::open_unit(3, "unknown.pdb", {rt::FileStatus::old, rt::Action::read});
  Console console("");
  // A residue name outside the known set stops the run instead of returning.
  EXPECT_EQ(stop_status([&] { read_domain_residues(3, d, problem); }), 1);
  rt::close_unit(3);
  EXPECT_EQ(console.take(), "  Unknown residue, string no.  1  MSE\n");

  std::ofstream("badxyz.pdb") << "ATOM      2  CA  MET A   1       1.0x0   2.000   3.000\n";
  rt::open_unit(3, "badxyz.pdb", {rt::FileStatus::old, rt::Action::read});
  // An unreadable coordinate returns false and leaves a description in problem, without stopping
  // the run.
  EXPECT_FALSE(read_domain_residues(3, d, problem));
  rt::close_unit(3);
  EXPECT_EQ(problem, "line 1: the position cannot be read");
}

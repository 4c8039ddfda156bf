// PDB atom files: heavy atoms only, the selection by name (alpha carbons, not calcium), the
// capacity (a truncation only when a further atom is left unread), fields that do not convert,
// files without atoms, and the columns of written records read back.
#include "pdbfile.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "console.hpp"
#include "text.hpp"
#include "units.hpp"

namespace {

constexpr int unit = 4;

// A PDB record: name block (columns 12-27), coordinates, occupancy and B factor texts.
std::string atom(const char* record, int serial, const std::string& names, double x, double y, double z,
                 const char* occ = "  1.00", const char* b = " 20.00") {
  // Fields are laid out as PDB columns: record name in 1-6, serial in 7-11, the 16-character name
  // block in 12-27, three blanks so that x begins at column 31, then x, y and z at 8 characters
  // each (31-54), occupancy 55-60 and B factor 61-66, ten blanks, and the element at column 77;
  // the 77 characters fit the buffer.
  char buf[100];
  std::snprintf(buf, sizeof buf, "%-6s%5d%-16s   %8.3f%8.3f%8.3f%s%s          C", record, serial, names.c_str(), x, y,
                z, occ, b);
  return buf;
}

// Of these nine atom records only five are expected to load: the nitrogen, the two alpha carbons,
// the carbonyl carbon and the calcium. The two hydrogens and the two waters (HOH and WAT) are
// dropped. The round-trip test relies on this, with indices 1, 2, 5, 8 and 9.
const std::vector<std::string> protein = {
    "HEADER    TEST PROTEIN",
    atom("ATOM", 1, "  N   ALA A   1 ", 1.0, 2.0, 3.0),
    atom("ATOM", 2, "  CA  ALA A   1 ", 2.0, 3.0, 4.0),
    atom("ATOM", 3, "  H   ALA A   1 ", 9.0, 9.0, 9.0),
    atom("ATOM", 4, " HA   ALA A   1 ", 9.0, 9.0, 9.0),
    atom("ATOM", 5, "  C   ALA A   1 ", 3.0, 4.0, 5.0),
    atom("HETATM", 6, "  O   HOH A 101 ", 9.0, 9.0, 9.0),
    atom("HETATM", 7, "  O   WAT A 102 ", 9.0, 9.0, 9.0),
    atom("HETATM", 8, "CA    CA  A 201 ", 6.0, 6.0, 6.0),
    atom("ATOM", 9, "  CA  GLY A   2 ", 4.0, 5.0, 6.0),
    "TER",
    "END",
};

// The end argument lets a test write CRLF line ends; truncating means a reused file name never
// keeps lines from an earlier case.
void write_lines(const std::string& path, const std::vector<std::string>& lines, const char* end = "\n") {
  std::ofstream f(path, std::ios::trunc);
  for (const std::string& l : lines) f << l << end;
}

// The starting values (-1, 99, a centre of -1) are ones LOAPDB would not produce, so a test can
// tell whether each output was written.
struct Atoms {
  int nat = -1, icheck = -1, ierr = 99;
  double center[3] = {-1, -1, -1};
  std::vector<double> xyz, occ, bfac;
  std::vector<std::string> names;
  std::string shown;
  int stopped = -1;  // exit status of a stop, -1 without one
};

// Opens the file on the unit and runs LOAPDB under stop_status, so that a stop of the run becomes
// an exit status instead of ending the test. It then closes the unit and takes the screen text.
// room sizes the output arrays: 3*room coordinates and room names of 16 blanks.
Atoms read(const std::string& path, int nmax, const char* atname, bool center = true, bool coord = true,
           bool names = true, bool occ = true, bool bfac = true, int room = 20) {
  Atoms a;
  a.xyz.assign(3 * room, 0);
  a.occ.assign(room, 0);
  a.bfac.assign(room, 0);
  a.names.assign(room, std::string(16, ' '));
  Console console("");
  EXPECT_EQ(rt::open_unit(unit, path, {rt::FileStatus::old, rt::Action::read}), 0);
  a.stopped = stop_status([&] {
    LOAPDB("READ", unit, nmax, a.nat, atname, center, a.center, coord, a.xyz, names, a.names, a.icheck, occ, a.occ, bfac,
           a.bfac, a.ierr);
  });
  rt::close_unit(unit);
  a.shown = console.take();
  return a;
}

// The name block begins at column 12, so characters 2..8 counted from zero are PDB columns 14-20;
// the sum is what the tests expect LOAPDB to return in icheck.
int checksum(const std::vector<std::string>& names) {
  int sum = 0;
  for (const std::string& n : names)
    for (int c = 2; c <= 8; ++c) sum += static_cast<unsigned char>(n[c]);  // columns 14-20
  return sum;
}

TEST(LOAPDB, ReadsHeavyAtomsWithoutWater) {
  // CRLF line ends must read the same as plain ones.
  write_lines("protein-crlf.pdb", protein, "\r\n");
  const Atoms a = read("protein-crlf.pdb", 50000, "ALL");
  EXPECT_EQ(a.stopped, -1);
  EXPECT_EQ(a.ierr, 0);
  EXPECT_EQ(a.shown, "");
  ASSERT_EQ(a.nat, 5);
  const std::vector<std::string> names{"  N   ALA A   1 ", "  CA  ALA A   1 ", "  C   ALA A   1 ", "CA    CA  A 201 ",
                                       "  CA  GLY A   2 "};
  EXPECT_EQ(std::vector<std::string>(a.names.begin(), a.names.begin() + 5), names);
  EXPECT_EQ(a.icheck, checksum(names));
  EXPECT_EQ(std::vector<double>(a.xyz.begin(), a.xyz.begin() + 6), (std::vector<double>{1, 2, 3, 2, 3, 4}));
  // The centre is the plain mean of the five loaded atoms: x = (1+2+3+6+4)/5 = 3.2.
  EXPECT_DOUBLE_EQ(a.center[0], (1 + 2 + 3 + 6 + 4) / 5.0);
  EXPECT_DOUBLE_EQ(a.center[2], (3 + 4 + 5 + 6 + 6) / 5.0);
  EXPECT_EQ(a.occ[4], 1.0);
  EXPECT_EQ(a.bfac[4], 20.0);
}

TEST(LOAPDB, SelectsAlphaCarbonsButNotCalcium) {
  write_lines("protein-ca.pdb", protein);
  // The calcium's name starts at column 12 ("CA  " left-aligned), whereas an alpha carbon's " CA"
  // starts at column 13. Only the two alpha carbons match, and their centre y is (3+5)/2 = 4.
  const Atoms a = read("protein-ca.pdb", 50000, "CA");
  ASSERT_EQ(a.nat, 2);
  EXPECT_EQ(a.names[0], "  CA  ALA A   1 ");
  EXPECT_EQ(a.names[1], "  CA  GLY A   2 ");
  EXPECT_DOUBLE_EQ(a.center[1], 4.0);
  // A blank selection takes every heavy atom.
  EXPECT_EQ(read("protein-ca.pdb", 50000, "   ").nat, 5);
}

TEST(LOAPDB, CapacityTruncatesOnlyWhenAFurtherAtomIsLeft) {
  std::vector<std::string> lines;
  // Five eligible atoms at x = 1..5, then a hydrogen, which never counts as a further atom.
  for (int i = 1; i <= 5; ++i) lines.push_back(atom("ATOM", i, "  CA  ALA A   1 ", i, 0, 0));
  lines.push_back(atom("ATOM", 6, "  H   ALA A   1 ", 9, 9, 9));
  write_lines("five.pdb", lines);
  // With a capacity of 3 and two eligible atoms left, ierr is -1 with a warning. The centre uses
  // only the atoms read: (1+2+3)/3 = 2.
  Atoms a = read("five.pdb", 3, "ALL");
  EXPECT_EQ(a.nat, 3);
  EXPECT_EQ(a.ierr, -1);
  EXPECT_EQ(a.shown, "  LOAPDB -W- : input truncated, 3   atoms were read\n");
  EXPECT_DOUBLE_EQ(a.center[0], 2.0);
  // Exactly as many eligible atoms as the capacity: a whole file, no warning.
  a = read("five.pdb", 5, "ALL");
  EXPECT_EQ(a.nat, 5);
  EXPECT_EQ(a.ierr, 0);
  EXPECT_EQ(a.shown, "");
  // Without the centre the same, and nothing is stored beyond the arrays given.
  a = read("five.pdb", 4, "ALL", false, true, true, true, true, 2);
  EXPECT_EQ(a.nat, 4);
  EXPECT_EQ(a.ierr, -1);
  EXPECT_EQ(a.xyz.size(), 6u);
  EXPECT_EQ(a.center[0], -1);
  // No limit of the caller.
  EXPECT_EQ(read("five.pdb", -1, "ALL").nat, 5);
}

TEST(LOAPDB, BlankOccupancyStopsOnlyWhenOccupanciesAreAsked) {
  // Six blanks in the occupancy columns 55-60.
  write_lines("blankocc.pdb", {atom("ATOM", 1, "  CA  ALA A   1 ", 1, 2, 3, "      ", " 20.00")});
  Atoms a = read("blankocc.pdb", 10, "ALL");
  EXPECT_EQ(a.stopped, 1);
  // The echoed buffer is the record cut to 80 characters (it is 77 long) and then padded by
  // fixed_text to 80.
  const std::string buffer = atom("ATOM", 1, "  CA  ALA A   1 ", 1, 2, 3, "      ", " 20.00").substr(0, 80);
  EXPECT_EQ(a.shown, "  LOAPDB -E- : Error READing (Occupancy) in string:\n " + rt::fixed_text(80, buffer) + "\n\n");
  // With occupancies not asked for, the blank field is never converted, so the atom loads.
  a = read("blankocc.pdb", 10, "ALL", true, true, true, false, true);
  EXPECT_EQ(a.stopped, -1);
  EXPECT_EQ(a.nat, 1);
}

TEST(LOAPDB, CoordinatesAndBFactorsThatDoNotConvertStopTheRun) {
  std::string bad = atom("ATOM", 1, "  CA  ALA A   1 ", 1, 2, 3);
  // Index 35 is column 36, inside the x field (31-38), so "   1.000" becomes "   1.x00".
  bad[35] = 'x';
  write_lines("badxyz.pdb", {bad});
  Atoms a = read("badxyz.pdb", 10, "ALL");
  EXPECT_EQ(a.stopped, 1);
  EXPECT_EQ(a.shown, "  LOAPDB -E- READing (X,Y,Z) in string:\n " + rt::fixed_text(80, bad) + "\n\n");
  // Coordinates are not converted when neither the centre nor the coordinates are asked.
  EXPECT_EQ(read("badxyz.pdb", 10, "ALL", false, false).stopped, -1);
  // A letter O stands in for a zero in the B-factor field.
  std::string badb = atom("ATOM", 1, "  CA  ALA A   1 ", 1, 2, 3, "  1.00", " 2O.00");
  write_lines("badb.pdb", {badb});
  a = read("badb.pdb", 10, "ALL");
  EXPECT_EQ(a.stopped, 1);
  // Only the header line of the message is compared, its first 50 characters.
  EXPECT_EQ(a.shown.substr(0, 50), "  LOAPDB -E- : Error READing (B-factor) in string:");
}

TEST(LOAPDB, FileWithoutAtomsStopsWithTheWrongFileMessage) {
  // Two cases: an empty file, and one holding only a hydrogen (protein[3]) and a water
  // (protein[6]).
  for (const auto& lines : {std::vector<std::string>{}, std::vector<std::string>{protein[3], protein[6], "END"}}) {
    write_lines("none.pdb", lines);
    const Atoms a = read("none.pdb", 10, "ALL");
    EXPECT_EQ(a.stopped, 1);
    EXPECT_EQ(a.shown, "  LOAPDB -E- : Wrong PDB file. Contains no specified atoms\n");
  }
}

std::vector<std::string> written(const std::string& path, int nat, std::vector<double> xyz, std::vector<std::string> names, bool with_names,
                                 bool with_coord, bool with_occ, bool with_b) {
  std::vector<double> occ(nat, 1.0), bfac(nat, 20.0);
  int icheck = 0, ierr = 0;
  EXPECT_EQ(rt::open_unit(unit, path, {rt::FileStatus::replace, rt::Action::write}), 0);
  LOAPDB("WRITE", unit, nat, nat, "ALL", false, nullptr, with_coord, xyz, with_names, names, icheck, with_occ, occ,
         with_b, bfac, ierr);
  rt::close_unit(unit);
  std::ifstream f(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(f, l);) lines.push_back(l);
  return lines;
}

TEST(LOAPDB, WrittenRecordsHoldTheirFieldsInTheirColumns) {
  const std::vector<std::string> lines =
      written("columns.pdb", 2, {1.23456, -22.0004, 333.9996, 12345.678, 0, -0.0004}, {"  CA  ALA A   1 ", "  N   GLY B  12A"}, true,
              true, true, true);
  ASSERT_EQ(lines.size(), 2u);
  // Three decimals with rounding: 1.23456 gives 1.235, -22.0004 gives -22.000 and 333.9996 gives
  // 334.000.
  EXPECT_EQ(lines[0], "ATOM      1  CA  ALA A   1       1.235 -22.000 334.000  1.00 20.00");
  // Too large for three decimals, or below the last one: six significant places instead.
  EXPECT_EQ(lines[1], "ATOM      2  N   GLY B  12A    12345.7   0.000-.000400  1.00 20.00");
  // Fields left out stay blank, and the record ends at its last non-blank character.
  EXPECT_EQ(written("columns.pdb", 1, {1, 2, 3}, {"  CA  ALA A   1 "}, false, true, false, false)[0],
            "ATOM                             1.000   2.000   3.000");
  // Without coordinates the record ends with the name block at column 27.
  EXPECT_EQ(written("columns.pdb", 1, {1, 2, 3}, {"  CA  ALA A   1 "}, true, false, false, false)[0], "ATOM      1  CA  ALA A   1");
}

TEST(LOAPDB, ReadAndWrittenBackKeepsThePdbColumns) {
  write_lines("protein-back.pdb", protein);
  const Atoms a = read("protein-back.pdb", 50000, "ALL");
  const std::vector<std::string> lines = written("back.pdb", a.nat, a.xyz, a.names, true, true, true, true);
  // The source records are the five that the read keeps, in file order.
  const std::vector<std::string> source{protein[1], protein[2], protein[5], protein[8], protein[9]};
  ASSERT_EQ(lines.size(), source.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The HETATM calcium is written back as an ATOM record.
    EXPECT_EQ(lines[i].substr(0, 4), source[i].substr(0, 4) == "HETA" ? "ATOM" : source[i].substr(0, 4));
    // substr(11, 16) is the name block, columns 12-27; substr(30, 36) covers columns 31-66, from x
    // through the B factor.
    EXPECT_EQ(lines[i].substr(11, 16), source[i].substr(11, 16));
    EXPECT_EQ(lines[i].substr(30, 36), source[i].substr(30, 36));
  }
}

}  // namespace

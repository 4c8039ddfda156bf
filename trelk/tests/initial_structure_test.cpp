/*
 * Checks both directions of the CA model file: initial_structure_record builds one fixed-column
 * ATOM line, and LOADAM reads a whole file back into flat arrays. The Model helper writes the text
 * to model.pdb, sends standard output into a string, opens unit 4 on the file and calls LOADAM. It
 * catches rt::Stop so that a failing read still leaves a status and the captured screen text. The
 * tests cover a write-and-read round trip, where columns and radius lines are found, the error
 * messages, and the stop at the caller's atom limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console.hpp"
#include "initial_structure.hpp"
#include "stop.hpp"
#include "units.hpp"

namespace {

// The CA model read from a file of the given text, with what reached the screen.
struct Model {
  // Both start at -1, so a test can tell that LOADAM never set nat and that no Stop was thrown.
  int nat = -1, status = -1;
  double center[3] = {0, 0, 0}, rmax = -1, ratom = -1;
  std::vector<double> xyz;
  std::vector<int> icode, itype2, nnb, inb;
  std::string screen;

  // Every array is sized from maxat (xyz 3 per atom, inb 5 per atom) and filled with -1, so
  // entries LOADAM leaves untouched still read -1.
  Model(const std::string& text, int maxat = 100, std::string_view action = "Read")
      : xyz(3 * maxat, 0.0), icode(maxat, -1), itype2(maxat, -1), nnb(maxat, -1), inb(5 * maxat, -1) {
    // The temporary stream is flushed and closed at the end of this statement, before unit 4 opens
    // the file.
    std::ofstream("model.pdb", std::ios::binary) << text;
    std::ostringstream out;
    // Output is redirected before the call so that every screen line lands in out; it is reset to
    // nullptr after the unit is closed.
    rt::set_standard_output(&out);
    rt::open_unit(4, "model.pdb", {rt::FileStatus::old, rt::Action::read});
    // LOADAM ends a failed read by throwing rt::Stop; catching it here lets the constructor still
    // close unit 4 and restore standard output.
    try {
      LOADAM(action, 4, nat, maxat, center, rmax, xyz.data(), icode.data(), itype2.data(), nnb.data(), inb.data(),
             ratom);
    } catch (const rt::Stop& s) {
      status = s.status;
    }
    rt::close_unit(4);
    rt::set_standard_output(nullptr);
    screen = out.str();
  }
};

}  // namespace

TEST(InitialStructure, RecordLayoutOfDomainAndGeneratedResidues) {
  const double p[3] = {1.5, -22.25, 103.125};
  const std::string domain = initial_structure_record(7, "MET", p, 3);
  // The record is 74 characters: the coordinates are 8-wide fields with 3 decimals, followed by
  // occupancy, B factor, the code (3) and the fixed "2 201".
  EXPECT_EQ(domain, "ATOM      7  CA  MET     7       1.500 -22.250 103.125  1.00 20.00 3 2 201");
  EXPECT_EQ(domain.size(), 74u);
  // From column 55 on, only the code changes; the serial number 1234 does not move that tail.
  EXPECT_EQ(initial_structure_record(1234, "GLY", p, 0).substr(54), "  1.00 20.00 0 2 201");
}

TEST(InitialStructure, WrittenRecordsReadBackWithTheirCodes) {
  const double a[3] = {1.0, 2.0, 3.0}, b[3] = {3.0, 2.0, 1.0}, c[3] = {2.0, 2.0, 5.0};
  const Model m(initial_structure_record(1, "ALA", a, 3) + "\n" + initial_structure_record(2, "GLY", b, 0) + "\n" +
                initial_structure_record(3, "VAL", c, 3) + "\n" + "Packing radius 1.9\n");
  ASSERT_EQ(m.nat, 3);
  EXPECT_EQ(m.icode[0], 3);
  EXPECT_EQ(m.icode[1], 0);
  EXPECT_EQ(m.icode[2], 3);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(m.itype2[k], 2);
    EXPECT_EQ(m.nnb[k], 2);
    EXPECT_EQ(m.inb[5 * k], 0);
    EXPECT_EQ(m.inb[5 * k + 1], 1);
    // In "201", the 2 is the neighbour count and 0 and 1 are its two codes, so the third inb slot
    // keeps its -1.
    EXPECT_EQ(m.inb[5 * k + 2], -1);  // only NNB codes are read
  }
  EXPECT_EQ(m.xyz[3], 3.0);
  EXPECT_EQ(m.xyz[8], 5.0);
  // Centre is the mean: x = (1+3+2)/3 = 2 and z = (3+1+5)/3 = 3; the farthest atom is b at (1, 0,
  // -2) from it, giving sqrt(5).
  EXPECT_DOUBLE_EQ(m.center[0], 2.0);
  EXPECT_DOUBLE_EQ(m.center[2], 3.0);
  EXPECT_DOUBLE_EQ(m.rmax, std::sqrt(5.0));
  EXPECT_DOUBLE_EQ(m.ratom, 1.9);
  EXPECT_EQ(m.screen, "");
}

TEST(InitialStructure, ColumnsCountFromTheFirstNonBlankAndRadiusLinesMustOpenTheLine) {
  const std::string record = "ATOM      1  CA  ALA     1       1.000   2.000   3.000  1.00 20.00 0 2 201";
  // The first record is indented by three blanks; the HETATM line has no code fields; the radius
  // on the REMARK line does not count, and 3.0 is the value read from the DAM line.
  const Model m("   " + record + "\nHETATM    2  CA  ALA     2       4.000   5.000   6.000\n" +
                "REMARK Packing radius 1.9\nAtomic radius 2.5\nDAM packing radius   3.0  \natom lower case\n");
  ASSERT_EQ(m.nat, 2);
  EXPECT_EQ(m.xyz[0], 1.0);
  EXPECT_EQ(m.icode[1], 0);  // codes absent: blank fields read 0
  EXPECT_EQ(m.nnb[1], 0);
  EXPECT_DOUBLE_EQ(m.ratom, 3.0);
}

TEST(InitialStructure, FailuresStopWithTheirScreenLines) {
  struct Case {
    std::string text;
    std::string screen;
  };
  const std::string bad_codes = "ATOM      1  CA  ALA     1       1.000   2.000   3.000  1.00 20.00 X 2 201";
  const std::string bad_xyz = "ATOM      1  CA  ALA     1       1.0x0   2.000   3.000";
  // Non-digits among the neighbour codes that the count (2) does not take, and at the end.
  const std::string bad_unused = "ATOM      1  CA  ALA     1       1.000   2.000   3.000  1.00 20.00 0 2 201x";
  const std::string bad_last = "ATOM      1  CA  ALA     1       1.000   2.000   3.000  1.00 20.00 0 2 201  a";
  // An empty file and a file without any atom record both stop with the same message.
  const Case cases[] = {
      {"", "  LOADAM --E- : Wrong file, no atoms read \n"},
      {"REMARK nothing\nPacking radius 2\n", "  LOADAM --E- : Wrong file, no atoms read \n"},
      {bad_codes + "\n", " \n  LOADAM: Error reading string :\n \n  " + bad_codes.substr(0, 54) + "\n \n \n"},
      {bad_xyz + "\n", " \n  LOADAM: Error reading (X,Y,Z) in string :\n \n  " + bad_xyz.substr(0, 54) + "\n \n \n"},
      {bad_unused + "\n", " \n  LOADAM: Error reading string :\n \n  " + bad_unused.substr(0, 54) + "\n \n \n"},
      {bad_last + "\n", " \n  LOADAM: Error reading string :\n \n  " + bad_last.substr(0, 54) + "\n \n \n"},
  };
  for (const Case& c : cases) {
    const Model m(c.text);
    EXPECT_EQ(m.status, 1) << c.text;
    EXPECT_EQ(m.screen, c.screen) << c.text;
  }
}

TEST(InitialStructure, ReadingEndsWithAWarningAtTheCallersLimit) {
  const double p[3] = {0.0, 0.0, 0.0};
  std::string text;
  for (int k = 1; k <= 4; ++k) text += initial_structure_record(k, "ALA", p, 0) + "\n";
  // With maxat 3, the fourth record is dropped, and the file has no radius line, so both warnings
  // appear in that order.
  const Model m(text, 3);
  EXPECT_EQ(m.nat, 3);
  EXPECT_EQ(m.screen, "  LOADAM -W- Too many atoms, input truncated\n  LOADAM --W- : rAtom not assigned\n");
  // An action other than "Read" is rejected before any atom is stored, so nat keeps its -1.
  const Model wrong(text, 3, "Delete");
  EXPECT_EQ(wrong.screen, "  LOADAM ---E- called with wrong action\n");
  EXPECT_EQ(wrong.nat, -1);
}

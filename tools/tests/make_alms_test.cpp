// The generated Alms files: LOALMS reads them, and the intensity summed from their amplitudes
// (INTSUM) equals the Debye sum of the atoms, which holds only when the amplitudes, their
// normalisation and the file layout are all right.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "almsfile.hpp"
#include "amplitudes.hpp"
#include "body_amplitudes.hpp"
#include "units.hpp"

namespace {

TEST(MakeAlms, IntensityOfTheFileEqualsTheDebyeSum) {
  struct Case {
    const char* body;
    int count;
    double size;
    int lm;  // high enough for the body's extent at s_max
  } const cases[] = {{"dimer", 2, 8.0, 20}, {"ring", 6, 5.0, 20}, {"helix", 12, 0, 20}, {"ball", 30, 7.0, 20}};
  std::vector<double> s;
  for (int k = 0; k < 16; ++k) s.push_back(0.02 * k);
  for (const Case& c : cases) {
    std::vector<body::Atom> atoms;
    ASSERT_TRUE(body::generate(c.body, c.count, c.size, atoms));
    const std::string file = std::string(c.body) + ".alm";
    ASSERT_EQ(body::write_alms_file(file, std::string(c.body) + ".pdb", c.lm, s, body::amplitudes(atoms, 1.0, c.lm, s)),
              0);

    std::string title(30, ' ');
    int lm = 0, ns = 0, ierr = 99;
    double grid[max_s_points];
    AmplitudeArray alm;
    LOALMS("READ", 4, file, title, lm, ns, grid, alm, ierr);
    ASSERT_EQ(ierr, 0) << c.body;
    EXPECT_EQ(title.substr(0, title.find(' ')), std::string(c.body) + ".pdb");
    EXPECT_EQ(lm, c.lm);
    ASSERT_EQ(ns, int(s.size()));
    std::vector<double> intensity(ns);
    INTSUM(alm, 0, lm, ns, intensity.data());
    const std::vector<double> debye = body::debye(atoms, 1.0, s);
    for (int k = 0; k < ns; ++k) {
      EXPECT_EQ(grid[k], double(float(s[k])));
      EXPECT_NEAR(intensity[k], debye[k], 2e-6 * debye[0]) << c.body << " s = " << s[k];
    }
    // At s = 0 only A_00 is not zero and the intensity is the square of the atom count.
    EXPECT_NEAR(intensity[0], double(atoms.size()) * atoms.size(), 1e-5 * atoms.size() * atoms.size());
  }
}

TEST(MakeAlms, PdbFileHoldsTheAtomsInColumns) {
  std::vector<body::Atom> atoms;
  ASSERT_TRUE(body::generate("dimer", 0, 3.0, atoms));
  ASSERT_EQ(body::write_pdb_file("dimer-columns.pdb", atoms), 0);
  ASSERT_EQ(rt::open_unit(4, "dimer-columns.pdb", {rt::FileStatus::old, rt::Action::read}), 0);
  std::string line;
  ASSERT_EQ(rt::read_line(4, line), 0);
  EXPECT_EQ(line, "ATOM      1  CA  ALA A   1      -1.500   0.000   0.000  1.00 20.00");
  ASSERT_EQ(rt::read_line(4, line), 0);
  EXPECT_EQ(line, "ATOM      2  CA  ALA A   2       1.500   0.000   0.000  1.00 20.00");
  EXPECT_NE(rt::read_line(4, line), 0);
  rt::close_unit(4);
}

}  // namespace

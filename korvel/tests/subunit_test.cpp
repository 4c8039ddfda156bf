// A subunit after its files are read: the report of its atoms, its Guinier radius, its centred and
// lettered atoms, and its amplitudes placed from the command file's answers, equal to the
// amplitudes of its atoms moved and copied the same way.
#include <gtest/gtest.h>

#include "../../libscat/tests/console.hpp"
#include "almsfile.hpp"
#include "answers.hpp"
#include "bodies.hpp"
#include "dialogue.hpp"
#include "euler.hpp"
#include "factorials.hpp"
#include "loading.hpp"
#include "run_files.hpp"
#include "symmates.hpp"
#include "text.hpp"
#include "units.hpp"

using namespace korvel;
using namespace korvel_testing;

namespace {

TEST(FinishSubunit, PlacedAsTheCommandFileSays) {
  Folder folder;
  CFACT();
  // A chain of 40 pseudo-CA atoms centred at (10, -5, 3); its Alms file about that centre.
  std::vector<Point> atoms = pseudo_ca_chain(40, 11);
  std::array<double, 3> mean;
  const std::vector<Point> body = centred(atoms, mean);
  for (Point& p : atoms) {
    p.x += 10.0 - mean[0];
    p.y += -5.0 - mean[1];
    p.z += 3.0 - mean[2];
  }
  std::vector<double> grid = testing_points::s_grid(61, 0.0, 0.3);
  {
    AmplitudeArray a = testing_points::point_amplitudes(body, 14, grid);
    std::string title = "chain.pdb";
    int lm = 14, ns = 61, ierr = 0;
    LOALMS("WRITE", 4, "chain.alm", title, lm, ns, grid.data(), a, ierr);
    ASSERT_EQ(ierr, 0);
  }
  RunState state;
  state.w0 = 1e-18;
  state.symmetry = symmetry_of_answer("P2");
  state.subunits.resize(1);
  state.subunits[0].alms_name = "chain.alm";
  cmdfile::FatalPath fatal(folder.file("korvel.err"), "KorVel");
  cmdfile::CommandFile command(fatal);
  folder.write("run.cmd", "30\n-20\n45\n12\n-4\n6\nN\n3\n15\n");
  Console console("");
  const int status = fatal.run([&] {
    command.open("run.cmd");
    Dialogue d(state, fatal, &command);
    std::string mismatch;
    ASSERT_EQ(load_subunit_amplitudes(state, 1, mismatch), AlmsLoad::loaded);
    Subunit& s = state.subunits[0];
    s.natoms = 40;
    s.xyz = coordinates(atoms);
    s.atom_names.assign(40, "  CA  GLY     1 ");
    s.old_centre = {10.0, -5.0, 3.0};
    finish_subunit(d, state, 1);
  });
  ASSERT_EQ(status, 0) << contents(folder.file("korvel.err"));
  const std::string screen = console.take();
  EXPECT_NE(screen.find(" Current subunit:     40 atoms read, center at    10.00   -5.00    3.00\n"), std::string::npos)
      << screen;
  const Subunit& s = state.subunits[0];
  EXPECT_EQ(s.atom_names[0], "  CA  GLY A   1 ");
  EXPECT_NEAR(s.xyz[0], body[0].x, 1e-12);
  EXPECT_EQ(state.nattot, 40);
  EXPECT_GT(state.rgmax, 5.0);  // a chain of 40 residues
  EXPECT_EQ(s.position, (std::array<double, 3>{12.0, -4.0, 6.0}));

  // The amplitudes equal those of the atoms turned, moved and copied about z (the Alms file
  // holds single-precision values).
  double r[9];
  EULROT(s.orientation[0], s.orientation[1], s.orientation[2], r);
  std::vector<double> xyz = coordinates(testing_points::moved(points_of(s.xyz), r, s.position.data()));
  xyz.resize(2 * xyz.size());
  GENSYMATE("P2  ", 40, 80, xyz.data());
  const AmplitudeArray want = testing_points::point_amplitudes(points_of(xyz), 14, state.grid);
  EXPECT_LT(testing_points::max_difference(s.amplitudes, want, 8, 61),
            2e-6 * testing_points::max_magnitude(want, 8, 61));
}

}  // namespace

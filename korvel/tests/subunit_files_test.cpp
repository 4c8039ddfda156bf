// Subunits loaded from their Alms and PDB files as the command file names them: the placed and
// symmetrised amplitudes of a complex equal those of its moved and copied atoms; files that cannot
// be used end the run with their message, naming the files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "../../libscat/tests/console.hpp"
#include "answers.hpp"
#include "bodies.hpp"
#include "dialogue.hpp"
#include "euler.hpp"
#include "factorials.hpp"
#include "loading.hpp"
#include "run_files.hpp"
#include "symmates.hpp"
#include "units.hpp"

using namespace korvel;
using namespace korvel_testing;

namespace {

// Chain `seed` of n atoms with its mean moved to the centre c.
std::vector<Point> chain_at(int n, unsigned seed, std::array<double, 3> c) {
  std::array<double, 3> mean;
  std::vector<Point> p = centred(pseudo_ca_chain(n, seed), mean);
  for (Point& q : p) {
    q.x += c[0];
    q.y += c[1];
    q.z += c[2];
  }
  return p;
}

struct SubunitRun {
  Folder folder;
  RunState state;
  cmdfile::FatalPath fatal{folder.file("korvel.err"), "KorVel"};
  cmdfile::CommandFile command{fatal};
  std::vector<double> grid = testing_points::s_grid(61, 0.0, 0.3);
  std::string screen;
  SubunitRun() {
    CFACT();
    state.w0 = 1e-18;
  }
  int run(const std::string& answers, int nsub, const std::string& console_input = "", const char* symmetry = "P1") {
    Console console(console_input);
    folder.write("run.cmd", answers);
    state.symmetry = symmetry_of_answer(symmetry);
    state.subunits.assign(nsub, Subunit());
    const int status = fatal.run([&] {
      command.open("run.cmd");
      rt::OpenOptions o;
      o.status = rt::FileStatus::replace;
      o.action = rt::Action::write;
      rt::open_unit(log_unit, "run.log", o);
      Dialogue d(state, fatal, &command);
      for (int k = 1; k <= nsub; ++k) load_subunit(d, state, k);
    });
    screen = console.take();
    return status;
  }
  std::string error_file() const { return contents(folder.file("korvel.err")); }
};

TEST(SubunitFiles, PlacedComplexEqualsItsMovedAndCopiedAtoms) {
  SubunitRun r;
  const auto a = chain_at(40, 3, {10.0, -5.0, 3.0});
  const auto b = chain_at(35, 5, {-8.0, 6.0, 2.0});
  write_subunit_files(a, "a.alm", "a.pdb", "a.pdb", 14, r.grid);
  write_subunit_files(b, "b.alm", "./b.ent", "b.pdb", 14, r.grid);
  ASSERT_EQ(r.run("a.alm\n30\n-20\n45\n12\n-4\n6\nN\n3\n15\n"
                  "b.alm\n0\n0\n0\n-8\n6\n2\nY\n",
                  2, "", "P2"),
            0)
      << r.error_file();
  const RunState& s = r.state;
  EXPECT_EQ(s.nattot, 75);
  EXPECT_EQ(s.nfixed, 1);
  EXPECT_EQ(s.subunits[1].pdb_name, "./b.pdb");
  EXPECT_NEAR(s.subunits[1].old_centre[0], -8.0, 1e-3);  // PDB coordinates have three decimals

  // Subunit 1 turned and moved, subunit 2 where its PDB file has it; each with its P2 copy.
  std::vector<Point> complex;
  for (int k = 0; k < 2; ++k) {
    const Subunit& u = s.subunits[k];
    double m[9];
    EULROT(u.orientation[0], u.orientation[1], u.orientation[2], m);
    std::vector<double> xyz = coordinates(testing_points::moved(points_of(u.xyz), m, u.position.data()));
    const int nat = u.natoms;
    xyz.resize(6 * nat);
    GENSYMATE("P2  ", nat, 2 * nat, xyz.data());
    const AmplitudeArray want = testing_points::point_amplitudes(points_of(xyz), 14, s.grid);
    AmplitudeArray got = u.amplitudes;
    for (int p = 1; p <= INDXLM(14, 14); ++p)
      for (int j = 1; j <= 61; ++j) got(p, j) /= std::sqrt(2.0 / std::numbers::pi);
    // The Alms files hold single-precision values and the PDB files three decimals.
    EXPECT_LT(testing_points::max_difference(got, want, 8, 61), 2e-4 * testing_points::max_magnitude(want, 8, 61))
        << "subunit " << k + 1;
  }
  const std::string log = contents(r.folder.file("run.log"));
  EXPECT_NE(log.find(" Amplitudes, 1-st subunit"), std::string::npos);
  EXPECT_NE(log.find(" Amplitudes, 2-nd subunit"), std::string::npos);
  EXPECT_NE(log.find(" Subunit was fixed"), std::string::npos);
  EXPECT_NE(r.screen.find(" Current subunit:     35 atoms read, center at    -8.00    6.00    2.00"), std::string::npos)
      << r.screen;
}

// The line names both files whole, however long their names (it was cut at 80 characters, and the
// file at fault went unnamed); an Alms file that does not open is named with the system's reason
// and the record that named it.
TEST(SubunitFiles, UnusableFilesAreFatal) {
  const std::vector<double> grid = testing_points::s_grid(61, 0.0, 0.3);
  std::vector<double> other_axes = grid;
  other_axes[10] += 1e-3;
  struct Case {
    std::vector<double> second_grid;
    const char* first_file;
    const char* second_file;
    const char* message;
  };
  const char* const first_long = "amplitudes_of_subunit_one.alm";
  const char* const second_long = "amplitudes_second_subunit.alm";
  const Case cases[] = {
      {testing_points::s_grid(60, 0.0, 0.3), "a.alm", "b.alm",
       "Different number of angular points 61 60 in Alms files a.alm and b.alm"},
      {other_axes, "a.alm", "b.alm", "Different angular axes in Alms files a.alm and b.alm"},
      {grid, "a.alm", "missing.alm",
       " Error reading amplitudes file missing.alm: No such file or directory; command file run.cmd, line 9: "
       "\"missing.alm\", read as the Alms file of the 2-nd subunit"},
      {testing_points::s_grid(60, 0.0, 0.3), first_long, second_long,
       "Different number of angular points 61 60 in Alms files amplitudes_of_subunit_one.alm and "
       "amplitudes_second_subunit.alm"},
      {other_axes, first_long, second_long,
       "Different angular axes in Alms files amplitudes_of_subunit_one.alm and amplitudes_second_subunit.alm"}};
  for (const Case& c : cases) {
    SubunitRun r;
    write_subunit_files(chain_at(30, 3, {0, 0, 0}), c.first_file, "a.pdb", "a.pdb", 10, grid);
    if (std::string(c.second_file) != "missing.alm")
      write_subunit_files(chain_at(30, 4, {0, 0, 0}), c.second_file, "b.pdb", "b.pdb", 10, c.second_grid);
    EXPECT_EQ(r.run(std::string(c.first_file) + "\n0\n0\n0\n0\n0\n0\nY\n" + c.second_file + "\n", 2), 1) << c.message;
    EXPECT_EQ(r.error_file(), fatal_file(c.message));
  }
}

// From a command file, a PDB file that does not open ends the run with the line naming it and the
// Alms file whose title names it (never asked on the console, so never an end of input there).
TEST(SubunitFiles, PdbFileThatDoesNotOpenIsFatalNamingTheAlmsFile) {
  const std::vector<double> grid = testing_points::s_grid(61, 0.0, 0.3);
  {
    SubunitRun r;
    write_subunit_files(chain_at(30, 3, {1, 2, 3}), "lost.alm", "lost.pdb", "", 10, grid);
    EXPECT_EQ(r.run("lost.alm\n0\n0\n0\n1\n2\n3\nY\n", 1, "a.alm\n"), 1);
    EXPECT_EQ(r.error_file(), fatal_file(" No such pdb file lost.pdb, named by Alms file lost.alm"));
    std::filesystem::create_directory("lost.pdb");
    EXPECT_EQ(r.run("lost.alm\n0\n0\n0\n1\n2\n3\nY\n", 1, "a.alm\n"), 1);
    EXPECT_EQ(r.error_file(),
              fatal_file(" Cannot read pdb file lost.pdb, named by Alms file lost.alm: Is a directory"));
  }
  {
    // Long names are named whole (the line was cut at 80 characters).
    SubunitRun r;
    const std::string pdb = "models/first_subunit_model.pdb", alms = "first_subunit_amplitudes.alm";
    write_subunit_files(chain_at(30, 3, {1, 2, 3}), alms, pdb, "", 10, grid);
    EXPECT_EQ(r.run(alms + "\n0\n0\n0\n1\n2\n3\nY\n", 1, "a.alm\n"), 1);
    EXPECT_EQ(r.error_file(), fatal_file(" No such pdb file " + pdb + ", named by Alms file " + alms));
    std::filesystem::create_directories(pdb);
    EXPECT_EQ(r.run(alms + "\n0\n0\n0\n1\n2\n3\nY\n", 1, "a.alm\n"), 1);
    EXPECT_EQ(r.error_file(), fatal_file(" Cannot read pdb file " + pdb + ", named by Alms file " + alms + ": Is a directory"));
  }
  {
    // A PDB file that does not read stops inside the loader: the buffer names the file.
    SubunitRun r;
    write_subunit_files(chain_at(30, 3, {1, 2, 3}), "bad.alm", "bad.pdb", "", 10, grid);
    r.folder.write("bad.pdb", "ATOM      1  CA  ALA A   1      xx.000   2.000   3.000  1.00 20.00\n");
    EXPECT_EQ(r.run("bad.alm\n", 1, ""), 1);
    EXPECT_EQ(r.error_file(), fatal_file(" Error reading pdb file bad.pdb"));
  }
}

}  // namespace

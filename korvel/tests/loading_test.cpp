// Loading a subunit's Alms file: subunit 1 sets the grid, a later subunit must match it exactly,
// orders above 14 are reduced with one warning, a later subunit's order is capped at subunit 1's,
// the PDB name comes from the title, and the log gets the order, the points and the title once the
// file is taken (a refused one leaves nothing there).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../libscat/tests/console.hpp"
#include "almsfile.hpp"
#include "bodies.hpp"
#include "loading.hpp"
#include "run_files.hpp"
#include "text.hpp"
#include "units.hpp"

using namespace korvel;
using namespace korvel_testing;

namespace {

// Writes the Alms file of a pseudo-CA chain at order lm on the grid s.
void write_alms(const std::string& file, const std::string& title, int lm, std::vector<double> s, unsigned seed) {
  std::array<double, 3> centre;
  AmplitudeArray a = testing_points::point_amplitudes(centred(pseudo_ca_chain(30, seed), centre), lm, s);
  std::string t = title;
  int l = lm, ns = static_cast<int>(s.size()), ierr = 0;
  LOALMS("WRITE", 4, file, t, l, ns, s.data(), a, ierr);
  ASSERT_EQ(ierr, 0);
}

struct AlmsLoading : ::testing::Test {
  void SetUp() override {
    grid = testing_points::s_grid(61, 0.0, 0.3);
    rt::OpenOptions o;
    o.status = rt::FileStatus::replace;
    o.action = rt::Action::write;
    o.live = true;  // read back while it is written, as the run's log
    ASSERT_EQ(rt::open_unit(log_unit, "alms_loading.log", o), 0);
    state.subunits.resize(3);
  }
  void TearDown() override { rt::close_unit(log_unit); }
  // The run logs a subunit's file once it is taken.
  AlmsLoad load(int k, const std::string& file) {
    state.subunits[k - 1].alms_name = file;
    const AlmsLoad loaded = load_subunit_amplitudes(state, k, mismatch);
    if (loaded == AlmsLoad::loaded) log_subunit_amplitudes(state, k);
    return loaded;
  }
  std::string log() {
    rt::flush_unit(log_unit);
    return contents("alms_loading.log");
  }
  Folder folder;  // the test's own files
  std::vector<double> grid;
  RunState state;
  std::string mismatch;  // the last load's line on another grid
};

TEST_F(AlmsLoading, FirstSubunitSetsTheGridAndLaterOnesMatchIt) {
  write_alms("sub1.alm", "lyso.abc", 14, grid, 1);
  write_alms("sub2.alm", "./dir.v2/b.pdb", 14, grid, 2);
  Console console("");
  EXPECT_EQ(load(1, "sub1.alm"), AlmsLoad::loaded);
  EXPECT_EQ(state.ns, 61);
  EXPECT_EQ(state.lm_grid, 14);
  EXPECT_EQ(state.subunits[0].lm, 14);
  EXPECT_EQ(state.subunits[0].pdb_name, "lyso.pdb");
  EXPECT_EQ(state.selection[INDXLM(14, 14) - 1], 1);
  EXPECT_EQ(state.selection[INDXLM(15, 0) - 1], 0);
  // The grid as single-precision values read back.
  for (int k = 0; k < 61; ++k) EXPECT_EQ(state.grid[k], static_cast<double>(static_cast<float>(grid[k])));
  EXPECT_EQ(load(2, "sub2.alm"), AlmsLoad::loaded);
  EXPECT_EQ(state.subunits[1].pdb_name, "./dir.v2/b.pdb");
  const std::string screen = console.take();
  EXPECT_NE(screen.find(" Maximum order of harmonics ......"), std::string::npos);
  EXPECT_EQ(screen.find("Warning"), std::string::npos);
  const std::string l = log();
  // Per subunit: the points, the order, the title and, on the next line, the PDB file it names.
  std::size_t at = 0;
  for (const auto& [title, pdb] : {std::pair<const char*, const char*>{"lyso.abc", "lyso.pdb"},
                                   {"./dir.v2/b.pdb", "./dir.v2/b.pdb"}}) {
    at = l.find(" Number of points in partial ampliudes", at);
    ASSERT_NE(at, std::string::npos);
    at = l.find(" Maximum order of harmonics", at);
    ASSERT_NE(at, std::string::npos);
    at = l.find(" Evaluated from the file ...", at);
    ASSERT_NE(at, std::string::npos) << l;
    const std::string line = l.substr(at, l.find('\n', at) - at);
    EXPECT_EQ(line.substr(60), title);  // column 60 of the composed line, after the leading blank
    at += line.size() + 1;
    EXPECT_EQ(l.substr(at, l.find('\n', at) - at),
              " PDB file of the atoms .................................. : " + std::string(pdb));
  }
}

TEST_F(AlmsLoading, RefusesAnotherGrid) {
  write_alms("sub1.alm", "a.pdb", 10, grid, 1);
  write_alms("count.alm", "b.pdb", 10, testing_points::s_grid(60, 0.0, 0.3), 2);
  std::vector<double> shifted = grid;
  shifted[30] += 1e-4;
  write_alms("axes.alm", "c.pdb", 10, shifted, 3);
  Console console("");
  ASSERT_EQ(load(1, "sub1.alm"), AlmsLoad::loaded);
  console.take();
  const std::string logged = log();
  EXPECT_EQ(load(2, "count.alm"), AlmsLoad::different_count);
  EXPECT_EQ(mismatch, "Different number of angular points 61 60 in Alms files sub1.alm and count.alm");
  EXPECT_EQ(console.take(), " " + mismatch + "\n");
  EXPECT_EQ(load(2, "axes.alm"), AlmsLoad::different_axes);
  EXPECT_EQ(mismatch, "Different angular axes in Alms files sub1.alm and axes.alm");
  EXPECT_EQ(console.take(), " " + mismatch + "\n");
  EXPECT_EQ(load(2, "missing.alm"), AlmsLoad::not_opened);
  EXPECT_EQ(mismatch, "");
  EXPECT_EQ(log(), logged);  // a refused file leaves nothing in the log
}

TEST_F(AlmsLoading, OrdersReducedToFourteenAndCappedAtTheFirstSubunits) {
  write_alms("high.alm", "a.pdb", 18, grid, 1);
  write_alms("low.alm", "b.pdb", 10, grid, 2);
  Console console("");
  ASSERT_EQ(load(1, "high.alm"), AlmsLoad::loaded);
  EXPECT_EQ(state.subunits[0].lm, 14);
  EXPECT_EQ(state.subunits[0].lm_loaded, 18);
  EXPECT_EQ(state.lm_grid, 18);
  std::string screen = console.take();
  const std::string warning = "  KORVEL --W- Lm reduced to compute cross term\n";
  ASSERT_NE(screen.find(warning), std::string::npos);
  EXPECT_EQ(screen.find(warning, screen.find(warning) + 1), std::string::npos);  // once

  // Subunit 1 at order 10, subunit 2 at 14: 2 is used at order 10.
  state = RunState();
  state.subunits.resize(2);
  ASSERT_EQ(load(1, "low.alm"), AlmsLoad::loaded);
  ASSERT_EQ(load(2, "high.alm"), AlmsLoad::loaded);
  EXPECT_EQ(state.subunits[1].lm, 10);
  screen = console.take();
  EXPECT_NE(screen.find("  Warning:  different LMs  10 14\n"), std::string::npos) << screen;
  const std::string capped = "  Warning:  Lm reduced to that of the first subunit: 10\n";
  EXPECT_NE(screen.find(capped), std::string::npos);
  EXPECT_NE(log().find(capped), std::string::npos);

  // Subunit 2 below subunit 1: used as it is, with the different-orders warning only.
  state = RunState();
  state.subunits.resize(2);
  ASSERT_EQ(load(1, "high.alm"), AlmsLoad::loaded);
  console.take();
  ASSERT_EQ(load(2, "low.alm"), AlmsLoad::loaded);
  EXPECT_EQ(state.subunits[1].lm, 10);
  EXPECT_EQ(console.take(), "  Warning:  different LMs  14 10\n");
}

}  // namespace

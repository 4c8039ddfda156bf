// Result files of trelk8e: file names, the model file's REMARK block and the order of its chain,
// domain blocks and symmetry copies, the fit files and the theoretical curve files.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console.hpp"
#include "format.hpp"
#include "model_fixture.hpp"
#include "outputs.hpp"

using namespace trelk;

namespace {

// A file that cannot be opened yields an empty vector, because the first getline already fails.
std::vector<std::string> lines_of(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// The model file's records after the REMARK block, each shortened to what tells it apart: "CA<i>"
// for a dummy residue i, "TER", "atom<chain>" for a domain atom, "block" for a domain block's start.
std::vector<std::string> shape_of(const std::vector<std::string>& lines) {
  std::vector<std::string> shape;
  for (const std::string& l : lines) {
    // The "REMARK ****" test must come before the plain REMARK test, or block starts would be
    // skipped.
    if (l.rfind("REMARK ****", 0) == 0) shape.push_back("block");
    else if (l.rfind("REMARK", 0) == 0) continue;
    else if (l == "TER") shape.push_back("TER");
    else if (l.rfind("ATOM", 0) == 0 && l.size() > 66) shape.push_back("CA" + std::to_string(std::stoi(l.substr(22, 4))));
    else if (l.rfind("ATOM", 0) == 0) {
      // Short ATOM lines come from domain blocks; a run of them becomes a single "atom<chain>"
      // entry, with the chain letter taken from column 22.
      if (shape.empty() || shape.back().rfind("atom", 0) != 0) shape.push_back(std::string("atom") + l[21]);
    } else shape.push_back("?" + l);
  }
  return shape;
}

// Every curve spans the whole chain; the 0.5 passed to write_model_file is the CPU time that
// appears in the second REMARK line.
RunState written(const std::string& codes, const std::string& symmetry, int ncurves = 1) {
  std::vector<fixture::CurveSpec> curves(ncurves, fixture::CurveSpec{1, static_cast<int>(codes.size())});
  RunState st = fixture::model(codes, curves, symmetry);
  st.identificator = "abc";
  keep_best(st);
  write_model_file(st, 0.5);
  write_fit_files(st);
  return st;
}

TEST(ResultFiles, NamesOfTheFiles) {
  RunState st;
  st.identificator = "abc";
  EXPECT_EQ(model_file_name(st), "abc.pdb");
  EXPECT_EQ(fit_file_name(st, 2), "abc-2.fit");
  EXPECT_EQ(fit_file_name(st, 12), "abc-12.fit");
  st.identificator = "";
  EXPECT_EQ(model_file_name(st), ".pdb");
  EXPECT_EQ(fit_file_name(st, 1), "-1.fit");
  EXPECT_EQ(curve_file_name(1), "t-1.dat");
  // For "abc", the names are "abc.pdb" and "abc-<n>.fit"; an empty identificator leaves only the
  // suffixes.
  EXPECT_EQ(curve_file_name(10), "t-10.dat");  // the whole number, not one digit
}

TEST(ResultFiles, ChainOfTailsLinkerAndTwoDomainsInP1) {
  Console console("");
  // Codes "0033300330" give dummy residues 1-2, 6-7 and 10, with domains A (3-5) and B (8-9), so
  // there are three loops.
  const RunState st = written("0033300330", "P1", 2);
  const std::vector<std::string> lines = lines_of("abc.pdb");
  EXPECT_EQ(shape_of(lines), (std::vector<std::string>{"CA1", "CA2", "TER", "block", "atomA", "TER", "CA6", "CA7",
                                                       "TER", "block", "atomB", "TER", "CA10"}));
  EXPECT_EQ(lines[0], "REMARK Project description:   " + std::string(50, ' '));
  EXPECT_EQ(lines[1].rfind("REMARK j:   0 T: 0.000E+00 Suc:     0 Eva:        0 CPU:  0.500E+00 F:", 0), 0u);
  EXPECT_EQ(lines[2].rfind("REMARK The best chi values:", 0), 0u);
  EXPECT_EQ(lines[3].rfind("REMARK Ang:   ", 0), 0u);
  EXPECT_EQ(lines[4].rfind("REMARK Cross: ", 0), 0u);
  EXPECT_EQ(lines[5].rfind("REMARK RG Penalties: ", 0), 0u);
  // The 21 characters of "REMARK RG Penalties: " plus one 10-wide field per loop: 21 + 3 * 10.
  EXPECT_EQ(lines[5].size(), 6u + 15u + 3u * 10u);  // three loops
  EXPECT_EQ(lines[6].rfind("REMARK Dist Penalt.: ", 0), 0u);
  EXPECT_EQ(lines[7].rfind("REMARK Cont Penalt.:    0.00000", 0), 0u);
  EXPECT_EQ(lines[8], "REMARK - Weighted penalties - ");
  EXPECT_EQ(lines[11].rfind("REMARK Rg:    ", 0), 0u);
  EXPECT_EQ(lines[12].rfind("REMARK Dist:  ", 0), 0u);
  EXPECT_EQ(lines[13].rfind("REMARK Cont:  ", 0), 0u);
  EXPECT_EQ(lines[14].rfind("REMARK Overall center: ", 0), 0u);
  EXPECT_EQ(lines[15].rfind("ATOM      1  CA  ", 0), 0u);  // no conditions table before the chain
  // A dummy residue keeps the initial structure's layout, codes included.
  EXPECT_EQ(lines[15].substr(54), "  1.00 20.00 0 2 201");
  EXPECT_EQ(lines[15].substr(17, 3), st.ca.name[0]);
  // Domain blocks name their files and places.
  EXPECT_EQ(lines[18], "REMARK *******************************");
  EXPECT_EQ(lines[19], "REMARK Amplitudes file (reference) dom1.alm");
  EXPECT_EQ(lines[20], "REMARK Evaluated from PDB file     dom1.pdb");
  // The fixture places domains without turning them, so all three Euler angles print as zero.
  EXPECT_EQ(lines[22], "REMARK Rotated by Euler angles    0.000   0.000   0.000");

  const std::vector<std::string> fit = lines_of("abc-2.fit");
  // The fit file has a header line plus one line per point of curve 2.
  ASSERT_EQ(fit.size(), 1u + st.curves[1].n);
  EXPECT_EQ(fit[0].rfind(" sExp iExp Err iFit // ChiExp = ", 0), 0u);
}

TEST(ResultFiles, AChainThatStartsWithADomainHasNoTerBeforeIt) {
  Console console("");
  written("3330000333", "P1");
  // Codes "3330000333": the chain opens with domain A's block, and dummy residues 4 to 7 sit
  // between the two blocks.
  EXPECT_EQ(shape_of(lines_of("abc.pdb")),
            (std::vector<std::string>{"block", "atomA", "TER", "CA4", "CA5", "CA6", "CA7", "TER", "block", "atomB",
                                      "TER"}));
}

TEST(ResultFiles, SymmetryCopiesFollowTheChain) {
  Console console("");
  written("0333000", "P2");
  EXPECT_EQ(shape_of(lines_of("abc.pdb")),
            (std::vector<std::string>{"CA1", "TER", "block", "atomA", "TER", "CA5", "CA6", "CA7", "CA1", "CA5", "CA6",
                                      "CA7", "TER", "atomA", "TER"}));
  written("0333000", "P22");
  const std::vector<std::string> shape = shape_of(lines_of("abc.pdb"));
  ASSERT_GE(shape.size(), 6u);
  // For P22 only the tail is checked: the chain ends with three more copies of domain A's block,
  // each followed by TER.
  EXPECT_EQ(std::vector<std::string>(shape.end() - 6, shape.end()),
            (std::vector<std::string>{"atomA", "TER", "atomA", "TER", "atomA", "TER"}));
}

TEST(ResultFiles, ElevenLoopsContinueOnAFurtherRemark) {
  Console console("");
  // "0" followed by ten "330" gives 31 residues and 11 loops (residue 1, then every residue after
  // a "33"), too many for one penalty line.
  written("0" + [] { std::string s; for (int k = 0; k < 10; ++k) s += "330"; return s; }(), "P1");
  const std::vector<std::string> lines = lines_of("abc.pdb");
  int rg = 0, dist = 0;
  for (const std::string& l : lines) {
    rg += l.rfind("REMARK RG Penalties: ", 0) == 0;
    dist += l.rfind("REMARK Dist Penalt.: ", 0) == 0;
  }
  EXPECT_EQ(rg, 2);
  EXPECT_EQ(dist, 2);
}

TEST(ResultFiles, TheoreticalCurvesAtTheEnd) {
  Console console("");
  RunState st = written("0033300330", "P1", 2);
  write_final_outputs(st);
  for (int c = 1; c <= 2; ++c) {
    const std::vector<std::string> lines = lines_of(curve_file_name(c));
    // Each t-<c>.dat file holds one line per grid point, and its first line pairs grid[0] with
    // that curve's grid intensity.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(st.ns));
    std::istringstream first(lines[0]);
    double s, i;
    first >> s >> i;
    EXPECT_NEAR(s, st.grid[0], 1e-6);
    EXPECT_NEAR(i, st.curves[c - 1].icalc_grid[0], 1e-6 * st.curves[c - 1].icalc_grid[0]);
  }
  EXPECT_NE(console.take().find('.'), std::string::npos);  // the final penalties line
}

}  // namespace

namespace {

TEST(ResultFiles, StepOutputsGoToTheScreenAndAreAppendedToTheLog) {
  Console console("");
  RunState st = fixture::model("0033300330", {{1, 10}, {1, 5}});
  st.identificator = "abc";
  st.log_name = "abc.log";
  std::ofstream("abc.log") << "earlier\n";
  keep_best(st);
  st.step = 1;
  st.temperature = 0.0;
  st.successes = 7;
  st.evaluations = 1000;
  // This clears what building the model printed, so screen holds only the step output.
  console.take();
  write_step_outputs(st);
  const std::string screen = console.take();
  const std::vector<std::string> log = lines_of("abc.log");
  // The log is opened for appending: the earlier line stays, and the step adds exactly two lines.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "earlier");
  EXPECT_EQ(log[1].rfind(" j:   1 T: 0.000E+00 Suc:     7 Eva:     1000 CPU: ", 0), 0u);
  // Both curves' chi values, each whole after a blank (F8.5 as long as it begins with one).
  std::string chi_line = " The best chi values:";
  // Each chi is the square root of the best chi2 stored by keep_best, written 8 wide with 5
  // decimals.
  for (const double chi2 : st.best.chi2) chi_line += rt::field_f_apart(std::sqrt(chi2), 8, 5);
  EXPECT_EQ(log[2], chi_line);
  // The screen receives the same two lines as the log, and the fit and model files are rewritten
  // as well.
  EXPECT_EQ(screen, log[1] + "\n" + log[2] + "\n");
  EXPECT_EQ(lines_of("abc-1.fit").size(), 1u + st.curves[0].n);
  EXPECT_EQ(lines_of("abc-2.fit").size(), 1u + st.curves[1].n);
  EXPECT_FALSE(lines_of("abc.pdb").empty());
}

}  // namespace

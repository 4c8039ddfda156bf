// trelk8e's contacts conditions: residue ranges of symmetry copies of the chain, a bound of 0 for
// the last residue, the echo records, and the files that are refused.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "conditions.hpp"
#include "console.hpp"
#include "dialogue.hpp"
#include "file_contents.hpp"
#include "status.hpp"
#include "units.hpp"

using namespace trelk;

namespace {

// Builds a run state with n residues and nsym symmetry copies, naming residue 1 MET and the rest
// GLY so the echo shows which residue each bound landed on.
RunState chain_of(int n, int nsym) {
  RunState state;
  state.ca.n = n;
  state.nsym = nsym;
  state.ca.name.assign(n, "GLY");
  state.ca.name[0] = "MET";
  return state;
}

}  // namespace

TEST(TrelkConditions, ResidueRangesOfCopiesAreReadAndEchoed) {
  // Each record reads as chain, first and last residue, then chain, first and last residue; both
  // records follow one DIST line and become two alternatives of condition 1, echoed with "or".
  std::ofstream("c.cnd") << "dist 6.5\n1 1 0 2 3 4\n1 2 2 1 5 0\n";
  RunState state = chain_of(8, 2);
  Console console("");
  rt::OpenOptions options;
  options.status = rt::FileStatus::replace;
  options.action = rt::Action::write;
  // The log unit is opened before reading so the echo is also written to c.log, and closed before
  // its contents are compared.
  ASSERT_EQ(rt::open_unit(log_unit, "c.log", options), rt::ok);
  ASSERT_EQ(read_conditions(state, "c.cnd"), cmdfile::ConditionsRead::read);
  rt::close_unit(log_unit);
  ASSERT_EQ(state.conditions.size(), 1u);
  // A last residue of 0 becomes the chain length: "1 1 0" gives 1 to 8 on an 8-residue chain.
  const std::array<int, 6> first{1, 1, 8, 2, 3, 4}, second{1, 2, 2, 1, 5, 8};
  EXPECT_EQ(state.conditions[0].alternatives[0], first);
  EXPECT_EQ(state.conditions[0].alternatives[1], second);
  const std::string echo =
      "Condition #  1: Distance   6.500\n"
      "   Between chain #  1, Residues from MET     1 to GLY     8\n"
      "       and chain #  2, Residues from GLY     3 to GLY     4\n"
      "or Between chain #  1, Residues from GLY     2 to GLY     2\n"
      "       and chain #  1, Residues from GLY     5 to GLY     8\n";
  EXPECT_EQ(console.take(), echo);
  // The log gets a labelled file-name line ahead of the same echo the console shows.
  EXPECT_EQ(contents("c.log"), " Contacts conditions file name .......................... : c.cnd\n" + echo);
}

TEST(TrelkConditions, FilesThatCannotBeUsedLeaveNoConditions) {
  const char* files[] = {
      "dist 5\n1 1 9 1 1 2\n",  // residue beyond the chain
      "dist 5\n3 1 2 1 1 2\n",  // copy beyond the symmetry
      "1 1 2 1 3 4\n",          // no DIST line
      "dist 5\n",               // a DIST line without alternatives
  };
  for (const char* text : files) {
    std::ofstream("c.cnd") << text;
    // A fresh state for each text, so a condition left by an earlier case cannot hide a failure to
    // clear them.
    RunState state = chain_of(8, 2);
    Console console("");
    EXPECT_EQ(read_conditions(state, "c.cnd"), cmdfile::ConditionsRead::format_error) << text;
    EXPECT_TRUE(state.conditions.empty());
  }
  RunState state = chain_of(8, 2);
  Console console("");
  // A file that was never written is reported as not_opened, apart from the format errors above.
  EXPECT_EQ(read_conditions(state, "none.cnd"), cmdfile::ConditionsRead::not_opened);
}

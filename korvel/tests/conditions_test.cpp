// Contacts conditions: the file's rules (DIST lines, alternatives, bounds of 0, upper-casing, the
// limits of 20 conditions and 10 alternatives, format errors that forget everything read), the
// echo layout, and the penalty on hand-made placements (a condition met and missed).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <unistd.h>

#include "conditions.hpp"
#include "dialogue.hpp"
#include "fatal.hpp"
#include "loading.hpp"
#include "refatoms.hpp"
#include "slots.hpp"
#include "units.hpp"

namespace {

// Two subunits of five reference atoms in P2: nodes 1 and 2 (the subunits) and 3 and 4 (copies).
struct Conditions : ::testing::Test {
  void SetUp() override {
    state.symmetry.symbol = "P2";
    state.symmetry.nfold = 2;
    state.symmetry.ntot = 2;
    for (int k = 0; k < 2; ++k) {
      korvel::Subunit s;
      s.natoms = 5;
      for (int i = 0; i < 5; ++i) {
        s.atom_names.push_back("  CA  GLY " + std::string(1, korvel::chain_letters[k]) + "  " + std::to_string(10 + i) +
                               " ");
        s.xyz.insert(s.xyz.end(), {0.0, 0.0, 3.8 * i});
      }
      korvel::select_reference_atoms(s);
      state.subunits.push_back(s);
    }
    korvel::allocate_nodes(state);
    rt::set_standard_output(&screen);
    // One file per test: CTest runs the tests of this program side by side.
    path = std::string("conditions_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".cnd";
  }
  void TearDown() override {
    rt::set_standard_output(nullptr);
    std::filesystem::remove(path);
  }
  korvel::ConditionsRead read(const std::string& text) {
    std::ofstream(path) << text;
    return korvel::read_conditions(state, path);
  }
  // Puts node n's atoms on a line along z starting at (x, 0, 0).
  void place(int node, double x) {
    double* xyz = slot_start(state.node_xyz.data(), node);
    for (int i = 0; i < 5; ++i) xyz[3 * i] = x, xyz[3 * i + 1] = 0.0, xyz[3 * i + 2] = 3.8 * i;
  }
  korvel::RunState state;
  std::ostringstream screen;
  std::string path;
};

TEST_F(Conditions, WholeNodesWithBoundsOfZero) {
  ASSERT_EQ(read("DIST 10\n1 1 0 2 1 0\n"), korvel::ConditionsRead::read);
  ASSERT_EQ(state.conditions.size(), 1u);
  EXPECT_EQ(state.conditions[0].distance, 10.0);
  EXPECT_EQ(state.conditions[0].alternatives.at(0), (std::array<int, 6>{1, 1, 5, 2, 1, 5}));
}

TEST_F(Conditions, LowerCaseBlankLinesAndLongLines) {
  ASSERT_EQ(read("\n  \ndist 12.5\n\n 3 1 2 , 4 2 3" + std::string(80, ' ') + "99\nDist 7\n1 1 1 4 1 1\n"),
            korvel::ConditionsRead::read);
  ASSERT_EQ(state.conditions.size(), 2u);
  EXPECT_EQ(state.conditions[0].distance, 12.5);
  EXPECT_EQ(state.conditions[0].alternatives.at(0), (std::array<int, 6>{3, 1, 2, 4, 2, 3}));
  EXPECT_EQ(state.conditions[1].alternatives.size(), 1u);
}

TEST_F(Conditions, TwentyFirstConditionEndsTheReading) {
  std::string text;
  for (int c = 0; c < 21; ++c) text += "DIST 5\n1 1 1 2 1 1\n";
  ASSERT_EQ(read(text), korvel::ConditionsRead::read);
  EXPECT_EQ(state.conditions.size(), 20u);
  EXPECT_NE(screen.str().find(" - W -- Too many conditions further input ignored\n DIST 5\n"), std::string::npos);
}

TEST_F(Conditions, EleventhAlternativeIsSkipped) {
  std::string text = "DIST 5\n";
  for (int a = 0; a < 11; ++a) text += "1 1 1 2 1 1\n";
  text += "DIST 6\n1 2 2 2 2 2\n";
  ASSERT_EQ(read(text), korvel::ConditionsRead::read);
  ASSERT_EQ(state.conditions.size(), 2u);
  EXPECT_EQ(state.conditions[0].alternatives.size(), 10u);
  EXPECT_EQ(state.conditions[1].distance, 6.0);
  EXPECT_NE(screen.str().find(" - W -- line ignored:\n 1 1 1 2 1 1\n"), std::string::npos);
}

TEST_F(Conditions, FormatErrorsForgetEverything) {
  const char* files[] = {
      "DIST 5\n1 1 1 2 1 1\nDIST 5\n5 1 1 2 1 1\n",  // copy N + 1
      "DIST 5\n1 1 1 0 1 1\n",                       // copy 0
      "DIST 5\n1 1 6 2 1 1\n",                       // last bound above the atoms
      "DIST 5\n1 3 2 2 1 1\n",                       // first above last
      "DIST 5\n1 0 2 2 1 1\n",                       // 0 as first: the last atom, above the last bound
      "DIST 5\n1 1 1 2 1\n",                         // five integers
      "DIST 5\n1 1 1 2 1 x\n",                       // not a number
      "1 1 1 2 1 1\nDIST 5\n",                       // an alternative before the first DIST
      "DIST\n1 1 1 2 1 1\n",                         // DIST without its distance
      "DIST abc\n1 1 1 2 1 1\n",
      "\n\n",                                        // no DIST at all
      "DIST 5\nDIST 6\n1 1 1 2 1 1\n",               // a condition without alternatives
  };
  for (const char* text : files) {
    screen.str("");
    EXPECT_EQ(read(text), korvel::ConditionsRead::format_error) << text;
    EXPECT_TRUE(state.conditions.empty()) << text;
    EXPECT_EQ(screen.str().rfind("  - E -- Wrong format of conditions file\n", 0), 0u) << text;
  }
  EXPECT_EQ(korvel::read_conditions(state, "no_such_file.cnd"), korvel::ConditionsRead::not_opened);
}

TEST_F(Conditions, EchoLayout) {
  rt::OpenOptions options;
  options.status = rt::FileStatus::replace;
  options.action = rt::Action::write;
  rt::open_unit(korvel::log_unit, "conditions_test.log", options);
  ASSERT_EQ(read("DIST 10\n1 1 0 2 1 2\n3 2 3 4 1 1\n"), korvel::ConditionsRead::read);
  screen.str("");
  korvel::echo_conditions(state);
  rt::close_unit(korvel::log_unit);
  const std::string expected =
      "Condition #  1: Distance  10.000\n"
      "   Between subunit #  1, Residues from  CA  GLY A  10  to  CA  GLY A  14 \n"
      "       and subunit #  2, Residues from  CA  GLY B  10  to  CA  GLY B  11 \n"
      "or Between subunit #  3, Residues from  CA  GLY A  11  to  CA  GLY A  12 \n"
      "       and subunit #  4, Residues from  CA  GLY B  10  to  CA  GLY B  10 \n";
  EXPECT_EQ(screen.str(), expected);
  std::ifstream log("conditions_test.log");
  std::stringstream logged;
  logged << log.rdbuf();
  const std::string log_text = logged.str();
  EXPECT_EQ(log_text.rfind(" Contacts conditions file name", 0), 0u);
  EXPECT_EQ(log_text.substr(log_text.find('\n') + 1), expected);
  std::filesystem::remove("conditions_test.log");
}

// The test's folder, whose last-directory files stay inside it (config/ombra) for the lifetime of
// the object.
struct ChooserFolder {
  ChooserFolder() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME")) saved_config = config;
    setenv("XDG_CONFIG_HOME", (path / "config").c_str(), 1);
  }
  ~ChooserFolder() {
    if (saved_config) setenv("XDG_CONFIG_HOME", saved_config->c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
  }
  const std::filesystem::path path = std::filesystem::current_path();
  std::optional<std::string> saved_config;
};

// The file chooser first: a file read is echoed, a blank answer gives a run without conditions, and
// a file with a format error, chosen from a pipe, stops the run naming the answer (at a terminal the
// console question follows: RunFrame.ConditionsChooserAsksAgainAtATerminal).
TEST_F(Conditions, ChosenInTheDialogOrRefused) {
  const ChooserFolder folder;
  cmdfile::FatalPath fatal{(folder.path / "korvel.err").string(), "KorVel"};
  korvel::Dialogue dialogue(state, fatal, nullptr);
  std::ofstream("bad.cnd") << "DIST 10\n5 1 1 2 1 1\n";
  std::ofstream("good.cnd") << "DIST 10\n1 1 0 2 1 0\n";
  struct Case {
    const char* typed;
    std::size_t conditions;
    const char* refused;  // the stop's line of a file refused from a pipe
  };
  for (const Case c : {Case{"bad.cnd\n\n", 0, " Refused answer \"bad.cnd\" at the question: Contacts conditions file"},
                       Case{"good.cnd\n", 1, ""}, Case{"\n", 0, ""}}) {
    std::istringstream in(c.typed);
    rt::set_standard_input(&in);
    screen.str("");
    std::string stop;
    try {
      korvel::choose_conditions(dialogue, state);
    } catch (const rt::Stop& s) {
      stop = s.text();
    }
    rt::set_standard_input(nullptr);
    EXPECT_EQ(stop, c.refused) << c.typed;
    EXPECT_EQ(state.conditions.size(), c.conditions) << c.typed;
    EXPECT_EQ(screen.str().find("Wrong format") != std::string::npos, std::string(c.typed).rfind("bad", 0) == 0)
        << c.typed;
    EXPECT_EQ(screen.str().find("Condition #  1: Distance  10.000") != std::string::npos, c.conditions == 1)
        << screen.str();
  }
}

// The conditions dialog is the run's one dialog: after a data file chosen in another folder it
// starts there, from the same last-directory file, with no warning and no second such file.
TEST_F(Conditions, TheDialogStartsWhereTheDataFileWasChosen) {
  const ChooserFolder folder;
  std::filesystem::create_directories("data");
  std::ofstream("data/run.dat") << "title\n";
  std::ofstream("data/good.cnd") << "DIST 10\n1 1 0 2 1 0\n";
  cmdfile::FatalPath fatal{(folder.path / "korvel.err").string(), "KorVel"};
  korvel::Dialogue dialogue(state, fatal, nullptr);
  std::istringstream in("data/run.dat\ngood.cnd\n");
  rt::set_standard_input(&in);
  EXPECT_EQ(dialogue.data_file_name(1), "run.dat");
  screen.str("");
  korvel::choose_conditions(dialogue, state);
  rt::set_standard_input(nullptr);
  EXPECT_EQ(state.conditions.size(), 1u);
  EXPECT_EQ(screen.str().find(" ASKNAMQW --W- Cannot change to last work directory"), std::string::npos)
      << screen.str();
  EXPECT_NE(screen.str().find(" Directory: " + (folder.path / "data").string() + "/\n"), std::string::npos)
      << screen.str();
  std::vector<std::string> remembered;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path / "config" / "ombra"))
    remembered.push_back(entry.path().filename().string());
  EXPECT_EQ(remembered, std::vector<std::string>{"korvel.ini"});
}

TEST_F(Conditions, PenaltyOfConditionsMetAndMissed) {
  ASSERT_EQ(read("DIST 10\n1 1 0 2 1 0\nDIST 10\n1 1 1 3 1 1\n"), korvel::ConditionsRead::read);
  place(1, 0.0);
  place(2, 12.0);   // nearest pair 12 apart: (12 - 10)^2 = 4
  place(3, -9.0);   // node 3's first atom 9 from node 1's: met
  place(4, 100.0);
  std::vector<double> pen;
  EXPECT_DOUBLE_EQ(korvel::contacts_penalty(state, pen), std::sqrt(4.0 / 2.0));
  EXPECT_DOUBLE_EQ(pen[0], 4.0);
  EXPECT_EQ(pen[1], 0.0);
  const korvel::NearestPair nearest = korvel::nearest_pair(state, state.conditions[0]);
  EXPECT_EQ(nearest.copy1, 1);
  EXPECT_EQ(nearest.atom1, 1);  // every atom of node 1 faces its twin at 12: the first pair stays
  EXPECT_EQ(nearest.copy2, 2);
  EXPECT_EQ(nearest.atom2, 1);
  EXPECT_DOUBLE_EQ(nearest.distance, 12.0);
  state.conditions.clear();
  EXPECT_EQ(korvel::contacts_penalty(state, pen), 0.0);
}

}  // namespace

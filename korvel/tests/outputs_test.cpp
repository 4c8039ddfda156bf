// Result files: the step record's layout, the fit file's layout and names, the model file's REMARK
// block, its ATOM and TER counts per symmetry, the Debye sum of its atoms against the written fit,
// the conditions table only with conditions, and the output directory of a command-file run.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "annealing.hpp"
#include "complexes.hpp"
#include "conditions.hpp"
#include "directories.hpp"
#include "format.hpp"
#include "outputs.hpp"
#include "result_names.hpp"

using namespace korvel_testing;

namespace {

std::vector<std::string> lines_of(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct Outputs : ::testing::Test {
  void SetUp() override {
    rt::set_standard_output(&screen);
    // One folder per test: CTest runs the tests of this program side by side.
    dir = std::filesystem::absolute(std::string("outputs_") + ::testing::UnitTest::GetInstance()->current_test_info()->name())
              .string();
    std::filesystem::create_directories(dir);
    home = rt::current_directory();
    rt::change_directory(dir);
  }
  void TearDown() override {
    rt::change_directory(home);
    std::filesystem::remove_all(dir);
    rt::set_standard_output(nullptr);
  }
  std::ostringstream screen;
  std::string dir, home;
};

TEST(StepRecord, Layout) {
  const korvel::StepReport r{3, 0.5, 120, 4500};
  EXPECT_EQ(korvel::step_record("", r, 1.25, 2.5, 0.125),
            " j:   3 T: 0.500E+00 Suc:   120 Eva:     4500 CPU:  0.125E+01 F: 2.5000 Pen:  0.1250");
  EXPECT_EQ(korvel::step_record("REMARK", r, 0.0, 0.0, 0.0).rfind("REMARK j:   3 T: 0.500E+00", 0), 0u);
}

TEST_F(Outputs, FitFilesAndNames) {
  ComplexSpec spec;
  spec.positions = {{0, 0, 0}, {15, 0, 0}};
  spec.constructs = {{1, 2}, {2, 2}};
  korvel::RunState state = synthetic_complex(spec);
  korvel::evaluate_state(state);
  state.identificator = "abc";
  korvel::write_fit_files(state, korvel::best_of(state));
  const std::vector<std::string> fit = lines_of("abc-2.fit");
  ASSERT_EQ(static_cast<int>(fit.size()), state.curves[1].n + 1);
  EXPECT_EQ(fit[0], " sExp iExp Err iFit // ChiExp = " + rt::field_f(std::sqrt(state.curves[1].chi2), 6, 2));
  const korvel::Curve& c = state.curves[1];
  EXPECT_EQ(fit[1], rt::field_f(c.s[0], 8, 5) + rt::field_e(c.intensity[0], 15, 6) +
                        rt::field_e(c.sigma[0], 15, 6) + rt::field_e(c.ifit[0], 15, 6));
  EXPECT_TRUE(std::filesystem::exists("abc-1.fit"));
  state.identificator = "";
  EXPECT_EQ(korvel::model_file_name(state), ".pdb");
  EXPECT_EQ(korvel::fit_file_name(state, 12), "-12.fit");
}

// The model file's atoms, copies and TER records; the Debye sum of its atoms follows the written
// fit of the whole complex within 1 %.
TEST_F(Outputs, ModelFileAtomsFollowTheFit) {
  for (const char* symbol : {"P1", "P3", "P32"}) {
    ComplexSpec spec;
    spec.symbol = symbol;
    spec.positions = {{10, 0, 3}, {-9, 2, -3}};
    spec.lm = 14;
    spec.s_last = 0.2;
    korvel::RunState state = synthetic_complex(spec);
    korvel::evaluate_state(state);
    state.identificator = "model";
    state.description = "two chains";
    const korvel::BestState best = korvel::best_of(state);
    korvel::write_model_file(state, best, {1, 0.0, 10, 100}, 0.5);
    const std::vector<std::string> pdb = lines_of("model.pdb");
    ASSERT_GT(pdb.size(), 12u);
    EXPECT_EQ(pdb[0], "REMARK Project description:   two chains" + std::string(40, ' '));
    EXPECT_EQ(pdb[1].rfind("REMARK j:   1 T: 0.000E+00 Suc:    10 Eva:      100 CPU:  0.500E+00", 0), 0u);
    EXPECT_EQ(pdb[2].rfind("REMARK Discog: ", 0), 0u);
    EXPECT_EQ(pdb[4].size(), std::string("REMARK Cont:   ").size() + 10);
    EXPECT_EQ(pdb[5], "REMARK - Weighted penalties - ");
    EXPECT_EQ(pdb[9].rfind("REMARK Overall center: ", 0), 0u);
    EXPECT_EQ(pdb[10].rfind("REMARK The best chi values:", 0), 0u);
    EXPECT_EQ(pdb[11], "REMARK ********************************");
    int atoms = 0, ters = 0;
    std::vector<testing_points::Point> points;
    for (const std::string& line : pdb) {
      if (line.rfind("ATOM", 0) == 0) {
        ++atoms;
        points.push_back({std::stod(line.substr(30, 8)), std::stod(line.substr(38, 8)), std::stod(line.substr(46, 8)), 1.0});
        EXPECT_EQ(line.substr(54, 12), "  1.00 20.00");
      }
      if (line == "TER") ++ters;
    }
    const int ntot = state.symmetry.ntot;
    EXPECT_EQ(atoms, ntot * 2 * spec.atoms) << symbol;
    EXPECT_EQ(ters, ntot * 2) << symbol;
    const korvel::Curve& c = state.curves[0];
    const std::vector<double> debye = testing_points::debye_sum(points, c.s);
    for (int j = 0; j < c.n; ++j) {
      const double ratio = c.ifit[j] / debye[j];
      EXPECT_NEAR(ratio, c.ifit[0] / debye[0], 0.01 * ratio) << symbol << " point " << j;
    }
  }
}

// The special groups write all copies of a subunit as one block followed by one TER; the symbol
// of the run is left as it was.
TEST_F(Outputs, SpecialGroupsWriteOneBlockOfAllCopies) {
  for (const char* symbol : {"PICO", "P23", "P432"}) {
    ComplexSpec spec;
    spec.symbol = symbol;
    spec.positions = {{31, 17, 90}, {52, 33, 71}};
    spec.atoms = 12;
    spec.lm = 4;
    korvel::RunState state = synthetic_complex(spec);
    korvel::evaluate_state(state);
    state.identificator = "special";
    korvel::write_model_file(state, korvel::best_of(state), {1, 0.0, 0, 0}, 0.0);
    int atoms = 0, ters = 0, last_ter = -1, line_number = 0;
    for (const std::string& line : lines_of("special.pdb")) {
      atoms += line.rfind("ATOM", 0) == 0 ? 1 : 0;
      if (line == "TER") ++ters, last_ter = line_number;
      ++line_number;
    }
    EXPECT_EQ(atoms, 2 * 12 * state.symmetry.ntot) << symbol;
    EXPECT_EQ(ters, 2) << symbol;
    EXPECT_EQ(last_ter, line_number - 1) << symbol;
    EXPECT_EQ(state.symmetry.symbol, symbol);
  }
}

TEST_F(Outputs, ConditionsTableOnlyWithConditions) {
  ComplexSpec spec;
  spec.positions = {{0, 0, 0}, {30, 0, 0}};
  korvel::RunState state = synthetic_complex(spec);
  korvel::allocate_nodes(state);
  korvel::Condition condition;
  condition.distance = 10.0;
  condition.alternatives.push_back({1, 1, spec.atoms, 2, 1, spec.atoms});
  state.conditions.push_back(condition);
  korvel::evaluate_state(state);
  state.identificator = "cnd";
  korvel::BestState best = korvel::best_of(state);
  korvel::write_model_file(state, best, {1, 0.0, 0, 0}, 0.0);
  std::vector<std::string> pdb = lines_of("cnd.pdb");
  auto header = std::find(pdb.begin(), pdb.end(), "REMARK Cond Sub Res        Sub Res         Dist    Pen");
  ASSERT_NE(header, pdb.end());
  const korvel::NearestPair n = korvel::nearest_pair(state, state.conditions[0]);
  EXPECT_EQ(*(header + 1), rt::format("('REMARK ',2I3,3X,A,I3,3X,A,2F8.3)",
                                      {1, 1, std::string("GLY A   1"), 2, std::string("GLY B   1"), n.distance,
                                       state.conditions[0].penalty}));
  EXPECT_GT(state.conditions[0].penalty, 0.0);
  state.conditions.clear();
  korvel::write_model_file(state, best, {1, 0.0, 0, 0}, 0.0);
  pdb = lines_of("cnd.pdb");
  EXPECT_EQ(std::find(pdb.begin(), pdb.end(), "REMARK Cond Sub Res        Sub Res         Dist    Pen"), pdb.end());
}

TEST_F(Outputs, OutputDirectory) {
  korvel::RunState state;
  state.start_directory = dir;
  rt::change_directory(home);
  korvel::enter_output_directory(state);  // a command-file run: where it started
  EXPECT_EQ(rt::current_directory(), dir);
  state.data_directory = dir + "/missing";
  korvel::enter_output_directory(state);
  EXPECT_EQ(screen.str(), " Warning: cannot change directory to " + dir + "/missing\n");
  EXPECT_EQ(rt::current_directory(), dir);
}

}  // namespace

TEST_F(Outputs, ResultFilesNeverReplaceInputFiles) {
  ComplexSpec spec;
  spec.positions = {{0, 0, 0}, {15, 0, 0}};
  spec.constructs = {{1, 2}};
  korvel::RunState state = synthetic_complex(spec);
  state.identificator = "lyso";
  state.subunits[0].pdb_name = "lyso.pdb";
  state.subunits[1].pdb_name = "other.pdb";
  state.curves[0].file_name = "data/lyso-1.fit";
  std::filesystem::create_directories("data");
  std::ofstream("lyso.pdb") << "ATOM\n";  // inputs are files: a result is checked against them by identity
  std::ofstream("data/lyso-1.fit") << "0.01 1.0 0.1\n";
  const auto result_file_replacing_input = [](const korvel::RunState& run) {
    return cmdfile::result_replacing_input(korvel::result_file_names(run), korvel::output_folder(run),
                                           korvel::result_inputs(run));
  };
  // Named by the log, the model file would replace the first subunit's PDB file in the folder the
  // run writes to; in another output folder it does not.
  state.start_directory = dir;
  EXPECT_EQ(result_file_replacing_input(state).second, "lyso.pdb");
  state.start_directory = dir + "/out";
  EXPECT_EQ(result_file_replacing_input(state).first, "");
  // The fit file of the first curve would replace its own data file.
  state.start_directory = dir + "/data";
  EXPECT_EQ(result_file_replacing_input(state).second, "data/lyso-1.fit");
  state.identificator = "run";
  EXPECT_EQ(result_file_replacing_input(state).first, "");
}

// The console-dialogue runs of the fuzz targets keep every answer inside their folder and bring the
// folder back to its fixture after each input (what the run wrote, its error file too, gone): the
// seeds, and answers that lead out of the folder at the log name and the data file.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "korvel_runs.hpp"
#include "run_folders.hpp"
#include "scratch_runs.hpp"
#include "trelk_runs.hpp"

namespace {

using fuzz_testing::make_run_folders, fuzz_testing::outside_state, fuzz_testing::folder_files;

// An input and whether its run stops with an error file.
struct Input {
  std::string answers;
  bool stops;
};

// Runs every input (the seeds, then the hostile ones) in the folder with its fixture: after each, the
// folder is the fixture again, nothing outside changed, and the error file was written where the
// run stopped.
void check_runs(const std::filesystem::path& run, const std::set<std::string>& fixture, const std::string& target,
                std::vector<Input> inputs, const std::string& error_file,
                void (*run_input)(const std::filesystem::path&, const std::set<std::string>&, std::string_view)) {
  const auto files = folder_files(run);
  const auto before = outside_state();
  for (const std::string& seed : fuzz_testing::seeds(target)) inputs.insert(inputs.begin(), {seed, false});
  for (const Input& input : inputs) {
    const fuzz_testing::TakenNames taken;
    run_input(run, fixture, input.answers);
    EXPECT_EQ(folder_files(run), files) << input.answers;
    EXPECT_EQ(outside_state(), before) << input.answers;
    EXPECT_TRUE(!input.stops || taken.took(run / error_file)) << input.answers;
  }
}

TEST(DialogueRuns, KorvelAnswersStayInsideAndTheFolderIsItsFixtureAfterEachInput) {
  const auto run = make_run_folders();
  check_runs(run, fuzz::korvel_dialogue_fixture(run), "korvel_dialogue_fuzz",
             {{"u\n../outside/k.log\n", true},
              {"u\n/../outside/k.log\n", true},
              {"u\nrun\nA run\n1\nP1\n1\n1 1\n../outside/complex.dat\n", true},
              {"u\nrun\nA run\n1\nP1\n1\n1 1\n /../outside/complex.dat\n", true},
              {"u\nrun\nA run\nx\n", true}},
             "korvel.err", fuzz::korvel_dialogue_run);
}

TEST(DialogueRuns, TrelkAnswersStayInsideAndTheFolderIsItsFixtureAfterEachInput) {
  const auto run = make_run_folders();
  check_runs(run, fuzz::trelk_dialogue_fixture(run), "trelk_dialogue_fuzz",
             {{"User\n../outside/t.log\n", true},
              {"User\n\t/../outside/t.log\n", true},
              {"User\nx.log\n\ninitial.pdb\n\n\n1\n1,30\n../outside/complex.dat\n", true},
              {"User\nx.log\n\ninitial.pdb\n\n\n1\nx\n", true}},
             "pandor.err", fuzz::trelk_dialogue_run);
}

// What a run writes in its folder, beside the fixture and in the fixture's subfolders, goes after
// the input, and the fixture's files stay; the working folder is the one before.
TEST(DialogueRuns, ARunInItsFolderLeavesItsFixtureAndOnlyThat) {
  const auto run = make_run_folders();
  fuzz::write_bytes(run / "kept.dat", "kept\n");
  std::filesystem::create_directories(run / "sub");
  const std::set<std::string> fixture = fuzz::names_in(run);
  const auto files = folder_files(run);
  const auto start = std::filesystem::current_path();
  fuzz::run_in(run, fixture, "/../outside/x\n", [] {
    fuzz::write_bytes("written.err", "error\n");
    fuzz::write_bytes("sub/written.log", "log\n");
    std::filesystem::create_directories("made/deeper");
  });
  EXPECT_EQ(folder_files(run), files);
  EXPECT_EQ(std::filesystem::current_path(), start);
}

}  // namespace

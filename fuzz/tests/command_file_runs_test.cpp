// The command-file runs of the fuzz targets keep every name inside their folder, wherever blank
// records put the log name, and leave the folder as they found it (the log and the error file they
// wrote gone): the input measured to replace, then remove, a trelk8e log lying outside, a table of
// hostile layouts for both programs, and a run that does write its log inside.
#include <gtest/gtest.h>

#include <string>

#include "korvel_runs.hpp"
#include "run_folders.hpp"
#include "trelk_runs.hpp"

namespace {

using fuzz_testing::make_run_folders, fuzz_testing::outside_state, fuzz_testing::folder_files;

// The records after the log name of a run that goes through every question.
const std::string korvel_rest = "2\n3\n1,1\n1\n0.5\n1 2\n3\n1.0\n2,2\n4\n.8\n90 1 2\n-45\n30\n1.5\n-2\n3\nN\n2.5\n10\n"
                                "0\n0\n0\n0\n0\n0\nyes\n";
const std::string trelk_rest = "1\n1 60\nx.dat\n1\n1.0\na.alm\nb.alm\n20\n";

TEST(CommandFileRuns, TheMeasuredInputLeavesTheTrelkLogOutsideItsFolderAsItWas) {
  const auto run = make_run_folders();
  const auto before = outside_state();
  fuzz::trelk_command_file_run(run, "\n../outside/t.log\n" + trelk_rest);
  EXPECT_EQ(outside_state(), before);
  EXPECT_TRUE(folder_files(run).empty());
}

// Blank records (empty, blanks and tabs, a lone CR) before a log name that leads out of the folder.
TEST(CommandFileRuns, NoLayoutOfBlankRecordsTakesTheLogNameOutsideTheFolder) {
  const auto run = make_run_folders();
  const auto before = outside_state();
  const std::string blanks[] = {"", "\n", "\n\n", " \t \n", "\r\n", "\t\n  \n\r\n"};
  const std::string names[] = {"../outside/X.log", " ../outside/X.log", "\t./../outside/X.log ", "/../outside/X.log"};
  for (const std::string& blank : blanks)
    for (std::string name : names) {
      name.replace(name.find('X'), 1, "k");
      fuzz::korvel_command_file_run(run, blank + name + "\n" + korvel_rest);
      EXPECT_EQ(outside_state(), before) << blank << name;
      EXPECT_TRUE(folder_files(run).empty()) << blank << name;
      name.replace(name.find("k.log"), 1, "t");
      fuzz::trelk_command_file_run(run, blank + name + "\n" + trelk_rest);
      EXPECT_EQ(outside_state(), before) << blank << name;
      EXPECT_TRUE(folder_files(run).empty()) << blank << name;
    }
}

// A log named inside (after blank records) takes its name in the run's folder (trelk8e opens it at
// its answer, korvel6 only checks the name there), and an error file too where the run stops; both
// go once the input is done.
TEST(CommandFileRuns, ALogNamedInsideIsWrittenThereAndGoesWithTheErrorFileAfterTheInput) {
  const auto run = make_run_folders();
  const auto before = outside_state();
  {
    const fuzz_testing::TakenNames taken;
    fuzz::korvel_command_file_run(run, "\n \t\n  k.log\nx\n");
    EXPECT_TRUE(taken.took(run / "korvel.err"));
  }
  EXPECT_TRUE(folder_files(run).empty());
  {
    const fuzz_testing::TakenNames taken;
    fuzz::trelk_command_file_run(run, "\r\n\nt.log\n0\n");
    EXPECT_TRUE(taken.took(run / "t.log"));
    EXPECT_TRUE(taken.took(run / "pandor.err"));
  }
  EXPECT_TRUE(folder_files(run).empty());
  EXPECT_EQ(outside_state(), before);
}

// Every seed of the command-file targets runs in its folder and leaves it empty, nothing outside
// changed.
TEST(CommandFileRuns, EverySeedLeavesItsFolderEmptyAndNothingOutsideChanged) {
  const auto run = make_run_folders();
  const auto before = outside_state();
  for (const std::string& seed : fuzz_testing::seeds("korvel_command_file_fuzz")) {
    fuzz::korvel_command_file_run(run, seed);
    EXPECT_TRUE(folder_files(run).empty()) << seed;
  }
  for (const std::string& seed : fuzz_testing::seeds("trelk_command_file_fuzz")) {
    fuzz::trelk_command_file_run(run, seed);
    EXPECT_TRUE(folder_files(run).empty()) << seed;
  }
  EXPECT_EQ(outside_state(), before);
}

}  // namespace

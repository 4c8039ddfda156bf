// The own-files target reaches every refusal of the taking of a result name: another program's file
// (standing there or put there an instant before), a file whose lock another run holds, and a name
// that cannot be taken (a folder, a link to itself); a program's own earlier result is replaced.
// The folder holds nothing after.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "own_files_takes.hpp"
#include "run_folders.hpp"

namespace {

using fuzz::Standing;

bool said(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

const std::string foreign = "a user's notes\n";
const std::string written_meanwhile = "another program wrote it during the run";

TEST(OwnFilesTakes, EveryRefusalOfTheTakingIsReached) {
  const auto run = fuzz_testing::make_run_folders();
  const auto there = fuzz::take_result_names(run, foreign, Standing::there);
  EXPECT_TRUE(said(there, "k.log:  Error opening log file k.log: " + written_meanwhile));
  EXPECT_TRUE(said(there, "t.log:  Error opening log file t.log: " + written_meanwhile));
  EXPECT_TRUE(said(there, "v.log: refused"));
  EXPECT_TRUE(said(there, "k.pdb: refused: " + written_meanwhile));
  EXPECT_TRUE(said(there, "v.fir: refused: " + written_meanwhile));

  const auto meanwhile = fuzz::take_result_names(run, foreign, Standing::meanwhile);
  EXPECT_TRUE(said(meanwhile, "k.log:  Error opening log file k.log: " + written_meanwhile));
  EXPECT_TRUE(said(meanwhile, "t-1.fit: refused: " + written_meanwhile));
  EXPECT_TRUE(said(meanwhile, "o.pdb: refused"));

  const auto held = fuzz::take_result_names(run, foreign, Standing::held);
  EXPECT_TRUE(said(held, "k.log:  Another run is writing the log file k.log: give another name"));
  EXPECT_TRUE(said(held, "v.log: held elsewhere"));
  EXPECT_EQ(held.size(), 3u);  // the logs only

  const auto folder = fuzz::take_result_names(run, foreign, Standing::folder);
  EXPECT_TRUE(said(folder, "k.log:  Error opening log file k.log: Is a directory"));
  EXPECT_TRUE(said(folder, "v.log: failed: Is a directory"));

  const auto loop = fuzz::take_result_names(run, foreign, Standing::loop);
  EXPECT_TRUE(said(loop, "t.log:  Error opening log file t.log: Too many levels of symbolic links"));
  EXPECT_TRUE(fuzz_testing::folder_files(run).empty());
}

// The results of each program take the names of their own earlier results, and an empty file's.
TEST(OwnFilesTakes, OwnEarlierResultsAndEmptyFilesAreReplaced) {
  const auto run = fuzz_testing::make_run_folders();
  const std::string korvel_log = "   === KORVEL06  started at           13-Dec-2026   02:34:01\n";
  EXPECT_TRUE(said(fuzz::take_result_names(run, korvel_log, Standing::there), "k.log: taken"));
  EXPECT_TRUE(said(fuzz::take_result_names(run, korvel_log, Standing::meanwhile), "k.log: taken"));
  for (const std::string& line : fuzz::take_result_names(run, "", Standing::there))
    EXPECT_TRUE(line.ends_with(": taken")) << line;
  EXPECT_TRUE(fuzz_testing::folder_files(run).empty());
}

// Every seed, in the standing the target takes it in, leaves the folder empty and nothing outside
// changed; the seeds meet every standing.
TEST(OwnFilesTakes, EverySeedLeavesTheFolderEmptyAndTheSeedsMeetEveryStanding) {
  const auto run = fuzz_testing::make_run_folders();
  const auto before = fuzz_testing::outside_state();
  std::set<Standing> met;
  for (const std::string& seed : fuzz_testing::seeds("own_files_fuzz")) {
    met.insert(fuzz::standing_of(seed.size()));
    fuzz::take_result_names(run, seed, fuzz::standing_of(seed.size()));
    EXPECT_TRUE(fuzz_testing::folder_files(run).empty());
  }
  EXPECT_EQ(met.size(), static_cast<std::size_t>(fuzz::standings));
  EXPECT_EQ(fuzz_testing::outside_state(), before);
}

}  // namespace

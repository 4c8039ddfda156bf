/*
 * Checks DETSUB, which turns per-residue domain codes into 1-based start and end positions of each
 * run of code 3, with codes 0 and 4 breaking runs, and stops with a warning when there are more
 * runs than the given limit.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "domains.hpp"
#include "stop.hpp"
#include "units.hpp"

namespace {

struct DomainCase {
  std::vector<int> codes;
  std::vector<int> starts, ends;
};

}  // namespace

TEST(Domains, RunsOfDomainCodeInChainOrder) {
  const DomainCase cases[] = {
      {{3, 3, 0, 0, 3, 0, 3, 3}, {1, 5, 7}, {2, 5, 8}},
      {{3, 0, 0}, {1}, {1}},
      {{0, 0, 3}, {3}, {3}},
      {{0, 4, 4, 0}, {}, {}},
      {{3, 4, 3}, {1, 3}, {1, 3}},
      {{}, {}, {}},
  };
  for (const DomainCase& c : cases) {
    std::vector<int> start(10, -1), end(10, -1);
    int nsub = -1;
    DETSUB(static_cast<int>(c.codes.size()), c.codes.data(), 10, nsub, start.data(), end.data());
    ASSERT_EQ(nsub, static_cast<int>(c.starts.size()));
    for (int j = 0; j < nsub; ++j) {
      EXPECT_EQ(start[j], c.starts[j]);
      EXPECT_EQ(end[j], c.ends[j]);
    }
    // Slots past nsub start at -1 each, so a sum of 0 shows that DETSUB overwrote them rather than
    // leaving them as they were.
    for (int j = nsub; j < 10; ++j) EXPECT_EQ(start[j] + end[j], 0);
  }
}

TEST(Domains, OneRunMoreThanTheLimitStopsWithTheWarning) {
  // Three runs of code 3 against a limit of 2 must stop with status 1.
  const std::vector<int> codes = {3, 0, 3, 0, 3};
  std::vector<int> start(2), end(2);
  int nsub = 0;
  std::ostringstream screen;
  // Standard output is captured to read the warning, then restored so later tests write to the
  // real screen.
  rt::set_standard_output(&screen);
  int status = -1;
  try {
    DETSUB(5, codes.data(), 2, nsub, start.data(), end.data());
  } catch (const rt::Stop& s) {
    status = s.status;
  }
  rt::set_standard_output(nullptr);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(screen.str(), "  --- WARNING: DetSub: number of subunits exceeds 2\n");
}

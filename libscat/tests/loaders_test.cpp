// What the file loaders share: the lines of a file that does not open.
#include "loaders.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "almsfile.hpp"
#include "console.hpp"
#include "datafile.hpp"
#include "text.hpp"

namespace {

constexpr int unit = 4;

// The screen of loading name with LOAINT (data) or LOALMS; ierr the loader's status.
std::string shown_loading(bool data, const std::string& name, int& ierr) {
  Console console("");
  if (data) {
    std::string title = rt::blank_text(20);
    std::vector<double> s(10), i(10), e(10);
    int n = 0;
    double relerr = 0.0;
    LOAINT("READ", unit, name, title, s.data(), i.data(), e.data(), 10, n, relerr, ierr);
  } else {
    std::string title = rt::blank_text(30);
    int lm = 0, ns = 0;
    double s[max_s_points] = {};
    AmplitudeArray alm{0, 1};
    LOALMS("READ", unit, name, title, lm, ns, s, alm, ierr);
  }
  return console.take();
}

}  // namespace

// The loader's line as it always read (LOALMS, too, says "data file"), then the line that calls the
// file what it is and gives the system's reason, which loader_open_reason keeps for the programs'
// own lines.
TEST(Loaders, AFileThatDoesNotOpenIsNamedWithTheSystemsReason) {
  struct Case {
    bool data;
    const char* name;
    std::string lines;
    const char* reason;
  } const cases[] = {
      {true, "missing.dat",
       "  LOAINT ---E- Error opening data file \"missing.dat\".\n"
       "  Cannot open the data file missing.dat: No such file or directory\n",
       "No such file or directory"},
      {true, "", "  LOAINT ---E- Error opening data file \" \".\n  Cannot open the data file: the name is blank\n",
       "the name is blank"},
      {true, ".", "  LOAINT ---E- Error opening data file \".\".\n  Cannot open the data file .: Is a directory\n",
       "Is a directory"},
      {false, "missing.alm",
       "  LOALMS ---E- Error opening data file \"missing.alm\".\n"
       "  Cannot open the Alms file missing.alm: No such file or directory\n",
       "No such file or directory"},
      {false, "   ", "  LOALMS ---E- Error opening data file \" \".\n  Cannot open the Alms file: the name is blank\n",
       "the name is blank"},
      {false, "a\x01.alm",
       "  LOALMS ---E- Error opening data file \"a\x01.alm\".\n"
       "  Cannot open the Alms file a\\x01.alm: No such file or directory\n",
       "No such file or directory"},
  };
  for (const Case& c : cases) {
    int ierr = 0;
    EXPECT_EQ(shown_loading(c.data, c.name, ierr), c.lines) << c.name;
    EXPECT_EQ(ierr, loader_open_failed) << c.name;
    EXPECT_EQ(loader_open_reason(), c.reason) << c.name;
  }
}

// File-name question driven by scripted answers: the prompt with its default extension, names
// with and without extension (dotted directories included), comments, names that do not fit,
// parse warnings, the end of input and the host description.
#include "asknam.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console.hpp"
#include "hostdesc.hpp"
#include "text.hpp"

namespace {

std::string dots(int n) { return std::string(n, '.'); }

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(ASKNAM, PromptOffersTheExtension) {
  Console console("data\n");
  std::string fname(32, '#');
  ASKNAM("Log file name", "dat", fname);
  // Question 1-13, dots 15-40, "< " 42-43, ".dat" 52-55, " >" 56-57, then ": ".
  EXPECT_EQ(console.take(), " Log file name " + dots(26) + " < " + std::string(8, ' ') + ".dat >: ");
  EXPECT_EQ(fname, rt::fixed_text(32, "data.dat"));
  Console plain("data\n");
  ASKNAM("Log file name", " ", fname);
  EXPECT_EQ(plain.take(), " Log file name " + dots(43) + ": ");
  EXPECT_EQ(fname, rt::fixed_text(32, "data"));
}

TEST(ASKNAM, AnswersAndTheDefaultExtension) {
  struct Case {
    const char* script;
    const char* ext;
    const char* name;
    int prompts;
  } const cases[] = {
      {"data\n", "dat", "data.dat", 1},
      {"data.txt\n", "dat", "data.txt", 1},
      {"\n", "dat", "", 1},
      {"", "dat", "", 1},
      {"   ! none\n", "dat", "", 1},
      {"./run\n", "dat", "./run.dat", 1},
      {"./run.dat\n", "dat", "./run.dat", 1},
      {"../d/x.dat\n", "dat", "../d/x.dat", 1},
      {"../d/x\n", "alm", "../d/x.alm", 1},
      {"a.v2.dat\n", "dat", "a.v2.dat", 1},
      {"run ! the first run\n", "log", "run.log", 1},
      {"! a remark\n! another\nrun\n", "cnd", "run.cnd", 1},
      {"run\n", "abcdefghijklmn", "run.abcdefghijk", 1},
      {"run\n", "", "run", 1},
  };
  for (const Case& c : cases) {
    Console console(c.script);
    std::string fname(32, '#');
    ASKNAM("File", c.ext, fname);
    EXPECT_EQ(fname, rt::fixed_text(32, c.name)) << c.script;
    EXPECT_EQ(count(console.take(), ": "), c.prompts) << c.script;
  }
}

TEST(ASKNAM, NamesThatDoNotFitAreAskedAgain) {
  const std::string too_long = " ASKNAM -E- File name too long.\n";
  struct Case {
    const char* script;
    const char* name;
    int refusals;
  } const cases[] = {
      {"abcdefgh\nabc\n", "abc.dat", 1},        // fills the text, no room for ".dat"
      {"abcd\n", "abcd.dat", 0},                // exactly room for it
      {"abcdefghi.dat\nx.dat\n", "x.dat", 1},   // longer than the text: refused, never cut
      {"abcdefghi ! cut\nx\n", "x.dat", 1},
      {"abcdefghi\n", "", 1},                   // then the end of input
  };
  for (const Case& c : cases) {
    Console console(c.script);
    std::string fname(8, '#');
    ASKNAM("File", "dat", fname);
    EXPECT_EQ(fname, rt::fixed_text(8, c.name)) << c.script;
    const std::string shown = console.take();
    EXPECT_EQ(count(shown, too_long), c.refusals) << c.script;
    EXPECT_EQ(count(shown, ": "), c.refusals + 1) << c.script;
  }
}

TEST(ASKNAM, ParseWarningKeepsTheName) {
  Console console("a/../b\n");
  std::string fname(32, ' ');
  ASKNAM("File", "dat", fname);
  EXPECT_EQ(fname, rt::fixed_text(32, "a/../b.dat"));
  const std::string shown = console.take();
  EXPECT_NE(shown.find(" R02PFS ---E- DIRECTORY field not in order in\n"), std::string::npos);
  EXPECT_NE(shown.find("\n ASKNAM --W-: Error parsing file name:\n \"a/../b\"\n"), std::string::npos);
}

TEST(ASKNAM, FillsTheHostDescription) {
  SYSINF1.fill(0);
  SYSINF2[1] = "";
  Console console("x\n");
  std::string fname(8, ' ');
  ASKNAM("File", "dat", fname);
  EXPECT_EQ(SYSINF1[1], 6);
  EXPECT_EQ(SYSINF2[1], "FAT32           ");
}

TEST(AskRequiredName, AsksAgainWhileBlankAndStopsAtTheEnd) {
  Console console("\n  ! nothing\nrun\n");
  std::string fname(16, ' ');
  ask_required_name("Data file", "dat", fname);
  EXPECT_EQ(fname, rt::fixed_text(16, "run.dat"));
  EXPECT_EQ(count(console.take(), ": "), 3);
  for (const char* script : {"", "\n"}) {
    Console ended(script);
    EXPECT_EQ(stop_status([&] { ask_required_name("Data file", "dat", fname); }), 2) << script;
    try {
      Console again(script);
      ask_required_name("Data file", "dat", fname);
    } catch (const rt::Stop& s) {
      EXPECT_EQ(s.text(), " ASKNAM -E- End of input while waiting for an answer.");
    }
  }
}

}  // namespace

// File-name question driven by scripted answers: the prompt with its default extension, names
// with and without extension (dotted directories included), comments, names that do not fit,
// parse warnings, the end of input and the host description.
#include "asknam.hpp"

#include <gtest/gtest.h>

#include <functional>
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
      // The blanks and tabs around a name are dropped, those inside it stay.
      {" \tdata \t\n", "dat", "data.dat", 1},
      {" my data.txt ! two words\n", "dat", "my data.txt", 1},
  };
  for (const Case& c : cases) {
    Console console(c.script);
    std::string fname(32, '#');
    ASKNAM("File", c.ext, fname);
    EXPECT_EQ(fname, rt::fixed_text(32, c.name)) << c.script;
    EXPECT_EQ(count(console.take(), ": "), c.prompts) << c.script;
  }
}

// A name that does not fit is refused, never cut: said why, and from a pipe the run stops naming it.
TEST(ASKNAM, NamesThatDoNotFitAreRefused) {
  struct Case {
    const char* script;
    const char* name;
    const char* refused;
    const char* reason;  // before the answer named
  } const cases[] = {
      // fills the text, no room for ".dat"
      {"abcdefgh\nabc\n", "", "abcdefgh", " File name longer than 8 characters with the extension .dat"},
      {"abcd\n", "abcd.dat", nullptr, ""},  // exactly room for it
      {"abcdefghi.dat\nx.dat\n", "", "abcdefghi.dat", " File name longer than 8 characters"},  // longer than the text
      {"abcdefghi ! cut\nx\n", "", "abcdefghi", " File name longer than 8 characters"},
  };
  for (const Case& c : cases) {
    Console console(c.script);
    std::string fname(8, '#');
    std::string stop;
    try {
      ASKNAM("File", "dat", fname);
    } catch (const rt::Stop& s) {
      stop = s.text();
      EXPECT_EQ(s.status, 1);
    }
    EXPECT_EQ(stop, c.refused ? " Refused answer \"" + std::string(c.refused) + "\" at the question: File" : "")
        << c.script;
    EXPECT_EQ(fname, rt::fixed_text(8, c.name)) << c.script;
    const std::string shown = console.take();
    EXPECT_EQ(count(shown, ">: "), 1) << c.script;
    if (c.refused) {
      EXPECT_NE(shown.find(">: " + std::string(c.reason) + ": \"" + c.refused + "\"\n"), std::string::npos) << shown;
    }
  }
}

// A name's limit counts its characters when it is valid UTF-8, its bytes otherwise; a name that
// does not fit is refused, never cut.
TEST(AskFileName, TheLimitCountsCharacters) {
  const std::string e = "\xC3\xA9";  // e-acute, two bytes
  std::string nine, sixteen;
  for (int k = 0; k < 9; ++k) nine += e;
  for (int k = 0; k < 16; ++k) sixteen += e;
  struct Case {
    std::string script;
    std::string name;     // "" when refused
  } const cases[] = {
      {nine + "\n", nine + ".log"},                       // 13 characters, 22 bytes
      {sixteen + "\n", sixteen + ".log"},                 // 20 characters
      {sixteen + e + "\n", ""},                           // no room for ".log"
      {std::string(16, '\xFF') + "\n", std::string(16, '\xFF') + ".log"},  // not UTF-8: 20 bytes
      {std::string(17, '\xFF') + "\n", ""},
  };
  for (const Case& c : cases) {
    Console console(c.script);
    std::string name = "unset";
    const std::string stop = stop_text([&] { name = ask_file_name("Log file name", "log", 20); });
    EXPECT_EQ(name, c.name.empty() ? "unset" : c.name) << c.script;
    EXPECT_EQ(stop.empty(), !c.name.empty()) << c.script;
  }
  // ASKNAM's text holds bytes: there the name must fit them too.
  Console console(nine + "\n");
  std::string fname(20, ' ');
  EXPECT_EQ(stop_status([&] { ASKNAM("Log file name", "log", fname); }), 1);
  EXPECT_EQ(fname, std::string(20, ' '));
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

// A blank answer to a name that is needed is refused (a comment alone makes one); the end of
// input stops the question.
TEST(AskRequiredName, RefusesABlankNameAndStopsAtTheEnd) {
  Console console("run\n");
  EXPECT_EQ(ask_required_name("Data file", "dat", 16), "run.dat");
  for (const char* script : {"\n", "  ! nothing\n"}) {
    Console blank(script);
    EXPECT_EQ(stop_status([&] { ask_required_name("Data file", "dat", 16); }), 1) << script;
  }
  Console ended("");
  try {
    ask_required_name("Data file", "dat", 16);
    ADD_FAILURE() << "no stop";
  } catch (const rt::Stop& s) {
    EXPECT_EQ(s.status, 2);
    EXPECT_EQ(s.text(), " ASKNAM -E- End of input while waiting for an answer.");
  }
}

}  // namespace

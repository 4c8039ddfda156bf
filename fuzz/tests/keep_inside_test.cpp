// The names that a fuzz input gives a program stay inside the working folder however the program
// reads them: trimmed of blanks, tabs and the other space characters at either end or not, cut at
// a comment mark or at any length, and whichever record of a command file (blank records skipped)
// a program reads as a name. Hostile forms with blanks, tabs and slashes before, between and
// after, and ".." parts; ordinary answers pass unchanged.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cmdfile.hpp"
#include "fatal.hpp"
#include "fuzz_support.hpp"

using namespace std::string_literals;

namespace {

constexpr std::string_view space_characters(" \t\n\v\f\r\0", 7);

// True when path, taken in the working folder, stays inside it: not absolute, and no ".." part.
bool stays_inside(std::string_view path) {
  if (!path.empty() && path.front() == '/') return false;
  while (!path.empty()) {
    const std::size_t slash = std::min(path.find('/'), path.size());
    if (path.substr(0, slash) == "..") return false;
    path.remove_prefix(std::min(slash + 1, path.size()));
  }
  return true;
}

// Every reading of name that a program may make: each leading part (a cut at a comment mark or at
// the name's length), as it stands and with its space characters trimmed at the start, the end or
// both.
std::vector<std::string> readings(std::string_view name) {
  std::vector<std::string> all;
  for (std::size_t n = 0; n <= name.size(); ++n) {
    const std::string_view part = name.substr(0, n);
    const std::size_t first = std::min(part.find_first_not_of(space_characters), part.size());
    const std::size_t end = part.find_last_not_of(space_characters) + 1;  // 0 when all are spaces
    all.emplace_back(part);
    all.emplace_back(part.substr(first));
    all.emplace_back(part.substr(0, end));
    all.emplace_back(part.substr(first, end > first ? end - first : 0));
  }
  return all;
}

// Guards: "/ /ABS" lost its slash only (the reader's trim then gave "/ABS"), " /ABS" and "\t//ABS"
// kept theirs, so a fuzzed answer named an absolute folder outside the scratch folder.
TEST(KeepInside, HostileNamesGiveNamesInsideTheWorkingFolderHoweverTheyAreRead) {
  const std::pair<std::string, std::string> cases[] = {
      {"/ /ABS", "ABS"},
      {" /ABS", "ABS"},
      {"\t//ABS", "ABS"},
      {"/\t/ /\r\v\f/ABS/x ", "ABS/x "},
      {"///", ""},
      {"../x", "__/x"},
      {" ../x", "__/x"},
      {"a/../../x", "a/__/__/x"},
      {"a/ .. /b", "a/ __ /b"},
      {"x/..\r", "x/__\r"},
      {"..!x", "__!x"},
      {"...#/..", "__.#/__"},
      {std::string("\0/ABS", 5), "_/ABS"},
      {std::string(" \0/ABS", 6), "_/ABS"},
      {"sub/complex.dat", "sub/complex.dat"},
      {"a.alm", "a.alm"},
      {"1 3", "1 3"},
      {"-0.5e1", "-0.5e1"},
      {"", ""},
  };
  for (const auto& [name, kept] : cases) {
    EXPECT_EQ(fuzz::keep_inside(name), kept) << name;
    for (const std::string& kept_name : {fuzz::keep_inside(name), fuzz::lines_kept_inside(name)})
      for (const std::string& reading : readings(kept_name)) EXPECT_TRUE(stays_inside(reading)) << name << " read as " << reading;
  }
}

// Every line keeps the blanks it begins with (an answer's blanks count where it is no name, and a
// blank record stays blank) and has the rest kept inside: the second line as much as the first.
TEST(KeepInside, EveryLineKeepsItsLeadingBlanksAndIsKeptInside) {
  EXPECT_EQ(fuzz::lines_kept_inside(" /ABS\n\t//ABS\n/ /ABS\n 5\n !\n../up\nsub/x.dat"),
            " ABS\n\tABS\nABS\n 5\n !\n__/up\nsub/x.dat");
  EXPECT_EQ(fuzz::lines_kept_inside("\n/ABSOLUTE/t.log\n1\n"), "\nABSOLUTE/t.log\n1\n");
  EXPECT_EQ(fuzz::lines_kept_inside(" \t\n\r\n\t/ABS\r\n"), " \t\n\r\n\tABS\r\n");
}

// A command file of hostile records, kept inside, read by the command-file reader as korvel6 and
// trelk8e read a file name (blank records skipped, the blanks and tabs around the name trimmed)
// from every line on: whichever record a run reads as a name, the name stays inside. The first
// layout is the one measured: a blank first record made the second, an absolute path, the log name.
TEST(KeepInside, EveryRecordOfAHostileCommandFileReadAsANameStaysInside) {
  const std::string layouts[] = {
      "\n/ABSOLUTE/t.log\n1\n1 60\nx.dat\n1\n1.0\na.alm\nb.alm\n20\n",
      "\n\n \t \n\r\n/t.log\n/x.dat\n /a.alm\n\t/b.alm\n",
      "   \n\t\n  //ABS/t.log  \n\t ../up.alm\t\n",
      "t.log\r\n\r\n/ABS/x.dat\r\n../../b.alm\r\n",
      "sub/../../t.log\n./../x.dat\na/ .. /b.alm\n...\n",
      "\0/t.log\n \0/x.dat\n/\0/a.alm\n"s,
      "/ /ABS\n\t/ \t/ABS\n/\t/ /\r/ABS\n",
  };
  int read = 0;
  for (const std::string& layout : layouts) {
    const std::string kept = fuzz::lines_kept_inside(layout);
    for (std::size_t line = 0; line < kept.size(); line = kept.find('\n', line) + 1) {
      fuzz::write_bytes("records.cmd", kept.substr(line));
      cmdfile::FatalPath fatal("records.err", "Fuzz");
      cmdfile::CommandFile command(fatal);
      std::string name = "(none)";
      fatal.run([&] {
        command.open("records.cmd");
        name = command.read_name(200, " Error reading a name");
      });
      if (name != "(none)") {
        ++read;
        EXPECT_TRUE(stays_inside(name)) << "record at byte " << line << " of " << layout << " read as " << name;
      }
      if (kept.find('\n', line) == std::string::npos) break;
    }
  }
  EXPECT_GT(read, 20);  // the names were read, not refused
}

}  // namespace

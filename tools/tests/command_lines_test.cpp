// The tools' command lines, run as a user runs them: --help lists every option on a line with its
// range and default (exit 0); an unknown or malformed option, a number outside its range, or
// arguments that are missing or too many, are refused with one line naming them (exit 1) before
// anything is written; so is an input the tool cannot make its data of.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "file_contents.hpp"
#include "initial_structure.hpp"

namespace {

namespace fs = std::filesystem;

using ToolRun = testkit::ProgramRun;

// Runs the tool with the arguments in the folder "work" of the test's folder: its exit status and
// what it wrote on standard output and standard error.
ToolRun run_tool(const std::string& tool, const std::vector<std::string>& arguments) {
  fs::create_directories("work");
  return testkit::run_program(std::string(TOOLS_BINARY_DIR) + "/" + tool, arguments, "work");
}

const char* const tools[] = {"make_prax", "make_alms", "make_domains", "make_complex", "make_loop_distances",
                             "make_trelk_data"};

}  // namespace

// Every tool answers --help (anywhere on its command line) with its usage on standard output: the
// synopsis, then a line per argument and option, each with its range, if it has one, and its
// default or "(required)".
TEST(ToolCommandLines, HelpListsEveryOptionWithItsDefault) {
  for (const char* tool : tools) {
    const ToolRun run = run_tool(tool, {"--out=x", "--help", "--no-such-option"});
    EXPECT_EQ(run.status, 0) << tool;
    EXPECT_EQ(run.err, "") << tool;
    EXPECT_EQ(run.out.rfind(std::string("usage: ") + tool + " ", 0), 0u) << run.out;
    const std::size_t listed = run.out.find("\noptions:\n");
    ASSERT_NE(listed, std::string::npos) << run.out;
    std::size_t entries = 0;
    for (std::size_t at = run.out.find("\n  ") + 1; at != 0; at = run.out.find("\n  ", at) + 1) {
      const std::string line = run.out.substr(at, run.out.find('\n', at) - at);
      if (line.rfind("  --help ", 0) == 0) continue;
      ++entries;
      EXPECT_TRUE(line.find(" (default: ") != std::string::npos || line.find(" (required)") != std::string::npos)
          << tool << ": " << line;
      EXPECT_EQ(line.back(), ')') << tool << ": " << line;
    }
    EXPECT_GT(entries, 0u) << tool;
    EXPECT_TRUE(fs::is_empty("work")) << tool;
  }
  // One usage as it stands, column for column.
  EXPECT_EQ(run_tool("make_complex", {"-h"}).out,
            "usage: make_complex [--out=FOLDER]\n"
            "Writes korvel6's example: a.pdb, b.pdb, c.pdb and their Alms files a.alm, b.alm, c.alm (order 14, 61\n"
            "s points up to 0.3), the data files complex.dat and pair.dat and the command file complex.cmd.\n"
            "options:\n"
            "  --out=FOLDER  the folder to write in (default: .)\n"
            "  --help        this text\n");
  const std::string prax = run_tool("make_prax", {"--help"}).out;
  const std::string alms = run_tool("make_alms", {"--help"}).out;
  EXPECT_NE(alms.find("\n  --lm=L              order of harmonics, 0 to 40 (default: 14)\n"), std::string::npos) << alms;
  for (const char* line : {"\n  --body=BODY    the body: sphere, ellipsoid, cylinder or dumbbell (default: sphere)\n",
                           "\n  --axes=A,B,C   semi-axes of the ellipsoid, Angstrom, 1 to 1000 (default: 30,20,10)\n",
                           "\n  --s-points=N   points of the curve from s = 0 to --s-max, 2 to 4096 (default: 100)\n",
                           "\n  --s-max=S      the last s, 1/Angstrom (written in 1/nm with --nm), 0.001 to 2 "
                           "(default: 0.3)\n",
                           "\n  --seed=N       seed of the random points and of the noise (default: 1)\n",
                           "\n  --nm           s in 1/nm and r in nm instead of Angstrom (default: off)\n"})
    EXPECT_NE(prax.find(line), std::string::npos) << line << prax;
}

// Each refusal is one line on standard error naming what was refused, exit status 1, nothing on
// standard output and no file written.
TEST(ToolCommandLines, UnknownAndMalformedOptionsAreRefusedNamingThem) {
  struct Case {
    const char* tool;
    std::vector<std::string> arguments;
    const char* refusal;
  } const cases[] = {
      {"make_prax", {"--out=p.out", "--foo=1"}, "unknown option --foo=1"},
      {"make_prax", {"--out=p.out", "--shape=ellipsoid"}, "unknown option --shape=ellipsoid"},
      {"make_prax", {"--out=p.out", "-x"}, "unknown option -x"},
      {"make_prax", {"--out=p.out", "--"}, "unknown option --"},
      {"make_prax", {"--out=p.out", "p2.out"}, "unexpected argument p2.out"},
      {"make_prax", {"--body=ellipsoid"}, "option --out=FILE is required"},
      {"make_prax", {"--out=p.out", "--body=cube"},
       "malformed option --body=cube: not one of sphere, ellipsoid, cylinder, dumbbell"},
      {"make_prax", {"--out=p.out", "--radius=abc"}, "malformed option --radius=abc: not a number"},
      {"make_prax", {"--out=p.out", "--radius=nan"}, "malformed option --radius=nan: not a number"},
      {"make_prax", {"--out=p.out", "--radius="}, "malformed option --radius=: the value is empty"},
      {"make_prax", {"--out=p.out", "--radius"}, "malformed option --radius: a value must follow: --radius=R"},
      {"make_prax", {"--out=p.out", "--nm=1"}, "malformed option --nm=1: a switch takes no value"},
      {"make_prax", {"--out=p.out", "--s-points=1e2"}, "malformed option --s-points=1e2: not a whole number"},
      {"make_prax", {"--out=p.out", "--measured=101"}, "malformed option --measured=101: 1 to --s-points expected"},
      // Each number within what the body and the programs reading the file serve, refused before
      // anything is computed: none of these may run on, allocate without bound or end unwritten.
      {"make_prax", {"--out=p.out", "--radius=0"}, "malformed option --radius=0: a number from 1 to 1000 expected"},
      {"make_prax", {"--out=p.out", "--body=cylinder", "--height=-60"},
       "malformed option --height=-60: a number from 1 to 1000 expected"},
      {"make_prax", {"--out=p.out", "--body=ellipsoid", "--axes=45,0,22"},
       "malformed option --axes=45,0,22: three numbers A,B,C from 1 to 1000 expected"},
      {"make_prax", {"--out=p.out", "--body=ellipsoid", "--axes=45,28,1e300"},
       "malformed option --axes=45,28,1e300: three numbers A,B,C from 1 to 1000 expected"},
      {"make_prax", {"--out=p.out", "--body=dumbbell", "--distance=3001"},
       "malformed option --distance=3001: a number from 2 to 3000 expected"},
      {"make_prax", {"--out=p.out", "--s-max=1e308"},
       "malformed option --s-max=1e308: a number from 0.001 to 2 expected"},
      {"make_prax", {"--out=p.out", "--s-max=0"}, "malformed option --s-max=0: a number from 0.001 to 2 expected"},
      {"make_prax", {"--out=p.out", "--s-points=99999999999999"},
       "malformed option --s-points=99999999999999: a whole number from 2 to 4096 expected"},
      {"make_prax", {"--out=p.out", "--s-points=1"},
       "malformed option --s-points=1: a whole number from 2 to 4096 expected"},
      {"make_prax", {"--out=p.out", "--measured=0"},
       "malformed option --measured=0: a whole number from 1 to 4096 expected"},
      {"make_prax", {"--out=p.out", "--r-points=1000000000"},
       "malformed option --r-points=1000000000: a whole number from 3 to 4096 expected"},
      {"make_prax", {"--out=p.out", "--r-points=2"},
       "malformed option --r-points=2: a whole number from 3 to 4096 expected"},
      {"make_prax", {"--out=p.out", "--body=ellipsoid", "--mc-points=20001"},
       "malformed option --mc-points=20001: a whole number from 2 to 20000 expected"},
      {"make_alms", {"--out=a.alm", "--body=ball", "--count=50001"},
       "malformed option --count=50001: a whole number from 1 to 50000 expected"},
      {"make_alms", {"--out=a.alm", "--body=helix", "--count=6668"},
       "malformed option --count=6668: a helix of at most 6667 atoms expected"},
      {"make_alms", {"--out=a.alm", "--body=ball", "--size=1000"},
       "malformed option --size=1000: a number from 0 to 999 expected"},
      {"make_alms", {"--out=a.alm", "--body=ball", "--s-points=257"},
       "malformed option --s-points=257: a whole number from 2 to 256 expected"},
      {"make_alms", {"--out=a.alm", "--body=ball", "--s-points=1"},
       "malformed option --s-points=1: a whole number from 2 to 256 expected"},
      {"make_alms", {"--out=a.alm", "--body=ball", "--s-max=-0.5"},
       "malformed option --s-max=-0.5: a number from 0.001 to 2 expected"},
      {"make_alms", {"--out=a.alm", "--body=ball", "--factor=0"},
       "malformed option --factor=0: a number from 0.001 to 1000 expected"},
      {"make_prax", {"--out=p.out", "--body=ellipsoid", "--axes=45,28"},
       "malformed option --axes=45,28: three numbers A,B,C expected"},
      {"make_prax", {"--out=p.out", "--body=ellipsoid", "--axes=45,28,22,1"},
       "malformed option --axes=45,28,22,1: three numbers A,B,C expected"},
      {"make_prax", {"--out=p.out", "--body=dumbbell", "--radius=10", "--distance=15"},
       "malformed option --distance=15: the two spheres of a dumbbell must not overlap"},
      {"make_alms", {"--out=a.alm", "--body=ball", "--lm=2", "--lm=3"}, "option --lm given twice"},
      {"make_alms", {"--out=a.alm", "--body=ball", "--lm=41"},
       "malformed option --lm=41: a whole number from 0 to 40 expected"},
      {"make_alms", {"--out=a.alm", "--body=ball", "--count=0"},
       "malformed option --count=0: a whole number from 1 to 50000 expected"},
      {"make_alms", {"--out=a.alm", "--body=cube"},
       "malformed option --body=cube: not one of dimer, ring, helix, ball"},
      {"make_alms", {"--out=a.alm"}, "give the atoms: --pdb=FILE.pdb or --body=BODY"},
      {"make_alms", {"--out=a.alm", "--body=ball", "--pdb=b.pdb"}, "--pdb and --body exclude each other"},
      {"make_alms", {"--out", "--body=ball"}, "malformed option --out: a value must follow: --out=FILE.alm"},
      {"make_alms", {"--out=a.alm", "--pdb=a_folder_of_twenty_six_chars/b.pdb"},
       "malformed option --pdb=a_folder_of_twenty_six_chars/b.pdb: the Alms title that names it holds at most 30 characters"},
      {"make_domains", {}, "argument FOLDER is missing"},
      {"make_domains", {".", "more"}, "unexpected argument more"},
      {"make_domains", {"--out=."}, "unknown option --out=."},
      {"make_complex", {"elsewhere"}, "unexpected argument elsewhere"},
      {"make_complex", {"--folder=."}, "unknown option --folder=."},
      {"make_loop_distances", {"--seed=3"}, "unknown option --seed=3"},
      {"make_loop_distances", {"a.cpp", "b.cpp"}, "unexpected argument b.cpp"},
      {"make_trelk_data", {"initial.pdb", "p.dat"}, "argument TRUTH.pdb is missing"},
      {"make_trelk_data", {"initial.pdb", "p.dat", "t.pdb", "middle"},
       "malformed argument PIVOT middle: not a whole number"},
      {"make_trelk_data", {"initial.pdb", "p.dat", "t.pdb", "33", "-90x"},
       "malformed argument ANGLE -90x: not a number"},
      {"make_trelk_data", {"initial.pdb", "p.dat", "t.pdb", "33", "90", "10", "1"}, "unexpected argument 1"},
      {"make_trelk_data", {"initial.pdb", "p.dat", "t.pdb", "0"},
       "malformed argument PIVOT 0: a whole number from 1 to 49999 expected"},
      {"make_trelk_data", {"initial.pdb", "p.dat", "t.pdb", "33", "1e300"},
       "malformed argument ANGLE 1e300: a number from -360 to 360 expected"},
      {"make_trelk_data", {"initial.pdb", "p.dat", "t.pdb", "33", "-361"},
       "malformed argument ANGLE -361: a number from -360 to 360 expected"},
      {"make_trelk_data", {"initial.pdb", "p.dat", "t.pdb", "33", "90", "0"},
       "malformed argument FACTOR 0: a number from 0.001 to 1000 expected"},
      {"make_trelk_data", {"initial.pdb", "p.dat", "t.pdb", "--pivot=33"}, "unknown option --pivot=33"},
  };
  for (const Case& c : cases) {
    const ToolRun run = run_tool(c.tool, c.arguments);
    EXPECT_EQ(run.status, 1) << c.tool << " " << c.refusal;
    EXPECT_EQ(run.err, std::string(c.tool) + ": " + c.refusal + " (" + c.tool + " --help lists the options)\n");
    EXPECT_EQ(run.out, "") << c.tool << " " << c.refusal;
    EXPECT_TRUE(fs::is_empty("work")) << c.tool << " " << c.refusal;
  }
}

// make_trelk_data makes the curve of a protein's domains and loops: an initial structure without a
// domain (no residue of model code 3) is refused naming it, and nothing is written; the same chain
// with one domain gives its files.
TEST(ToolCommandLines, MakeTrelkDataRefusesAStructureWithoutDomains) {
  fs::create_directories("work");
  for (const int code : {0, 3}) {
    std::ofstream structure("work/chain.pdb");
    for (int k = 1; k <= 6; ++k) {
      const double xyz[3] = {3.8 * k, 0.0, 0.0};
      structure << initial_structure_record(k, "ALA", xyz, k <= 3 ? code : 0) << "\n";
    }
    structure.close();
    const ToolRun run = run_tool("make_trelk_data", {"chain.pdb", "p.dat", "t.pdb"});
    if (code == 3) {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_TRUE(fs::exists("work/p.dat") && fs::exists("work/t.pdb"));
      continue;
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "make_trelk_data: chain.pdb holds no domain: no residue has the model code 3\n");
    EXPECT_EQ(fs::directory_iterator("work")->path().filename(), "chain.pdb");
    EXPECT_EQ(std::distance(fs::directory_iterator("work"), fs::directory_iterator()), 1);
  }
}

// A file a tool cannot write (its folder missing) stops it with one line on standard error naming
// the whole path and the system's reason, exit 1. Guards: make_domains stopped without a word,
// make_complex named "a.pdb" without its folder and no reason, make_loop_distances wrote its line
// on standard output.
TEST(ToolCommandLines, AFileThatCannotBeWrittenIsNamedWithTheSystemsReason) {
  fs::create_directories("work");
  {
    std::ofstream structure("work/chain.pdb");
    for (int k = 1; k <= 6; ++k) {
      const double xyz[3] = {3.8 * k, 0.0, 0.0};
      structure << initial_structure_record(k, "ALA", xyz, k <= 3 ? 3 : 0) << "\n";
    }
    std::ofstream("work/ball.pdb") << "ATOM      1  CA  ALA A   1       0.000   0.000   0.000  1.00 20.00           C\n";
  }
  const struct Case {
    const char* tool;
    std::vector<std::string> arguments;
    const char* path;
  } cases[] = {
      {"make_domains", {"missing"}, "missing/protein.seq"},
      {"make_complex", {"--out=missing"}, "missing/a.pdb"},
      {"make_alms", {"--pdb=ball.pdb", "--out=missing/a.alm"}, "missing/a.alm"},
      {"make_trelk_data", {"chain.pdb", "p.dat", "missing/t.pdb"}, "missing/t.pdb"},
      {"make_loop_distances", {"missing/table.f"}, "missing/table.f"},
  };
  for (const Case& c : cases) {
    const ToolRun run = run_tool(c.tool, c.arguments);
    EXPECT_EQ(run.status, 1) << c.tool;
    EXPECT_EQ(run.err, std::string(c.tool) + ": cannot write " + c.path + ": No such file or directory\n");
    EXPECT_EQ(run.out.find("cannot write"), std::string::npos) << c.tool << ": " << run.out;
  }
}

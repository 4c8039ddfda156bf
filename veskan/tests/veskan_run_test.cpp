// Whole veskan runs in-process on generated bodies with a reduced schedule given as dialogue
// answers, and the refusals that end a run before anything is written. Checks hold for any seed:
// connectivity of the written particle by a fresh flood fill, its size and shape, the final model
// curve against a direct Debye sum, symmetry images, log blocks and the PDB REMARK block.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "inertia.hpp"
#include "run_veskan.hpp"

using namespace veskan;
namespace fs = std::filesystem;

namespace {

const std::string data_dir = std::string(OMBRA_SOURCE_DIR) + "/veskan/tests/data/";

struct Atom {
  double x, y, z;
  int phase;  // column 70: 1 solvent, 2 particle
};

std::vector<Atom> read_atoms(const fs::path& file) {
  std::vector<Atom> atoms;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("ATOM  ", 0) != 0) continue;
    atoms.push_back({std::stod(line.substr(30, 8)), std::stod(line.substr(38, 8)), std::stod(line.substr(46, 8)),
                     line[69] - '0'});
  }
  return atoms;
}

std::vector<std::string> read_lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Number of connected components of the atoms, neighbours within 2.1 r, by flood fill.
int components(const std::vector<Atom>& atoms, double r) {
  std::vector<int> label(atoms.size(), 0);
  int count = 0;
  for (std::size_t start = 0; start < atoms.size(); ++start) {
    if (label[start]) continue;
    ++count;
    std::vector<std::size_t> stack = {start};
    label[start] = count;
    while (!stack.empty()) {
      std::size_t i = stack.back();
      stack.pop_back();
      for (std::size_t j = 0; j < atoms.size(); ++j) {
        if (label[j]) continue;
        const double dx = atoms[i].x - atoms[j].x, dy = atoms[i].y - atoms[j].y, dz = atoms[i].z - atoms[j].z;
        if (std::sqrt(dx * dx + dy * dy + dz * dz) <= 2.1 * r + 0.01) {
          label[j] = count;
          stack.push_back(j);
        }
      }
    }
  }
  return count;
}

struct Shape {
  double cx, cy, cz, rg, ratio;  // ratio: largest to smallest principal radius
};

Shape shape_of(const std::vector<Atom>& atoms) {
  inertia_accumulator acc;
  for (const Atom& a : atoms) acc = inertia_add_point(acc, vector_new(a.x, a.y, a.z));
  double e1, e2, e3;
  inertia_eigenvalues(acc, e1, e2, e3);
  const vector c = inertia_center(acc);
  // Principal moments about the axes: radius^2 along axis i is (e_j + e_k - e_i) / 2n.
  const double n = static_cast<double>(atoms.size());
  std::vector<double> r2 = {(e2 + e3 - e1) / (2 * n), (e1 + e3 - e2) / (2 * n), (e1 + e2 - e3) / (2 * n)};
  std::sort(r2.begin(), r2.end());
  return {c.x, c.y, c.z, inertia_rg(acc), std::sqrt(r2[2] / std::max(r2[0], 1e-12))};
}

// Reads the "Rf:" value of every progress line.
std::vector<double> rfactors(const std::vector<std::string>& log) {
  std::vector<double> rf;
  for (const std::string& line : log)
    if (line.rfind(" Rf:", 0) == 0) rf.push_back(std::stod(line.substr(4, 7)));
  return rf;
}

class VeskanRun : public ::testing::Test {
 protected:
  const fs::path dir = fs::current_path();  // the run's working folder, the test's own
};

}  // namespace

TEST_F(VeskanRun, SphereIsOneCompactBodyOfTheRightSize) {
  for (const int seed : {7, 1001, 424242}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const Outcome o =
        run_veskan({"--prefix=s", data_dir + "sphere25.out"}, short_schedule("2.5", 8, 12, 3000, false, seed));
    ASSERT_EQ(o.status, 0) << o.out;
    for (const char* name : {"s.in", "s.fir", "s.fit", "s.log", "s-0.pdb", "s-1.pdb"}) EXPECT_TRUE(fs::exists(name)) << name;
    const std::vector<Atom> particle = read_atoms("s-1.pdb");
    ASSERT_GT(particle.size(), 50u);
    EXPECT_EQ(components(particle, 2.5), 1);
    const Shape s = shape_of(particle);
    const double rg = 25.0 * std::sqrt(0.6);
    EXPECT_NEAR(s.rg, rg, 0.08 * rg);
    EXPECT_LT(std::sqrt(s.cx * s.cx + s.cy * s.cy + s.cz * s.cz), 2 * 2.5);
    EXPECT_GT(1.0 / s.ratio, 0.6);
    const std::vector<double> rf = rfactors(read_lines("s.log"));
    ASSERT_GE(rf.size(), 2u);
    EXPECT_LT(rf.back(), 0.7 * rf.front());
  }
}

namespace {

// Debye intensity of point scatterers of equal weight (the weight cancels in the ratios below).
double debye(const std::vector<Atom>& atoms, double s) {
  double sum = 0.0;
  for (std::size_t i = 0; i < atoms.size(); ++i)
    for (std::size_t j = 0; j < atoms.size(); ++j) {
      const double dx = atoms[i].x - atoms[j].x, dy = atoms[i].y - atoms[j].y, dz = atoms[i].z - atoms[j].z;
      const double x = s * std::sqrt(dx * dx + dy * dy + dz * dz);
      sum += x < 1e-8 ? 1.0 : std::sin(x) / x;
    }
  return sum;
}

// True when every atom's images under the rotations lie on atoms of the set.
bool closed_under(const std::vector<Atom>& atoms, const std::vector<std::array<double, 9>>& rotations) {
  for (const Atom& a : atoms)
    for (const auto& m : rotations) {
      const double x = m[0] * a.x + m[1] * a.y + m[2] * a.z;
      const double y = m[3] * a.x + m[4] * a.y + m[5] * a.z;
      const double z = m[6] * a.x + m[7] * a.y + m[8] * a.z;
      const bool found = std::any_of(atoms.begin(), atoms.end(), [&](const Atom& b) {
        return std::fabs(b.x - x) < 0.01 && std::fabs(b.y - y) < 0.01 && std::fabs(b.z - z) < 0.01;
      });
      if (!found) return false;
    }
  return true;
}

std::array<double, 9> rotation_z(double t) {
  return {std::cos(t), -std::sin(t), 0.0, std::sin(t), std::cos(t), 0.0, 0.0, 0.0, 1.0};
}

}  // namespace

TEST_F(VeskanRun, FinalModelCurveIsTheDebyeSumOfTheWrittenParticle) {
  const Outcome o = run_veskan({"--prefix=d", data_dir + "sphere25.out"}, short_schedule("3.0", 10, 2, 500));
  ASSERT_EQ(o.status, 0) << o.out;
  const std::vector<Atom> particle = read_atoms("d-1.pdb");
  double rmax = 0.0;
  for (const Atom& a : particle) rmax = std::max(rmax, std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z));
  std::vector<std::pair<double, double>> fit;  // s, model
  for (const std::string& line : read_lines("d.fit")) fit.push_back({std::stod(line.substr(0, 14)), std::stod(line.substr(28, 14))});
  ASSERT_GT(fit.size(), 5u);
  // The .fit model is the scaled model curve: its ratio to the Debye sum is one constant.
  const double scale = fit[0].second / debye(particle, fit[0].first);
  int checked = 0;
  for (const auto& [s, model] : fit) {
    if (s * (rmax + 3.0) > 5.0) break;
    EXPECT_NEAR(model / (scale * debye(particle, s)), 1.0, 0.01) << "s " << s;
    ++checked;
  }
  EXPECT_GT(checked, 5);
}

TEST_F(VeskanRun, SymmetricParticlesAreClosedUnderTheirGroup) {
  const double pi = 3.14159265358979323846;
  struct Case { const char* symmetry; std::vector<std::array<double, 9>> rotations; };
  const Case cases[] = {
      {"--symmetry=p3", {rotation_z(2 * pi / 3), rotation_z(4 * pi / 3)}},
      {"--symmetry=p22", {rotation_z(pi), {-1, 0, 0, 0, 1, 0, 0, 0, -1}, {1, 0, 0, 0, -1, 0, 0, 0, -1}}},
  };
  for (const Case& c : cases) {
    const Outcome o = run_veskan({c.symmetry, "--prefix=y", data_dir + "sphere25.out"}, short_schedule("3.0", 6, 2, 600));
    ASSERT_EQ(o.status, 0) << o.out;
    const std::vector<Atom> particle = read_atoms("y-1.pdb");
    ASSERT_GT(particle.size(), 20u);
    EXPECT_TRUE(closed_under(particle, c.rotations)) << c.symmetry;
  }
}

TEST_F(VeskanRun, ProlateBodyWithProlateAnisometryIsElongated) {
  const Outcome o = run_veskan({"--anisometry=prolate", "--prefix=p", data_dir + "prolate.out"},
                               short_schedule("3.0", 8, 30, 4000, true));
  ASSERT_EQ(o.status, 0) << o.out;
  const std::vector<Atom> particle = read_atoms("p-1.pdb");
  EXPECT_EQ(components(particle, 3.0), 1);
  EXPECT_GT(shape_of(particle).ratio, 1.4);
}

TEST_F(VeskanRun, LogBlocksAndRemarkBlock) {
  const Outcome o = run_veskan({"--prefix=l", "--omit-solvent", data_dir + "sphere25.out"}, short_schedule("3.0", 4, 1, 200));
  ASSERT_EQ(o.status, 0) << o.out;
  EXPECT_FALSE(fs::exists("l-0.pdb"));
  const std::vector<std::string> log = read_lines("l.log");
  ASSERT_GT(log.size(), 10u);
  EXPECT_EQ(log[0], "veskan ........................................... : r3709");
  std::vector<std::string> order;
  for (const std::string& line : log) {
    if (line == "Run as:" || line == "PRAX file:" || line == "Configured as:") order.push_back(line);
    if (line.rfind("Annealing procedure status", 0) == 0) order.push_back(line.substr(53));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Run as:", "PRAX file:", "Configured as:", "warming up", "started",
                                             "cooled down"}));
  EXPECT_EQ(log.back().substr(0, 10), "Log closed");
  // The run's screen output is the log's lines.
  EXPECT_NE(o.out.find("Configured as:"), std::string::npos);

  const std::vector<std::string> pdb = read_lines("l-1.pdb");
  const std::vector<Atom> particle = read_atoms("l-1.pdb");
  ASSERT_GT(pdb.size(), 19u);
  for (int i = 0; i < 19; ++i) EXPECT_EQ(pdb[i].substr(0, 11), "REMARK 265 ") << i;
  EXPECT_EQ(pdb[5], "REMARK 265  SOFTWARE USED    : veskan (r3709)");
  EXPECT_EQ(pdb[10], "REMARK 265  Output phase                  : particle");
  EXPECT_EQ(pdb[11], "REMARK 265  Dummy atoms in output phase   : " + std::to_string(particle.size()));
  EXPECT_EQ(pdb[12], "REMARK 265  Dummy atom radius             :      3.000");
  EXPECT_EQ(pdb.back().substr(0, 6), "TER   ");
  for (const Atom& a : particle) EXPECT_EQ(a.phase, 2);
  // The answers file replays as the interactive annealing answers.
  const std::vector<std::string> in = read_lines("l.in");
  ASSERT_EQ(in.size(), 15u);
  EXPECT_EQ(in[1], "4                             ! number of spherical harmonics");
}

// Guards: the refusals of an option, a prefix or a prax file went to standard output, mixed with
// what a run shows there, while those of result names went to standard error.
TEST_F(VeskanRun, RefusedSettingsEndTheRunBeforeAnyOutput) {
  std::ofstream(dir / "bad.out") << "nothing a prax file holds\n";
  struct Case { std::vector<std::string> args; std::string line; };
  const std::string sphere = data_dir + "sphere25.out";
  const Case cases[] = {
      {{"--mode=quick", sphere}, " error: unknown argument to MODE option: quick"},
      {{"--unit=parsec", sphere}, " error: unknown argument to UNIT option: parsec"},
      {{"--anisometry=round", sphere}, " error: unknown argument to ANISOMETRY option: round"},
      {{"--symmetry=p0", sphere}, " error: unknown argument to SYMMETRY option: p0"},
      {{"--constant=abc", sphere}, " abc: not a value"},
      {{"-x", sphere}, " getopt error: unknown option: -x"},
      {{sphere, "--prefix"}, " getopt error: option requires an argument: --prefix"},
      {{"--mode=fast"}, " error: required argument missing: PRAXFILE"},
      {{"missing.out"}, " missing.out: no such file"},
      {{"--mode=fast", "bad.out"}, ""},
      // Prefixes that would name hidden files.
      {{"--mode=fast", "--prefix=", sphere}, " error: empty argument to PREFIX option"},
      {{"--mode=fast", "--prefix=sub/", sphere}, " error: argument to PREFIX option ends in a folder separator: sub/"},
      {{"--mode=fast", "--prefix=.", sphere}, " error: argument to PREFIX option names a folder: ."},
      {{"--mode=fast", "--prefix=..", sphere}, " error: argument to PREFIX option names a folder: .."},
      {{"--mode=fast", "--prefix=sub/..", sphere}, " error: argument to PREFIX option names a folder: sub/.."},
      {{"--mode=fast", "--prefix=sub/ m", sphere},
       " error: argument to PREFIX option names files that start with a blank: sub/ m"},
  };
  for (const Case& c : cases) {
    const Outcome o = run_veskan(c.args);
    EXPECT_EQ(o.status, 1) << c.args[0];
    if (!c.line.empty()) {
      EXPECT_EQ(o.err, c.line + "\n") << c.args[0];
    } else {
      EXPECT_NE(o.err.find("bad.out: "), std::string::npos) << o.err;
    }
    EXPECT_EQ(o.out, "") << c.args[0];
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"bad.out"}) << c.args[0];
  }
}

// Guards: an output that could not be written was refused without the system's reason, so that a
// missing folder, a full or read-only disk and a folder without write permission read alike, and
// only the first such name was named.
TEST_F(VeskanRun, UnwritableOutputsAreEachNamedWithTheSystemsReason) {
  std::ofstream(dir / "plain") << "a file, not a folder\n";
  const std::string longest(243, 'q');  // its .pdb names leave no room for the new file beside them
  const char* const all[] = {".fir", ".fit", "-0.pdb", "-1.pdb", ".log", ".in"};
  struct Case {
    std::string prefix;
    std::vector<std::string> suffixes;
    std::string reason;
  };
  const Case cases[] = {
      {"no/such/dir/x", {std::begin(all), std::end(all)}, "No such file or directory"},
      {"plain/x", {std::begin(all), std::end(all)}, "Not a directory"},
      {longest, {"-0.pdb", "-1.pdb"}, "File name too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    std::string lines;
    for (const std::string& suffix : c.suffixes)
      lines += " error: one or more output files not writeable: " + c.prefix + suffix + ": " + c.reason + "\n";
    const Outcome o = run_veskan({"--mode=fast", "--prefix=" + c.prefix, data_dir + "sphere25.out"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, lines);
    EXPECT_EQ(o.out, "");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"plain"});
    // Quiet mode never hides a fatal report.
    const Outcome quiet = run_veskan({"--mode=fast", "--quiet", "--prefix=" + c.prefix, data_dir + "sphere25.out"});
    EXPECT_EQ(quiet.status, 1);
    EXPECT_EQ(quiet.err, o.err);
    EXPECT_EQ(quiet.out, "");
  }
}

TEST_F(VeskanRun, EndOfInputInTheDialogueStopsWithStatusTwo) {
  EXPECT_EQ(run_veskan({}, "").status, 2);
  EXPECT_EQ(run_veskan({data_dir + "sphere25.out"}, "3.0\n").status, 2);
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(VeskanRun, OutputNameThatIsAFolderIsRefusedBeforeTheRun) {
  for (const char* folder : {"f.fit", "f.log", "f-1.pdb", "f.in"}) {
    fs::create_directory(folder);
    const Outcome o = run_veskan({"--mode=fast", "--prefix=f", data_dir + "sphere25.out"});
    EXPECT_EQ(o.status, 1) << folder;
    EXPECT_EQ(o.err, std::string(" error: output name is a folder: ") + folder + "\n") << folder;
    EXPECT_EQ(o.out, "") << folder;
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{folder});
    fs::remove(folder);
  }
}

// Guards: a run refused by a check of its data wrote its log (replacing an earlier one) before
// the refusal, or its refusal was not the one line it shows.
TEST_F(VeskanRun, RefusalOfTheDataIsTheOnlyLineOnStandardErrorAndWritesNothing) {
  // A prax file whose radius of gyration is 0: the run stops before its log is opened.
  std::ifstream source(data_dir + "sphere25.out");
  std::ofstream bad(dir / "rg0.out");
  std::string line;
  while (std::getline(source, line))
    bad << (line.find("Real space Rg:") != std::string::npos ? "  Real space Rg: 0.0" : line) << "\n";
  bad.close();
  const Outcome o = run_veskan({"--mode=fast", "--prefix=z", "rg0.out"});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.err, " error: expected radius of gyration is not a positive number; check the prax file\n");
  EXPECT_EQ(o.out, "");
  for (const char* name : {"z.log", "z.in", "z.fir", "z.fit", "z-0.pdb", "z-1.pdb"}) EXPECT_FALSE(fs::exists(name)) << name;
}

// Guards: --prefix=" model" wrote " model.log", " model-1.pdb" and the rest, whose names start with
// a blank; the prefix typed at the question lost its blanks.
TEST_F(VeskanRun, APrefixLosesTheBlanksAroundIt) {
  const Outcome o = run_veskan({"--prefix= \tmodel ", "--omit-solvent", data_dir + "sphere25.out"},
                               short_schedule("3.0", 4, 1, 200));
  ASSERT_EQ(o.status, 0) << o.err;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"model-1.pdb", "model.fir", "model.fit", "model.in", "model.log"}));
  const std::vector<std::string> log = read_lines("model.log");
  EXPECT_EQ(std::count(log.begin(), log.end(), "Prefix ........................................... : model"), 1);
}

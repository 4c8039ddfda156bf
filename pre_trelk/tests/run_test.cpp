#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console.hpp"
#include "file_contents.hpp"
#include "hostinfo.hpp"
#include "starting_model.hpp"

namespace {

std::tm fixed_time() {
  std::tm t{};
  t.tm_year = 126;
  t.tm_mon = 11;
  t.tm_mday = 12;
  t.tm_hour = 10;
  t.tm_min = 20;
  t.tm_sec = 30;
  return t;
}

struct FixedClock {
  FixedClock() { set_local_clock(fixed_time); }
  ~FixedClock() { set_local_clock(nullptr); }
};

std::string domain_record(int k, const char* name, double x, double y, double z) {
  char line[81];
  std::snprintf(line, sizeof line, "ATOM  %5d  CA  %3s A%4d    %8.3f%8.3f%8.3f  1.00 20.00           C", k, name, k, x,
                y, z);
  return line;
}

std::vector<std::string> lines_of(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The run on the answers, with its screen and exit status (-1 for a completed run).
struct Session {
  std::string screen;
  int status;
  explicit Session(const std::string& answers) {
    const FixedClock clock;
    Console console(answers);
    status = stop_status([] { DAMCHA01(); });
    screen = console.take();
  }
};

void write_fixture() {
  std::ofstream("run.seq") << "MSGK\nLLEW\n  AGG\n";
  std::ofstream("run1.pdb") << domain_record(1, "LYS", 0, 0, 0) << "\n" << domain_record(2, "LEU", 3.8, 0, 0) << "\n";
  std::ofstream("run2.pdb") << domain_record(1, "TRP", 11.0, 0, 0) << "\n" << domain_record(2, "ALA", 14.8, 0, 0) << "\n";
}

}  // namespace

TEST(PreTrelkRun, WholeRunWritesOneRecordPerResidueWithDomainsAsRead) {
  write_fixture();
  const Session run("missing\nrun\n2\nrun1\nrun2.pdb\nn\nrun.out\n");
  EXPECT_EQ(run.status, -1) << run.screen;
  EXPECT_NE(run.screen.find(" *** for the further use in TRELK. Given the one letter *** "), std::string::npos);
  EXPECT_NE(run.screen.find("Number of residues read"), std::string::npos);
  const std::vector<std::string> records = lines_of("run.out");
  ASSERT_EQ(records.size(), 11u);
  EXPECT_EQ(records[3], "ATOM      4  CA  LYS     4       0.000   0.000   0.000  1.00 20.00 3 2 201");
  EXPECT_EQ(records[4], "ATOM      5  CA  LEU     5       3.800   0.000   0.000  1.00 20.00 3 2 201");
  EXPECT_EQ(records[7].substr(0, 54), "ATOM      8  CA  TRP     8      11.000   0.000   0.000");
  EXPECT_EQ(records[0].substr(66), " 0 2 201");
  EXPECT_EQ(records[10].substr(17, 3), "GLY");
}

TEST(PreTrelkRun, ACommentAnswerTakesTheDefaultAndShiftCentresTheModel) {
  write_fixture();
  // "!" for the number of domains gives 0 domains; "!" for the shift question gives Y.
  const Session run("run\n!\n!\nrun.out\n");
  EXPECT_EQ(run.status, -1) << run.screen;
  const std::vector<std::string> records = lines_of("run.out");
  ASSERT_EQ(records.size(), 11u);
  double sum[3] = {0, 0, 0};
  for (const std::string& r : records)
    for (int c = 0; c < 3; ++c) sum[c] += std::stod(r.substr(30 + 8 * c, 8));
  for (double s : sum) EXPECT_NEAR(s, 0.0, 11 * 5e-4);
}

TEST(PreTrelkRun, LimitsAndEndOfInputStopTheRun) {
  write_fixture();
  const Session too_many("run\n11\n");
  EXPECT_EQ(too_many.status, 1);
  EXPECT_NE(too_many.screen.find("Number of domains 11 exceeds the 10 this program holds"), std::string::npos);
  const Session ended("run\n1\nmissing\n");
  EXPECT_EQ(ended.status, 2);
  const Session long_name("a-sequence-file-name-too-long\nrun\n0\ny\nrun.out\n");
  EXPECT_EQ(long_name.status, -1);
  EXPECT_NE(long_name.screen.find("File name too long"), std::string::npos);
}

TEST(PreTrelkRun, ADomainFileWithoutCaRecordsIsRefusedAndAskedAgain) {
  write_fixture();
  std::ofstream("empty.pdb");
  std::ofstream("binary.pdb", std::ios::binary) << std::string("\x7f" "ELF\x02\x01\x01\0\0\xff\xfe\n\x01", 14);
  std::ofstream("hetatm.pdb") << "HETATM    1  CA  LYS A   1       0.000   0.000   0.000\n"
                              << "ATOM      2  CB  LYS A   1       1.000   0.000   0.000\n";
  const Session plain("run\n1\nrun1.pdb\nn\nplain.out\n");
  ASSERT_EQ(plain.status, -1) << plain.screen;
  const Session refused("run\n1\nempty.pdb\nbinary.pdb\nhetatm.pdb\nrun1.pdb\nn\nrun.out\n");
  EXPECT_EQ(refused.status, -1) << refused.screen;
  for (const char* name : {"empty.pdb", "binary.pdb", "hetatm.pdb"})
    EXPECT_NE(refused.screen.find(std::string(" Error reading ") + name + ", it holds no CA record\n"),
              std::string::npos)
        << name << "\n"
        << refused.screen;
  // The model is the one the good file alone gives (the clock, hence the seed, is the same).
  EXPECT_EQ(lines_of("run.out"), lines_of("plain.out"));
  EXPECT_EQ(lines_of("run.out").size(), 11u);
}

// An output name that names the sequence file or a domain file is refused on the screen and asked
// again; those files stay byte for byte as they were.
TEST(PreTrelkRun, AnOutputNameOfAnInputFileIsAskedAgain) {
  write_fixture();
  const std::string seq = contents("run.seq"), domain = contents("run1.pdb");
  const Session run("run\n2\nrun1\nrun2.pdb\nn\nrun1\nrun.seq\n./run2.pdb\nrun.out\n");
  EXPECT_EQ(run.status, -1) << run.screen;
  for (const char* line : {" Result file run1.pdb would replace input file run1.pdb: give another name",
                           " Result file run.seq would replace input file run.seq: give another name",
                           " Result file ./run2.pdb would replace input file run2.pdb: give another name"})
    EXPECT_NE(run.screen.find(line), std::string::npos) << line;
  EXPECT_EQ(contents("run.seq"), seq);
  EXPECT_EQ(contents("run1.pdb"), domain);
  EXPECT_EQ(lines_of("run.out").size(), 11u);
}

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "console.hpp"
#include "residue_codes.hpp"
#include "sequence.hpp"

namespace {

std::string write_file(const std::string& name, const std::string& text) {
  std::ofstream(name, std::ios::binary) << text;
  return name;
}

struct SequenceCase {
  const char* text;
  std::vector<int> codes;
};

}  // namespace

TEST(ResidueCodes, LettersAndNamesNumberTheSameTwentyAminoAcids) {
  EXPECT_EQ(residue_code_of_letter('A'), 1);
  EXPECT_EQ(residue_code_of_letter('V'), 20);
  EXPECT_EQ(residue_code_of_letter('m'), 0);
  EXPECT_EQ(residue_code_of_letter('\0'), 0);
  for (int k = 1; k <= residue_count; ++k) EXPECT_EQ(residue_code_of_name(residue_name(k)), k);
  EXPECT_EQ(residue_name(13), "MET");
  EXPECT_EQ(residue_code_of_name("met"), 0);
  EXPECT_EQ(residue_code_of_name("ME"), 0);
}

TEST(SequenceFile, LettersAcrossLinesBlanksAndTrailingSpacesIgnored) {
  const SequenceCase cases[] = {
      {"MKV\n", {13, 12, 20}},
      {"M\nK\nV\n", {13, 12, 20}},
      {" M K  V \n", {13, 12, 20}},
      {"MK\t\r\nV", {13, 12, 20}},  // a NUL closes the second line below
      {"MKV", {13, 12, 20}},
      {"", {}},
      {"\n\n", {}},
      {"ARNDCQEGHILKMFPSTWYV\n", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
  };
  for (const SequenceCase& c : cases) {
    std::string text(c.text);
    if (text == "MK\t\r\nV") text += std::string("\0\n", 2);
    const std::string name = write_file("sequence.seq", text);
    int nres = -1;
    std::vector<int> seq;
    ASSERT_TRUE(INVSEQ(name, nres, seq, 10000)) << c.text;
    EXPECT_EQ(nres, static_cast<int>(c.codes.size())) << c.text;
    EXPECT_EQ(seq, c.codes) << c.text;
  }
}

// A line counts whole, however long: a bad letter far into it stops the run, and the letters of
// a long line precede those of the next.
TEST(SequenceFile, ALineOfAnyLengthCountsWhole) {
  int nres = 0;
  std::vector<int> seq;
  ASSERT_TRUE(INVSEQ(write_file("long.seq", std::string(5000, 'A') + "W\nG\n"), nres, seq, 10000));
  ASSERT_EQ(nres, 5002);
  EXPECT_EQ(seq[4999], 1);
  EXPECT_EQ(seq[5000], 18);
  EXPECT_EQ(seq[5001], 8);
  Console console("");
  EXPECT_EQ(stop_status([&] { INVSEQ(write_file("bad.seq", std::string(300, 'A') + "x\n"), nres, seq, 10000); }), 1);
  EXPECT_NE(console.take().find("Unknown residue encountered"), std::string::npos);
}

// The INVSEQ line, then where the character stands (its line and column, a UTF-8 letter shown
// whole) and what the file is read as: a lower-case sequence and a FASTA title line are the usual causes.
TEST(SequenceFile, UnknownCharactersStopWithTheCharacterAndWhereItStands) {
  struct Case {
    const char* text;
    const char* bad;    // the byte of the INVSEQ line
    const char* where;  // line, column and the character as the next line shows it
  } const cases[] = {
      {"mkv\n", "m", "line 1, column 1: \"m\""},
      {">sp|P12345| title\nMKV\n", ">", "line 1, column 1: \">\""},
      {"MKV\n\nMK*\n", "*", "line 3, column 3: \"*\""},
      {"M\tK\n", "\t", "line 1, column 2: \"\\t\""},
      {"MK 1V\n", "1", "line 1, column 4: \"1\""},
      {"M\xC3\xA9\xC3\xA9K\n", "\xC3", "line 1, column 2: \"\xC3\xA9\""},
  };
  for (const Case& c : cases) {
    const std::string name = write_file("bad.seq", c.text);
    Console console("");
    int nres = 0;
    std::vector<int> seq;
    EXPECT_EQ(stop_status([&] { INVSEQ(name, nres, seq, 10000); }), 1) << c.text;
    EXPECT_EQ(console.take(), std::string("  INVSEQ --E- Unknown residue encountered ") + c.bad + "\n  Sequence file " +
                                  name + ", " + c.where +
                                  "; it is read as one-letter codes in upper case (ARNDCQEGHILKMFPSTWYV) and blanks, "
                                  "with no title line\n")
        << c.text;
  }
}

TEST(SequenceFile, MoreResiduesThanTheProgramHoldsStopInsteadOfOverrunning) {
  const std::string name = write_file("many.seq", "MKVMK\n");
  Console console("");
  int nres = 0;
  std::vector<int> seq;
  EXPECT_EQ(stop_status([&] { INVSEQ(name, nres, seq, 4); }), 1);
  EXPECT_NE(console.take().find("more residues than the 4 this program holds"), std::string::npos);
}

TEST(SequenceFile, AFileThatCannotBeOpenedIsReportedToTheCaller) {
  int nres = 5;
  std::vector<int> seq{1};
  EXPECT_FALSE(INVSEQ("no-such-file.seq", nres, seq, 10000));
  EXPECT_EQ(nres, 0);
  EXPECT_TRUE(seq.empty());
}

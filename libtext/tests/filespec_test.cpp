// File specifications: fields under each kind, the order and uniqueness checks, cuts to the
// kind's limits with their warnings, and the exact message lines of every refusal.
#include "filespec.hpp"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "capture.hpp"

namespace {

const std::string under(14, ' ');  // the second record of a message: 13 blanks after the leading one

// Each field gets the given declared length, all '#': a field the parser neither writes nor blanks
// stays visible, and the length is the column limit a field must fit.
FileFields fields_of(std::size_t length) {
  FileFields f;
  f.fill(std::string(length, '#'));
  return f;
}

std::string field(const FileFields& f, int index) {
  const std::string& s = f[static_cast<std::size_t>(index)];
  // For an all-blank field find_last_not_of gives npos, and npos + 1 wraps to 0, so the field
  // compares as "".
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

// Fields 0..5 hold node, device, directory, name, extension and version, as the VMS case shows;
// kind names match in any case.
TEST(R02PFS, FieldsUnderEachKind) {
  struct Case {
    std::string spec, kind;
    int status;
    std::array<std::string, 6> fields;
  } const cases[] = {
      {"C:\\data\\run1.dat", "FAT32", 0, {"", "C", "data", "run1", "dat", ""}},
      {"  run1  ", "FAT32", 0, {"", "", "", "run1", "", ""}},
      {"..\\b\\c.d", "FAT32", 0, {"", "", "..\\b", "c", "d", ""}},
      {"\\My Documents\\run 2.dat", "FAT32", 0, {"", "", "My Documents", "run 2", "dat", ""}},
      {"/usr/lib/x.tar.gz", "UNIX", 0, {"", "", "usr/lib", "x", "tar.gz", ""}},
      {"./run.dat", "unix", 0, {"", "", ".", "run", "dat", ""}},
      {"../d/x.dat", "UNIX", 0, {"", "", "../d", "x", "dat", ""}},
      {"~/v1.2/a.v2.dat", "UNIX", 0, {"", "", "~/v1.2", "a", "v2.dat", ""}},
      {"/", "UNIX", 0, {"", "", "/", "", "", ""}},
      {"data/", "UNIX", 0, {"", "", "data", "", "", ""}},
      {"NODE::DISK:[DIR.SUB]FILE.TXT;3", "VMS", 0, {"NODE", "DISK", "DIR.SUB", "FILE", "TXT", "3"}},
      {"DISK:<A>F", "vms", 0, {"", "DISK", "A", "F", "", ""}},
      {"   ", "FAT32", 2, {"", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    CaptureOutput out;
    FileFields f = fields_of(32);
    int ierr = -99;
    // The extension is everything after the first dot of the file name, not of the directory:
    // "x.tar.gz" gives "tar.gz" and "~/v1.2/a.v2.dat" gives "v2.dat". A leading separator is
    // dropped from the directory unless it is the whole directory ("/" keeps "/"), a trailing one
    // goes ("data/"), and a blank spec gives status 2 with blank fields.
    R02PFS(c.spec, f, c.kind, ierr);
    EXPECT_EQ(ierr, c.status) << c.spec;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(field(f, i), c.fields[static_cast<std::size_t>(i)]) << c.spec << " " << i;
    // No case here writes a line, not even the blank spec with status 2.
    EXPECT_EQ(out.take(), "") << c.spec;
  }
}

TEST(R02PFS, RefusalsWithTheirLines) {
  // 257 is one past the 256-character limit; the echo of this spec shows only its first 66
  // characters.
  const std::string long_spec(257, 'a');
  struct Case {
    std::string spec, kind;
    int status;
    std::string lines;
  } const cases[] = {
      {"my.data.txt", "FAT32", -1,
       " R02PFN ---E- Too many dots in \"my.data.txt\"\n"
       " R02PFS ---E- Multiple EXTENSION definition in\n" + under + "\"my.data.txt\"\n"},
      {"a\\..\\b", "FAT32", -2, " R02PFS ---E- DIRECTORY field not in order in\n" + under + "\"a\\..\\b\"\n"},
      {"x\\C:y", "FAT32", -2, " R02PFS ---E- DEVICE field not in order in\n" + under + "\"x\\C:y\"\n"},
      {"C:D:y", "FAT32", -1, " R02PFS ---E- Multiple DEVICE definition in\n" + under + "\"C:D:y\"\n"},
      {"a/../b", "UNIX", -2, " R02PFS ---E- DIRECTORY field not in order in\n" + under + "\"a/../b\"\n"},
      {"F.T;1.X", "VMS", -2, " R02PFS ---E- EXTENSION field not in order in\n" + under + "\"F.T;1.X\"\n"},
      {"F[D]", "VMS", -2, " R02PFS ---E- DIRECTORY field not in order in\n" + under + "\"F[D]\"\n"},
      {"DISK:[DIR F", "VMS", -3,
       " R02GEL ---E- Unmatched boundaries: [\n"
       " R02PFS ---E- Wrong DIRECTORY field in\n" + under + "\"DISK:[DIR F\"\n"},
      {"averyverylongname.d", "FAT32", -5,
       " R02PFS ---E- Dimensioned FILE NAME field length exceeded in\n" + under + "\"averyverylongname.d\"\n"},
      {long_spec, "FAT32", -6,
       " R02PFS ---E- Too long file specification, exceeds 256 in\n" + under + "\"" + std::string(66, 'a') + "\"\n"},
      {"x.dat", "NTFS", -10,
       " R02PFS ---E- Unknown file system identifier: NTFS\"\n" + under +
           "Must be FAT, FAT32, UNIX, VMS, ...\n" + under +
           "Check whether \"@sysinf.fd\" is included in the main program.\n"},
  };
  for (const Case& c : cases) {
    CaptureOutput out;
    FileFields f = fields_of(16);
    int ierr = -99;
    // Statuses: -1 a field given twice, -2 fields out of order, -3 a malformed field, -5 longer
    // than the declared 16-column field (the 17-character name, although the FAT32 name limit is
    // 256), -6 a spec too long, -10 an unknown kind. A FAT32 name with two dots is refused by
    // R02PFN first and then reported as a second extension.
    R02PFS(c.spec, f, c.kind, ierr);
    EXPECT_EQ(ierr, c.status) << c.spec;
    // A refusal blanks all six fields, even those found before the fault.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(field(f, i), "") << c.spec << " " << i;
    EXPECT_EQ(out.take(), c.lines) << c.spec;
  }
}

TEST(R02PFS, FieldsCutToTheKindsLimits) {
  CaptureOutput out;
  FileFields f = fields_of(32);
  int ierr = -99;
  // FAT32 allows one device character: "CD" is cut to "C", with status 1 and a warning in four
  // records.
  R02PFS("CD:x.dat", f, "FAT32", ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(field(f, 1), "C");
  EXPECT_EQ(field(f, 3), "x");
  EXPECT_EQ(out.take(), " R02PFS ---W- DEVICE name too long:\n" + under + "\"CD\"\n" + under +
                            "truncated to:\n" + under + "\"C\"\n");
  // f is reused without refilling, so every field is written again. Under FAT each dot part of a
  // directory is cut to 8.3 ("longdirectory.text" becomes "longdire.tex"), the name to 8 and the
  // extension to 3.
  R02PFS("longdirectory.text\\abcdefghijk.data", f, "FAT", ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(field(f, 2), "longdire.tex");
  EXPECT_EQ(field(f, 3), "abcdefgh");
  EXPECT_EQ(field(f, 4), "dat");
  const std::string shown = out.take();
  // find is used because only the presence of these lines is checked, not their order.
  EXPECT_NE(shown.find(" R02PFN ---W- File name string too long:\n" + under + "\"abcdefghijk\"\n"), std::string::npos);
  EXPECT_NE(shown.find(" R02PFN ---W- Extension string too long:\n" + under + "\"data\"\n" +
                       under + "truncated to:\n" + under + "\"dat\"\n"),
            std::string::npos);
}

TEST(R02FSE, OneElement) {
  CaptureOutput out;
  std::string elem(8, '#');
  int L = -1, ierr = -99;
  // Element names match in any case, and an element missing from the spec gives blanks and L = 0
  // without a line.
  R02FSE(elem, "C:\\data\\run1.dat", "extension", "FAT32", L, ierr);
  EXPECT_EQ(elem, "dat     ");
  EXPECT_EQ(L, 3);
  EXPECT_EQ(ierr, 0);
  R02FSE(elem, "run1", "EXTENSION", "FAT32", L, ierr);
  EXPECT_EQ(elem, std::string(8, ' '));
  EXPECT_EQ(L, 0);
  EXPECT_EQ(out.take(), "");
  // "EXT" is not accepted for extension: status -11, L = 0, and the identifier is echoed.
  R02FSE(elem, "run1.dat", "EXT", "FAT32", L, ierr);
  EXPECT_EQ(ierr, -11);
  EXPECT_EQ(L, 0);
  EXPECT_EQ(out.take(), " R02FSE ---E- Wrong element identifier: EXT\".\n");
  R02FSE(elem, "run1.dat", " ", "FAT32", L, ierr);
  EXPECT_EQ(out.take(), " R02FSE ---E- Wrong element identifier:  \".\n");
}

TEST(R02PFN, SplitsAndRefusals) {
  struct Case {
    std::string fname, kind, name, ext;
    int status;
    std::string lines;
  } const cases[] = {
      {"run1.dat", "FAT32", "run1", "dat", 0, ""},
      {"x.tar.gz", "UNIX", "x", "tar.gz", 0, ""},
      {".profile", "UNIX", "", "profile", 0, ""},
      {"a.b.c", "VMS", "", "", -1, " R02PFN ---E- Too many dots in \"a.b.c\"\n"},
      {"d/x", "UNIX", "", "", -9, " R02PFN ---E- Directory field is not permitted in\n" + under + "\"d/x\"\n"},
      {"c:x", "FAT32", "", "", -9,
       " R02PFN ---E- Device and directory fields are not permitted in\n" + under + "\"c:x\"\n"},
      {"abcdefghijk.d", "FAT", "abcdefgh", "d", 1,
       " R02PFN ---W- File name string too long:\n" + under + "\"abcdefghijk\"\n" + under +
           "truncated to:\n" + under + "\"abcdefgh\"\n"},
      {"abcdefghij.d", "FAT32", "", "", -5,
       " R02PFN ---E- Dimensioned FILE NAME field length exceeded in\n" + under + "\"abcdefghij.d\"\n"},
      {"a.d", "HPFS", "", "", -10,
       " R02PFN ---E- Unknown file system identifier: HPFS\"\n" + under +
           "Must be FAT, FAT32, UNIX, VMS, ...\n" + under +
           "Check whether \"@sysinf.fd\" is included in the main program.\n"},
  };
  for (const Case& c : cases) {
    CaptureOutput out;
    std::string name(8, '#'), ext(8, '#');
    int ierr = -99;
    // A leading dot leaves the name empty under UNIX, and any directory or device part gives -9. A
    // FAT name over 8 characters is cut with status 1, while a 10-character FAT32 name, within its
    // kind's limit but beyond the 8-column field, gives -5.
    R02PFN(c.fname, name, ext, c.kind, ierr);
    EXPECT_EQ(ierr, c.status) << c.fname;
    EXPECT_EQ(name, c.name + std::string(8 - c.name.size(), ' ')) << c.fname;
    EXPECT_EQ(ext, c.ext + std::string(8 - c.ext.size(), ' ')) << c.fname;
    EXPECT_EQ(out.take(), c.lines) << c.fname;
  }
}

TEST(R02CFN, ComposesUnderTheLimits) {
  struct Case {
    std::string name, ext, kind, spec;
    int status;
    std::string lines;
  } const cases[] = {
      {"run1", "dat", "FAT32", "run1.dat", 0, ""},
      {"run1", "", "UNIX", "run1", 0, ""},
      {"", "git", "UNIX", ".git", 0, ""},
      {"", "", "FAT32", "####################", 0, ""},
      // Of two cuts only the extension's is reported.
      {"abcdefghij", "text", "fat16", "abcdefgh.tex", 1, " R02CFN ---W- Extension too long, truncated to \"tex\"\n"},
      {"abcdefghij", "t", "FAT", "abcdefgh.t", 1, " R02CFN ---W- File name too long, truncated to \"abcdefgh\"\n"},
      {"a/b", "c", "UNIX", "####################", -9,
       " R02CFN ---E- Directory fields are not  permitted in\n" + under + "\"a/b\"\n"},
      {"a:b", "c", "VMS", "####################", -9,
       " R02CFN ---E- Device and directory fields are not  permitted in\n" + under + "\"a:b\"\n"},
      {"averyverylongname", "text", "UNIX", "averyverylongname.te", -5,
       " R02CFN ---E- Dimensioned file specification length exceeded.\n"},
      {"a", "b", "NTFS", "####################", -10, " R02CFN ---E- Unknown file system specified: \"NTFS\"\n"},
  };
  for (const Case& c : cases) {
    CaptureOutput out;
    std::string spec(20, '#');
    int ierr = -99;
    // The spec is 20 columns of '#'. An empty name and extension leave it untouched with status 0,
    // and refusals -9 and -10 write nothing, while -5 still leaves the first 20 characters.
    // "fat16" is accepted in lower case.
    R02CFN(spec, c.name, c.ext, c.kind, ierr);
    EXPECT_EQ(ierr, c.status) << c.name;
    EXPECT_EQ(spec, c.spec + std::string(20 - c.spec.size(), ' ')) << c.name;
    EXPECT_EQ(out.take(), c.lines) << c.name;
  }
}

TEST(Z03FSLEN, LimitsPerKind) {
  struct Case {
    std::string kind, field;
    int limit, status;
  } const cases[] = {
      {"FAT32", "NAME", 256, 0}, {"FAT32", "DEVICE", 1, 0}, {"FAT32", "NODE", 0, 0},   {"fat32", "OTHER", 0, 0},
      {"FAT", "NAME", 8, 0},     {"FAT16", "EXT", 3, 0},    {"FAT", "DIRECTORY", 256, 0},
      {"VMS", "NODE", 256, 0},   {"Unix", "OT", 256, 0},    {"FAT", "SIZE", 0, 0},
  };
  CaptureOutput out;
  for (const Case& c : cases) {
    int ierr = -99;
    // 0 comes back for FAT32's NODE, for "OTHER" under FAT32 and for "SIZE" under FAT, each with
    // status 0 and no line.
    EXPECT_EQ(Z03FSLEN(c.kind, c.field, ierr), c.limit) << c.kind << " " << c.field;
    EXPECT_EQ(ierr, c.status) << c.kind << " " << c.field;
  }
  EXPECT_EQ(out.take(), "");
  int ierr = 0;
  // An unknown or empty kind returns 256 with -10 and one warning line each.
  EXPECT_EQ(Z03FSLEN("NTFS", "NAME", ierr), 256);
  EXPECT_EQ(ierr, -10);
  EXPECT_EQ(Z03FSLEN("", "NAME", ierr), 256);
  EXPECT_EQ(out.take(), " Z03FSLEN -W- Unknown file system identifier: NTFS\".\n"
                        " Z03FSLEN -W- Unknown file system identifier:  \".\n");
}

// Hostile specifications made of the kinds' special characters: every answer is a status of the
// table, and a refused specification leaves every field blank.
TEST(R02PFS, ArbitraryTextsGetAStatusAndNoPartialFields) {
  // Only separators of the kinds, one letter, a blank and a tab, so the random texts reach the
  // parsing branches often.
  const std::string alphabet = ":\\/.;[]<>~ a\t";
  // -6 and -10 cannot occur here: specs are under 40 characters and every kind is known.
  const std::set<int> statuses = {0, 1, 2, -1, -2, -3, -4, -5};
  const char* kinds[] = {"FAT32", "FAT", "UNIX", "VMS"};
  std::mt19937 generator(12);
  CaptureOutput out;
  for (int n = 0; n < 4000; ++n) {
    std::string spec(generator() % 40, ' ');
    for (char& c : spec) c = alphabet[generator() % alphabet.size()];
    // 8-column fields make -5 and cuts with status 1 reachable.
    FileFields f = fields_of(8);
    int ierr = -99;
    R02PFS(spec, f, kinds[n % 4], ierr);
    EXPECT_EQ(statuses.count(ierr), 1u) << spec << " " << kinds[n % 4];
    if (ierr < 0) {
      for (int i = 0; i < 6; ++i) EXPECT_EQ(field(f, i), "") << spec;
    }
    // Discards each round's lines so the capture does not grow over 4000 rounds.
    out.take();
  }
}

}  // namespace

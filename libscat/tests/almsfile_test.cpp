// Alms files: written files read back, the record layout, the reductions of LM and NS with their
// warning lines, and malformed files (truncated or broken records, wrong markers, impossible
// orders, titles longer than their record, values that are not finite numbers) refused with status
// -2 and the file closed.
#include "almsfile.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "console.hpp"
#include "loaders.hpp"
#include "status.hpp"
#include "text.hpp"
#include "units.hpp"

namespace {

// The unit number passed to every LOALMS call; each test checks that the unit is closed again
// afterwards.
constexpr int unit = 4;

using Bytes = std::vector<unsigned char>;

// Bytes go least significant first, whatever the host's order; memcpy takes the int's bits
// unchanged.
void put_int(Bytes& b, std::int32_t v) {
  std::uint32_t u;
  std::memcpy(&u, &v, 4);
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(u >> (8 * i)));
}
// The same for a float's bit pattern.
void put_float(Bytes& b, float v) {
  std::uint32_t u;
  std::memcpy(&u, &v, 4);
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(u >> (8 * i)));
}
// One framed record.
Bytes framed(const Bytes& data) {
  // A record is its length, the data and the length again, so n data bytes take n + 8. For
  // example, the 4-byte title length takes 12.
  Bytes b;
  put_int(b, static_cast<std::int32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  put_int(b, static_cast<std::int32_t>(data.size()));
  return b;
}

// The records of an Alms file of the given title, order and points: amplitude (k, j) = (k + j/1000, -k).
std::vector<Bytes> alms_records(const std::string& title, int lm, int ns, int nch) {
  // Record 0 holds nch, and record 1 the title, lm and ns. Record 2 holds the ns values 0.01 j,
  // then come (lm+1)(lm+2)/2 records, one per (l, m), each with ns pairs of floats; lm 2 gives 9
  // records. nch is given apart from the title so a test can make the two disagree.
  std::vector<Bytes> records(3);
  put_int(records[0], nch);
  records[1].assign(title.begin(), title.end());
  put_int(records[1], lm);
  put_int(records[1], ns);
  for (int j = 1; j <= ns; ++j) put_float(records[2], 0.01f * j);
  for (int k = 1; k <= (lm + 1) * (lm + 2) / 2; ++k) {
    Bytes r;
    for (int j = 1; j <= ns; ++j) {
      put_float(r, k + j / 1000.0f);
      put_float(r, -float(k));
    }
    records.push_back(r);
  }
  return records;
}

void write_file(const std::string& path, const std::vector<Bytes>& records) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  for (const Bytes& r : records) {
    const Bytes b = framed(r);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
}

void write_raw(const std::string& path, const Bytes& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes concatenated(const std::vector<Bytes>& records) {
  Bytes all;
  for (const Bytes& r : records) {
    const Bytes b = framed(r);
    all.insert(all.end(), b.begin(), b.end());
  }
  return all;
}

struct Loaded {
  // Marker values that show whether LOALMS overwrote an output or left it alone.
  std::string title = rt::fixed_text(30, "previous title");
  int lm = -7, ns = -7, ierr = 99;
  double s[max_s_points] = {};
  // It starts with order 0 and one point; the read-back test checks that it takes the file's lm
  // and ns.
  AmplitudeArray alm{0, 1};
  std::string shown;
};

Loaded load(const std::string& path, const char* action = "READ") {
  // The lines shown during the call are collected by the Console and stored in shown.
  Console console("");
  Loaded r;
  LOALMS(action, unit, path, r.title, r.lm, r.ns, r.s, r.alm, r.ierr);
  r.shown = console.take();
  return r;
}

TEST(LOALMS, WrittenFileReadsBackWithinSinglePrecision) {
  const int lm = 4, ns = 7;
  AmplitudeArray alm(lm, ns);
  double s[ns];
  for (int j = 1; j <= ns; ++j) {
    s[j - 1] = 0.0123456789 * j;
    // These values have more digits than a float holds (the 1e-9 is lost), so the equalities below
    // check rounding through float exactly.
    for (int k = 1; k <= INDXLM(lm, lm); ++k) alm(k, j) = {1.0 / (k + j) + 1e-9, -3.14159265358979 * k / j};
  }
  std::string title = rt::fixed_text(30, "   lyso.pdb");
  int l = lm, n = ns;
  int ierr = 99;
  Console console("");
  LOALMS("WRITE", unit, "written.alm", title, l, n, s, alm, ierr);
  ASSERT_EQ(ierr, 0);
  // Writing closes the unit too.
  EXPECT_FALSE(rt::unit_is_open(unit));

  // The action "reading" is taken as a read, whereas "RE", " READ" and "LOAD" are refused further
  // down.
  const Loaded r = load("written.alm", "reading");
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.shown, "");
  EXPECT_FALSE(rt::unit_is_open(unit));
  // The 8 characters of "lyso.pdb" replace "previous" in the old 30-character title, and " title"
  // stays.
  EXPECT_EQ(r.title, rt::fixed_text(30, "lyso.pdb title"));  // leading blanks dropped, the rest kept
  EXPECT_EQ(r.lm, lm);
  EXPECT_EQ(r.ns, ns);
  EXPECT_EQ(r.alm.lm(), lm);
  EXPECT_EQ(r.alm.ns(), ns);
  for (int j = 1; j <= ns; ++j) {
    EXPECT_EQ(r.s[j - 1], double(float(s[j - 1])));
    for (int k = 1; k <= INDXLM(lm, lm); ++k) {
      EXPECT_EQ(r.alm(k, j).real(), double(float(alm(k, j).real())));
      EXPECT_EQ(r.alm(k, j).imag(), double(float(alm(k, j).imag())));
    }
  }
}

TEST(LOALMS, RecordLayoutOfWrittenFiles) {
  // LM = 0 gives four records, LM = 20 gives 234; record 2 holds the title's significant part.
  for (const int lm : {0, 20}) {
    const int ns = 3;
    AmplitudeArray alm(lm, ns);
    double s[ns] = {0.1, 0.2, 0.3};
    // For " a b " in 20 characters, record 0 gets 3 and record 1 gets "a b", with both outer
    // blanks dropped.
    std::string title = rt::fixed_text(20, " a b ");
    int l = lm, n = ns, ierr = 99;
    Console console("");
    LOALMS("Write", unit, "layout.alm", title, l, n, s, alm, ierr);
    ASSERT_EQ(ierr, 0);
    // The file is reopened directly so that its raw records can be counted.
    ASSERT_EQ(rt::open_unit(unit, "layout.alm", {rt::FileStatus::old, rt::Action::read, rt::Form::unformatted}), 0);
    std::vector<Bytes> records;
    Bytes b;
    while (rt::read_record(unit, b) == rt::ok) records.push_back(b);
    rt::close_unit(unit);
    ASSERT_EQ(records.size(), std::size_t(3 + (lm + 1) * (lm + 2) / 2)) << lm;
    EXPECT_EQ(records[0], (Bytes{3, 0, 0, 0}));
    Bytes second{'a', ' ', 'b'};
    put_int(second, lm);
    put_int(second, ns);
    EXPECT_EQ(records[1], second);
    // Three s values make 12 bytes, and the last amplitude record holds three complex values in
    // 24.
    EXPECT_EQ(records[2].size(), 12u);
    EXPECT_EQ(records.back().size(), 24u);
  }
}

TEST(LOALMS, BlankTitleIsWrittenAsOneBlank) {
  AmplitudeArray alm(0, 1);
  double s[1] = {0.5};
  std::string title(10, ' ');
  int lm = 0, ns = 1, ierr = 99;
  Console console("");
  LOALMS("WRITE", unit, "blank.alm", title, lm, ns, s, alm, ierr);
  ASSERT_EQ(ierr, 0);
  Loaded r = load("blank.alm");
  EXPECT_EQ(r.ierr, 0);
  // A blank title is stored with length 1, so reading replaces only the first character of
  // "previous title".
  EXPECT_EQ(r.title, rt::fixed_text(30, " revious title"));
}

TEST(LOALMS, TooManyPointsAndOrdersAreReducedWithTheirWarnings) {
  // Order 25, 300 points and a title length of 7: more orders and points than LOALMS keeps.
  write_file("big.alm", alms_records("big.pdb", 25, 300, 7));
  const Loaded r = load("big.alm");
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.shown,
            "  LOALMS ---W-: number of points reduced to 256\n"
            "  LOALMS ---W-: Max. order of harmonics reduced to 20\n");
  EXPECT_EQ(r.lm, 20);
  EXPECT_EQ(r.ns, 256);
  EXPECT_EQ(r.s[255], double(0.01f * 256));
  // Record 231 is (20, 20), the last one kept. Its value at point 256 shows that the first 256
  // points of each record are the ones read.
  EXPECT_EQ(r.alm(231, 256), std::complex<double>(231 + 256 / 1000.0f, -231.0f));
  EXPECT_FALSE(rt::unit_is_open(unit));
}

TEST(LOALMS, TitleLengthZeroOrNegativeKeepsTheTitleAndALongTitleIsCut) {
  for (const int nch : {0, -5}) {
    write_file("notitle.alm", alms_records("", 1, 2, nch));
    const Loaded r = load("notitle.alm");
    EXPECT_EQ(r.ierr, 0);
    // A title length of 0 or below leaves the title as it was.
    EXPECT_EQ(r.title, rt::fixed_text(30, "previous title"));
  }
  const std::string long_title(40, 'x');
  write_file("longtitle.alm", alms_records(long_title, 1, 2, 40));
  const Loaded r = load("longtitle.alm");
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.title, std::string(30, 'x'));
  // Amplitude (3, 2) = (3 + 2/1000, -3), so the records after the cut title are still read in
  // place.
  EXPECT_EQ(r.alm(3, 2), std::complex<double>(3.002f, -3.0f));
}

TEST(LOALMS, MalformedFilesAreRefusedAndClosed) {
  // Order 2, 4 points and the 5-character title "t.pdb": 9 records in all.
  const std::vector<Bytes> good = alms_records("t.pdb", 2, 4, 5);
  const Bytes whole = concatenated(good);
  struct Case {
    const char* what;
    Bytes bytes;
  };
  std::vector<Case> cases;
  // Framed, record 0 takes 12 bytes and record 1 takes 4 + 5 + 8 + 4 = 21. Then come record 2's
  // head and 6 of its 16 data bytes: 43 bytes.
  cases.push_back({"cut inside the s record", Bytes(whole.begin(), whole.begin() + 4 + 4 + 4 + 4 + 5 + 8 + 4 + 4 + 6)});
  // This drops 3 bytes of the last record's trailer.
  cases.push_back({"cut inside the last amplitude record", Bytes(whole.begin(), whole.end() - 3)});
  {
    Bytes b = whole;
    // Byte 8 is the first byte of record 0's trailer, after its 4-byte head and 4 data bytes.
    b[4 + 4] = 9;  // trailer of record 1 differs from its head
    cases.push_back({"wrong marker", b});
  }
  {
    Bytes b = whole;
    b[0] = 200;  // record 1 claims more bytes than the file holds
    cases.push_back({"length beyond the file", b});
  }
  cases.push_back({"negative order", concatenated(alms_records("t.pdb", -1, 4, 5))});
  cases.push_back({"no s points", concatenated(alms_records("t.pdb", 2, 0, 5))});
  // nch 6 against a 5-character title leaves record 1 one byte short.
  cases.push_back({"title longer than its record", concatenated(alms_records("t.pdb", 2, 4, 6))});
  {
    std::vector<Bytes> r = good;
    r[2].resize(12);  // three s values where four are announced
    cases.push_back({"short s record", concatenated(r)});
  }
  {
    std::vector<Bytes> r = good;
    // r[5] is the third amplitude record. Four points need 32 bytes, and 31 are left.
    r[5].resize(8 * 4 - 1);
    cases.push_back({"short amplitude record", concatenated(r)});
  }
  {
    std::vector<Bytes> r = good;
    // The title length is cut to 2 of its 4 bytes.
    r[0].resize(2);
    cases.push_back({"short title length", concatenated(r)});
  }
  for (const Case& c : cases) {
    write_raw("bad.alm", c.bytes);
    const Loaded r = load("bad.alm");
    EXPECT_EQ(r.ierr, -2) << c.what;
    // Every case gives the same single line.
    EXPECT_EQ(r.shown, "  LOALMS ---E-: Fatal error in Alms file.\n") << c.what;
    EXPECT_FALSE(rt::unit_is_open(unit)) << c.what;
  }
}

// An s value or an amplitude that is NaN or infinite is refused as a malformed file, after a line
// naming the file; the same value in the part of a record that is not read is not looked at.
TEST(LOALMS, ValuesThatAreNotFiniteAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::size_t record, value;  // record index (0-based) and float within its data
    float bad;
    bool refused;
  };
  // Record 2 holds the s values, and records 3 to 8 the six amplitudes. Float 7 of record 8 is the
  // imaginary part of point 4, and float 8 lies past the 4 points announced.
  const Case cases[] = {
      {"NaN s value", 2, 3, nan, true},
      {"infinite s value", 2, 0, -inf, true},
      {"NaN real part of the first amplitude", 3, 0, nan, true},
      {"infinite imaginary part of the last amplitude", 8, 7, inf, true},
      {"NaN beyond the points announced", 8, 8, nan, false},
  };
  for (const Case& c : cases) {
    std::vector<Bytes> records = alms_records("t.pdb", 2, 4, 5);
    Bytes& record = records[c.record];
    // The record grows only when the value lies beyond its data, as for float 8.
    record.resize(std::max(record.size(), 4 * (c.value + 1)));
    std::memcpy(record.data() + 4 * c.value, &c.bad, 4);
    write_file("values.alm", records);
    const Loaded r = load("values.alm");
    EXPECT_FALSE(rt::unit_is_open(unit)) << c.what;
    if (c.refused) {
      EXPECT_EQ(r.ierr, -2) << c.what;
      EXPECT_EQ(r.shown,
                "  LOALMS ---E-: Value that is not a finite number in Alms file \"values.alm\".\n"
                "  LOALMS ---E-: Fatal error in Alms file.\n")
          << c.what;
    } else {
      EXPECT_EQ(r.ierr, 0) << c.what;
      EXPECT_EQ(r.shown, "") << c.what;
    }
  }
}

// The file keeps 0, 2 or all but the last record. A missing record stops the run with status 2 and
// the unit closed, whereas a damaged one returns -2.
TEST(LOALMS, FileEndingBeforeItsLastRecordStopsTheRun) {
  std::vector<Bytes> records = alms_records("t.pdb", 2, 4, 5);
  for (const std::size_t kept : {std::size_t(0), std::size_t(2), records.size() - 1}) {
    write_file("short.alm", std::vector<Bytes>(records.begin(), records.begin() + kept));
    Console console("");
    Loaded r;
    EXPECT_EQ(stop_status([&] { LOALMS("READ", unit, "short.alm", r.title, r.lm, r.ns, r.s, r.alm, r.ierr); }), 2)
        << kept;
    EXPECT_FALSE(rt::unit_is_open(unit));
  }
}

// The lines of a file that does not open: loaders_test.cpp.
TEST(LOALMS, OpenFailuresAndWrongActions) {
  Loaded r = load("missing.alm");
  EXPECT_EQ(r.ierr, -1);
  // rfind at 0 checks that the output starts with this line, so further lines may follow. lm keeps
  // its marker.
  EXPECT_EQ(r.shown.rfind("  LOALMS ---E- Error opening data file \"missing.alm\".\n", 0), 0u) << r.shown;
  EXPECT_EQ(r.lm, -7);
  r = load("   ");
  EXPECT_EQ(r.ierr, -1);
  // A blank name is shown as one blank.
  EXPECT_EQ(r.shown.rfind("  LOALMS ---E- Error opening data file \" \".\n", 0), 0u) << r.shown;
  r = load(".");  // a folder
  EXPECT_EQ(r.ierr, -1);

  write_file("kept.alm", alms_records("t.pdb", 1, 2, 5));
  for (const char* action : {"LOAD", "RE", " READ", ""}) {
    r = load("kept.alm", action);
    // Each of these action codes is refused with -3, and lm keeps its marker.
    EXPECT_EQ(r.ierr, -3) << action;
    EXPECT_EQ(r.shown, "  LOALMS ---E-: Called with wrong action code.\n") << action;
    EXPECT_EQ(r.lm, -7) << action;
  }
  // The refused calls leave the file readable and the unit free.
  EXPECT_EQ(load("kept.alm").ierr, 0);
}

}  // namespace

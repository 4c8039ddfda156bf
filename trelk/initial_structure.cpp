/*
 * Writes and reads the fixed-column CA records of an initial structure. initial_structure_record
 * fills the second code and the neighbour fields with fixed values and hands the line to
 * ca_record, which formats one ATOM line through a Fortran-style edit descriptor. LOADAM reads a
 * formatted unit line by line. Atom records give positions and the codes in columns 67-78, and
 * radius lines give the packing radius. After the loop it derives the mean position and the
 * largest distance from it. An unreadable line or a file without atoms goes to rt::stop.
 */
#include "initial_structure.hpp"

#include <algorithm>
#include <cmath>

#include "format.hpp"
#include "freeform.hpp"
#include "status.hpp"
#include "stop.hpp"
#include "strings.hpp"
#include "text.hpp"
#include "textnumber.hpp"
#include "units.hpp"

namespace {

// Every line is cut to 78 characters before any test, so the code field in columns 67-78 is the
// last part that is read.
constexpr std::size_t line_length = 78;
// Each atom owns this many neighbour-code slots in INB, so the codes of atom k (0-based) start at
// INB[5 k].
constexpr int neighbour_codes_max = 5;

void screen(std::initializer_list<rt::Arg> values) { rt::write_list(rt::output_unit, values); }
void empty_line() { rt::write_list(rt::output_unit, {}); }

// The screen lines of an unreadable line, then the stop.
[[noreturn]] void unreadable(std::string_view what, std::string_view line) {
  empty_line();
  screen({what});
  empty_line();
  // Only the first 54 characters of the offending line are shown, which reaches to the end of the
  // coordinate columns 31-54.
  screen({" ", line.substr(0, 54)});
  empty_line();
  empty_line();
  rt::stop();
}

bool opens_with(std::string_view line, std::string_view word) { return line.substr(0, word.size()) == word; }

// Columns from..to (1-based) of the line, shorter when the line ends before.
std::string_view columns(std::string_view line, std::size_t from, std::size_t to) {
  // A line shorter than from gives an empty view. Otherwise substr clamps the end, so a line
  // ending at column 70 gives only columns 67-70 of 67..78.
  if (line.size() < from) return {};
  return line.substr(from - 1, to - from + 1);
}

}  // namespace

std::string initial_structure_record(int k, std::string_view NAME, const double* XYZ, int CODE) {
  // Second code 2 and neighbour count 2, with the codes 0 and 1.
  const int neighbours[2] = {0, 1};
  return ca_record(k, NAME, XYZ, CODE, 2, 2, neighbours);
}

std::string ca_record(int k, std::string_view NAME, const double* XYZ, int CODE, int ITYPE2, int NNB,
                      const int* INB) {
  std::vector<rt::Arg> values = {k, "CA", NAME, k, XYZ[0], XYZ[1], XYZ[2], 1.0, 20.0, CODE, ITYPE2, NNB};
  // At most five neighbour codes are appended whatever NNB says, and a negative NNB appends none.
  for (int j = 0; j < std::clamp(NNB, 0, 5); ++j) values.emplace_back(INB[j]);
  return rt::format("('ATOM  ',I5,'  ',A2,'  ',A3,'  ',I4,4X,3F8.3,2F6.2,2I2,1X,6I1)", values);
}

void LOADAM(std::string_view ACTION, int LU, int& NAT, int MAXAT, double* CENTER, double& RMAX, double* XYZ,
            int* ICODE, int* ITYPE2, int* NNB, int* INB, double& RATOM) {
  std::string action = rt::fixed_text(4, ACTION);
  R02CASE(action, 1);
  // The action is cut or padded to four characters before the comparison, so only its first four
  // letters matter.
  if (action != "READ") {
    screen({" LOADAM ---E- called with wrong action"});
    return;
  }
  // NAT and RATOM restart at zero on every call, and RATOM stays 0 unless a radius line appears.
  NAT = 0;
  RATOM = 0.0;
  double sum[3] = {0.0, 0.0, 0.0};
  std::string raw;
  for (;;) {
    const int status = rt::read_line(LU, raw);
    if (status == rt::end_of_file) break;
    std::string line = raw.substr(0, std::min(raw.size(), line_length));
    if (status != rt::ok) unreadable(" LOADAM: Error reading string :", line);
    int length = 0;
    // The line is shortened to the length R02TRIM reports before the record-type tests.
    R02TRIM(line, length);
    line.resize(static_cast<std::size_t>(length));
    if (opens_with(line, "HETATM") || opens_with(line, "ATOM")) {
      // The coordinates go straight into the next free slot of XYZ. NAT advances only after both
      // field groups have been read.
      double* xyz = XYZ + 3 * NAT;
      if (rt::read_fields(columns(line, 31, 54), "(3F8.3)", {&xyz[0], &xyz[1], &xyz[2]}) != rt::ok)
        unreadable(" LOADAM: Error reading (X,Y,Z) in string :", line);
      // The whole code field is read by its format, so a non-digit in any of its number columns
      // stops the reading, also in the neighbour codes beyond the count.
      int code = 0, second = 0, count = 0, read[neighbour_codes_max] = {};
      if (rt::read_fields(columns(line, 67, 78), "(I2,1X,I1,1X,6I1)",
                          {&code, &second, &count, &read[0], &read[1], &read[2], &read[3], &read[4]}) != rt::ok)
        unreadable(" LOADAM: Error reading string :", line);
      // A count of 7 copies five codes. A count of 3 copies read[0..2] and leaves slots 3 and 4 of
      // this atom as they were.
      std::copy_n(read, std::clamp(count, 0, neighbour_codes_max), INB + neighbour_codes_max * NAT);
      ICODE[NAT] = code;
      ITYPE2[NAT] = second;
      // NNB keeps the count as it was read, even when it is above five or negative.
      NNB[NAT] = count;
      for (int c = 0; c < 3; ++c) sum[c] += xyz[c];
      ++NAT;
      // The test follows the increment, so at most MAXAT atoms are stored. A file with exactly
      // MAXAT atom records also prints the warning.
      if (NAT >= MAXAT) {
        screen({" LOADAM -W- Too many atoms, input truncated"});
        break;
      }
    } else if (opens_with(line, "Packing radius") || opens_with(line, "Atomic radius") ||
               opens_with(line, "DAM packing radius")) {
      const std::size_t blank = line.find_last_of(' ');
      int ierr = 0;
      // R02C2R1's error flag is not checked. A later radius line replaces an earlier one.
      RATOM = R02C2R1(std::string_view(line).substr(blank + 1), ierr);
    }
  }
  if (NAT == 0) {
    screen({" LOADAM --E- : Wrong file, no atoms read "});
    rt::stop();
  }
  if (RATOM <= 0.0) screen({" LOADAM --W- : rAtom not assigned"});
  // NAT is at least 1 here. Example: atoms at (0,0,0) and (2,0,0) give CENTER (1,0,0) and RMAX 1.
  for (int c = 0; c < 3; ++c) CENTER[c] = sum[c] / NAT;
  RMAX = 0.0;
  for (int k = 0; k < NAT; ++k) {
    const double* p = XYZ + 3 * k;
    const double d2 = (p[0] - CENTER[0]) * (p[0] - CENTER[0]) + (p[1] - CENTER[1]) * (p[1] - CENTER[1]) +
                      (p[2] - CENTER[2]) * (p[2] - CENTER[2]);
    RMAX = std::max(RMAX, std::sqrt(d2));
  }
}

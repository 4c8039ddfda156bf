// Reading and writing the atom records of PDB files. Numbers are read by the text-to-number
// conversion and written by the real-to-text conversion, each field into its fixed columns.
#include "pdbfile.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "freeform.hpp"
#include "inttext.hpp"
#include "realtext.hpp"
#include "status.hpp"
#include "stop.hpp"
#include "text.hpp"
#include "textnumber.hpp"
#include "units.hpp"

namespace {

constexpr int line_columns = 80;
constexpr long long unlimited_capacity = 10000000;  // the capacity reported without a caller's limit
constexpr long long no_limit = std::numeric_limits<long long>::max();

// The first four characters of the action word, blank-filled.
std::string action4(std::string_view ACTION) { return rt::fixed_text(4, ACTION.substr(0, std::min<std::size_t>(4, ACTION.size()))); }

// Writes the failure lines (the first line, the line buffer, an empty line) and stops the run.
[[noreturn]] void fail(const std::string& first, const std::string& buffer) {
  rt::write_list(rt::output_unit, {first});
  rt::write_list(rt::output_unit, {buffer});
  rt::write_line(rt::output_unit, "");
  rt::stop("", 1);
}

// Columns first..last (1-based) of the line buffer.
std::string_view columns(const std::string& line, int first, int last) {
  return std::string_view(line).substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

// True for a record of an atom that reading keeps: ATOM or HETATM, not hydrogen, not water, and
// of the selected name.
bool eligible(const std::string& line, std::string_view selection, bool all) {
  if (line[13] == 'H' || line[12] == 'H') return false;
  const std::string_view residue = columns(line, 18, 20);
  if (residue == "WAT" || residue == "HOH") return false;
  if (line.compare(0, 6, "HETATM") != 0 && line.compare(0, 4, "ATOM") != 0) return false;
  if (all) return true;
  return selection.size() <= line_columns - 13 && line.compare(13, selection.size(), selection) == 0;
}

double number(std::string_view field, bool& ok) {
  int status = 0;
  const double v = R02C2R1(field, status);
  if (status != 0) ok = false;
  return v;
}

void read_atoms(std::string_view ACTION, int IUNIT, int NMAX, int& NAT, std::string_view ATNAME, bool LCENTER,
                double* CENTER, bool LCOORD, std::span<double> XYZ, bool LNAMES, std::span<std::string> NAMES,
                int& ICHECK, bool LOCC, std::span<double> OCC, bool LBFAC, std::span<double> BFAC, int& IERR) {
  const long long capacity = NMAX >= 0 ? NMAX : unlimited_capacity;
  const long long limit = NMAX >= 0 ? NMAX : (LCENTER ? no_limit : unlimited_capacity);
  const std::string_view selection = rt::trim_right(ATNAME);
  const bool all = selection.empty() || ATNAME.substr(0, std::min<std::size_t>(3, ATNAME.size())) == "ALL";
  const std::string act = action4(ACTION);
  NAT = 0;
  std::uint32_t check = 0;  // wraps like the 32-bit sum it stands for
  double sum[3] = {0, 0, 0};
  bool truncated = false;
  std::string record, line;
  for (;;) {
    const int status = rt::read_line(IUNIT, record);
    if (status == rt::end_of_file) break;
    line = rt::fixed_text(line_columns, std::string_view(record).substr(0, std::min<std::size_t>(record.size(), line_columns)));
    if (status != rt::ok) fail(" LOAPDB -E- " + act + "ing string :", line);
    if (!eligible(line, selection, all)) continue;
    if (NAT >= limit) {  // a further atom than the capacity holds
      truncated = true;
      break;
    }
    const std::size_t n = static_cast<std::size_t>(NAT++);
    for (char c : columns(line, 14, 20)) check += static_cast<unsigned char>(c);
    if (LNAMES && n < NAMES.size()) NAMES[n] = std::string(columns(line, 12, 27));
    if (LCENTER || LCOORD) {
      bool ok = true;
      const double xyz[3] = {number(columns(line, 31, 38), ok), number(columns(line, 39, 46), ok),
                             number(columns(line, 47, 54), ok)};
      if (!ok) fail(" LOAPDB -E- " + act + "ing (X,Y,Z) in string:", line);
      for (int k = 0; k < 3; ++k) {
        if (LCENTER) sum[k] += xyz[k];
        if (LCOORD && 3 * n + k < XYZ.size()) XYZ[3 * n + k] = xyz[k];
      }
    }
    if (LOCC) {
      bool ok = true;
      const double occupancy = number(columns(line, 55, 60), ok);
      if (!ok) fail(" LOAPDB -E- : Error " + act + "ing (Occupancy) in string:", line);
      if (n < OCC.size()) OCC[n] = occupancy;
    }
    if (LBFAC) {
      bool ok = true;
      const double b = number(columns(line, 61, 66), ok);
      if (!ok) fail(" LOAPDB -E- : Error " + act + "ing (B-factor) in string:", line);
      if (n < BFAC.size()) BFAC[n] = b;
    }
  }
  ICHECK = static_cast<int>(check);
  IERR = 0;
  if (truncated) {
    rt::write_list(rt::output_unit, {" LOAPDB -W- : input truncated,", capacity, "  atoms were read"});
    IERR = -1;
  }
  if (NAT == 0) {
    rt::write_list(rt::output_unit, {" LOAPDB -E- : Wrong PDB file. Contains no specified atoms"});
    rt::stop("", 1);
  }
  if (LCENTER)
    for (int k = 0; k < 3; ++k) CENTER[k] = sum[k] / NAT;
}

// Puts the text of X (NI integer and NF fraction digits, fixed layout) right-justified into the
// line, ending at column `last`, in at most `width` columns; false when it does not convert.
bool put_number(std::string& line, double X, int NI, int NF, int width, int last, bool coordinate) {
  std::string text(static_cast<std::size_t>(width), ' ');
  int L = 0, status = 0;
  R02R2C1(X, text, NI, NF, L, 1, 2, status);
  if (coordinate && status < -2) {
    status = 0;
    R02R2C1(X, text, NI, NF, L, 1, 3, status);
    if (status < -2) status = 0;  // its asterisks stand in the field
  }
  if (status < 0) return false;
  L = std::clamp(L, 0, width);
  rt::substr_put(line, static_cast<std::size_t>(last - L + 1), static_cast<std::size_t>(last), text.substr(0, L));
  return true;
}

void write_atoms(std::string_view ACTION, int IUNIT, int NAT, const double* XYZ, std::size_t nxyz, bool LCOORD,
                 bool LNAMES, std::span<std::string> NAMES, bool LOCC, std::span<double> OCC, bool LBFAC,
                 std::span<double> BFAC) {
  const std::string act = action4(ACTION);
  for (int i = 1; i <= NAT; ++i) {
    const std::size_t n = static_cast<std::size_t>(i - 1);
    std::string line = rt::blank_text(line_columns);
    rt::substr_put(line, 1, 4, "ATOM");
    if (LNAMES) {
      std::string serial(7, ' ');
      int L = 0, status = 0;
      R02I2C1(i, serial, L, status);
      rt::substr_put(line, static_cast<std::size_t>(12 - L), 11, serial.substr(0, static_cast<std::size_t>(L)));
      if (n < NAMES.size()) rt::substr_put(line, 12, 27, rt::trim_right(NAMES[n]));
    }
    if (LCOORD) {
      for (int k = 0; k < 3; ++k) {
        const double v = 3 * n + k < nxyz ? XYZ[3 * n + k] : 0.0;
        if (!put_number(line, v, 3, 3, 8, 38 + 8 * k, true)) fail(" LOAPDB -E- " + act + "ing (X,Y,Z) in string:", line);
      }
    }
    if (LOCC && !put_number(line, n < OCC.size() ? OCC[n] : 0.0, 2, 2, 6, 60, false))
      fail(" LOAPDB -E- : Error " + act + "ing (Occupancy) in string:", line);
    if (LBFAC && !put_number(line, n < BFAC.size() ? BFAC[n] : 0.0, 2, 2, 6, 66, false))
      fail(" LOAPDB -E- : Error " + act + "ing (B-factor) in string:", line);
    if (const int status = rt::write_line(IUNIT, rt::trim_right(line)); status != rt::ok)
      rt::stop(" LOAPDB -E- Error writing the atoms: " + std::string(rt::status_text(status)), 2);
  }
}

}  // namespace

void LOAPDB(std::string_view ACTION, int IUNIT, int NMAX, int& NAT, std::string_view ATNAME, bool LCENTER,
            double* CENTER, bool LCOORD, std::span<double> XYZ, bool LNAMES, std::span<std::string> NAMES,
            int& ICHECK, bool LOCC, std::span<double> OCC, bool LBFAC, std::span<double> BFAC, int& IERR) {
  if (rt::trim_right(ACTION) == "READ")
    read_atoms(ACTION, IUNIT, NMAX, NAT, ATNAME, LCENTER, CENTER, LCOORD, XYZ, LNAMES, NAMES, ICHECK, LOCC, OCC, LBFAC,
               BFAC, IERR);
  else
    write_atoms(ACTION, IUNIT, NAT, XYZ.data(), XYZ.size(), LCOORD, LNAMES, NAMES, LOCC, OCC, LBFAC, BFAC);
}

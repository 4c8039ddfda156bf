// Rules shared around the loaders.
#include "loadrules.hpp"

#include <algorithm>

#include "almsfile.hpp"
#include "freeform.hpp"
#include "loaders.hpp"
#include "results.hpp"
#include "status.hpp"
#include "tablesearch.hpp"
#include "text.hpp"
#include "units.hpp"

std::optional<std::string> pdb_name_from_title(std::string_view title) {
  title = rt::trim_right(title);
  // Both slash and backslash count as folder separators.
  const std::size_t slash = title.find_last_of("/\\");
  const std::size_t base = slash == std::string_view::npos ? 0 : slash + 1;
  // An empty trimmed title also ends here: base 0 equals size 0.
  if (base == title.size()) return std::nullopt;
  const std::size_t dot = title.find_last_of('.');
  // A dot before base belongs to a folder name: "../d.v2/x" gives "../d.v2/x.pdb".
  if (dot == std::string_view::npos || dot < base) return std::string(title) + ".pdb";
  // "lyso.abc": the dot is at 4, so "lyso." is kept and "pdb" follows.
  return std::string(title.substr(0, dot + 1)) + "pdb";
}

std::string open_named_pdb(int IUNIT, std::string_view PDB_NAME, std::string_view ALMS_NAME) {
  const std::string alms(rt::trim_right(ALMS_NAME)), pdb(PDB_NAME);
  if (pdb.empty()) return " The title of Alms file " + alms + " names no pdb file";
  const int status = rt::open_unit(IUNIT, pdb, {rt::FileStatus::old, rt::Action::read});
  if (status == rt::ok) return "";
  // A missing file gets its own line; any other failure adds the system's reason.
  if (status == rt::file_missing) return " No such pdb file " + pdb + ", named by Alms file " + alms;
  return " Cannot read pdb file " + pdb + ", named by Alms file " + alms + ": " + rt::last_failure_reason();
}

AlmsLoad load_body_alms(int IUNIT, std::string_view FNAME, std::string_view FIRST_FNAME, std::string& TITLE, int& LM,
                        AmplitudeArray& ALM, std::vector<double>& GRID, std::vector<int>& SEL, std::string& MISMATCH) {
  constexpr int screen = 6;
  const bool first = FIRST_FNAME.empty();
  MISMATCH.clear();
  int ns = 0, ierr = 0;
  // Sized for the most points LOALMS may write, then cut to the ns it reports.
  std::vector<double> s(max_s_points);
  LOALMS("READ", IUNIT, FNAME, TITLE, LM, ns, s.data(), ALM, ierr);
  // Only the open failure is told apart; every other negative status means the file opened but did
  // not read.
  if (ierr == loader_open_failed) return AlmsLoad::not_opened;
  if (ierr < 0) return AlmsLoad::not_loaded;
  s.resize(ns);
  if (first) {
    GRID = s;
    SEL.assign(max_amplitude_entries, 0);
    // Flags entries 1..INDXLM(LM, LM) on, every amplitude up to the body's order; the rest stay 0.
    for (int p = 1; p <= INDXLM(LM, LM); ++p) SEL[p - 1] = 1;
    OUTINUM(screen, "Maximum order of harmonics ", LM);
    OUTINUM(screen, "Number of points in partial ampliudes", ns);
  }
  if (first) return AlmsLoad::loaded;
  const std::string files =
      "in Alms files " + std::string(rt::trim_right(FIRST_FNAME)) + " and " + std::string(rt::trim_right(FNAME));
  // Values are compared with exact equality, so a grid differing only by rounding counts as
  // different_axes.
  const GridMatch match = compare_grid(GRID, s);
  switch (match) {
    case GridMatch::different_count:
      MISMATCH = rt::list_record({"Different number of angular points", static_cast<int>(GRID.size()), ns, files});
      break;
    case GridMatch::different_axes:
      MISMATCH = rt::list_record({"Different angular axes " + files});
      break;
    case GridMatch::same:
      return AlmsLoad::loaded;
  }
  // The record starts with a blank, which is dropped before the line is stored and written.
  MISMATCH.erase(0, 1);  // the record's leading blank
  rt::write_list(screen, {MISMATCH});
  return match == GridMatch::different_count ? AlmsLoad::different_count : AlmsLoad::different_axes;
}

void log_body_alms(int LOGUNIT, int NS, int LM) {
  OUTINUM(LOGUNIT, "Number of points in partial ampliudes", NS);
  OUTINUM(LOGUNIT, "Maximum order of harmonics ", LM);
}

void log_body_files(int LOGUNIT, std::string_view TITLE, std::string_view PDB_NAME) {
  OUTCSTR(LOGUNIT, "Evaluated from the file ", TITLE);
  OUTCSTR(LOGUNIT, "PDB file of the atoms", PDB_NAME);
}

GridMatch compare_grid(const std::vector<double>& first, const std::vector<double>& grid) {
  if (grid.size() != first.size()) return GridMatch::different_count;
  return std::equal(first.begin(), first.end(), grid.begin()) ? GridMatch::same : GridMatch::different_axes;
}

double angular_unit_factor(int code) {
  switch (code) {
    case 2: return 0.1;
    // Any code other than 2, 3 or 4 falls to the default factor 1.0.
    case 3: return 6.2831852;
    case 4: return 0.62831852;
    default: return 1.0;
  }
}

int fitting_range_points(const double* S, int n, double f) {
  // Checked before n, so f >= 1 returns n even when n < 1.
  if (f >= 1.0) return n;
  if (n < 1 || f <= 0.0) return 0;
  int j = 0;
  // Example: f = 0.5 and S(n) = 0.4 locate 0.2 in S.
  LOCATE(S, n, f * S[n - 1], j);
  return j;
}

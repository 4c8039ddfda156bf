// PDB atom files: the ATOM and HETATM records of one body read from a unit the caller has opened
// (heavy atoms only: no hydrogens, no water; optionally one atom name), or an atom set written as
// ATOM records. The unit is neither opened nor closed here.
#pragma once

#include <span>
#include <string>
#include <string_view>

// ACTION "READ" (exactly, trailing blanks aside) reads; any other word writes.
// Reading: NMAX the capacity (negative: no limit of the caller); ATNAME selects atoms whose name
// starts at column 14 ("ALL" or blank: every atom). NAT, ICHECK (sum of the character codes of
// columns 14-20) and, as the flags ask, CENTER (mean of the atoms read), XYZ (3 per atom), NAMES
// (columns 12-27), OCC and BFAC are filled; nothing is stored beyond the spans given. IERR 0 after
// the end of the file, -1 when a further eligible atom was left unread at the capacity (warning
// line). A read error, a field that does not convert, or no atom at all stops the run after its
// message lines.
// Writing: atoms 1..NAT as ATOM records with the serial number and name block (LNAMES), the
// coordinates in columns 31-54 (LCOORD), occupancy in 55-60 (LOCC) and B factor in 61-66 (LBFAC);
// a value that does not convert stops the run.
void LOAPDB(std::string_view ACTION, int IUNIT, int NMAX, int& NAT, std::string_view ATNAME, bool LCENTER,
            double* CENTER, bool LCOORD, std::span<double> XYZ, bool LNAMES, std::span<std::string> NAMES,
            int& ICHECK, bool LOCC, std::span<double> OCC, bool LBFAC, std::span<double> BFAC, int& IERR);

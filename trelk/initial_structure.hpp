// The initial structure file of a multidomain model: one fixed-column CA record per residue in
// chain order, written by pre_trelk and read by trelk8e with LOADAM. Columns 67-74 carry the model
// code (3 domain residue, 0 dummy residue, 4 residue of a fixed domain), a second code, the
// neighbour count and the neighbour codes, all carried through unchanged.
#pragma once

#include <string>
#include <string_view>

// The record of residue k: "CA" of residue NAME at XYZ, occupancy 1.00, temperature factor 20.00,
// model code CODE, second code 2 and neighbour codes 2, 0, 1 (74 characters).
std::string initial_structure_record(int k, std::string_view NAME, const double* XYZ, int CODE);
// The same record with the second code ITYPE2, the neighbour count NNB and its neighbour codes
// INB(1..NNB) as given (at most five of them).
std::string ca_record(int k, std::string_view NAME, const double* XYZ, int CODE, int ITYPE2, int NNB,
                      const int* INB);

// Reads the CA model from the open formatted unit LU when ACTION begins with "READ" (any case):
// XYZ(3, MAXAT) positions, ICODE, ITYPE2, NNB and INB(5, MAXAT) codes of the NAT atom records
// (columns counted after leading blanks), CENTER their mean, RMAX the largest distance from it
// and RATOM the packing radius of a "Packing radius", "Atomic radius" or "DAM packing radius"
// line (0 when none). A line that cannot be read and a file without atoms stop the run.
void LOADAM(std::string_view ACTION, int LU, int& NAT, int MAXAT, double* CENTER, double& RMAX, double* XYZ,
            int* ICODE, int* ITYPE2, int* NNB, int* INB, double& RATOM);

// File specifications: a specification parsed into its six fields (NODE, DEVICE, DIRECTORY,
// NAME, EXTENSION, OTHER) under the rules of one file-system kind (FAT, FAT32, UNIX, VMS), a file
// name split into name and extension or composed from them, and the length limits of each kind.
// Statuses: 0 success, 1 a field cut to its limit, 2 an empty specification, -1 a field defined
// twice or too many dots, -2 fields out of order, -3 a malformed field, -4 another failure, -5 a
// field longer than the caller's text, -6 a specification over 256 characters, -9 device or
// directory characters in a name, -10 an unknown kind, -11 an unknown element identifier.
// Every problem is reported by message lines.
#pragma once

#include <array>
#include <string>
#include <string_view>

// The six fields in their order; each keeps the caller's size.
using FileFields = std::array<std::string, 6>;

// Parses FSPEC into FIELDS under the kind FSYS; the fields are filled when IERR >= 0.
void R02PFS(std::string_view FSPEC, FileFields& FIELDS, std::string_view FSYS, int& IERR);
// ELEM = the field ID (NODE, DEVICE, DIRECTORY, NAME, EXTENSION or OTHER, any case) of FSPEC, L
// its length; IERR the parser's status, or -11 for an unknown ID.
void R02FSE(std::string& ELEM, std::string_view FSPEC, std::string_view ID, std::string_view FSYS, int& L,
            int& IERR);
// Splits FNAME (no device or directory) into NAME and EXT under the kind FSYS.
void R02PFN(std::string_view FNAME, std::string& NAME, std::string& EXT, std::string_view FSYS, int& IERR);
// FSPEC = NAME, a dot and EXT (cut to the kind's limits); left alone when both are blank.
void R02CFN(std::string& FSPEC, std::string_view NAME, std::string_view EXT, std::string_view FSYS, int& IERR);
// The length limit of field FIELD (matched by its start: NO, DEV, DIR, NA, EX, OT) under FSYS.
int Z03FSLEN(std::string_view FSYS, std::string_view FIELD, int& IERR);

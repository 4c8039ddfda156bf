// How veskan knows the files it wrote, so that a run replaces only results of earlier veskan runs
// and never a file of the user's under a result name. An empty file counts as veskan's whatever its
// kind (nothing in it can be lost: a run stopped before its first line), and so does a file of the
// layout veskan writes:
// - log: its first line is the log's opening entry "veskan ... : r3709" (a file that cannot be
//   read is not veskan's);
// - PREFIX.in: exactly the fifteen answer lines, each a value in 30 columns, "! " and the
//   description of its line;
// - PREFIX.fit: rows of three E14.4 fields only;
// - PREFIX.fir: the header line ending in the chi value (F8.3), then rows of four E14.4 fields;
// - PDB files: ATOM records of veskan's dummy atoms (CA of ASP, occupancy 1.0, B factor 20.0) and
//   TER records, after REMARK 265 lines that name veskan as the software when there are any (the
//   model rewritten after each temperature step has none), at least the closing TER record.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace veskan {

enum class result_kind { answers, fir, fit, pdb, log };

// The descriptions of the fifteen lines of PREFIX.in, in their order.
extern const std::array<std::string_view, 15> answers_descriptions;

// True when the regular file at path is empty or has the layout veskan writes for the kind.
bool written_by_veskan(const std::string& path, result_kind kind);

// Single lines of the layouts (for the recognition and its tests).
bool is_answers_line(std::string_view line, std::size_t index);
bool is_fit_row(std::string_view line);
bool is_fir_header(std::string_view line);
bool is_fir_row(std::string_view line);
bool is_pdb_atom_line(std::string_view line);
bool is_pdb_ter_line(std::string_view line);

}  // namespace veskan

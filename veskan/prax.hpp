// The prax result file as veskan uses it: the regularised curve with the experimental points on
// its last rows, the distance distribution p(r), the title, parent, Dmax and Rg. The reader
// settles the angular unit (guessing nanometres for a small Dmax with large s values) and
// converts lengths to Angstrom and s to 1/Angstrom.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "enumerations.hpp"
#include "log_file.hpp"

namespace veskan {

// One row of the regularised curve; the three data columns are 0 on rows without a measured point.
struct prax_curve_point {
  double s = 0.0;
  double experimental = 0.0;
  double error = 0.0;
  double regularised_at_data = 0.0;
  double regularised = 0.0;
};

// One row of the distance distribution.
struct pr_point {
  double r = 0.0, p = 0.0, error = 0.0;
};

inline constexpr std::size_t prax_text_length = 78;

struct prax_data {
  std::string title = std::string(prax_text_length, ' ');
  std::string parent = std::string(prax_text_length, ' ');
  double maximum_diameter = 0.0;    // Angstrom after reading
  double radius_of_gyration = 0.0;  // Angstrom after reading
  std::vector<prax_curve_point> curve;
  std::vector<pr_point> distances;
  angular_unit unit = angular_unit_unknown;
};

// Reads the file (unit 0: guess it); a file that cannot be read or lacks a curve ends the run
// with the file name and "error reading file" or "malformed input file", one refused at a line
// (a bad row, curve rows broken off by a stray line) with "malformed input file at line N".
void prax_read(prax_data& prax, std::string_view file_name, angular_unit requested_unit);
// prax_read from a document already read (file_name only names it in messages).
void prax_read_document(prax_data& prax, std::int32_t document, std::string_view file_name,
                        angular_unit requested_unit);
// Frees the curve and distance rows; the other fields stay.
void prax_delete(prax_data& prax);
// Divides Dmax, Rg and every r by the scale and multiplies every s by it.
void prax_scale_units(prax_data& prax, double scale);
// The "PRAX file:" block of the run log.
void prax_log(const prax_data& prax, log_file& log);
// The smallest and largest s of the curve rows, values that are not a number skipped (NaN when
// all are; the largest double and its negative over no rows).
double prax_smallest_s(const prax_data& prax);
double prax_largest_s(const prax_data& prax);

}  // namespace veskan

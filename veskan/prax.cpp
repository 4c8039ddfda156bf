// Reading the prax result file through the curve-document library into prax_data.
#include "prax.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "curvedoc.h"
#include "fcurvedoc.hpp"
#include "freeform.hpp"
#include "libutil.hpp"
#include "status.hpp"
#include "text.hpp"

namespace veskan {

namespace {

constexpr int property_cell_width = 64;
constexpr std::int32_t curve_experimental = 1, curve_regularised = 2, curve_distances = 4;

using rt::trim_right;

// The document lives only inside one read, also when the read ends the run.
struct document_guard {
  std::int32_t handle = 0;
  document_guard() { fcurvedoc_create(handle); }
  ~document_guard() { fcurvedoc_free(handle); }
  document_guard(const document_guard&) = delete;
  document_guard& operator=(const document_guard&) = delete;
};

// A number property read in free form; a value that is not one ends the run as a refused input.
double property_number(const std::string& value) {
  double number = 0.0;
  if (rt::read_list_text(value, {&number}) != rt::ok)
    die("bad real number in prax property value \"" + std::string(trim_right(value)) + "\"");
  return number;
}

}  // namespace

void prax_read(prax_data& prax, std::string_view file_name, angular_unit requested_unit) {
  document_guard document;
  std::int32_t status = 0;
  fcurvedoc_read(document.handle, file_name, "ombra-out", &status);
  if (status != 0) {
    // A file refused at a line (a bad row, rows broken off by a stray line) is named with that line.
    const std::int32_t line = fcurvedoc_error_line(document.handle);
    if (line > 0) die_detail(trim_right(file_name), "malformed input file at line " + std::to_string(line));
    if (status == CDOC_NO_CURVE)
      die_detail(trim_right(file_name), "no curve rows (a block of rows S J EXP ERROR J REG I REG)");
    die_detail(trim_right(file_name), "error reading file");
  }
  prax_read_document(prax, document.handle, file_name, requested_unit);
}

void prax_read_document(prax_data& prax, std::int32_t document, std::string_view file_name,
                        angular_unit requested_unit) {
  std::vector<double> x1, y1, e1, x2, y2, e2;
  fcurvedoc_read_curve(document, x1, y1, e1, curve_experimental);
  fcurvedoc_read_curve(document, x2, y2, e2, curve_regularised);
  const std::size_t ne = x1.size(), nr = x2.size();
  if (nr == 0) die_detail(trim_right(file_name), "no curve rows (a block of rows S J EXP ERROR J REG I REG)");
  if (ne == 0)
    die_detail(trim_right(file_name), "no measured curve rows (rows of five values S J EXP ERROR J REG I REG)");
  // More measured points than curve rows cannot be laid out on the rows.
  if (ne > nr) die_detail(trim_right(file_name), "malformed input file");

  prax.curve.assign(nr, prax_curve_point{});
  const std::size_t d = nr - ne;
  for (std::size_t i = 0; i < nr; ++i) {
    prax.curve[i].s = x2[i];
    prax.curve[i].regularised = y2[i];
  }
  for (std::size_t j = 0; j < ne; ++j) {
    prax_curve_point& row = prax.curve[d + j];
    row.experimental = y1[j];
    row.error = e1[j];
    row.regularised_at_data = y2[d + j];
  }

  std::vector<double> r, p, e;
  fcurvedoc_read_curve(document, r, p, e, curve_distances);
  // The target curve is the transform of p(r); without its rows there is nothing to fit.
  if (r.empty()) die_detail(trim_right(file_name), "no p(r) rows (a block of rows R P(R) ERROR)");
  prax.distances.resize(r.size());
  for (std::size_t i = 0; i < r.size(); ++i) prax.distances[i] = {r[i], p[i], e[i]};

  std::vector<property_row> table;
  // Cells wide enough for the longest value: a number is read whole, never cut.
  fcurvedoc_properties(document, table, std::max(property_cell_width, fcurvedoc_properties_width(document)));
  for (const property_row& row : table) {
    const std::string_view name = trim_right(row[0]);
    if (name == "parent")
      rt::assign(prax.parent, row[1]);
    else if (name == "real-space-range")
      prax.maximum_diameter = property_number(row[1]);
    else if (name == "real-space-rg")
      prax.radius_of_gyration = property_number(row[1]);
    else if (name == "title")
      rt::assign(prax.title, row[1]);
  }

  if (requested_unit != angular_unit_unknown)
    prax.unit = requested_unit;
  else if (prax.maximum_diameter < 30.0 && prax_largest_s(prax) > 1.0)
    prax.unit = angular_unit_nanometer;
  else
    prax.unit = angular_unit_angstrom;
  prax_scale_units(prax, angular_unit_scale(prax.unit));
}

void prax_delete(prax_data& prax) {
  prax.curve = {};
  prax.distances = {};
}

void prax_scale_units(prax_data& prax, double scale) {
  prax.maximum_diameter /= scale;
  prax.radius_of_gyration /= scale;
  for (pr_point& row : prax.distances) row.r /= scale;
  for (prax_curve_point& row : prax.curve) row.s *= scale;
}

double prax_smallest_s(const prax_data& prax) {
  if (prax.curve.empty()) return std::numeric_limits<double>::max();
  double smallest = std::numeric_limits<double>::quiet_NaN();
  for (const prax_curve_point& row : prax.curve)
    if (!std::isnan(row.s) && !(row.s >= smallest)) smallest = row.s;
  return smallest;
}

double prax_largest_s(const prax_data& prax) {
  if (prax.curve.empty()) return -std::numeric_limits<double>::max();
  double largest = std::numeric_limits<double>::quiet_NaN();
  for (const prax_curve_point& row : prax.curve)
    if (!std::isnan(row.s) && !(row.s <= largest)) largest = row.s;
  return largest;
}

void prax_log(const prax_data& prax, log_file& log) {
  log_text(log, "PRAX file:");
  log_entry(log, "Title", prax.title);
  log_entry(log, "Angular units", trim_right(angular_unit_to_string(prax.unit)));
  log_real8(log, "Maximum particle diameter [Angstrom]", prax.maximum_diameter);
  log_real8(log, "Radius of gyration [Angstrom]", prax.radius_of_gyration);
  log_real8(log, "Minimum s [1/Angstrom]", prax_smallest_s(prax));
  log_real8(log, "Maximum s [1/Angstrom]", prax_largest_s(prax));
}

}  // namespace veskan

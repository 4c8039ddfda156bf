// Binding of the curve-document library: handle calls and NUL-terminated strings turned into
// arrays and blank-padded texts.
#include "fcurvedoc.hpp"

#include <algorithm>
#include <climits>
#include <cstring>

#include "curvedoc.h"
#include "format.hpp"
#include "freeform.hpp"
#include "text.hpp"

namespace veskan {

namespace {

// The text up to its last non-blank character, as a NUL-terminated string.
std::string c_text(std::string_view text) {
  // Only trailing blanks go; an all-blank or empty text becomes the empty string, which the
  // library receives as "".
  const auto last = text.find_last_not_of(' ');
  return std::string(last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1));
}

// An all-blank text becomes empty.
std::string trim_left(std::string text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

void fcurvedoc_create(std::int32_t& document) { document = cdoc_document_create(); }

void fcurvedoc_read(std::int32_t document, std::string_view file_name, std::string_view format_name,
                    std::int32_t* status) {
  // The c_text temporaries live until the end of the full call, so the c_str pointers stay valid
  // while the library reads them.
  const std::int32_t result = cdoc_document_read(document, c_text(file_name).c_str(), c_text(format_name).c_str());
  // status is written only when the caller passes a pointer.
  if (status) *status = result;
}

std::int32_t fcurvedoc_error_line(std::int32_t document) { return cdoc_document_error_line(document); }

void fcurvedoc_read_curve(std::int32_t document, std::vector<double>& x, std::vector<double>& y,
                          std::vector<double>& y_error, std::optional<std::int32_t> curve_type,
                          std::optional<std::int32_t> curve_number) {
  // With a type, the first curve of that type; without, the document's first curve.
  std::int32_t curve = curve_type ? cdoc_document_curve_find(document, *curve_type) : cdoc_document_curve(document);
  // curve_number 3 steps twice along the chain; numbers of 1 or less keep the first curve, and the
  // walk stops if the handle becomes 0.
  if (curve_number)
    for (std::int32_t k = 1; k < *curve_number && curve != 0; ++k) curve = cdoc_curve_next(curve);
  // A negative count is taken as 0; the arrays are sized to the count and zero-filled.
  const std::size_t n = static_cast<std::size_t>(std::max(cdoc_curve_data_count(curve), 0));
  x.assign(n, 0.0);
  y.assign(n, 0.0);
  y_error.assign(n, 0.0);
  std::size_t i = 0;
  // The walk stops at the end of the point chain or after n points, whichever comes first; entries
  // it does not reach stay 0.
  for (std::int32_t point = cdoc_curve_data(curve); point != 0 && i < n; point = cdoc_data_next(point), ++i) {
    x[i] = cdoc_data_x(point);
    y[i] = cdoc_data_y(point);
    y_error[i] = cdoc_data_y_err(point);
  }
}

int fcurvedoc_properties_width(std::int32_t document) {
  std::size_t width = 0;
  for (std::int32_t p = cdoc_document_property_first(document); p != 0; p = cdoc_property_next(p)) {
    // Null names or values are skipped; the width counts bytes of the C string.
    for (const char* text : {cdoc_property_name(p), cdoc_property_value(p)})
      if (text) width = std::max(width, std::strlen(text));
  }
  // The length is clamped to INT_MAX to fit the int result.
  return static_cast<int>(std::min<std::size_t>(width, INT_MAX));
}

void fcurvedoc_properties(std::int32_t document, std::vector<property_row>& table, int cell_width) {
  // Rows follow the library's property count: properties past it are ignored, and rows past the
  // chain's end stay blank.
  const std::size_t count = static_cast<std::size_t>(std::max(cdoc_document_property_count(document), 0));
  // A negative cell_width gives empty cells.
  const std::string blank(static_cast<std::size_t>(std::max(cell_width, 0)), ' ');
  // Every cell starts as cell_width blanks, so fcurvedoc_c_string cuts each name and value at that
  // width.
  table.assign(count, property_row{blank, blank});
  std::size_t i = 0;
  for (std::int32_t p = cdoc_document_property_first(document); p != 0 && i < count; p = cdoc_property_next(p), ++i) {
    fcurvedoc_c_string(cdoc_property_name(p), table[i][0]);
    fcurvedoc_c_string(cdoc_property_value(p), table[i][1]);
  }
}

void fcurvedoc_c_string(const char* string, std::string& text, std::int32_t* status) {
  // The text keeps its size and is blanked first, so a null string leaves it all blank.
  std::fill(text.begin(), text.end(), ' ');
  if (!string) {
    if (status) *status = -1;
    return;
  }
  // At most text.size() characters are copied and no NUL is added; the rest stays blank.
  const std::size_t n = std::min(std::strlen(string), text.size());
  std::copy(string, string + n, text.begin());
  if (status) *status = 0;
}

void fcurvedoc_free(std::int32_t document) { cdoc_document_free(document); }

void fcurvedoc_write(std::int32_t document, std::string_view file_name, std::string_view format_name,
                     std::int32_t* status) {
  const std::int32_t result = cdoc_document_write(document, c_text(file_name).c_str(), c_text(format_name).c_str());
  if (status) *status = result;
}

void fcurvedoc_add_curve(std::int32_t document, const std::vector<double>& x, const std::vector<double>& y,
                         const std::vector<double>& y_error, std::string_view title, std::int32_t curve_type) {
  const std::int32_t curve = cdoc_document_add_curve(document, c_text(title).c_str(), curve_type);
  // Only as many points as the shortest array are added, each with 0.0 as its second coordinate.
  const std::size_t n = std::min({x.size(), y.size(), y_error.size()});
  for (std::size_t i = 0; i < n; ++i) cdoc_curve_add_data(curve, x[i], 0.0, y[i], y_error[i]);
}

void fcurvedoc_add_property(std::int32_t document, std::string_view name, std::string_view value) {
  cdoc_document_add_property(document, c_text(name).c_str(), c_text(value).c_str());
}

void fcurvedoc_add_property_int(std::int32_t document, std::string_view name, int value) {
  // The integer is written in list form, stripped of leading blanks and fitted by rt::fixed_text
  // to 128 columns; fcurvedoc_add_property then cuts its trailing blanks again.
  fcurvedoc_add_property(document, name, rt::fixed_text(128, trim_left(rt::list_record({value}))));
}

void fcurvedoc_add_property_real(std::int32_t document, std::string_view name, double value) {
  // rt::field_f with width 0 and 4 decimals, leading blanks stripped.
  fcurvedoc_add_property(document, name, trim_left(rt::field_f(value, 0, 4)));
}

void fcurvedoc_filename(std::int32_t document, std::string& text) {
  const char* name = nullptr;
  // If the library leaves name null, text comes back all blank.
  cdoc_document_filename(document, &name);
  fcurvedoc_c_string(name, text);
}

}  // namespace veskan

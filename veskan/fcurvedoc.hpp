// Binding of the curve-document library for veskan: handles stay 32-bit integers (0 for none);
// texts are cut after their last non-blank character and passed NUL-terminated; curves come
// back as arrays and properties as a two-column table of blank-padded texts.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veskan {

// A property table row: name, value (each a blank-padded text of the table's cell width).
using property_row = std::array<std::string, 2>;

// A new empty document.
void fcurvedoc_create(std::int32_t& document);
// Reads the file into the document; status 0 on success (an absent format name is "").
void fcurvedoc_read(std::int32_t document, std::string_view file_name, std::string_view format_name = "",
                    std::int32_t* status = nullptr);
// The line of the file at which the document's last read failed; 0 when it did not fail at a line.
std::int32_t fcurvedoc_error_line(std::int32_t document);
// The points of the first curve (of the type, when given), or of the curve_number-th from it.
void fcurvedoc_read_curve(std::int32_t document, std::vector<double>& x, std::vector<double>& y,
                          std::vector<double>& y_error, std::optional<std::int32_t> curve_type = std::nullopt,
                          std::optional<std::int32_t> curve_number = std::nullopt);
// The length of the longest property name or value: a cell width that holds every one whole.
int fcurvedoc_properties_width(std::int32_t document);
// The properties, one row each, names and values cut at cell_width characters.
void fcurvedoc_properties(std::int32_t document, std::vector<property_row>& table, int cell_width = 64);
// Copies the NUL-terminated string into text (blank-filled, cut at its size); status -1 for null.
void fcurvedoc_c_string(const char* string, std::string& text, std::int32_t* status = nullptr);
// Releases the document.
void fcurvedoc_free(std::int32_t document);
// Writes the document to the file in the named format; status 0 on success.
void fcurvedoc_write(std::int32_t document, std::string_view file_name, std::string_view format_name,
                     std::int32_t* status = nullptr);
// Appends a curve (type 3 unless given) with the points (x(i), 0, y(i), y_error(i)).
void fcurvedoc_add_curve(std::int32_t document, const std::vector<double>& x, const std::vector<double>& y,
                         const std::vector<double>& y_error, std::string_view title = "",
                         std::int32_t curve_type = 3);
// Sets a text property.
void fcurvedoc_add_property(std::int32_t document, std::string_view name, std::string_view value);
// Sets a property to the integer in free form, left-justified.
void fcurvedoc_add_property_int(std::int32_t document, std::string_view name, int value);
// Sets a property to the real in the shortest fixed form with 4 decimals.
void fcurvedoc_add_property_real(std::int32_t document, std::string_view name, double value);
// The name of the file last read or written (blank when none).
void fcurvedoc_filename(std::int32_t document, std::string& text);

}  // namespace veskan

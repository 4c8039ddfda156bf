// Recognition of veskan's own result files by their exact layout.
#include "result_files.hpp"

#include <cctype>
#include <functional>

#include "directories.hpp"
#include "file_records.hpp"
#include "libutil.hpp"
#include "log_file.hpp"
#include "textnumber.hpp"

namespace veskan {

const std::array<std::string_view, 15> answers_descriptions = {
    "dummy atom radius",
    "number of spherical harmonics",
    "proportion of the curve to be fitted",
    "number of supporting points/knots",
    "weighting function",
    "initial random seed",
    "maximum number of steps",
    "maximum number of iterations",
    "maximum number of successes",
    "minimum number of successes",
    "temperature scheduling factor",
    "Rg penalty weight",
    "center penalty weight",
    "looseness penalty weight",
    "anisometry penalty weight",
};

namespace {

// The number fields of veskan's files as its formatted writer fills them, a value that is not a
// finite number included; an E field has its 0 before the point.
constexpr NumberFieldForms written_forms{.not_finite = true, .minus_nan = true};
constexpr NumberFieldForms written_e_forms{.digit_before_point = true, .not_finite = true, .minus_nan = true};

bool is_e14(std::string_view field) { return field.size() == 14 && is_exponent_field(field, 4, written_e_forms); }

bool is_f8_3(std::string_view field) { return field.size() == 8 && is_fixed_field(field, 3, written_forms); }

bool is_i_field(std::string_view field) { return is_unsigned_field(field, written_forms); }

bool is_chain(char c) { return c == ' ' || std::isalnum(static_cast<unsigned char>(c)); }

bool rows_of_e14(std::string_view line, std::size_t fields) {
  if (line.size() != 14 * fields) return false;
  for (std::size_t k = 0; k < fields; ++k)
    if (!is_e14(line.substr(14 * k, 14))) return false;
  return true;
}

constexpr std::string_view fir_header = "   sExp  |  iExp |  Err | iFit(+Const) | SQRT(Chi)=";
constexpr std::string_view pdb_remark = "REMARK 265 ";
constexpr std::string_view pdb_software = "REMARK 265  SOFTWARE USED    : veskan (r3709)";

// True when the regular file at path is read to its end, accept(line, index) holding for every line.
// A file of another layout is left at its first foreign line, however long it is.
bool every_line(const std::string& path, const std::function<bool(const std::string&, std::size_t)>& accept) {
  return rt::read_records(path, getunit(), accept) == rt::RecordsRead::whole;
}

// REMARK 265 lines (naming veskan when there are any), then ATOM and TER records, the last a TER.
bool is_pdb(const std::string& path) {
  enum { remarks, records } part = remarks;
  bool software = false, any_remark = false, last_ter = false;
  const bool read = every_line(path, [&](const std::string& line, std::size_t) {
    if (part == remarks && line.starts_with(pdb_remark)) {
      any_remark = true;
      software = software || line == pdb_software;
      return true;
    }
    part = records;
    last_ter = is_pdb_ter_line(line);
    return last_ter || is_pdb_atom_line(line);
  });
  return read && last_ter && (software || !any_remark);
}

}  // namespace

bool is_answers_line(std::string_view line, std::size_t index) {
  return index < answers_descriptions.size() && line.size() > 32 && line.substr(30, 2) == "! " &&
         line.substr(32) == answers_descriptions[index];
}

bool is_fit_row(std::string_view line) { return rows_of_e14(line, 3); }

bool is_fir_header(std::string_view line) {
  return line.size() == fir_header.size() + 8 && line.starts_with(fir_header) &&
         is_f8_3(line.substr(fir_header.size()));
}

bool is_fir_row(std::string_view line) { return rows_of_e14(line, 4); }

bool is_pdb_atom_line(std::string_view line) {
  return line.size() == 74 && line.substr(0, 6) == "ATOM  " && is_i_field(line.substr(6, 5)) &&
         line.substr(11, 10) == "  CA  ASP " && is_chain(line[21]) && is_i_field(line.substr(22, 4)) &&
         line.substr(26, 4) == "    " && is_f8_3(line.substr(30, 8)) &&
         is_f8_3(line.substr(38, 8)) && is_f8_3(line.substr(46, 8)) &&
         line.substr(54, 15) == "   1.0  20.0 0 " && (line[69] == '1' || line[69] == '2') &&
         line.substr(70) == " 201";
}

bool is_pdb_ter_line(std::string_view line) {
  return line.size() == 26 && line.substr(0, 6) == "TER   " && is_i_field(line.substr(6, 5)) &&
         line.substr(11, 10) == "      ASP " && is_chain(line[21]) && is_i_field(line.substr(22, 4));
}

bool written_by_veskan(const std::string& path, result_kind kind) {
  // An empty file holds nothing to lose: a run stopped before its first line left it.
  if (rt::is_empty_file(path)) return true;
  switch (kind) {
    case result_kind::log: {
      // The first line tells. A file that cannot be read is no log of veskan's.
      bool first = false;
      rt::read_records(path, getunit(), [&](const std::string& line, std::size_t) {
        first = line == log_entry_line("veskan", "r3709");
        return false;
      });
      return first;
    }
    case result_kind::answers: {
      std::size_t count = 0;
      return every_line(path, [&](const std::string& line, std::size_t i) { return is_answers_line(line, count = i); }) &&
             count + 1 == answers_descriptions.size();
    }
    case result_kind::fit:
      return every_line(path, [](const std::string& line, std::size_t) { return is_fit_row(line); });
    case result_kind::fir: {
      bool header = false;
      return every_line(path, [&](const std::string& line, std::size_t i) {
               return i == 0 ? (header = is_fir_header(line)) : is_fir_row(line);
             }) &&
             header;
    }
    case result_kind::pdb:
      return is_pdb(path);
  }
  return false;
}

}  // namespace veskan

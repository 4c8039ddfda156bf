// The logs and result files of korvel6 and trelk8e, and the refusal of a log name.
#include "logfiles.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
#include <vector>

#include "directories.hpp"
#include "file_records.hpp"
#include "identificator.hpp"
#include "result_names.hpp"
#include "runresults.hpp"
#include "status.hpp"
#include "text.hpp"
#include "textnumber.hpp"
#include "units.hpp"

namespace cmdfile {

namespace {

// The first records of the regular file at path, at most count; none when it does not open.
std::vector<std::string> first_records(const std::string& path, int unit, int count) {
  std::vector<std::string> records;
  rt::read_records(path, unit, [&](const std::string& line, std::size_t) {
    records.push_back(line);
    return static_cast<int>(records.size()) < count;
  });
  return records;
}

// True when the regular file at path is read to its end, every record of it fitting
// record(index, text), and it holds at least one record.
bool every_record(const std::string& path, int unit, const std::function<bool(int, const std::string&)>& record) {
  int records = 0;
  const rt::RecordsRead read = rt::read_records(path, unit, [&](const std::string& line, std::size_t index) {
    records = static_cast<int>(index) + 1;
    return record(static_cast<int>(index), line);
  });
  return read == rt::RecordsRead::whole && records > 0;
}

// The number fields of a fit file: right-justified, NaN or an infinity, or stars when the value
// does not fit.
constexpr NumberFieldForms fit_forms{.not_finite = true, .stars_after_blanks = true};

// The longest record given to a regular expression: the matcher recurses per character, and the
// records that it recognises are short.
constexpr std::size_t longest_matched = 160;

bool starts_with(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

std::string held_elsewhere(const std::string& name) {
  return " Another run is writing the log file " + name + ": give another name";
}

// One spelling of a path, absolute and without "." or "..": the log's lock is taken under it (a
// second lock on the same file through another spelling would meet the run's own lock).
std::string normal_path(const std::string& path) {
  return std::filesystem::path(absolute_path(path)).lexically_normal().string();
}

// True when file is named id-N.extension, N a curve number (digits, no leading zero).
bool curve_result_name(std::string_view file, std::string_view id, std::string_view extension) {
  if (file.size() <= id.size() + 1 + extension.size() || !starts_with(file, id) || file[id.size()] != '-' ||
      file.substr(file.size() - extension.size()) != extension)
    return false;
  const std::string_view number = file.substr(id.size() + 1, file.size() - id.size() - 1 - extension.size());
  return number[0] != '0' && number.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

const ResultProgram* log_program(const std::string& path, int unit) {
  const std::vector<std::string> first = first_records(path, unit, 1);
  if (first.empty()) return nullptr;
  for (const ResultProgram* p : {&korvel_program, &trelk_program})
    if (starts_with(rt::trim(first[0]), p->log_start)) return p;
  return nullptr;
}

const ResultProgram* model_program(const std::string& path, int unit) {
  const std::vector<std::string> records = first_records(path, unit, 8);
  if (records.empty() || !starts_with(records[0], "REMARK Project description:")) return nullptr;
  for (const std::string& record : records)
    for (const ResultProgram* p : {&korvel_program, &trelk_program})
      if (starts_with(record, p->model_mark)) return p;
  return nullptr;
}

bool is_theoretical_curve_file(const std::string& path, int unit) {
  // A real as the free-form writer gives it: fixed with a decimal point, or 0.ddddE+xx.
  static const std::regex record(R"( (-?(\d+\.\d+|0\.\d+E[+-]\d\d)) (-?(\d+\.\d+|0\.\d+E[+-]\d\d)))");
  return every_record(path, unit, [](int, const std::string& line) {
    return line.size() <= longest_matched && std::regex_match(line, record);
  });
}

bool is_fit_file(const std::string& path, int unit) {
  static constexpr std::string_view header = fit_file_header;
  constexpr std::size_t s_width = 8, real_width = 15, reals = 3;
  int records = 0;
  const bool layout = every_record(path, unit, [&](int index, const std::string& line) {
    records = index + 1;
    const std::string_view text(line);
    if (index == 0)
      return text.size() >= header.size() + 6 && starts_with(text, header) &&  // F6.2, or wider shown whole
             is_fixed_field(text.substr(header.size()), 2, fit_forms);
    if (text.size() != s_width + reals * real_width || !is_fixed_field(text.substr(0, s_width), 5, fit_forms))
      return false;
    for (std::size_t k = 0; k < reals; ++k)
      if (!is_exponent_field(text.substr(s_width + k * real_width, real_width), 6, fit_forms)) return false;
    return true;
  });
  return layout && records > 1;
}

bool is_plot_file(const std::string& path, int unit) {
  static const std::regex svg(
      R"svg(<svg xmlns="http://www\.w3\.org/2000/svg" width="(\d+)" height="(\d+)" viewBox="0 0 \1 \2">)svg");
  std::string last;
  const bool layout = every_record(path, unit, [&](int index, const std::string& line) {
    last = line;
    switch (index) {
      case 0: return line == R"(<?xml version="1.0" encoding="UTF-8"?>)";
      case 1: return line.size() <= longest_matched && std::regex_match(line, svg);
      case 2: return line == "<title>Graphics Window</title>";
      default: return line.size() >= 2 && line.front() == '<' && line.back() == '>';
    }
  });
  return layout && last == "</svg>";
}

namespace {

// True when the log's file name is one that the run of program self writes as a result beside
// its log (the model and fit files of the identificator id, plots and theoretical curves of any
// curve number), or the log at path is the run's error file in folder.
bool own_result_name(const std::string& file, const std::string& path, const std::string& id,
                     const ResultProgram& self, const std::string& folder) {
  return file == id + ".pdb" || curve_result_name(file, id, ".fit") || (self.plots && curve_result_name(file, id, ".svg")) ||
         (self.curves && curve_result_name(file, "t", ".dat")) ||
         normal_path(path) == normal_path(result_path(folder, std::string(self.error_file)));
}

// True when the regular file at path has the layout of program's result of the kind.
bool own_layout(const std::string& path, const ResultProgram& program, ResultKind kind, int unit) {
  switch (kind) {
    case ResultKind::model: return model_program(path, unit) == &program;
    case ResultKind::fit: return is_fit_file(path, unit);
    case ResultKind::plot: return is_plot_file(path, unit);
    case ResultKind::curve: return is_theoretical_curve_file(path, unit);
  }
  return false;
}

// True when file (at path) is one of the result names of the identificator id that the program
// self writes (ID.pdb, ID-N.fit and, for korvel6, ID-N.svg for any curve number N) and the file
// there is neither of that program's own layout nor empty.
bool foreign_result(const std::string& file, const std::string& path, const std::string& id,
                    const ResultProgram& self, int unit) {
  if (rt::is_empty_file(path)) return false;  // nothing in it can be lost
  if (file == id + ".pdb") return !own_layout(path, self, ResultKind::model, unit);
  if (curve_result_name(file, id, ".fit")) return !own_layout(path, self, ResultKind::fit, unit);
  if (self.plots && curve_result_name(file, id, ".svg")) return !own_layout(path, self, ResultKind::plot, unit);
  return false;
}

}  // namespace

rt::ReplaceCheck own_result(const ResultProgram& program, ResultKind kind, std::vector<std::string> inputs, int unit) {
  return [&program, kind, inputs = std::move(inputs), unit](const std::string& path) {
    if (!rt::file_exists(path)) return true;
    if (!rt::is_regular_file(path)) return rt::is_symbolic_link(path);
    if (!result_replacing_input({path}, "", inputs).first.empty()) return false;
    return rt::is_empty_file(path) || own_layout(path, program, kind, unit);
  };
}

std::string log_name_refusal(const std::string& name, std::string_view start_text, int unit,
                             const std::string& folder) {
  const ResultProgram& self = starts_with(rt::trim(start_text), trelk_program.log_start) ? trelk_program : korvel_program;
  const ResultProgram& other = &self == &korvel_program ? trelk_program : korvel_program;
  const std::string path = result_path(folder, name);
  const std::string log_dir = log_folder(name);
  const std::string own_file = std::string(rt::trim_right(name)).substr(log_dir.size());
  const std::string id = project_identificator(name);
  if (rt::file_exists(path)) {
    // A run that is writing the log may not have its first record on disk yet: its lock tells.
    if (rt::is_regular_file(path)) {
      const std::string key = normal_path(path);
      const rt::LockResult lock = rt::lock_file(key);
      if (lock == rt::LockResult::held_elsewhere) return held_elsewhere(name);
      if (lock == rt::LockResult::lock_failed) return " Error locking the log file " + name + ": " + std::strerror(errno);
      if (lock == rt::LockResult::taken) rt::unlock_file(key);  // the run locks the log it opens
    }
    // An empty file holds nothing to lose: a run stopped before its log's first line left it.
    const ResultProgram* owner = rt::is_empty_file(path) ? &self : log_program(path, unit);
    if (!owner) return " Log file " + name + " exists and is not a log: give another name";
    if (owner != &self) return " Log file " + name + " is a log of " + std::string(owner->name) + ": give another name";
  }
  if (own_result_name(own_file, path, id, self, folder))
    return " Log file " + name + " is one of the run's result files: give another name";

  // Every log of either program beside it whose identificator is the same names its results alike.
  std::vector<std::string> files;
  rt::list_files(result_path(folder, log_dir.empty() ? "." : log_dir), files);
  for (const std::string& file : files) {
    if (file == own_file || project_identificator(file) != id) continue;
    const std::string other_log = result_path(folder, log_dir + file);
    if (rt::same_file(other_log, path)) continue;
    const ResultProgram* owner = log_program(other_log, unit);
    if (!owner) continue;
    const std::string which = owner == &self ? " Earlier log " : " " + std::string(owner->name) + " log ";
    return which + log_dir + file + ": give a log name whose first six characters differ";
  }
  const std::string model = log_dir + id + ".pdb";
  if (model_program(result_path(folder, model), unit) == &other)
    return " Result file " + model + " was written by " + std::string(other.name) + ": give another log name";
  // Any other file under a result name must be a result of this program's own.
  for (const std::string& file : files) {
    const std::string result = result_path(folder, log_dir + file);
    if (!rt::same_file(result, path) && foreign_result(file, result, id, self, unit))
      return " Result file " + log_dir + file + " was not written by " + std::string(self.name) + ": give another log name";
  }
  return "";
}

std::string open_new_log(int unit, const std::string& path, const std::string& name, const ResultProgram& program) {
  const std::string key = normal_path(path);
  const auto own_log = [&program, unit](const std::string& at) {
    return !rt::file_exists(at) || rt::is_empty_file(at) || log_program(at, unit) == &program;
  };
  switch (rt::create_locked(key, own_log)) {
    case rt::LockResult::held_elsewhere: return held_elsewhere(name);
    case rt::LockResult::refused: return " Error opening log file " + name + ": " + std::string(rt::written_meanwhile);
    case rt::LockResult::failed:
    case rt::LockResult::lock_failed: return " Error opening log file " + name + ": " + std::strerror(errno);
    case rt::LockResult::unflushed: {
      const std::string text = " " + rt::made_but_not_flushed_text(name, std::strerror(errno));
      rt::unlock_file(key);
      return text;
    }
    case rt::LockResult::taken:
    case rt::LockResult::no_lock: break;  // the folder's lock said so already
  }
  rt::OpenOptions options;
  options.status = rt::FileStatus::old;
  options.action = rt::Action::write;
  options.position = rt::Position::append;
  if (rt::open_unit(unit, key, options) != rt::ok)
    return " Error opening log file " + name + ": " + rt::last_failure_reason();
  return "";
}

void unlock_log(const std::string& path) { rt::unlock_file(normal_path(path)); }

}  // namespace cmdfile

// The logs and result files of korvel6 and trelk8e, and the refusal of a log name.
#include "logfiles.hpp"

#include <filesystem>
#include <regex>
#include <vector>

#include "directories.hpp"
#include "identificator.hpp"
#include "result_names.hpp"
#include "status.hpp"
#include "text.hpp"
#include "units.hpp"

namespace cmdfile {

namespace {

// The first records of the regular file at path, at most count; none when it does not open.
std::vector<std::string> first_records(const std::string& path, int unit, int count) {
  std::vector<std::string> records;
  if (!rt::is_regular_file(path)) return records;  // a pipe or device could keep the read waiting
  rt::OpenOptions options;
  options.status = rt::FileStatus::old;
  options.action = rt::Action::read;
  if (rt::open_unit(unit, path, options) != rt::ok) return records;
  for (std::string line; static_cast<int>(records.size()) < count && rt::read_line(unit, line) == rt::ok;)
    records.push_back(line);
  rt::close_unit(unit);
  return records;
}

bool starts_with(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

std::string held_elsewhere(const std::string& name) {
  return " Another run is writing the log file " + name + ": give another name";
}

// One spelling of the log's path for its lock: a second lock on the same file through another
// spelling would meet the run's own lock.
std::string lock_key(const std::string& path) {
  return std::filesystem::path(absolute_path(path)).lexically_normal().string();
}

std::string in_folder(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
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
  if (!rt::is_regular_file(path)) return false;
  rt::OpenOptions options;
  options.status = rt::FileStatus::old;
  options.action = rt::Action::read;
  if (rt::open_unit(unit, path, options) != rt::ok) return false;
  bool layout = true;
  int records = 0;
  // A real as the free-form writer gives it: fixed with a decimal point, or 0.ddddE+xx.
  static const std::regex record(R"( (-?(\d+\.\d+|0\.\d+E[+-]\d\d)) (-?(\d+\.\d+|0\.\d+E[+-]\d\d)))");
  for (std::string line; layout && rt::read_line(unit, line) == rt::ok; ++records)
    layout = std::regex_match(line, record);
  rt::close_unit(unit);
  return layout && records > 0;
}

std::string log_name_refusal(const std::string& name, std::string_view start_text, int unit,
                             const std::string& folder) {
  const ResultProgram& self = starts_with(rt::trim(start_text), trelk_program.log_start) ? trelk_program : korvel_program;
  const ResultProgram& other = &self == &korvel_program ? trelk_program : korvel_program;
  const std::string path = in_folder(folder, name);
  if (rt::file_exists(path)) {
    const ResultProgram* owner = log_program(path, unit);
    if (!owner) return " Log file " + name + " exists and is not a log: give another name";
    if (owner != &self) return " Log file " + name + " is a log of " + std::string(owner->name) + ": give another name";
    const std::string key = lock_key(path);
    const rt::LockResult lock = rt::lock_file(key);
    if (lock == rt::LockResult::held_elsewhere) return held_elsewhere(name);
    if (lock == rt::LockResult::taken) rt::unlock_file(key);  // the run locks the log it opens
  }

  // Every log of either program beside it whose identificator is the same names its results alike.
  const std::string log_dir = log_folder(name);
  const std::string own_file = std::string(rt::trim_right(name)).substr(log_dir.size());
  const std::string id = project_identificator(name);
  std::vector<std::string> files;
  rt::list_files(in_folder(folder, log_dir.empty() ? "." : log_dir), files);
  for (const std::string& file : files) {
    if (file == own_file || project_identificator(file) != id) continue;
    const std::string other_log = in_folder(folder, log_dir + file);
    if (rt::same_file(other_log, path)) continue;
    const ResultProgram* owner = log_program(other_log, unit);
    if (!owner) continue;
    const std::string which = owner == &self ? " Earlier log " : " " + std::string(owner->name) + " log ";
    return which + log_dir + file + ": give a log name whose first six characters differ";
  }
  const std::string model = log_dir + id + ".pdb";
  if (model_program(in_folder(folder, model), unit) == &other)
    return " Result file " + model + " was written by " + std::string(other.name) + ": give another log name";
  return "";
}

std::string lock_log(const std::string& path, const std::string& name) {
  return rt::lock_file(lock_key(path)) == rt::LockResult::held_elsewhere ? held_elsewhere(name) : "";
}

void unlock_log(const std::string& path) { rt::unlock_file(lock_key(path)); }

}  // namespace cmdfile

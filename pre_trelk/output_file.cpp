#include "output_file.hpp"

#include <cerrno>
#include <filesystem>
#include <string_view>

#include "directories.hpp"
#include "file_records.hpp"
#include "freeform.hpp"
#include "initial_structure.hpp"
#include "new_files.hpp"
#include "residue_codes.hpp"
#include "result_names.hpp"
#include "starting_model.hpp"
#include "status.hpp"
#include "stop.hpp"
#include "textnumber.hpp"
#include "units.hpp"

namespace {

// Columns 31-54 (three F8.3 fields) and 67-68 (the model code) of a record, 0-based.
constexpr std::size_t position_from = 30, position_length = 24, field_length = 8;
constexpr std::size_t code_from = 66;

// What every refusal of the output name ends with.
constexpr const char* remedy = ": give another name";

// True when line is the record of residue k as pre_trelk's writer makes it.
bool is_own_record(int k, const std::string& line) {
  if (line.size() < code_from + 2) return false;
  const std::string_view name = std::string_view(line).substr(17, 3);
  const std::string_view code_text = std::string_view(line).substr(code_from, 2);
  if (residue_code_of_name(name) == 0 || (code_text != " 0" && code_text != " 3")) return false;
  const std::string_view position = std::string_view(line).substr(position_from, position_length);
  for (std::size_t f = 0; f < position_length; f += field_length)
    if (!is_fixed_field(position.substr(f, field_length), 3, {.digit_before_point = true})) return false;
  const double origin[3] = {0.0, 0.0, 0.0};
  std::string record = initial_structure_record(k, name, origin, code_text[1] - '0');
  record.replace(position_from, position_length, position);
  return line == record;
}

}  // namespace

bool written_by_pre_trelk(const std::string& path, int unit) {
  return rt::read_records(path, unit, [](const std::string& line, std::size_t index) {
           return index < static_cast<std::size_t>(max_residues) && is_own_record(static_cast<int>(index) + 1, line);
         }) == rt::RecordsRead::whole;
}

namespace {

// Why the model may not replace what stands under name, "" when it may: the name is one of the
// inputs (by identity), something other than a regular file, or a file that pre_trelk did not
// write (read on unit). The rule of the answer's check and of the moment the model takes the name.
std::string replace_refusal(const std::string& name, const std::vector<std::string>& inputs, int unit) {
  for (const std::string& input : inputs)
    if (rt::same_file(name, input)) return cmdfile::result_replacing_input_message({name, input}, "give another name");
  if (rt::file_exists(name)) {
    if (!rt::is_regular_file(name)) return " Result file " + name + " is not a regular file" + remedy;
    if (!written_by_pre_trelk(name, unit))
      return " Result file " + name + " exists and was not written by pre_trelk" + remedy;
  }
  return "";
}

}  // namespace

std::string open_initial_structure(int unit, const std::string& name, const std::vector<std::string>& inputs) {
  const std::string folder = cmdfile::folder_of(name);
  if (!rt::is_directory(folder)) {
    if (rt::file_exists(folder)) return " Result file " + name + " lies in " + folder + ", which is not a folder" + remedy;
    return " Result file " + name + " lies in folder " + folder + ", which does not exist" + remedy;
  }
  if (const std::string refusal = replace_refusal(name, inputs, unit); !refusal.empty()) return refusal;
  // Runs on one output name are kept apart by the locks of their new files and of the checks at the
  // taking of the name: where the file system takes none, the run goes on and says so.
  if (const rt::LockResult locks = rt::lock_support(name);
      locks == rt::LockResult::no_lock || locks == rt::LockResult::lock_failed) {
    const std::string reason = rt::lock_reason(errno);
    std::error_code ignored;
    const std::string shown = std::filesystem::weakly_canonical(std::filesystem::absolute(folder, ignored), ignored).string();
    if (locks == rt::LockResult::lock_failed) {
      rt::write_error_line(" Error locking the folder " + shown + ": " + reason);
      rt::stop();
    }
    rt::write_list(rt::output_unit, {" Warning: " + rt::runs_not_kept_apart(shown, reason)});
  }
  rt::remove_leftover_new_files(name);  // a killed run's new file of this name
  rt::OpenOptions options;
  options.status = rt::FileStatus::replace;
  options.action = rt::Action::write;
  // Another program may put a file under the name while the model is written: checked again then.
  options.may_replace = [inputs, unit](const std::string& path) { return replace_refusal(path, inputs, unit).empty(); };
  if (rt::open_unit(unit, name, options) != rt::ok)
    return " Result file " + name + " cannot be created: " + rt::last_failure_reason() + remedy;
  return "";
}

void write_initial_structure(int unit, const std::string& name, const std::vector<std::string>& records) {
  int status = rt::ok;
  for (const std::string& record : records) {
    status = rt::write_line(unit, record);
    if (status != rt::ok) break;
  }
  std::string reason;
  if (status == rt::ok) {
    status = rt::close_unit(unit);
    if (status != rt::ok) reason = rt::last_failure_reason();
  } else {
    reason = rt::last_failure_reason();
    rt::close_unit(unit, true);
  }
  if (status == rt::ok) return;
  if (status == rt::folder_not_flushed) rt::write_error_line(" " + rt::folder_not_flushed_text(name));
  else rt::write_error_line(" Error writing " + name + ": " + reason + "; the model is not written");
  rt::stop();
}

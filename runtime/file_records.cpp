// Reading a text file record by record while a check holds.
#include "file_records.hpp"

#include "directories.hpp"
#include "status.hpp"
#include "units.hpp"

namespace rt {

RecordsRead read_records(const std::string& path, int unit,
                         const std::function<bool(const std::string& record, std::size_t index)>& take) {
  if (!is_regular_file(path)) return RecordsRead::not_read;
  OpenOptions options;
  options.status = FileStatus::old;
  options.action = Action::read;
  if (open_unit(unit, path, options) != ok) return RecordsRead::not_read;
  // The result stays stopped unless read_line reports end_of_file, so a record that take refuses
  // and a failed read both end the loop with the same result.
  RecordsRead result = RecordsRead::stopped;
  std::string record;
  for (std::size_t index = 0;; ++index) {
    const int status = read_line(unit, record);
    // The end of the file is marked before the break. The short-circuit means take is never called
    // for that status, so whole means take accepted every record read before it.
    if (status == end_of_file) result = RecordsRead::whole;
    if (status != ok || !take(record, index)) break;
  }
  // The unit is only closed here, after it opened. A file that fails the regular-file check or
  // fails to open returns earlier with nothing to close.
  close_unit(unit);
  return result;
}

}  // namespace rt

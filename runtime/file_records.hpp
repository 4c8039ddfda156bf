// Reading a text file record by record while a check holds: how the programs tell their own files
// by their layout.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace rt {

// How a reading of a file's records ended.
enum class RecordsRead {
  not_read,  // not a regular file (a pipe or device could keep the read waiting), or it did not open
  stopped,   // take refused a record, or a read failed
  whole,     // take took every record, up to the end of the file (an empty file: none)
};

// Reads the records of the regular file at path on unit, in order, giving each with its index
// (0 for the first) to take while take returns true; the unit is closed again.
RecordsRead read_records(const std::string& path, int unit,
                         const std::function<bool(const std::string& record, std::size_t index)>& take);

}  // namespace rt

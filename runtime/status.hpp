// Run-time status codes: what an I/O call of the run-time layer returns. 0 is success, end of
// file is negative, every failure a small positive code. The message lines print the code
// as "Error code: {n}".
#pragma once

namespace rt {

enum Status : int {
  ok = 0,
  end_of_file = -1,
  not_connected = 1,    // the unit is not open
  open_failed = 2,      // the file cannot be opened (missing directory, permission, ...)
  already_exists = 3,     // status "new" and the file is already there
  file_missing = 4,     // status "old" and the file is not there
  read_failed = 5,      // the stream reported an error while reading
  write_failed = 6,     // the stream reported an error while writing
  bad_value = 7,        // an input field or free-form value is not a valid number
  bad_format = 8,       // a format text cannot be parsed
  bad_record = 9,       // an unformatted record is truncated or its framing is inconsistent
  bad_unit = 10,        // a unit number that cannot be used for the request
  wrong_access = 11,    // formatted call on an unformatted unit or the other way round
  record_too_short = 12, // an unformatted read asked for more bytes than the record holds
  folder_not_flushed = 13 // a file written whole took its name, but its folder was not flushed to disk
};

// A short English description of a status, for tests and diagnostics.
const char* status_text(int status);

}  // namespace rt

// veskan's run log: every report is one line, echoed to standard output unless quiet, and
// written to the log file while it is open. Entries are a key, a dot leader up to column 50,
// " : " and the value.
#pragma once

#include <string>
#include <string_view>

#include "directories.hpp"

namespace veskan {

struct log_file {
  int unit = -1;                          // the open file's unit; -1 when no file is open
  std::string file_name = std::string(255, ' ');
  bool quiet = false;                     // nothing to standard output when set
};

// The entry line: key, one blank, 49 - len(key) dots, " : ", value, without trailing blanks.
std::string log_entry_line(std::string_view key, std::string_view value);
// The date and time value of the stamps, e.g. "05-Mar-2014, 09:41:07".
std::string log_date_time();

// Puts a new file under the name and opens it, then writes the opening entries: the new file is
// made locked beside the name and takes it in place of the file there once that file's lock is
// taken and may_replace (when given) lets it go (rt::create_locked), the lock held until the
// process ends, so that a second run on the log meets it. Gives what create_locked gave: taken, or
// no_lock where the file system takes no lock (the log is open, or unit -1 when it then did not
// open); held_elsewhere (unit -1, nothing written) when another process holds the log's lock;
// refused (the file under the name stays), failed or lock_failed (errno set) with unit -1.
rt::LockResult log_open(log_file& log, std::string_view file_name, bool quiet,
                        const rt::ReplaceCheck& may_replace = nullptr);
// Writes the closing entry and closes the file; unit := -1.
void log_close(log_file& log);
// One entry line.
void log_entry(log_file& log, std::string_view key, std::string_view value);
// The integer as I12, left-justified, as the value.
void log_int(log_file& log, std::string_view key, int value);
// The real as G12.3, left-justified, as the value.
void log_real8(log_file& log, std::string_view key, double value);
// The single-precision real as G12.3, left-justified, as the value.
void log_real4(log_file& log, std::string_view key, float value);
// "yes" or "no" as the value.
void log_bool(log_file& log, std::string_view key, bool value);
// The text without trailing blanks as a line of its own.
void log_text(log_file& log, std::string_view text);
// The text as a line of the log file only, when it is open (the screen has had it otherwise).
void log_file_text(log_file& log, std::string_view text);
// The two opening entries: program and revision, "Log opened" with date and time.
void log_opened_stamp(log_file& log);
// The closing entry "Log closed" with date and time.
void log_closed_stamp(log_file& log);

}  // namespace veskan

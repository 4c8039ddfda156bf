// Descriptions of the run-time status codes.
#include "status.hpp"

namespace rt {

// Maps each Status code to a fixed English text by a switch on the int; each text is a string
// literal, so the pointer stays valid for the whole run and needs no freeing.
const char* status_text(int status) {
  switch (status) {
    case ok: return "no error";
    case end_of_file: return "end of file";
    case not_connected: return "unit not connected";
    case open_failed: return "file cannot be opened";
    case already_exists: return "file already exists";
    case file_missing: return "file does not exist";
    case read_failed: return "read error";
    case write_failed: return "write error";
    case bad_value: return "bad value in input";
    case bad_format: return "bad format text";
    case bad_record: return "truncated or malformed record";
    case bad_unit: return "unit cannot be used for this request";
    case wrong_access: return "formatted and unformatted access mixed";
    case record_too_short: return "record shorter than requested";
    case folder_not_flushed: return "written, but its folder not flushed to disk";
    // Any int outside the enum's codes, such as 14 or -2, gets this text instead of failing.
    default: return "unknown status";
  }
}

}  // namespace rt

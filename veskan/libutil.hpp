// Process utilities of veskan: the fatal stops, the stop of a numerical routine, a free unit number and
// the predicates on file names used by the options, the dialogue and the writability check.
// Fatal paths write their line on standard error (apart from the log that standard output echoes,
// and shown also in quiet mode) and throw rt::Stop; nothing here calls exit().
#pragma once

#include <string_view>

#include "status.hpp"

namespace veskan {

// Writes " message" (trailing blanks dropped) on standard error and stops with status 1.
[[noreturn]] void die(std::string_view message);
// Writes " message: detail" (trailing blanks of both dropped) on standard error and stops with
// status 1.
[[noreturn]] void die_detail(std::string_view message, std::string_view detail);
// An output file that cannot be written whole: writes " error: cannot write NAME: REASON" (the
// system's reason of the failed open, write or close) on standard error, also in quiet mode, and
// stops with status 1. After a close that gave rt::folder_not_flushed (status), the file is in
// place: " error: NAME is written, but its folder could not be flushed to disk: REASON; after a
// power cut it may hold the earlier file" instead.
[[noreturn]] void die_output(std::string_view file_name, int status = rt::write_failed);
// A numerical routine that met a case it cannot go on from: writes " internal error" (the form
// with a text: " internal error: text") and stops with status 1. No run waits for an answer here.
[[noreturn]] void pause();
[[noreturn]] void pause(std::string_view text);
// The smallest unit number from 11 upward that is not connected to a file.
int getunit();
// True when the named file exists and may be read.
bool util_is_readable(std::string_view name);
// True for a blank name, or when a result can be written whole under the name: the new file beside
// it can be created (it is removed again; the name itself is never opened or created) and may
// replace what the name holds (rt::check_whole_write).
bool util_is_writeable(std::string_view name);
// Always false.
bool util_false_predicate(std::string_view name);

}  // namespace veskan

// Units: numbered I/O channels, as the Fortran run time gave them to the original design.
// Unit 5 is standard input, unit 6 (and any unit 0 or below) standard output. Every other unit
// is connected to a file by open_unit, either formatted (text records ended by LF) or
// unformatted (records framed by their byte count as a 4-byte little-endian integer before and
// after). All calls return an rt::Status (0 success, end_of_file, or a positive error code).
//
// A file written from its start (action write, position rewind, status other than old or scratch)
// is written whole or not at all: the unit writes a new file beside it (new_files.hpp), and
// close_unit renames that over the name only when every write and the close succeeded. The earlier
// file under the name (and every hard link to it) is never truncated, and a run killed while
// writing leaves it as it was. A link under the name is replaced by the new file: the file it
// points to is never written. A write that fails leaves the unit failed: later writes fail too and
// close_unit reports it. A result opened with a replace check takes its name only when what stands
// there then is nothing or a file the check lets it replace (new_files::take_name): a file another
// program put there during the run stays, and the close fails.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "new_files.hpp"

namespace rt {

inline constexpr int input_unit = 5;
inline constexpr int output_unit = 6;

enum class FileStatus { old, new_file, replace, unknown, scratch };
enum class Action { read, write, readwrite };
enum class Form { formatted, unformatted };
enum class Position { rewind, append };

struct OpenOptions {
  FileStatus status = FileStatus::unknown;
  Action action = Action::readwrite;
  Form form = Form::formatted;
  Position position = Position::rewind;
  // A file written as the run goes (a log): the earlier file (or link) under the name is unlinked
  // and a new one written in place, so that it can be read while the run writes it.
  bool live = false;
  // A file written whole: what it may replace under its name when it takes it at the close (the
  // rule its program checked the name by at the start). Empty: anything there is replaced.
  ReplaceCheck may_replace = nullptr;
};

// Connects unit to the file at path (closing whatever the unit held). Status "old" needs the file,
// "new" refuses an existing one, "replace" and "unknown" with a write action write a new file that
// takes the name at close (a device or pipe under the name itself is written in place), "unknown" with
// readwrite keeps its contents (creating it if missing); "scratch" deletes it at close.
int open_unit(int unit, const std::string& path, const OpenOptions& options = {});
// Disconnects the unit (flushing it); deletes the file when asked or when it was a scratch file.
// A file written whole takes its name here; when a write or the close failed, or when delete_file
// is set, the new file is removed and the earlier one under the name stays. write_failed when any
// write on the unit, its close or the renaming failed, or when the name now holds a file that the
// unit's replace check refuses (last_failure_reason() then gives written_meanwhile);
// folder_not_flushed when the file took its name whole but its folder could not be flushed to
// disk after (last_failure_reason() the reason): the name leads to the new file, and a power cut
// may take it back to the earlier one.
int close_unit(int unit, bool delete_file = false);
// The system's reason for the last open, read, write, close, rename or flush that failed ("No
// space left on device"), written_meanwhile for a result whose name another program took, "" when
// none has failed.
std::string last_failure_reason();
// What a close that gave folder_not_flushed means for the file name: "NAME is written, but its
// folder could not be flushed to disk: REASON; after a power cut it may hold the earlier file".
std::string folder_not_flushed_text(std::string_view name);
// The same for a file made empty under its name (a log that create_locked put there, to be written
// in place), reason the system's: "NAME is made, but its folder could not be flushed to disk:
// REASON; after a power cut it may hold the earlier file".
std::string made_but_not_flushed_text(std::string_view name, std::string_view reason);
// True when the unit is connected (5 and 6 always are).
bool unit_is_open(int unit);
// The path the unit is connected to ("" for the standard streams and closed units).
std::string unit_path(int unit);
// Positions the unit at its first record.
int rewind_unit(int unit);
// Steps back one record, so that the next read gets the record read or written last.
int backspace_unit(int unit);
// Makes the move that writing path whole makes, without writing anything: the new file is created
// beside path (same folder, same length of name) and removed again; path itself is never opened,
// created or truncated, and a signal meanwhile leaves nothing. ok, or open_failed with the system's
// reason in last_failure_reason(): the folder takes no new file, the new file's name is too long,
// or the file under path belongs to another user in a folder with the sticky bit (EPERM), where
// the rename would be refused.
int check_whole_write(const std::string& path);
// True when a file (or directory) exists at path.
bool file_exists(const std::string& path);

// Reads one text record: LF and one trailing CR are stripped; a last line without LF still reads.
// A read that fails (not the end of the input) gives read_failed, with its reason in
// last_failure_reason(); for standard input too.
int read_line(int unit, std::string& line);
// Writes text as one record (text, then LF).
int write_line(int unit, std::string_view text);
// Writes text without ending the record and flushes, so a prompt shows before the next read.
int write_prompt(int unit, std::string_view text);
// Flushes one unit, or every unit.
int flush_unit(int unit);
void flush_all_units();
// Closes every unit but the standard ones (flushing them), at the end of a run: a screen line that
// a prompt left open (its answer not echoed, as from a file or a pipe) is ended first.
void close_all_units();
// Closes every unit after a run stopped in error: a file being written whole is discarded (the
// earlier file under its name stays), every other unit closed as close_all_units does (a prompt's
// open screen line ended too).
void abandon_all_units();

// Unformatted records.
int write_record(int unit, const void* data, std::size_t bytes);
int read_record(int unit, std::vector<unsigned char>& bytes);

// Writes text as one record on standard error (the few reports that must not mix with the output).
int write_error_line(std::string_view text);

// True when a person answers at a terminal: standard input is the process's own (not redirected by
// set_standard_input) and a terminal. Answers from a file, a pipe or a test's stream give false.
bool standard_input_is_terminal();

// A line of standard input that no question read: its number in standard input (the first line
// 1, counting every line read from it) and its text without the blanks, tabs and CR around it (its
// first unread_text_length bytes: more than a message shows of it).
inline constexpr std::size_t unread_text_length = 512;
struct UnreadLine {
  long number = 0;
  std::string text;
};
// What standard input still holds once a run has answered its last question, looked at without
// waiting for a writer: what its buffer holds, then what reads of a pipe (or any input other than a
// regular file) give at once, at most a pipe's largest buffer (1 MiB); a regular file, or a test's
// stream, is read on to its end. Gives the first line that holds an answer: not a line of blanks,
// tabs and CR only, nor a comment line (its first character that is not a blank or a tab a "!" or
// a "#"), which a question would read again as no answer. The lines passed over are read again as
// empty lines (korvel6's key wait at the end of its run takes one). Nothing at a terminal, or when
// the run has not read standard input.
std::optional<UnreadLine> unread_input_line();

// Redirects units 5 and 6 (nullptr restores std::cin / std::cout). For tests and for programs that
// read their answers from elsewhere.
void set_standard_input(std::istream* in);
void set_standard_output(std::ostream* out);
// Redirects standard error (nullptr restores std::cerr).
void set_standard_error(std::ostream* err);

}  // namespace rt

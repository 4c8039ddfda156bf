// Units: numbered I/O channels, as the Fortran run time gave them to the original design.
// Unit 5 is standard input, unit 6 (and any unit 0 or below) standard output. Every other unit
// is connected to a file by open_unit, either formatted (text records ended by LF) or
// unformatted (records framed by their byte count as a 4-byte little-endian integer before and
// after). All calls return an rt::Status (0 success, end_of_file, or a positive error code).
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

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
};

// Connects unit to the file at path (closing whatever the unit held). Status "old" needs the file,
// "new" refuses an existing one, "replace" and "unknown" with a write action truncate it,
// "unknown" with readwrite keeps its contents (creating it if missing); "scratch" deletes it at close.
int open_unit(int unit, const std::string& path, const OpenOptions& options = {});
// Disconnects the unit (flushing it); deletes the file when asked or when it was a scratch file.
int close_unit(int unit, bool delete_file = false);
// True when the unit is connected (5 and 6 always are).
bool unit_is_open(int unit);
// The path the unit is connected to ("" for the standard streams and closed units).
std::string unit_path(int unit);
// Positions the unit at its first record.
int rewind_unit(int unit);
// Steps back one record, so that the next read gets the record read or written last.
int backspace_unit(int unit);
// True when a file (or directory) exists at path.
bool file_exists(const std::string& path);

// Reads one text record: LF and one trailing CR are stripped; a last line without LF still reads.
int read_line(int unit, std::string& line);
// Writes text as one record (text, then LF).
int write_line(int unit, std::string_view text);
// Writes text without ending the record and flushes, so a prompt shows before the next read.
int write_prompt(int unit, std::string_view text);
// Flushes one unit, or every unit.
int flush_unit(int unit);
void flush_all_units();
// Closes every unit but the standard ones (flushing them).
void close_all_units();

// Unformatted records.
int write_record(int unit, const void* data, std::size_t bytes);
int read_record(int unit, std::vector<unsigned char>& bytes);

// Writes text as one record on standard error (the few reports that must not mix with the output).
int write_error_line(std::string_view text);

// Redirects units 5 and 6 (nullptr restores std::cin / std::cout). For tests and for programs that
// read their answers from elsewhere.
void set_standard_input(std::istream* in);
void set_standard_output(std::ostream* out);
// Redirects standard error (nullptr restores std::cerr).
void set_standard_error(std::ostream* err);

}  // namespace rt

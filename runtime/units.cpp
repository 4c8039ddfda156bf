// Units: the numbered channels of the run-time layer. Units 5 and 6 are the standard streams
// (redirectable for tests); every other unit is a C stream on a file. Formatted records end in LF;
// unformatted records are framed by their byte count (4-byte little-endian) before and after.
// A file written from its start goes to a new file in the same folder, renamed over its name at a
// successful close.
#include "units.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <optional>

#include "directories.hpp"
#include "new_files.hpp"
#include "status.hpp"

namespace rt {
namespace {

enum class LastOp { none, read, write };

struct FileUnit {
  std::FILE* fp = nullptr;
  std::string path;
  std::string new_path;   // the new file written whole, renamed over path at close ("" when in place)
  int pending_slot = -1;  // where the signal handlers find new_path
  int lock = -1;          // holds new_path's lock until it is renamed or removed
  ReplaceCheck may_replace;
  Form form = Form::formatted;
  bool scratch = false;
  bool failed = false;  // a write failed: the file is not whole
  bool wrote = false;   // something was written on the unit
  LastOp last = LastOp::none;
  bool truncate_on_write = false;   // the next write ends the file there (after open, rewind, backspace)
  std::vector<long> record_starts;  // offsets of the records read or written, for backspace
};

struct Units {
  std::map<int, FileUnit> files;
  std::istream* in = nullptr;
  std::ostream* out = nullptr;
  std::ostream* err = nullptr;
  std::optional<std::string> pushed_back;  // standard input after a backspace
  std::optional<std::string> last_input;
  bool input_read = false;  // a read of standard input was made
  long input_lines = 0;     // the lines read from standard input
  long empty_lines_back = 0;  // lines the check of unread answers passed over, read again as empty
  int failure_errno = 0;  // errno of the last failed file operation
  bool name_taken = false;  // the last failure: a result's name held another program's file
  bool screen_line_open = false;  // a prompt ends the screen's last line: nothing has ended it yet
};

Units& units() {
  static Units u;
  return u;
}

std::istream& standard_in() { return units().in ? *units().in : std::cin; }
std::ostream& standard_out() { return units().out ? *units().out : std::cout; }
std::ostream& standard_err() { return units().err ? *units().err : std::cerr; }

bool is_screen(int unit) { return unit == output_unit || unit <= 0; }

// Records the system's reason of a failed file operation and passes the status on.
int failure(int status) {
  units().failure_errno = errno != 0 ? errno : EIO;
  units().name_taken = false;
  return status;
}

// A file to open that is not there: its reason too, so that no earlier failure's reason is taken
// for it.
int missing() {
  errno = ENOENT;
  return failure(file_missing);
}

// A failed write leaves the unit failed, so its file is never taken as whole.
int write_failure(FileUnit& f) {
  f.failed = true;
  return failure(write_failed);
}

FileUnit* find(int unit) {
  auto it = units().files.find(unit);
  return it == units().files.end() ? nullptr : &it->second;
}

// A C stream must be repositioned between a read and a write.
void switch_to(FileUnit& f, LastOp op) {
  if (f.last != LastOp::none && f.last != op) std::fseek(f.fp, 0, SEEK_CUR);
  f.last = op;
}

int prepare_write(FileUnit& f) {
  if (f.failed) return write_failed;
  switch_to(f, LastOp::write);
  f.wrote = true;
  if (f.truncate_on_write) {
    f.truncate_on_write = false;
    const long pos = std::ftell(f.fp);
    if (pos < 0 || std::fflush(f.fp) != 0 || ::ftruncate(::fileno(f.fp), pos) != 0) return write_failure(f);
  }
  f.record_starts.push_back(std::ftell(f.fp));
  return ok;
}

long remaining_bytes(FileUnit& f) {
  struct stat st {};
  if (::fstat(::fileno(f.fp), &st) != 0) return -1;
  const long pos = std::ftell(f.fp);
  return pos < 0 ? -1 : static_cast<long>(st.st_size) - pos;
}

}  // namespace

int open_unit(int unit, const std::string& path, const OpenOptions& options) {
  if (unit == input_unit || unit == output_unit || unit <= 0) return bad_unit;
  close_unit(unit);
  errno = 0;
  bool exists = file_exists(path);
  if (options.status == FileStatus::old && !exists) return missing();
  struct stat st {}, own {};
  const bool regular = exists && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  // A link under the name of a file written anew is replaced, never written through.
  const bool link = !path.empty() && ::lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
  const bool anew = options.action == Action::write && options.position == Position::rewind &&
                    options.status != FileStatus::old && options.status != FileStatus::scratch;
  // A directory opens for reading as a C stream on this system and only fails at the first read;
  // refusing it here gives the caller its open error.
  if (exists && S_ISDIR(st.st_mode) && !(anew && link)) {
    errno = EISDIR;
    return failure(open_failed);
  }
  if (options.status == FileStatus::new_file && exists) return already_exists;
  if (options.live && options.action != Action::read && (regular || link)) {
    if (::unlink(path.c_str()) != 0) return failure(open_failed);
    exists = false;
  }
  const bool keep = exists && (options.status == FileStatus::old || options.status == FileStatus::unknown ||
                               options.status == FileStatus::new_file);
  const bool whole = anew && !options.live && (regular || link || !exists);
  const char* mode = nullptr;
  switch (options.action) {
    case Action::read:
      if (!exists) return missing();
      mode = "rb";
      break;
    case Action::write:
      if (options.position == Position::append && keep) mode = "ab";
      else mode = keep && options.status == FileStatus::old ? "r+b" : "wb";
      break;
    case Action::readwrite: mode = keep ? "r+b" : "w+b"; break;
  }
  if (options.status == FileStatus::scratch) mode = "w+b";
  FileUnit f;
  if (whole) f.fp = new_files::create(path, f.new_path, f.pending_slot, f.lock);
  else f.fp = std::fopen(path.c_str(), mode);
  if (!f.fp) return failure(open_failed);
  if (whole) f.may_replace = options.may_replace;
  f.path = path;
  f.form = options.form;
  f.scratch = options.status == FileStatus::scratch;
  if (options.position == Position::append) std::fseek(f.fp, 0, SEEK_END);
  else f.truncate_on_write = whole || regular || !exists;  // a device or pipe cannot be cut
  units().files[unit] = std::move(f);
  return ok;
}

namespace {

// Gives the new file of f its name (new_files::take_name, which flushes it to disk first and its
// folder after): plainly renamed over it, or, with a replace check, only while the name holds
// nothing or a file the check lets go. ok; write_failed with the reason; folder_not_flushed with
// the reason when the name took the new file but its folder's flush failed. The new file's lock is
// given up as soon as the name leads to it.
int give_name(FileUnit& f) {
  // What the check lets go is claimed until the name is taken: a run of the same program that takes
  // the name at this instant replaces it after this one (its new file claimed by its writer until
  // then, a moment: waited for).
  Claims claims;
  new_files::FoundCheck check;
  if (f.may_replace)
    check = [&](const std::string& path) {
      if (!f.may_replace(path)) return new_files::Found::foreign;
      // A link to no regular file has nothing to claim (one that leads nowhere: its folder's claim).
      if (!is_regular_file(path)) return new_files::Found::replaceable;
      int reason = 0;
      switch (claims.claim(path, std::chrono::seconds(2), reason)) {
        case LockResult::taken: return new_files::Found::replaceable;
        case LockResult::held_elsewhere: return new_files::Found::held;
        case LockResult::failed:
          // Gone since the check (the taking looks again), or not readable by this user, whose runs
          // can none of them claim it: let go. A file that fails to open otherwise stays.
          if (reason == ENOENT || reason == EACCES) return new_files::Found::replaceable;
          errno = reason;
          return new_files::Found::unreadable;
        case LockResult::lock_failed:  // the file stays: never replaced unclaimed
        case LockResult::refused:      // (a claim gives none of these three)
        case LockResult::no_lock:
        case LockResult::unflushed: break;
      }
      errno = reason != 0 ? reason : EIO;
      return new_files::Found::unreadable;
    };
  const auto named = [&f] {
    new_files::release(f.lock);
    f.lock = -1;
  };
  switch (new_files::take_name(f.lock, f.new_path, f.path, check, named)) {
    case new_files::Taken::taken: return ok;
    case new_files::Taken::failed: return failure(write_failed);
    case new_files::Taken::unflushed: return failure(folder_not_flushed);
    case new_files::Taken::foreign:
    case new_files::Taken::held: break;
  }
  units().failure_errno = 0;
  units().name_taken = true;
  return write_failed;
}

// A regular file written in place (a log) is on disk when it is closed: ok, or write_failed with
// the reason.
int flush_in_place(FileUnit& f) {
  struct stat st {};
  if (std::fflush(f.fp) != 0) return failure(write_failed);
  if (::fstat(::fileno(f.fp), &st) != 0 || !S_ISREG(st.st_mode)) return ok;
  if (const int error = new_files::flush_to_disk(::fileno(f.fp), f.path); error != 0) {
    errno = error;
    return failure(write_failed);
  }
  return ok;
}

}  // namespace

int close_unit(int unit, bool delete_file) {
  const auto found = units().files.find(unit);
  if (found == units().files.end()) return unit_is_open(unit) ? ok : not_connected;
  // Off the table first: a replace check may read a file on this unit.
  FileUnit f = std::move(found->second);
  units().files.erase(found);
  int rc = f.failed ? write_failed : ok;
  if (rc == ok && f.wrote && f.new_path.empty() && !delete_file && !f.scratch) rc = flush_in_place(f);
  if (std::fclose(f.fp) != 0 && rc == ok) rc = failure(write_failed);
  if (!f.new_path.empty()) {
    if (rc != ok || delete_file || f.scratch) ::unlink(f.new_path.c_str());
    else rc = give_name(f);
    new_files::forget(f.pending_slot);
    new_files::release(f.lock);
  } else if (delete_file || f.scratch) {
    std::remove(f.path.c_str());
  }
  return rc;
}

std::string last_failure_reason() {
  if (units().name_taken) return std::string(written_meanwhile);
  const int e = units().failure_errno;
  return e == 0 ? std::string() : std::string(std::strerror(e));
}

namespace {

std::string not_flushed_text(std::string_view name, std::string_view done, std::string_view reason) {
  return std::string(name) + " is " + std::string(done) + ", but its folder could not be flushed to disk: " +
         std::string(reason) + "; after a power cut it may hold the earlier file";
}

}  // namespace

std::string folder_not_flushed_text(std::string_view name) {
  return not_flushed_text(name, "written", last_failure_reason());
}

std::string made_but_not_flushed_text(std::string_view name, std::string_view reason) {
  return not_flushed_text(name, "made", reason);
}

bool unit_is_open(int unit) { return unit == input_unit || is_screen(unit) || find(unit) != nullptr; }

std::string unit_path(int unit) {
  FileUnit* f = find(unit);
  return f ? f->path : std::string();
}

int rewind_unit(int unit) {
  if (unit == input_unit || is_screen(unit)) return ok;
  FileUnit* f = find(unit);
  if (!f) return not_connected;
  std::fflush(f->fp);
  std::rewind(f->fp);
  f->last = LastOp::none;
  f->truncate_on_write = true;
  f->record_starts.clear();
  return ok;
}

int backspace_unit(int unit) {
  if (unit == input_unit) {
    if (units().last_input) units().pushed_back = std::move(units().last_input), units().last_input.reset();
    return ok;
  }
  if (is_screen(unit)) return bad_unit;
  FileUnit* f = find(unit);
  if (!f) return not_connected;
  if (f->record_starts.empty()) return ok;  // at the first record already
  std::fflush(f->fp);
  if (std::fseek(f->fp, f->record_starts.back(), SEEK_SET) != 0) return read_failed;
  f->record_starts.pop_back();
  f->last = LastOp::none;
  f->truncate_on_write = true;
  return ok;
}

int check_whole_write(const std::string& path) {
  errno = 0;
  // In a folder with the sticky bit only the owner of a file or of the folder may replace it.
  struct stat name {}, folder {};
  const std::size_t slash = path.rfind('/');
  const std::string folder_path = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  if (::lstat(path.c_str(), &name) == 0 && ::stat(folder_path.c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX)) {
    const uid_t user = ::geteuid();
    if (user != 0 && name.st_uid != user && folder.st_uid != user) {
      errno = EPERM;
      return failure(open_failed);
    }
  }
  int lock_error = 0;
  if (const int reason = new_files::try_create(path, lock_error); reason != 0) {
    errno = reason;
    return failure(open_failed);
  }
  return ok;
}

bool file_exists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

int read_line(int unit, std::string& line) {
  line.clear();
  if (unit == input_unit) {
    Units& u = units();
    u.input_read = true;
    if (u.pushed_back) {
      line = std::move(*u.pushed_back);
      u.pushed_back.reset();
    } else if (u.empty_lines_back > 0) {
      --u.empty_lines_back;
      ++u.input_lines;
    } else {
      flush_unit(output_unit);
      std::istream& in = standard_in();
      errno = 0;
      if (!std::getline(in, line)) {
        // A read that failed (standard input a folder, an I/O error) is not the end of the input.
        if (in.bad() || (&in == &std::cin && std::ferror(stdin))) return failure(read_failed);
        if (line.empty()) return end_of_file;
      }
      ++u.input_lines;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // A person's Enter at a terminal ends the prompt's line on the screen.
      if (standard_input_is_terminal()) u.screen_line_open = false;
    }
    u.last_input = line;
    return ok;
  }
  if (is_screen(unit)) return bad_unit;
  FileUnit* f = find(unit);
  if (!f) return not_connected;
  if (f->form != Form::formatted) return wrong_access;
  switch_to(*f, LastOp::read);
  const long start = std::ftell(f->fp);
  int c;
  bool any = false;
  while ((c = std::getc(f->fp)) != EOF) {
    any = true;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  if (std::ferror(f->fp)) return read_failed;
  if (!any) return end_of_file;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  f->record_starts.push_back(start);
  return ok;
}

int write_line(int unit, std::string_view text) {
  if (unit == input_unit) return bad_unit;
  if (is_screen(unit)) {
    std::ostream& out = standard_out();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.put('\n');
    units().screen_line_open = false;
    return out ? ok : write_failed;
  }
  FileUnit* f = find(unit);
  if (!f) return not_connected;
  if (f->form != Form::formatted) return wrong_access;
  if (int rc = prepare_write(*f); rc != ok) return rc;
  if (std::fwrite(text.data(), 1, text.size(), f->fp) != text.size() || std::fputc('\n', f->fp) == EOF)
    return write_failure(*f);
  return ok;
}

int write_prompt(int unit, std::string_view text) {
  if (!is_screen(unit)) {
    FileUnit* f = find(unit);
    if (!f) return unit == input_unit ? bad_unit : not_connected;
    if (f->failed) return write_failed;
    switch_to(*f, LastOp::write);
    f->wrote = true;
    if (std::fwrite(text.data(), 1, text.size(), f->fp) != text.size()) return write_failure(*f);
    return flush_unit(unit);
  }
  std::ostream& out = standard_out();
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
  if (!text.empty()) units().screen_line_open = text.back() != '\n';
  return out ? ok : write_failed;
}

int flush_unit(int unit) {
  if (is_screen(unit)) {
    standard_out().flush();
    return standard_out() ? ok : write_failed;
  }
  FileUnit* f = find(unit);
  if (!f) return unit == input_unit ? ok : not_connected;
  if (std::fflush(f->fp) == 0) return f->failed ? write_failed : ok;
  return f->last == LastOp::read ? failure(read_failed) : write_failure(*f);
}

void flush_all_units() {
  standard_out().flush();
  standard_err().flush();
  for (auto& [n, f] : units().files)
    if (std::fflush(f.fp) != 0) write_failure(f);
}

namespace {

// A prompt's line left open on the screen is ended at the end of a run, so that nothing the shell
// writes next lands on it.
void end_open_screen_line() {
  if (units().screen_line_open) write_line(output_unit, "");
}

}  // namespace

void close_all_units() {
  end_open_screen_line();
  while (!units().files.empty()) close_unit(units().files.begin()->first);
}

void abandon_all_units() {
  end_open_screen_line();
  while (!units().files.empty()) {
    const auto& [unit, f] = *units().files.begin();
    close_unit(unit, !f.new_path.empty());
  }
}

int write_record(int unit, const void* data, std::size_t bytes) {
  FileUnit* f = find(unit);
  if (!f) return is_screen(unit) || unit == input_unit ? bad_unit : not_connected;
  if (f->form != Form::unformatted) return wrong_access;
  if (bytes > 0x7fffffffu) return bad_record;
  if (int rc = prepare_write(*f); rc != ok) return rc;
  const auto n = static_cast<std::uint32_t>(bytes);
  const unsigned char frame[4] = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                                  static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)};
  if (std::fwrite(frame, 1, 4, f->fp) != 4 || (bytes && std::fwrite(data, 1, bytes, f->fp) != bytes) ||
      std::fwrite(frame, 1, 4, f->fp) != 4)
    return write_failure(*f);
  return ok;
}

int read_record(int unit, std::vector<unsigned char>& bytes) {
  bytes.clear();
  FileUnit* f = find(unit);
  if (!f) return is_screen(unit) || unit == input_unit ? bad_unit : not_connected;
  if (f->form != Form::unformatted) return wrong_access;
  switch_to(*f, LastOp::read);
  const long start = std::ftell(f->fp);
  unsigned char frame[4];
  const std::size_t got = std::fread(frame, 1, 4, f->fp);
  if (got == 0 && std::feof(f->fp)) return end_of_file;
  if (got != 4) return std::ferror(f->fp) ? read_failed : bad_record;
  const std::uint32_t n = frame[0] | (frame[1] << 8) | (frame[2] << 16) | (std::uint32_t(frame[3]) << 24);
  // A length beyond what the file holds is refused before anything is allocated.
  const long left = remaining_bytes(*f);
  if (left < 0 || static_cast<unsigned long>(left) < std::uint64_t(n) + 4) return bad_record;
  bytes.resize(n);
  unsigned char trailer[4];
  if ((n && std::fread(bytes.data(), 1, n, f->fp) != n) || std::fread(trailer, 1, 4, f->fp) != 4) {
    bytes.clear();
    return bad_record;
  }
  const std::uint32_t m =
      trailer[0] | (trailer[1] << 8) | (trailer[2] << 16) | (std::uint32_t(trailer[3]) << 24);
  if (m != n) {
    bytes.clear();
    return bad_record;
  }
  f->record_starts.push_back(start);
  return ok;
}

void set_standard_input(std::istream* in) {
  units().in = in;
  units().pushed_back.reset();
  units().last_input.reset();
  units().input_read = false;
  units().input_lines = 0;
  units().empty_lines_back = 0;
}

bool standard_input_is_terminal() { return units().in == nullptr && ::isatty(STDIN_FILENO) == 1; }

namespace {

// A byte of the input, or -1 at the end of what is there.
using NextByte = std::function<int()>;

bool is_line_blank(int c) { return c == ' ' || c == '\t' || c == '\r'; }

// True when a line, from its first character that is not a blank, a tab or a CR, holds an answer:
// it is not empty and not a comment.
bool holds_answer(std::string_view line) {
  return !line.empty() && line.front() != '!' && line.front() != '#';
}

UnreadLine unread_line(long number, std::string_view line) {
  const std::size_t last = line.find_last_not_of(" \t\r");
  return {number, std::string(line.substr(0, last + 1))};
}

// The first line from next that holds an answer, at most limit bytes looked at; number counts the
// lines read, those looked at included.
std::optional<UnreadLine> first_answer_line(const NextByte& next, long& number, std::size_t limit) {
  std::string line;  // from its first character that is not a blank, a tab or a CR
  for (std::size_t looked = 0; looked < limit; ++looked) {
    const int c = next();
    if (c < 0) break;
    if (c == '\n') {
      ++number;
      if (holds_answer(line)) return unread_line(number, line);
      line.clear();
    } else if (line.empty() && is_line_blank(c)) {
      continue;
    } else if (line.size() < unread_text_length) {
      line.push_back(static_cast<char>(c));
    } else if (holds_answer(line)) {
      return unread_line(number + 1, line);  // enough of it to show
    }
  }
  if (!holds_answer(line)) return std::nullopt;
  return unread_line(++number, line);  // a last line without LF
}

// While it lives, a read of standard input gives at once what is there (O_NONBLOCK), never waiting
// for a writer that keeps its pipe open.
class ReadingWithoutWaiting {
 public:
  ReadingWithoutWaiting() : flags_(::fcntl(STDIN_FILENO, F_GETFL)) {
    if (flags_ < 0) return;
    set_ = (flags_ & O_NONBLOCK) != 0 || ::fcntl(STDIN_FILENO, F_SETFL, flags_ | O_NONBLOCK) == 0;
    restore_ = set_ && (flags_ & O_NONBLOCK) == 0;
  }
  ~ReadingWithoutWaiting() {
    if (restore_) ::fcntl(STDIN_FILENO, F_SETFL, flags_);
  }
  ReadingWithoutWaiting(const ReadingWithoutWaiting&) = delete;
  ReadingWithoutWaiting& operator=(const ReadingWithoutWaiting&) = delete;
  bool set() const { return set_; }

 private:
  int flags_;
  bool set_ = false, restore_ = false;
};

// A byte of the C stream of standard input, which std::cin reads through; -1 at its end or when
// nothing more is there now, which is no error of the stream: a later read waits as before.
int next_standard_byte() {
  errno = 0;
  const int c = std::getc(stdin);
  if (c != EOF) return c;
  if (std::ferror(stdin) && (errno == EAGAIN || errno == EWOULDBLOCK)) std::clearerr(stdin);
  return -1;
}

// The most bytes looked at in an input other than a regular file: the largest buffer of a pipe.
constexpr std::size_t pipe_look_limit = std::size_t{1} << 20;

}  // namespace

std::optional<UnreadLine> unread_input_line() {
  Units& u = units();
  if (!u.input_read || standard_input_is_terminal()) return std::nullopt;
  if (u.pushed_back) {
    const std::string_view line = *u.pushed_back;
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first != std::string_view::npos && holds_answer(line.substr(first))) {
      const UnreadLine unread = unread_line(u.input_lines, line.substr(first, unread_text_length));
      u.pushed_back.reset();
      return unread;
    }
  }
  long number = u.input_lines + u.empty_lines_back;
  std::optional<UnreadLine> found;
  if (u.in) {
    std::istream& in = *u.in;
    found = first_answer_line([&in] { return in.get(); }, number, SIZE_MAX);
  } else if (struct stat st {}; ::fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode)) {
    found = first_answer_line(next_standard_byte, number, SIZE_MAX);
  } else if (const ReadingWithoutWaiting now; now.set()) {
    found = first_answer_line(next_standard_byte, number, pipe_look_limit);
  }
  if (found) {
    u.input_lines = number;
    u.empty_lines_back = 0;
  } else {
    // The lines passed over are read again as empty lines: korvel6's key wait at the end takes one
    // from a pipe whose writer keeps it open.
    u.empty_lines_back = number - u.input_lines;
  }
  return found;
}

void set_standard_output(std::ostream* out) {
  units().out = out;
  units().screen_line_open = false;
}

void set_standard_error(std::ostream* err) { units().err = err; }

int write_error_line(std::string_view text) {
  standard_out().flush();
  std::ostream& err = standard_err();
  err.write(text.data(), static_cast<std::streamsize>(text.size()));
  err.put('\n');
  err.flush();
  return err ? ok : write_failed;
}

}  // namespace rt

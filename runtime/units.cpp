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
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <random>

#include "status.hpp"

namespace rt {
namespace {

enum class LastOp { none, read, write };

struct FileUnit {
  std::FILE* fp = nullptr;
  std::string path;
  std::string new_path;  // the new file written whole, renamed to target at close ("" when in place)
  std::string target;    // the name new_path takes (path, or the file a link at path points to)
  int pending_slot = -1;  // where the signal handler finds new_path
  Form form = Form::formatted;
  bool scratch = false;
  bool failed = false;  // a write failed: the file is not whole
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
  int failure_errno = 0;  // errno of the last failed file operation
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
  return status;
}

// A failed write leaves the unit failed, so its file is never taken as whole.
int write_failure(FileUnit& f) {
  f.failed = true;
  return failure(write_failed);
}

// The name a whole file is renamed to: a link under path is followed, so the file it points to
// is the one replaced and the link stays.
std::string rename_target(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return path;
  std::string resolved(real);
  std::free(real);
  return resolved;
}

// The new files being written whole, by absolute path, in storage that a signal handler can read:
// a run stopped by SIGINT, SIGTERM or SIGHUP removes them before it ends, so that it leaves only
// the earlier whole files behind.
constexpr int pending_slots = 64;
char pending_paths[pending_slots][PATH_MAX];
volatile std::sig_atomic_t pending_used[pending_slots];

extern "C" void remove_pending_and_end(int signal_number) {
  for (int i = 0; i < pending_slots; ++i)
    if (pending_used[i]) ::unlink(pending_paths[i]);
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

// Installs the handler for the signals that end a run, where the program left their default.
void remove_pending_on_signals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction current {};
    if (::sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = remove_pending_and_end;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_number, &action, nullptr);
  }
}

// The slot that holds path for the handler, -1 when none is free or the path does not fit.
int hold_pending(const std::string& path) {
  std::string absolute = path;
  if (path.empty() || path[0] != '/') {
    char here[PATH_MAX];
    if (!::getcwd(here, sizeof here)) return -1;
    absolute = std::string(here) + "/" + path;
  }
  if (absolute.size() >= PATH_MAX) return -1;
  for (int i = 0; i < pending_slots; ++i) {
    if (pending_used[i]) continue;
    std::memcpy(pending_paths[i], absolute.c_str(), absolute.size() + 1);
    pending_used[i] = 1;
    return i;
  }
  return -1;
}

void release_pending(int slot) {
  if (slot >= 0) pending_used[slot] = 0;
}

// Creates a new file beside target, named ".<name>.<6 random letters>", for writing; nullptr (with
// errno set) when the folder does not take it.
std::FILE* create_beside(const std::string& target, std::string& created) {
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  static std::mt19937_64 draw(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                              static_cast<std::uint64_t>(::getpid()));
  static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = folder + "." + name + ".";
    for (int i = 0; i < 6; ++i) candidate += letters[draw() % (sizeof(letters) - 1)];
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return nullptr;
    }
    // The new file keeps the permissions of the one it replaces.
    if (struct stat earlier {}; ::stat(target.c_str(), &earlier) == 0) ::fchmod(fd, earlier.st_mode & 07777);
    std::FILE* fp = ::fdopen(fd, "wb");
    if (!fp) {
      const int saved = errno;
      ::close(fd);
      ::unlink(candidate.c_str());
      errno = saved;
      return nullptr;
    }
    created = std::move(candidate);
    return fp;
  }
  errno = EEXIST;
  return nullptr;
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
  if (options.status == FileStatus::old && !exists) return file_missing;
  struct stat st {};
  const bool regular = exists && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  // A directory opens for reading as a C stream on this system and only fails at the first read;
  // refusing it here gives the caller its open error.
  if (exists && S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return failure(open_failed);
  }
  if (options.status == FileStatus::new_file && exists) return already_exists;
  if (options.live && options.action != Action::read && regular) {
    if (::unlink(path.c_str()) != 0) return failure(open_failed);
    exists = false;
  }
  const bool keep = exists && (options.status == FileStatus::old || options.status == FileStatus::unknown ||
                               options.status == FileStatus::new_file);
  const bool whole = options.action == Action::write && options.position == Position::rewind && !options.live &&
                     options.status != FileStatus::old && options.status != FileStatus::scratch &&
                     (regular || !exists);
  const char* mode = nullptr;
  switch (options.action) {
    case Action::read:
      if (!exists) return file_missing;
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
  if (whole) {
    f.target = rename_target(path);
    // The signals that end a run wait until the new file is where the handler finds it.
    remove_pending_on_signals();
    sigset_t ending, previous;
    sigemptyset(&ending);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, signal_number);
    ::sigprocmask(SIG_BLOCK, &ending, &previous);
    f.fp = create_beside(f.target, f.new_path);
    const int saved = errno;
    if (f.fp) f.pending_slot = hold_pending(f.new_path);
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    errno = saved;
  } else {
    f.fp = std::fopen(path.c_str(), mode);
  }
  if (!f.fp) return failure(open_failed);
  f.path = path;
  f.form = options.form;
  f.scratch = options.status == FileStatus::scratch;
  if (options.position == Position::append) std::fseek(f.fp, 0, SEEK_END);
  else f.truncate_on_write = regular || !exists;  // a device or pipe cannot be cut
  units().files[unit] = std::move(f);
  return ok;
}

int close_unit(int unit, bool delete_file) {
  FileUnit* f = find(unit);
  if (!f) return unit_is_open(unit) ? ok : not_connected;
  int rc = f->failed ? write_failed : ok;
  if (std::fclose(f->fp) != 0 && rc == ok) rc = failure(write_failed);
  if (!f->new_path.empty()) {
    if (rc != ok || delete_file || f->scratch) {
      ::unlink(f->new_path.c_str());
    } else if (::rename(f->new_path.c_str(), f->target.c_str()) != 0) {
      rc = failure(write_failed);
      ::unlink(f->new_path.c_str());
    }
    release_pending(f->pending_slot);
  } else if (delete_file || f->scratch) {
    std::remove(f->path.c_str());
  }
  units().files.erase(unit);
  return rc;
}

std::string last_failure_reason() {
  const int e = units().failure_errno;
  return e == 0 ? std::string() : std::string(std::strerror(e));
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

bool file_exists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

int read_line(int unit, std::string& line) {
  line.clear();
  if (unit == input_unit) {
    Units& u = units();
    if (u.pushed_back) {
      line = std::move(*u.pushed_back);
      u.pushed_back.reset();
    } else {
      flush_unit(output_unit);
      std::istream& in = standard_in();
      errno = 0;
      if (!std::getline(in, line)) {
        // A read that failed (standard input a folder, an I/O error) is not the end of the input.
        if (in.bad() || (&in == &std::cin && std::ferror(stdin))) return failure(read_failed);
        if (line.empty()) return end_of_file;
      }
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
}

bool standard_input_is_terminal() { return units().in == nullptr && ::isatty(STDIN_FILENO) == 1; }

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

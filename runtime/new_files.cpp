// The new files of whole writes: their names, their creation, the signal handlers that remove them
// and the removal of those a killed run left.
#include "new_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <random>
#include <string_view>

namespace rt {
namespace {

constexpr char name_letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t letter_count = sizeof(name_letters) - 1;
constexpr std::size_t random_length = 4;  // drawn
constexpr std::size_t mark_length = 2;    // computed from the name and the four drawn

// The two mark characters of a new file of name whose drawn characters are drawn: FNV-1a over
// both, then a 64-bit finaliser (splitmix64's) so that every input bit reaches the low digits. A
// user's name of the same form carries the mark by chance once in 3844.
std::string mark_of(std::string_view name, std::string_view drawn) {
  std::uint64_t hash = 14695981039346656037ull;
  const auto take = [&hash](std::string_view text) {
    for (const unsigned char c : text) {
      hash ^= c;
      hash *= 1099511628211ull;
    }
  };
  take(name);
  take(".");
  take(drawn);
  hash ^= hash >> 30;
  hash *= 0xbf58476d1ce4e5b9ull;
  hash ^= hash >> 27;
  hash *= 0x94d049bb133111ebull;
  hash ^= hash >> 31;
  return {name_letters[hash % letter_count], name_letters[hash / letter_count % letter_count]};
}

// The signals whose default action ends the process and that come from outside the run: a user,
// a batch system's time or size limit, a closed pipe.
constexpr int ending_signals[] = {SIGHUP, SIGINT,  SIGQUIT, SIGTERM, SIGXCPU,
                                  SIGXFSZ, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2};

// The new files being written, by absolute path, in storage that a signal handler can read.
constexpr int pending_slots = 64;
char pending_paths[pending_slots][PATH_MAX];
volatile std::sig_atomic_t pending_used[pending_slots];

extern "C" void remove_pending_and_end(int signal_number) {
  for (int i = 0; i < pending_slots; ++i)
    if (pending_used[i]) ::unlink(pending_paths[i]);
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void remove_pending_on_signals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int signal_number : ending_signals) {
    struct sigaction current {};
    if (::sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = remove_pending_and_end;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_number, &action, nullptr);
  }
}

// Holds the signals that end a run for its lifetime, so that a new file is never created without
// the handlers knowing it, nor left when it is removed at once.
class EndingSignalsWait {
 public:
  EndingSignalsWait() {
    remove_pending_on_signals();
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal_number : ending_signals) sigaddset(&ending, signal_number);
    ::sigprocmask(SIG_BLOCK, &ending, &previous_);
  }
  ~EndingSignalsWait() {
    const int saved = errno;
    ::sigprocmask(SIG_SETMASK, &previous_, nullptr);
    errno = saved;
  }
  EndingSignalsWait(const EndingSignalsWait&) = delete;
  EndingSignalsWait& operator=(const EndingSignalsWait&) = delete;

 private:
  sigset_t previous_;
};

std::string absolute_path(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char here[PATH_MAX];
  if (!::getcwd(here, sizeof here)) return "";
  return std::string(here) + "/" + path;
}

// The slot that holds path for the handler, -1 when none is free or the path does not fit.
int hold_pending(const std::string& path) {
  const std::string absolute = absolute_path(path);
  if (absolute.empty() || absolute.size() >= PATH_MAX) return -1;
  for (int i = 0; i < pending_slots; ++i) {
    if (pending_used[i]) continue;
    std::memcpy(pending_paths[i], absolute.c_str(), absolute.size() + 1);
    pending_used[i] = 1;
    return i;
  }
  return -1;
}

bool is_pending(const std::string& absolute) {
  for (int i = 0; i < pending_slots; ++i)
    if (pending_used[i] && absolute == pending_paths[i]) return true;
  return false;
}

// The folder part of path with its '/' ("" for a name in the working folder) and the file name.
void split(const std::string& path, std::string& folder, std::string& name) {
  const std::size_t slash = path.rfind('/');
  folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// Creates a new file beside path for writing; its descriptor, or -1 with errno set.
int create_beside(const std::string& path, std::string& created) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = new_file_name(path);
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    // The new file keeps the permissions of the file it replaces.
    if (struct stat earlier {}; ::stat(path.c_str(), &earlier) == 0 && S_ISREG(earlier.st_mode))
      ::fchmod(fd, earlier.st_mode & 07777);
    created = std::move(candidate);
    return fd;
  }
  errno = EEXIST;
  return -1;
}

bool is_new_file_of(const std::string& entry, const std::string& name) {
  const std::string start = "." + name + ".";
  if (entry.size() != start.size() + random_length + mark_length || entry.compare(0, start.size(), start) != 0)
    return false;
  const std::string_view drawn = std::string_view(entry).substr(start.size(), random_length);
  for (const char c : drawn)
    if (c == '\0' || std::strchr(name_letters, c) == nullptr) return false;
  return entry.compare(start.size() + random_length, mark_length, mark_of(name, drawn)) == 0;
}

}  // namespace

std::string new_file_name(const std::string& path) {
  std::string folder, name;
  split(path, folder, name);
  // Seeded anew in a forked child, so that parent and child do not draw the same names.
  static std::mt19937_64 draw;
  static pid_t seeded_for = 0;
  if (const pid_t self = ::getpid(); self != seeded_for) {
    draw.seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
              static_cast<std::uint64_t>(self));
    seeded_for = self;
  }
  std::string drawn;
  for (std::size_t i = 0; i < random_length; ++i) drawn += name_letters[draw() % letter_count];
  return folder + "." + name + "." + drawn + mark_of(name, drawn);
}

int remove_leftover_new_files(const std::string& path) {
  std::string folder, name;
  split(path, folder, name);
  if (name.empty() || name.find('\0') != std::string::npos || folder.find('\0') != std::string::npos) return 0;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (!is_new_file_of(entry->d_name, name)) continue;
    const std::string leftover = folder + entry->d_name;
    struct stat st {};
    if (::lstat(leftover.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || is_pending(absolute_path(leftover))) continue;
    if (::unlink(leftover.c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

void take_file_size_limit_as_write_error() { std::signal(SIGXFSZ, SIG_IGN); }

namespace new_files {

std::FILE* create(const std::string& path, std::string& created, int& slot) {
  const EndingSignalsWait wait;
  const int fd = create_beside(path, created);
  if (fd < 0) return nullptr;
  std::FILE* fp = ::fdopen(fd, "wb");
  if (!fp) {
    const int saved = errno;
    ::close(fd);
    ::unlink(created.c_str());
    errno = saved;
    return nullptr;
  }
  slot = hold_pending(created);
  return fp;
}

void forget(int slot) {
  if (slot >= 0) pending_used[slot] = 0;
}

int try_create(const std::string& path) {
  const EndingSignalsWait wait;
  std::string created;
  const int fd = create_beside(path, created);
  if (fd < 0) return errno;
  ::close(fd);
  ::unlink(created.c_str());
  return 0;
}

}  // namespace new_files

}  // namespace rt

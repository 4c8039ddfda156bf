// The new files of whole writes: their names, their creation and lock, the signal handlers that
// remove them, the taking of their names and the removal of those a killed run left.
#include "new_files.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string_view>
#include <utility>

#include "directories.hpp"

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

// The folder part of path with its '/' ("" for a name in the working folder) and the file name.
void split(const std::string& path, std::string& folder, std::string& name) {
  const std::size_t slash = path.rfind('/');
  folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// Creates a new file beside path for writing, locked before it has its name: made without a name
// (O_TMPFILE), locked, then linked under the new file's name, so that no clean-up can find it
// unlocked. Where the file system makes no file without a name, it is created under its name and
// locked at once (a clean-up in that instant could take it). Its descriptor, or -1 with errno set.
int create_beside(const std::string& path, std::string& created) {
  std::string folder, name;
  split(path, folder, name);
  // The new file keeps the permissions of the file it replaces.
  struct stat earlier {};
  const bool keep_mode = ::stat(path.c_str(), &earlier) == 0 && S_ISREG(earlier.st_mode);
  const auto made = [&](int fd) {
    ::flock(fd, LOCK_EX | LOCK_NB);  // a file no other process can have opened yet
    if (keep_mode) ::fchmod(fd, earlier.st_mode & 07777);
  };
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return -1;
  if (fd >= 0) {
    made(fd);
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string candidate = new_file_name(path);
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        created = std::move(candidate);
        return fd;
      }
      if (errno != EEXIST) break;
    }
    const int reason = errno;
    ::close(fd);
    errno = reason;
    if (reason != ENOENT) return -1;
    // No /proc to link from: the file is made under its name below.
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = new_file_name(path);
    fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    made(fd);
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

// Removes the regular file at path when no process holds its lock: it is locked here first, and
// removed only while it is the file under the name. A file that cannot be opened, or whose file
// system takes no lock, stays: nothing tells whether a running process writes it.
bool remove_unheld(const std::string& path) {
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return false;
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat held {};
  const bool removed = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
                       ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
                       held.st_ino == named.st_ino && ::unlink(path.c_str()) == 0;
  ::close(fd);
  return removed;
}

std::function<void(const std::string&)>& before_taking_hook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

// Moves from to the name to when nothing stands there at that instant: 0, or -1 with errno
// (EEXIST when something does).
int move_to_free_name(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A file system without that rename: a hard link fails on a taken name too.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) return -1;
  // Nor links: the name is looked at once more, and the rename leaves the instant between open.
  if (file_identity(to).present) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(from.c_str(), to.c_str());
}

// Swaps the files under the names a and b: 0, or -1 with errno (EINVAL on a file system that
// cannot).
int swap_names(const std::string& a, const std::string& b) {
  return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
}

new_files::Taken verdict(new_files::Found found) {
  switch (found) {
    case new_files::Found::foreign: return new_files::Taken::foreign;
    case new_files::Found::held: return new_files::Taken::held;
    case new_files::Found::unreadable: return new_files::Taken::failed;
    case new_files::Found::replaceable: break;
  }
  return new_files::Taken::taken;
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
  while (const dirent* entry = ::readdir(dir))
    if (is_new_file_of(entry->d_name, name) && remove_unheld(folder + entry->d_name)) ++removed;
  ::closedir(dir);
  return removed;
}

void take_file_size_limit_as_write_error() { std::signal(SIGXFSZ, SIG_IGN); }

namespace new_files {

int create_file(const std::string& path, std::string& created, int& slot) {
  const EndingSignalsWait wait;
  const int fd = create_beside(path, created);
  if (fd >= 0) slot = hold_pending(created);
  return fd;
}

std::FILE* create(const std::string& path, std::string& created, int& slot, int& lock) {
  const EndingSignalsWait wait;
  const int fd = create_beside(path, created);
  if (fd < 0) return nullptr;
  // The lock belongs to the open file, which this second descriptor keeps open after the stream's
  // close, until the new file has its name.
  lock = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  std::FILE* fp = lock < 0 ? nullptr : ::fdopen(fd, "wb");
  if (!fp) {
    const int saved = errno;
    ::close(fd);
    release(lock);
    lock = -1;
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

void release(int lock) {
  if (lock >= 0) ::close(lock);
}

int try_create(const std::string& path) {
  const EndingSignalsWait wait;
  std::string created;
  const int fd = create_beside(path, created);
  if (fd < 0) return errno;
  ::unlink(created.c_str());
  ::close(fd);
  return 0;
}

// The file checked under the name is replaced only while it is still the one there. Where the name
// held a file, the new file and it swap names (renameat2 RENAME_EXCHANGE) in one step, so that no
// instant is left in which a third file put under the name could be replaced unseen: the file the
// swap moved out is the one checked (it goes), or else a file put there since the check, which is
// checked in turn and, when it may not be replaced, swapped back under the name. The checks claim
// (lock) what they let go, so that processes taking one name at one instant replace its files one
// after another; a link that leads nowhere, which nothing can lock, is replaced under the claim of
// its folder (or unclaimed, when a run working there holds the folder's lock). The file checked is
// held open meanwhile, so that no other file can take its identity. Left open: a file that a
// program taking no such claims puts under the name in the microseconds between the swap and the
// swap back stays at the new file's name (this run's new file is then gone); on a file system that
// cannot swap names the checked file is replaced by a plain rename, the instant between the last
// look and the rename left open.
Taken take_name(const std::string& created, const std::string& path, const FoundCheck& check) {
  const EndingSignalsWait wait;
  const FileIdentity mine = file_identity(created);
  if (!mine.present) return Taken::failed;
  // The new file goes whenever it does not take the name (only while it is still this run's).
  const auto give_up = [&](Taken outcome) {
    const int reason = errno;
    if (file_identity(created).same_as(mine)) ::unlink(created.c_str());
    errno = reason;
    return outcome;
  };
  std::string folder, name;
  split(path, folder, name);
  const auto& hook = before_taking_hook();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int there = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (there < 0) {
      if (errno != ENOENT) return give_up(Taken::failed);
      if (hook) hook(path);
      if (move_to_free_name(created, path) == 0) return Taken::taken;
      if (errno == EEXIST) continue;  // put there meanwhile: checked now
      return give_up(Taken::failed);
    }
    // Held open until this look ends, so that no other file can take the identity of the one checked.
    const struct Held {
      int fd;
      ~Held() { ::close(fd); }
    } holding{there};
    struct stat held {}, target {};
    ::fstat(there, &held);
    if (S_ISDIR(held.st_mode)) {
      errno = EISDIR;  // no file takes a folder's name
      return give_up(Taken::failed);
    }
    const FileIdentity before{static_cast<std::uint64_t>(held.st_dev), static_cast<std::uint64_t>(held.st_ino), true};
    std::optional<Claim> leads_nowhere;
    if (S_ISLNK(held.st_mode) && ::stat(path.c_str(), &target) != 0) {
      leads_nowhere.emplace(folder.empty() ? "." : folder, std::chrono::seconds(1));
      // A run working in the folder holds its lock for the whole run, not for one taking: the
      // taking goes on unclaimed, the swap below checking what it moves out.
      if (leads_nowhere->result() == LockResult::held_elsewhere) leads_nowhere.reset();
    }
    const Found found = check(path);
    const int check_reason = errno;
    if (!file_identity(path).same_as(before)) continue;  // replaced while it was read
    if (found != Found::replaceable) {
      errno = check_reason;
      return give_up(verdict(found));
    }
    if (hook) hook(path);
    if (swap_names(created, path) != 0) {
      if (errno == ENOENT) continue;  // the name went meanwhile
      if (errno != EINVAL && errno != ENOSYS) return give_up(Taken::failed);
      if (!file_identity(path).same_as(before)) continue;
      if (::rename(created.c_str(), path.c_str()) != 0) return give_up(Taken::failed);
      return Taken::taken;
    }
    // The new file has the name, and its own name the file that was there.
    const Found moved = file_identity(created).same_as(before) ? Found::replaceable : check(created);
    if (moved == Found::replaceable) {
      ::unlink(created.c_str());
      return Taken::taken;
    }
    const int reason = errno;
    swap_names(created, path);
    errno = reason;
    return give_up(verdict(moved));
  }
  errno = EBUSY;  // the name changed at every look
  return give_up(Taken::failed);
}

void set_before_taking_name(std::function<void(const std::string& path)> hook) {
  before_taking_hook() = std::move(hook);
}

}  // namespace new_files

}  // namespace rt

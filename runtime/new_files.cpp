// The new files of whole writes: their names, their creation and lock, the signal handlers that
// remove them, the taking of their names and the removal of those a killed run left.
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
#include <ctime>
#include <map>
#include <optional>
#include <random>
#include <string_view>
#include <utility>

#include "directories.hpp"
#include "file_locks.hpp"

namespace rt {
namespace {

constexpr char name_letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t letter_count = sizeof(name_letters) - 1;
constexpr std::size_t random_length = 4;  // drawn
constexpr std::size_t mark_length = 2;    // computed from the name and the four drawn

// The two mark characters of a new file of name whose drawn characters are drawn, separator the
// character between the name and them ('.' for a new file, ',' for one being made): FNV-1a over
// the three, then a 64-bit finaliser (splitmix64's) so that every input bit reaches the low
// digits. A user's name of the same form carries the mark by chance once in 3844.
std::string mark_of(std::string_view name, std::string_view drawn, char separator = '.') {
  std::uint64_t hash = 14695981039346656037ull;
  const auto take = [&hash](std::string_view text) {
    for (const unsigned char c : text) {
      hash ^= c;
      hash *= 1099511628211ull;
    }
  };
  take(name);
  take(std::string_view(&separator, 1));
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

// The hooks and faults that tests put into the layer.
std::function<void(const std::string&)>& before_taking_hook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}
std::function<int(const std::string&)>& before_flushing_hook() {
  static std::function<int(const std::string&)> hook;
  return hook;
}
std::function<void(const std::string&)>& before_locking_hook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}
int unnamed_file_error = 0;

// A name of the form ".NAME" separator, four drawn letters or digits and the two that mark them.
std::string marked_name(const std::string& path, char separator) {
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
  return folder + "." + name + separator + drawn + mark_of(name, drawn, separator);
}

// True when entry is a name of that form of the file name name.
bool is_marked_name_of(const std::string& entry, const std::string& name, char separator) {
  const std::string start = "." + name + separator;
  if (entry.size() != start.size() + random_length + mark_length || entry.compare(0, start.size(), start) != 0)
    return false;
  const std::string_view drawn = std::string_view(entry).substr(start.size(), random_length);
  for (const char c : drawn)
    if (c == '\0' || std::strchr(name_letters, c) == nullptr) return false;
  return entry.compare(start.size() + random_length, mark_length, mark_of(name, drawn, separator)) == 0;
}

// True when the open file fd is the file under path.
bool still_named(const std::string& path, int fd) {
  struct stat named {}, open {};
  return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev &&
         named.st_ino == open.st_ino;
}

// Moves from to the name to when nothing stands there at that instant: 0, or -1 with errno (EEXIST
// when something does). Where the file system cannot rename without replacing (renameat2
// RENAME_NOREPLACE refused: bindfs and other FUSE mounts, NFS), the name is looked at and the file
// renamed: a rename keeps the file, and the lock taken on it, where a hard link would make another
// of it on a FUSE mount. The look and the rename go under the claim of to's folder, so that
// processes taking one name at one instant take it one after another (a run that holds the
// folder's lock for its whole run is waited for a second, then the move goes on unclaimed); drawn:
// to is a drawn name (new_file_name), which no other process takes at that instant in practice,
// and goes unclaimed.
int move_to_free_name(const std::string& from, const std::string& to, bool drawn = false) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  std::optional<Claim> folder_claim;
  if (!drawn) {
    std::string folder, name;
    split(to, folder, name);
    folder_claim.emplace(folder.empty() ? "." : folder, std::chrono::seconds(1));
    if (folder_claim->result() == LockResult::lock_failed) {
      errno = folder_claim->reason();
      return -1;
    }
  }
  if (file_identity(to).present) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(from.c_str(), to.c_str());
}

// Creates a new file beside path for writing, locked before it has its name: made without a name
// (O_TMPFILE), locked, then linked under the new file's name, so that no clean-up can find it
// unlocked. Where the file system makes no file without a name, it is made under a name of the
// form the clean-up leaves while it is new (creating_file_name), locked there, and only then
// renamed to the new file's name (a rename, which the lock follows). Its descriptor, or -1 with
// errno set; lock_error as create_file gives it. hooked: the test's hook before the lock is called
// (not for the probe of locks_follow_names).
int create_beside(const std::string& path, std::string& created, int& lock_error, bool hooked = true) {
  lock_error = 0;
  std::string folder, name;
  split(path, folder, name);
  // The new file keeps the permissions of the file it replaces.
  struct stat earlier {};
  const bool keep_mode = ::stat(path.c_str(), &earlier) == 0 && S_ISREG(earlier.st_mode);
  // What the new file's lock gave (error, 0 when taken): false (errno set) when the lock failed. A
  // file system that takes no lock leaves it unlocked: nothing could tell two processes apart there.
  const auto locked = [&](int fd, int error) {
    lock_error = error;
    if (error != 0 && !file_locks::takes_none(error)) {
      errno = error;
      return false;
    }
    if (keep_mode) ::fchmod(fd, earlier.st_mode & 07777);
    return true;
  };
  int fd = -1;
  if (unnamed_file_error != 0) errno = unnamed_file_error;
  else fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return -1;
  if (fd >= 0) {
    if (!locked(fd, file_locks::lock(fd, false))) {  // a file no other process can have opened yet
      ::close(fd);
      errno = lock_error;
      return -1;
    }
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
    // No /proc to link from: the file is made under a name below.
    lock_error = 0;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string creating = creating_file_name(path);
    fd = ::open(creating.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    if (const auto& hook = before_locking_hook(); hook && hooked) hook(creating);
    const int error = file_locks::lock(fd, false);
    // A clean-up took it before the lock (it holds the lock, or removed the file; only one that
    // waited a minute between its making and its lock meets this): another is made.
    if (error == EWOULDBLOCK || !still_named(creating, fd)) {
      ::close(fd);
      continue;
    }
    const auto give_up = [&] {
      const int reason = errno;
      if (still_named(creating, fd)) ::unlink(creating.c_str());
      ::close(fd);
      errno = reason;
      return -1;
    };
    if (!locked(fd, error)) return give_up();
    int moved = -1;
    for (int move = 0; move < 100 && moved != 0; ++move) {
      std::string candidate = new_file_name(path);
      moved = move_to_free_name(creating, candidate, true);
      if (moved == 0) created = std::move(candidate);
      else if (errno != EEXIST) break;
    }
    if (moved == 0) return fd;
    if (errno == ENOENT && !still_named(creating, fd)) {  // taken unlocked, where no lock is taken
      ::close(fd);
      continue;
    }
    return give_up();
  }
  errno = EEXIST;
  return -1;
}

// Opens the file at path (never a link) to lock it: for reading, or for writing where it cannot be
// read. The descriptor, or -1 with errno set.
int open_to_lock(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0 || errno != EACCES) return fd;
  return ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// Removes the regular file at path when no process holds its lock: it is locked here first, and
// removed only while it is the file under the name. A file that cannot be opened, or whose file
// system takes no lock, stays (nothing tells whether a running process writes it), unless
// unlocked_too: then only a lock another process holds, or a lock that failed, keeps it.
bool remove_unheld(const std::string& path, bool unlocked_too = false) {
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return false;
  const int fd = open_to_lock(path);
  if (fd < 0) return false;
  const int locked = file_locks::lock(fd, false);
  const bool removed = (locked == 0 || (unlocked_too && file_locks::takes_none(locked))) &&
                       still_named(path, fd) && ::unlink(path.c_str()) == 0;
  ::close(fd);
  return removed;
}

// How long a file under a name of creating_file_name's form stays untouched by the clean-up: its
// maker holds it unlocked for microseconds, between its making and its lock.
constexpr std::time_t creating_files_kept_for = 60;

// Removes the file at path, of creating_file_name's form, when a killed run left it: empty, last
// changed creating_files_kept_for seconds or more ago, and unheld (remove_unheld, unlocked too).
bool remove_left_creating_file(const std::string& path) {
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_size != 0) return false;
  if (std::time(nullptr) - named.st_mtime < creating_files_kept_for) return false;
  return remove_unheld(path, true);
}

// Set by tests: a lock is not met through another name of its file.
bool locks_stay_behind_for_tests = false;

// The folders where this process found whether a new file's lock is met through the names the file
// takes (0) or not (locks_stay_behind), by the folder's device and inode.
std::map<std::pair<std::uint64_t, std::uint64_t>, int>& found_folders() {
  static std::map<std::pair<std::uint64_t, std::uint64_t>, int> found;
  return found;
}

// The key of the folder of path in found_folders, none when nothing stands there.
std::optional<std::pair<std::uint64_t, std::uint64_t>> folder_key(const std::string& path) {
  std::string folder, name;
  split(path, folder, name);
  const FileIdentity place = file_identity(folder.empty() ? "." : folder);
  if (!place.present) return std::nullopt;
  return std::pair{place.device, place.inode};
}

// Nothing could be found: the file could not be opened again, or moved.
constexpr int not_found = -1;

// Whether the lock that this process holds on the file at path is met through path: a lock taken
// there from a new open file, without waiting, is refused (0), or taken (locks_stay_behind); else
// the errno of that lock's failure, or not_found when the file cannot be opened.
int lock_met_at(const std::string& path) {
  const int fd = open_to_lock(path);
  if (fd < 0) return not_found;
  const int error = file_locks::lock(fd, false);
  ::close(fd);
  if (error == EWOULDBLOCK) return locks_stay_behind_for_tests ? locks_stay_behind : 0;
  return error == 0 ? locks_stay_behind : error;
}

// Whether the lock that this process holds on its new file at created is met through that name and,
// once the file is moved to another new file's name of path as a new file takes a name, through
// that one (created then holds it): as lock_met_at gives it.
int lock_follows(const std::string& path, std::string& created) {
  if (const int met = lock_met_at(created); met != 0) return met;
  const std::string moved = new_file_name(path);
  if (move_to_free_name(created, moved, true) != 0) return not_found;
  created = moved;
  return lock_met_at(created);
}

// Creates a new file of path and removes it again, with the signals that end a run waiting
// meanwhile (try_create); names_checked: whether its lock is met through the names it takes is
// found too, once for its folder (lock_follows; the test's hook before the lock is not called):
// where it is not, lock_error is locks_stay_behind (or the errno by which the file system takes no
// lock), and a lock that failed on the way fails the whole (its errno, in lock_error too).
int try_new_file(const std::string& path, int& lock_error, bool names_checked) {
  const EndingSignalsWait wait;
  std::string created;
  const int fd = create_beside(path, created, lock_error, !names_checked);
  if (fd < 0) return errno;
  int failed = 0;
  if (names_checked && lock_error == 0) {
    const auto key = folder_key(path);
    auto& found = found_folders();
    int follows = not_found;
    if (const auto known = key ? found.find(*key) : found.end(); known != found.end()) follows = known->second;
    else follows = lock_follows(path, created);
    if (follows == 0 || follows == locks_stay_behind) {
      if (key) found.emplace(*key, follows);
      lock_error = follows;
    } else if (follows != not_found) {
      lock_error = follows;
      if (!file_locks::takes_none(follows)) failed = follows;
    }
  }
  ::unlink(created.c_str());
  ::close(fd);
  return failed;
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

// Flushes the folder (a path ending in '/', "" for the working folder) to disk, so that the names
// given in it stay after a failing node: 0, or the errno of the failure. A folder that cannot be
// read (write and search permission only) cannot be opened to be flushed: nothing is done.
int flush_folder(const std::string& folder) {
  const std::string path = folder.empty() ? "." : folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder;
  if (const auto& hook = before_flushing_hook(); hook)
    if (const int error = hook(path); error != 0) return error;
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno == EACCES ? 0 : errno;
  int error = 0;
  while (::fsync(fd) != 0)
    if (errno != EINTR) {
      error = errno == EINVAL ? 0 : errno;
      break;
    }
  ::close(fd);
  return error;
}

}  // namespace

std::string new_file_name(const std::string& path) { return marked_name(path, '.'); }

std::string creating_file_name(const std::string& path) { return marked_name(path, ','); }

int remove_leftover_new_files(const std::string& path) {
  std::string folder, name;
  split(path, folder, name);
  if (name.empty() || name.find('\0') != std::string::npos || folder.find('\0') != std::string::npos) return 0;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  // Where a lock is not met through the names its file takes, an unlocked new file may be one that
  // a running process writes: such files stay (found once a file of that form is there). A file of
  // the first form (creating_file_name) is locked under that very name, where its lock is met.
  std::optional<bool> locks_met;
  while (const dirent* entry = ::readdir(dir)) {
    if (is_marked_name_of(entry->d_name, name, '.')) {
      if (!locks_met) locks_met = new_files::locks_follow_names(path) == 0;
      if (*locks_met && remove_unheld(folder + entry->d_name)) ++removed;
    }
    if (is_marked_name_of(entry->d_name, name, ',') && remove_left_creating_file(folder + entry->d_name)) ++removed;
  }
  ::closedir(dir);
  return removed;
}

void take_file_size_limit_as_write_error() { std::signal(SIGXFSZ, SIG_IGN); }

namespace new_files {

int flush_to_disk(int fd, const std::string& path) {
  if (const auto& hook = before_flushing_hook(); hook)
    if (const int error = hook(path); error != 0) return error;
  while (::fdatasync(fd) != 0)
    if (errno != EINTR) return errno == EINVAL ? 0 : errno;
  return 0;
}

int create_file(const std::string& path, std::string& created, int& slot, int& lock_error) {
  const EndingSignalsWait wait;
  const int fd = create_beside(path, created, lock_error);
  if (fd >= 0) slot = hold_pending(created);
  return fd;
}

std::FILE* create(const std::string& path, std::string& created, int& slot, int& lock) {
  const EndingSignalsWait wait;
  int lock_error = 0;
  const int fd = create_beside(path, created, lock_error);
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

int try_create(const std::string& path, int& lock_error) { return try_new_file(path, lock_error, false); }

int locks_follow_names(const std::string& path) {
  if (const auto key = folder_key(path))
    if (const auto known = found_folders().find(*key); known != found_folders().end()) return known->second;
  int lock_error = 0;
  try_new_file(path, lock_error, true);
  return lock_error;
}

int try_locks(const std::string& path, int& lock_error) { return try_new_file(path, lock_error, true); }

// The file checked under the name is replaced only while it is still the one there. Where the name
// held a file, the new file and it swap names (renameat2 RENAME_EXCHANGE) in one step, so that no
// instant is left in which a third file put under the name could be replaced unseen: the file the
// swap moved out is checked again, whatever its identity (the one checked, which a writer may have
// changed in place since, or a file put there since the check; only the very link checked, when it
// led nowhere, goes unread), and, when it may not be replaced, swapped back under the name. The
// checks claim (lock) what they let go, so that processes taking one name at one instant replace
// its files one after another; a link that leads nowhere, which nothing can lock, is replaced under
// the claim of its folder (or unclaimed, when a run working there holds the folder's lock). The file
// checked is held open meanwhile, so that no other file can take its identity. Left open: a file that a
// program taking no such claims puts under the name in the microseconds between the swap and the
// swap back stays at the new file's name (this run's new file is then gone); on a file system that
// cannot swap names the checked file is replaced by a plain rename, the instant between the last
// look and the rename left open.
Taken take_name(int fd, const std::string& created, const std::string& path, const FoundCheck& check,
                const std::function<void()>& named) {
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
  // What the new file holds is on disk before the name leads to it.
  if (const int error = flush_to_disk(fd, created); error != 0) {
    errno = error;
    return give_up(Taken::failed);
  }
  std::string folder, name;
  split(path, folder, name);
  // The name now leads to the new file: the folder is flushed, so that it still does after a
  // failing node. A flush that fails leaves the name with the new file, told apart from a failed
  // taking.
  const auto taken = [&folder, &named] {
    if (named) named();
    if (const int error = flush_folder(folder); error != 0) {
      errno = error;
      return Taken::unflushed;
    }
    return Taken::taken;
  };
  const auto& hook = before_taking_hook();
  if (!check) {
    if (hook) hook(path);
    if (::rename(created.c_str(), path.c_str()) != 0) return give_up(Taken::failed);
    return taken();
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int there = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (there < 0) {
      if (errno != ENOENT) return give_up(Taken::failed);
      if (hook) hook(path);
      if (move_to_free_name(created, path) == 0) return taken();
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
    const bool led_nowhere = S_ISLNK(held.st_mode) && ::stat(path.c_str(), &target) != 0;
    if (led_nowhere) {
      leads_nowhere.emplace(folder.empty() ? "." : folder, std::chrono::seconds(1));
      // A run working in the folder holds its lock for the whole run, not for one taking: the
      // taking goes on unclaimed, the swap below checking what it moves out.
      if (leads_nowhere->result() == LockResult::held_elsewhere) leads_nowhere.reset();
      else if (leads_nowhere->result() == LockResult::lock_failed) {
        errno = leads_nowhere->reason();
        return give_up(Taken::failed);
      }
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
      return taken();
    }
    // The new file has the name, and its own name the file that was there: checked again, for it
    // may have been changed in place since the check, or be another file put there since. A link
    // that led nowhere and is still the one checked is let go unread: a link's text never changes,
    // and one that loops back to the name would now lead to this run's own new file.
    if (led_nowhere && file_identity(created).same_as(before)) {
      ::unlink(created.c_str());
      return taken();
    }
    const Found moved = check(created);
    if (moved == Found::replaceable) {
      ::unlink(created.c_str());
      return taken();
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

void set_before_flushing(std::function<int(const std::string& path)> hook) {
  before_flushing_hook() = std::move(hook);
}

void set_unnamed_file_error(int error) { unnamed_file_error = error; }

void set_before_locking(std::function<void(const std::string& path)> hook) { before_locking_hook() = std::move(hook); }

void set_locks_stay_behind(bool stay) {
  locks_stay_behind_for_tests = stay;
  found_folders().clear();
}

}  // namespace new_files

}  // namespace rt

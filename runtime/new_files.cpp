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

namespace rt {
namespace {

constexpr char name_letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t random_length = 6;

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
  std::string folder, name;
  split(path, folder, name);
  static std::mt19937_64 draw(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                              static_cast<std::uint64_t>(::getpid()));
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = folder + "." + name + ".";
    for (std::size_t i = 0; i < random_length; ++i) candidate += name_letters[draw() % (sizeof(name_letters) - 1)];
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
  if (entry.size() != start.size() + random_length || entry.compare(0, start.size(), start) != 0) return false;
  for (std::size_t i = start.size(); i < entry.size(); ++i)
    if (std::strchr(name_letters, entry[i]) == nullptr || entry[i] == '\0') return false;
  return true;
}

}  // namespace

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

// Directory services over std::filesystem, every call in its non-throwing form.
#include "directories.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace rt {

std::string current_directory() {
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  return ec ? std::string() : here.string();
}

bool change_directory(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  std::error_code ec;
  fs::current_path(path, ec);
  return !ec;
}

bool is_directory(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool is_regular_file(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool is_symbolic_link(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool is_empty_file(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
}

bool make_directories(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  std::error_code ec;
  fs::create_directories(path, ec);
  return is_directory(path);
}

bool list_files(const std::string& folder, std::vector<std::string>& names) {
  names.clear();
  if (folder.empty() || folder.find('\0') != std::string::npos) return false;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return false;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return false;
    std::error_code type_ec;
    if (it->is_regular_file(type_ec)) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return true;
}

bool remove_file(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool same_file(const std::string& a, const std::string& b) {
  if (a.find('\0') != std::string::npos || b.find('\0') != std::string::npos) return false;
  struct stat sa {}, sb {};
  return !a.empty() && !b.empty() && ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

namespace {

// The descriptors that hold this process's locks, by the path they were taken for.
std::map<std::string, int>& held_locks() {
  static std::map<std::string, int> locks;
  return locks;
}

// True when the descriptor's file is the one now under path.
bool under_name(const std::string& path, int fd) {
  struct stat now {}, held {};
  return ::stat(path.c_str(), &now) == 0 && ::fstat(fd, &held) == 0 && now.st_dev == held.st_dev &&
         now.st_ino == held.st_ino;
}

// Takes the exclusive lock of fd without waiting: taken, held_elsewhere or failed.
LockResult lock_now(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return LockResult::taken;
  return errno == EWOULDBLOCK ? LockResult::held_elsewhere : LockResult::failed;
}

// Keeps fd as this process's lock taken for path, giving up the one held for it before.
void keep_lock(const std::string& path, int fd) {
  auto& locks = held_locks();
  const auto held = locks.find(path);
  if (held != locks.end()) {
    ::close(held->second);
    held->second = fd;
  } else {
    locks.emplace(path, fd);
  }
}

}  // namespace

LockResult lock_file(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return LockResult::failed;
  const auto held = held_locks().find(path);
  if (held != held_locks().end() && under_name(path, held->second)) return LockResult::taken;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return LockResult::failed;
  const LockResult lock = lock_now(fd);
  if (lock != LockResult::taken) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return lock;
  }
  keep_lock(path, fd);
  return LockResult::taken;
}

namespace {

// The descriptor of this process's lock on the folder at path, -1 when it holds none.
int own_folder_lock(const std::string& path) {
  struct stat folder {}, held {};
  if (::stat(path.c_str(), &folder) != 0) return -1;
  for (const auto& [key, fd] : held_locks())
    if (::fstat(fd, &held) == 0 && held.st_dev == folder.st_dev && held.st_ino == folder.st_ino) return fd;
  return -1;
}

// Removes the dangling link under path. Nothing can open it, so nothing holds its lock: the
// removal waits for the lock of its folder (a second or so at most), so that no other process
// removing it too takes away what a third one put under the name meanwhile. taken when the name is
// free of it, held_elsewhere when the folder's lock stays held, failed when it cannot go.
LockResult remove_dangling_link(const std::string& path) {
  const std::string folder = fs::path(path).parent_path().empty() ? "." : fs::path(path).parent_path().string();
  int fd = own_folder_lock(folder);
  const bool own = fd >= 0;
  if (!own) {
    fd = ::open(folder.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return LockResult::failed;
    LockResult lock = LockResult::held_elsewhere;
    for (int wait = 0; wait < 200 && (lock = lock_now(fd)) == LockResult::held_elsewhere; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (lock == LockResult::held_elsewhere) {  // (failed: a file system that takes no lock)
      ::close(fd);
      return lock;
    }
  }
  struct stat target {};
  LockResult result = LockResult::taken;
  if (is_symbolic_link(path) && ::stat(path.c_str(), &target) != 0 && ::unlink(path.c_str()) != 0 && errno != ENOENT)
    result = LockResult::failed;
  const int saved = errno;
  if (!own) ::close(fd);
  errno = saved;
  return result;
}

}  // namespace

LockResult create_locked(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) {
    errno = EINVAL;
    return LockResult::failed;
  }
  auto& locks = held_locks();
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The file under the name: this process's own lock, or one taken now.
    auto held = locks.find(path);
    int earlier = held != locks.end() && under_name(path, held->second) ? held->second : -1;
    const bool own = earlier >= 0;
    if (!own) {
      earlier = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
      if (earlier >= 0) {
        // A file system that takes no lock (flock refused) leaves the name to the steps below alone.
        const LockResult lock = lock_now(earlier);
        if (lock == LockResult::held_elsewhere || !under_name(path, earlier)) {
          ::close(earlier);
          if (lock == LockResult::held_elsewhere) return lock;
          continue;  // replaced meanwhile: look again
        }
      } else if (errno != ENOENT) {
        return LockResult::failed;
      }
    }
    if (earlier < 0 && is_symbolic_link(path)) {
      const LockResult removed = remove_dangling_link(path);
      if (removed != LockResult::taken) return removed;
      continue;
    }
    if (earlier >= 0 && ::unlink(path.c_str()) != 0) {
      const int saved = errno;
      if (!own) ::close(earlier);
      errno = saved;
      return LockResult::failed;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    const int created_errno = errno;
    if (!own && earlier >= 0) ::close(earlier);
    if (fd < 0) {
      // Another process put a file under the name since: it may be that process's new log.
      if (created_errno == EEXIST) {
        if (earlier >= 0) return LockResult::held_elsewhere;
        continue;
      }
      errno = created_errno;
      return LockResult::failed;
    }
    // A second process may have opened the new file and locked it before this one could.
    if (lock_now(fd) == LockResult::held_elsewhere || !under_name(path, fd)) {
      ::close(fd);
      return LockResult::held_elsewhere;
    }
    keep_lock(path, fd);
    return LockResult::taken;
  }
  return LockResult::held_elsewhere;
}

bool wait_for_lock(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  auto& locks = held_locks();
  if (const auto held = locks.find(path); held != locks.end() && under_name(path, held->second)) return true;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 && errno == ENOENT) fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
      if (errno == EEXIST || errno == ENOENT) continue;  // put there or taken away meanwhile
      return false;
    }
    int locked;
    while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    // The holder may have put a new file under the name meanwhile: its lock is the one to take.
    if (locked == 0 && under_name(path, fd)) {
      keep_lock(path, fd);
      return true;
    }
    ::close(fd);
    if (locked != 0) return false;
  }
  return false;
}

void unlock_file(const std::string& path) {
  auto& locks = held_locks();
  const auto held = locks.find(path);
  if (held == locks.end()) return;
  ::close(held->second);
  locks.erase(held);
}

}  // namespace rt

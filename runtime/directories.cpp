// Directory services over std::filesystem, every call in its non-throwing form.
#include "directories.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "file_locks.hpp"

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

FileIdentity file_identity(const std::string& path) {
  struct stat st {};
  if (path.empty() || path.find('\0') != std::string::npos || ::lstat(path.c_str(), &st) != 0) return {};
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), true};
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

// Takes the exclusive lock of fd without waiting: taken, held_elsewhere, no_lock or lock_failed
// (errno set).
LockResult lock_now(int fd) {
  const int error = file_locks::lock(fd, false);
  if (error == 0) return LockResult::taken;
  errno = error;
  if (error == EWOULDBLOCK) return LockResult::held_elsewhere;
  return file_locks::takes_none(error) ? LockResult::no_lock : LockResult::lock_failed;
}

// True when this process holds the lock of the file or folder now at path.
bool holds_own_lock(const std::string& path) {
  for (const auto& [key, fd] : held_locks())
    if (under_name(path, fd)) return true;
  return false;
}

std::function<void(const std::string&)>& after_locking_hook() {
  static std::function<void(const std::string&)> hook;
  return hook;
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
  if (after_locking_hook()) after_locking_hook()(path);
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

Claim::Claim(const std::string& path, std::chrono::milliseconds wait) {
  if (path.empty() || path.find('\0') != std::string::npos) {
    reason_ = EINVAL;
    return;
  }
  if (holds_own_lock(path)) {
    result_ = LockResult::taken;
    return;
  }
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) {
    reason_ = errno;
    return;
  }
  const auto until = std::chrono::steady_clock::now() + wait;
  while ((result_ = lock_now(fd_)) == LockResult::held_elsewhere && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (result_ == LockResult::lock_failed) reason_ = errno;
  if (result_ == LockResult::no_lock) result_ = LockResult::taken;  // nothing to keep apart there
}

Claim::~Claim() {
  if (fd_ >= 0) ::close(fd_);
}

bool Claim::holds(const std::string& path) const {
  return fd_ >= 0 && result_ == LockResult::taken && under_name(path, fd_);
}

LockResult Claims::claim(const std::string& path, std::chrono::milliseconds wait, int& reason) {
  for (const auto& claim : held_)
    if (claim->holds(path)) return LockResult::taken;
  const Claim& claim = *held_.emplace_back(std::make_unique<Claim>(path, wait));
  reason = claim.reason();
  return claim.result();
}

LockResult create_locked(const std::string& path, const ReplaceCheck& may_replace) {
  if (path.empty() || path.find('\0') != std::string::npos) {
    errno = EINVAL;
    return LockResult::failed;
  }
  // Whether the lock will be met through the name the file takes, found before anything takes it:
  // a lock that fails on the way stops here, the name as it was.
  const int follows = new_files::locks_follow_names(path);
  if (follows != 0 && follows != locks_stay_behind && !file_locks::takes_none(follows)) {
    errno = follows;
    return LockResult::lock_failed;
  }
  std::string created;
  int slot = -1;
  int lock_error = 0;
  const int fd = new_files::create_file(path, created, slot, lock_error);
  if (fd < 0) return lock_error != 0 ? LockResult::lock_failed : LockResult::failed;
  // The claims on the files found under the name, held until the name is taken: no other process
  // takes such a file for its own meanwhile, and one whose lock another process holds (its log)
  // stays.
  std::optional<Claims> claims(std::in_place);
  const auto check = [&](const std::string& at) {
    int reason = 0;
    const LockResult claimed = claims->claim(at, std::chrono::milliseconds(0), reason);
    if (claimed == LockResult::held_elsewhere) return new_files::Found::held;
    if (claimed == LockResult::lock_failed || (claimed == LockResult::failed && reason != ENOENT)) {
      errno = reason;
      return new_files::Found::unreadable;
    }
    return !may_replace || may_replace(at) ? new_files::Found::replaceable : new_files::Found::foreign;
  };
  const new_files::Taken taken = new_files::take_name(fd, created, path, check);
  const int reason = errno;
  new_files::forget(slot);
  claims.reset();
  if (taken == new_files::Taken::unflushed) {
    // The name leads to the new file, whose lock is the run's: a power cut may take it back.
    keep_lock(path, fd);
    errno = reason;
    return LockResult::unflushed;
  }
  if (taken == new_files::Taken::taken) {
    // The lock was taken through the new file's first name: it keeps runs apart only where it is
    // met through the name the file has now.
    if (lock_error == 0 && follows == locks_stay_behind) lock_error = locks_stay_behind;
    keep_lock(path, fd);
    errno = lock_error;
    return lock_error != 0 ? LockResult::no_lock : LockResult::taken;
  }
  ::close(fd);
  errno = reason;
  switch (taken) {
    case new_files::Taken::held: return LockResult::held_elsewhere;
    case new_files::Taken::foreign: return LockResult::refused;
    default: return LockResult::failed;
  }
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
    const int locked = file_locks::lock(fd, true);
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

std::string runs_not_kept_apart(const std::string& folder, const std::string& reason) {
  return "runs started together in " + folder + " are not kept apart: " + reason;
}

std::string lock_reason(int error) {
  if (error == locks_stay_behind) return "locks there do not follow a file from one name to another";
  return std::strerror(error);
}

LockResult lock_support(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) {
    errno = EINVAL;
    return LockResult::failed;
  }
  int lock_error = 0;
  if (const int error = new_files::try_locks(path, lock_error); error != 0) {
    errno = error;
    return lock_error != 0 ? LockResult::lock_failed : LockResult::failed;
  }
  errno = lock_error;
  return lock_error != 0 ? LockResult::no_lock : LockResult::taken;
}

void set_after_locking(std::function<void(const std::string& path)> hook) { after_locking_hook() = std::move(hook); }

void unlock_file(const std::string& path) {
  auto& locks = held_locks();
  const auto held = locks.find(path);
  if (held == locks.end()) return;
  ::close(held->second);
  locks.erase(held);
}

}  // namespace rt

// Directory services over std::filesystem, every call in its non-throwing form.
#include "directories.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <system_error>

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

}  // namespace

LockResult lock_file(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return LockResult::failed;
  auto& locks = held_locks();
  const auto held = locks.find(path);
  struct stat now {}, mine {};
  if (held != locks.end() && ::stat(path.c_str(), &now) == 0 && ::fstat(held->second, &mine) == 0 &&
      now.st_dev == mine.st_dev && now.st_ino == mine.st_ino)
    return LockResult::taken;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return LockResult::failed;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? LockResult::held_elsewhere : LockResult::failed;
  }
  if (held != locks.end()) {
    ::close(held->second);
    held->second = fd;
  } else {
    locks.emplace(path, fd);
  }
  return LockResult::taken;
}

void unlock_file(const std::string& path) {
  auto& locks = held_locks();
  const auto held = locks.find(path);
  if (held == locks.end()) return;
  ::close(held->second);
  locks.erase(held);
}

}  // namespace rt

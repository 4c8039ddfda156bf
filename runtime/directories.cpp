// Directory services over std::filesystem, every call in its non-throwing form.
#include "directories.hpp"

#include <algorithm>
#include <filesystem>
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

bool rename_file(const std::string& source, const std::string& target) {
  std::error_code ec;
  fs::rename(source, target, ec);
  return !ec;
}

}  // namespace rt

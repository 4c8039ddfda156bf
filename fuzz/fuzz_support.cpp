#include "fuzz_support.hpp"

#include <algorithm>
#include <fstream>
#include <system_error>

#include <unistd.h>

#include "directories.hpp"
#include "units.hpp"

namespace fuzz {

namespace {

// The scratch folder, removed when the process ends normally; a crash keeps it.
class Scratch {
 public:
  Scratch()
      : path_(std::filesystem::temp_directory_path() / ("ombra-fuzz-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

bool inside(const std::string& folder, const std::string& root) {
  return folder == root || folder.starts_with(root + "/");
}

}  // namespace

const std::filesystem::path& scratch_root() {
  static const Scratch scratch;
  return scratch.path();
}

Console::Console(std::string_view input) : in_(std::string(input)) {
  rt::set_standard_input(&in_);
  rt::set_standard_output(&out_);
  rt::set_standard_error(&out_);
  const std::string here = rt::current_directory();
  if (!inside(here, scratch_root().string()) && rt::change_directory(scratch_root().string())) left_ = here;
}

Console::~Console() {
  rt::close_all_units();
  rt::set_standard_input(nullptr);
  rt::set_standard_output(nullptr);
  rt::set_standard_error(nullptr);
  if (!left_.empty()) rt::change_directory(left_);
}

std::string scratch_file(std::string_view bytes, std::string_view suffix) {
  const std::string name = (scratch_root() / ("input" + std::string(suffix))).string();
  write_bytes(name, bytes);
  return name;
}

std::filesystem::path scratch_folder(std::string_view tag) {
  const std::filesystem::path folder = scratch_root() / std::string(tag);
  std::filesystem::create_directories(folder);
  return folder;
}

void write_bytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string keep_inside(std::string_view name) {
  std::string kept(name);
  std::replace(kept.begin(), kept.end(), '\0', '_');
  kept.erase(0, std::min(kept.find_first_not_of(" \t\n\v\f\r/"), kept.size()));
  for (std::size_t at = kept.find(".."); at != std::string::npos; at = kept.find("..", at + 2)) kept.replace(at, 2, "__");
  return kept;
}

std::string first_line_inside(std::string_view text) {
  const std::size_t end = std::min(text.find('\n'), text.size());
  return keep_inside(text.substr(0, end)) + std::string(text.substr(end));
}

}  // namespace fuzz

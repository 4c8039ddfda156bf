#include "fuzz_support.hpp"

#include <fstream>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "units.hpp"

namespace fuzz {

namespace {

// The scratch files and folders of this process, removed when it ends normally (libFuzzer ends
// with exit(), which runs the destructors of static objects); a crash keeps them.
class Scratch {
 public:
  ~Scratch() {
    std::error_code ignored;
    for (const std::filesystem::path& path : paths_) std::filesystem::remove_all(path, ignored);
  }
  void add(const std::filesystem::path& path) {
    for (const std::filesystem::path& known : paths_)
      if (known == path) return;
    paths_.push_back(path);
  }

 private:
  std::vector<std::filesystem::path> paths_;
};

Scratch& scratch() {
  static Scratch paths;
  return paths;
}

}  // namespace

Console::Console(std::string_view input) : in_(std::string(input)) {
  rt::set_standard_input(&in_);
  rt::set_standard_output(&out_);
  rt::set_standard_error(&out_);
}

Console::~Console() {
  rt::close_all_units();
  rt::set_standard_input(nullptr);
  rt::set_standard_output(nullptr);
  rt::set_standard_error(nullptr);
}

std::string scratch_file(std::string_view bytes, std::string_view suffix) {
  std::string name = "/tmp/ombra-fuzz-" + std::to_string(::getpid()) + std::string(suffix);
  scratch().add(name);
  write_bytes(name, bytes);
  return name;
}

std::filesystem::path scratch_folder(std::string_view tag) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / (std::string(tag) + "-" + std::to_string(::getpid()));
  scratch().add(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

void write_bytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzz

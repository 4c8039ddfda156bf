#include "fuzz_support.hpp"

#include <fstream>

#include <unistd.h>

#include "units.hpp"

namespace fuzz {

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
  write_bytes(name, bytes);
  return name;
}

std::filesystem::path scratch_folder(std::string_view tag) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / (std::string(tag) + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}

void write_bytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzz

// What the fuzz targets share: a console whose standard input is the fuzz input and whose output
// is thrown away, and a scratch file holding the input for readers that take a file name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

namespace fuzz {

// The input as text.
inline std::string_view text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// For its lifetime, standard input reads `input` and standard output and error go to a buffer.
class Console {
 public:
  explicit Console(std::string_view input);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

 private:
  std::istringstream in_;
  std::ostringstream out_;
};

// Writes the bytes to a file of this process's own in the temporary folder and gives its name.
// The file is removed when the process ends normally.
std::string scratch_file(std::string_view bytes, std::string_view suffix = ".dat");

// A folder of this process's own in the temporary folder, "<tag>-<process id>", made if missing.
// The folder and what it holds are removed when the process ends normally.
std::filesystem::path scratch_folder(std::string_view tag);

// Writes the bytes to the file at path, replacing it.
void write_bytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace fuzz

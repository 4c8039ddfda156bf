// What the fuzz targets share: a console whose standard input is the fuzz input and whose output
// is thrown away, and the process's scratch folder, where every target works and keeps the files
// it makes and names: "<temporary folder>/ombra-fuzz-<process id>", removed with all it holds when
// the process ends normally (libFuzzer ends with exit(), which runs the destructors of static
// objects); a crash keeps it for the finding.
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

// The process's scratch folder, made at the first call.
const std::filesystem::path& scratch_root();

// For its lifetime, standard input reads `input`, standard output and error go to a buffer, and
// the working folder is the scratch folder (unless it is already inside it), so that a file that a
// program names without a folder lands there.
class Console {
 public:
  explicit Console(std::string_view input);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

 private:
  std::istringstream in_;
  std::ostringstream out_;
  std::string left_;  // the working folder to go back to, "" when it was not changed
};

// Writes the bytes to a file of the scratch folder and gives its (absolute) name.
std::string scratch_file(std::string_view bytes, std::string_view suffix = ".dat");

// A folder "<tag>" in the scratch folder, made if missing.
std::filesystem::path scratch_folder(std::string_view tag);

// Writes the bytes to the file at path, replacing it.
void write_bytes(const std::filesystem::path& path, std::string_view bytes);

// A file name that stays inside the working folder, for a name that the input gives a program,
// however the program reads it: a reader may trim blanks, tabs and the other space characters at
// either end and cut a name at a comment mark or at its length, and every such reading must stay
// inside. NUL bytes become '_'; the leading space characters and '/' go, all of them ("/ /ABS",
// " /ABS" and "\t//ABS" give "ABS"), so that no trimming uncovers a leading '/'; every ".." becomes
// "__", so that no cut or trim leaves a ".." part. Other names are kept as they are.
std::string keep_inside(std::string_view name);
// The text with its first line (a command file's log name) kept inside the working folder.
std::string first_line_inside(std::string_view text);

}  // namespace fuzz

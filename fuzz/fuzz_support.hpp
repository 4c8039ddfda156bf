// What the fuzz targets share: the standard streams of a run on a fuzz input (standard input reads
// the input, the output is thrown away), and the process's scratch folder, where every target works
// and keeps the files it makes and names: "<temporary folder>/ombra-fuzz-<process id>-<n>", made
// new (never one that exists) and emptied when the process ends normally (libFuzzer ends with
// exit(), which runs the destructors of static objects); a crash keeps what it holds for the
// finding. A confined target (confinement.hpp) cannot remove the folder itself, which lies outside
// what it may change: the empty folder stays (scripts/fuzz removes it).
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

// For its lifetime, standard input reads `input`, standard output and error go to a buffer; at its
// end every unit is closed.
class Streams {
 public:
  explicit Streams(std::string_view input);
  ~Streams();
  Streams(const Streams&) = delete;
  Streams& operator=(const Streams&) = delete;

 private:
  std::istringstream in_;
  std::ostringstream out_;
};

// Streams, with the scratch folder as the working folder for its lifetime (unless the working
// folder is already inside it), so that a file that a reader names without a folder lands there.
class Console {
 public:
  explicit Console(std::string_view input);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

 private:
  Streams streams_;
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

// The text with every line (a record of a command file, an answer on standard input) kept inside
// the working folder, whichever of them a program reads as a name: the space characters a line
// begins with stay (an answer's blanks count where it is no name, and a line of blanks stays a
// blank record, which a command file skips), and the rest of the line is kept inside as
// keep_inside keeps a name. Lines end at LF, as every reader of records ends them.
std::string lines_kept_inside(std::string_view text);

}  // namespace fuzz

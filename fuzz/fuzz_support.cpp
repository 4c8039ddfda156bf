/*
 * Gives every fuzz target its scratch folder and its standard streams. scratch_root keeps one
 * Scratch as a function-local static, so the folder is made once per process, at the first call,
 * and emptied when static objects are destroyed; scratch_file, scratch_folder and Console all
 * reach it through scratch_root. Streams points the runtime's standard input at a copy of the
 * input and its output and error at one buffer. Console adds a move of the working folder into the
 * scratch folder, undone at its end. keep_inside and lines_kept_inside rewrite names from the
 * input so that no reading of them leaves the working folder.
 */
#include "fuzz_support.hpp"

#include <algorithm>
#include <fstream>
#include <system_error>

#include <unistd.h>

#include "directories.hpp"
#include "units.hpp"

namespace fuzz {

namespace {

// The scratch folder, removed (emptied, when the process is confined) when the process ends
// normally; a crash keeps it. A folder that exists already (a crashed process's of the same id) is
// never taken over.
class Scratch {
 public:
  Scratch() {
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    const std::string stem = "ombra-fuzz-" + std::to_string(::getpid()) + "-";
    // Tries the suffixes 0, 1, 2, … until create_directory reports a folder it made itself; it
    // gives false for a folder that already exists, so a folder a crashed process of the same id
    // left is skipped, not reused.
    for (int n = 0;; ++n) {
      path_ = temporary / (stem + std::to_string(n));
      if (std::filesystem::create_directory(path_)) break;
    }
  }
  ~Scratch() {
    std::error_code ignored;
    // The entries go one by one before the folder itself, so a process that may not remove the
    // folder still leaves it empty; errors land in ignored instead of being thrown from a
    // destructor run at exit.
    for (const auto& entry : std::filesystem::directory_iterator(path_, ignored))
      std::filesystem::remove_all(entry.path(), ignored);
    std::filesystem::remove(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

bool inside(const std::string& folder, const std::string& root) {
  // The added '/' keeps a sibling such as "/tmp/x-10" from counting as inside "/tmp/x-1".
  return folder == root || folder.starts_with(root + "/");
}

}  // namespace

const std::filesystem::path& scratch_root() {
  static const Scratch scratch;
  return scratch.path();
}

Streams::Streams(std::string_view input) : in_(std::string(input)) {
  rt::set_standard_input(&in_);
  rt::set_standard_output(&out_);
  rt::set_standard_error(&out_);
}

Streams::~Streams() {
  rt::close_all_units();
  rt::set_standard_input(nullptr);
  rt::set_standard_output(nullptr);
  rt::set_standard_error(nullptr);
}

Console::Console(std::string_view input) : streams_(input) {
  const std::string here = rt::current_directory();
  // left_ is set only when the change succeeded, so the destructor goes back only from a folder
  // this object entered.
  if (!inside(here, scratch_root().string()) && rt::change_directory(scratch_root().string())) left_ = here;
}

Console::~Console() {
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
  // Cuts everything before the first character that is neither a space character nor '/'; for a
  // name made only of these, find gives npos, min turns it into the size, and the whole name goes,
  // leaving "".
  kept.erase(0, std::min(kept.find_first_not_of(" \t\n\v\f\r/"), kept.size()));
  // The next search starts at at + 2, past the "__" just written; "..." gives "__.", because the
  // third dot is left with no partner.
  for (std::size_t at = kept.find(".."); at != std::string::npos; at = kept.find("..", at + 2)) kept.replace(at, 2, "__");
  return kept;
}

std::string lines_kept_inside(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  while (!text.empty()) {
    // A last line without an LF ends at the text's end: min turns find's npos into the size.
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    const std::size_t name = std::min(line.find_first_not_of(" \t\r\v\f"), line.size());
    kept.append(line.substr(0, name)).append(keep_inside(line.substr(name)));
    // An LF is written only where the text had one, so a text that does not end in LF gains none.
    if (end < text.size()) kept += '\n';
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return kept;
}

}  // namespace fuzz

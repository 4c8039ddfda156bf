// The console file chooser on hostile input: the first line is the last-directory file's
// content, the second the filter text, the rest the answer on standard input. The chooser runs in
// a folder of the scratch folder with a few files in it; the remembered folder and every line of
// the answer are kept inside it (keep_inside); an answer the chooser refuses stops it (the input
// is no terminal). Most inputs run it as a run's chooser started in the scratch folder itself,
// which holds a namesake of a file of its data folder, another name of one and a file of its own
// (a remembered "data" opens the data folder); the rest as ASKNAMQW in the data folder.
// The working directory the fuzzer started in is put back after every run (its corpus paths are
// relative to it).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "directories.hpp"
#include "filedialog.hpp"
#include "fuzz_support.hpp"
#include "scratch_answers.hpp"
#include "stop.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path& scratch_root() {
  static const fs::path root = [] {
    const fs::path r = fuzz::scratch_folder("chooser-fuzz");
    fs::create_directories(r / "data" / "sub");
    fs::create_directories(r / "config" / "ombra");
    for (const char* name : {"a.dat", "b.DAT", "c.txt", "sub/d.dat"}) std::ofstream(r / "data" / name) << "x\n";
    std::ofstream(r / "a.dat") << "y\n";
    std::ofstream(r / "e.dat") << "y\n";
    fs::create_hard_link(r / "data" / "b.DAT", r / "b.DAT");
    ::setenv("XDG_CONFIG_HOME", (r / "config").c_str(), 1);
    return r;
  }();
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string start = rt::current_directory();
  const fs::path& root = scratch_root();
  const std::string_view input = fuzz::text(data, size);
  const std::size_t first = input.find('\n');
  const std::string_view remembered = input.substr(0, first);
  const std::string_view rest = first == std::string_view::npos ? std::string_view() : input.substr(first + 1);
  const std::size_t second = rest.find('\n');
  const std::string_view filter = rest.substr(0, second);
  const std::string_view answer = second == std::string_view::npos ? std::string_view() : rest.substr(second + 1);
  std::ofstream(root / "config" / "ombra" / "korvel.ini", std::ios::binary) << fuzz::keep_inside(remembered);
  const bool in_a_run = size % 5 != 0;
  rt::change_directory(in_a_run ? root.string() : (root / "data").string());
  {
    fuzz::Console console(fuzz::answers_kept_inside(answer));
    std::string DIR(size % 3 == 0 ? 16 : 512, ' ');
    std::string NAME(size % 2 == 0 ? 4 : 30, ' ');
    try {
      if (in_a_run)
        choose_file(4, "korvel", "Title", filter, DIR, NAME, root.string());
      else
        ASKNAMQW(4, "korvel", "Title", filter, DIR, NAME);
    } catch (const rt::Stop&) {  // an answer refused from the input, which is no terminal
    }
  }
  rt::change_directory(start);
  return 0;
}

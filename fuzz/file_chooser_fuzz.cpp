// The console file chooser on hostile input: the first line is the last-directory file's content,
// the second the filter text, the rest the answer on standard input. The chooser runs in a folder
// of the scratch folder with a few files in it; the remembered folder and every line of the answer
// are kept inside it (keep_inside), and what a run wrote there (the remembered folder it saves)
// goes after each input; an answer the chooser refuses stops it (the input is no terminal). Most
// inputs run it as a run's chooser started in that folder itself, which holds a namesake of a file
// of its data folder, another name of one and a file of its own (a remembered "data" opens the
// data folder); the rest as ASKNAMQW in the data folder.
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "directories.hpp"
#include "filedialog.hpp"
#include "fuzz_support.hpp"
#include "scratch_runs.hpp"
#include "stop.hpp"

namespace {

namespace fs = std::filesystem;

// The chooser's folder: "data" with a few files and a subfolder, "config", where the chooser keeps
// the folder it remembers, and beside them a namesake of a data file, another name (a hard link) of
// one and a file of the folder's own.
const fs::path& chooser_folder() {
  static const fs::path folder = [] {
    const fs::path made = fuzz::scratch_folder("chooser-fuzz");
    fs::create_directories(made / "data" / "sub");
    fs::create_directories(made / "config" / "ombra");
    for (const char* name : {"a.dat", "b.DAT", "c.txt", "sub/d.dat"}) fuzz::write_bytes(made / "data" / name, "x\n");
    for (const char* name : {"a.dat", "e.dat"}) fuzz::write_bytes(made / name, "y\n");
    fs::create_hard_link(made / "data" / "b.DAT", made / "b.DAT");
    ::setenv("XDG_CONFIG_HOME", (made / "config").c_str(), 1);
    return made;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& folder = chooser_folder();
  static const std::set<std::string> fixture = fuzz::names_in(folder);
  const std::string_view input = fuzz::text(data, size);
  const std::size_t first = input.find('\n');
  const std::string_view remembered = input.substr(0, first);
  const std::string_view rest = first == std::string_view::npos ? std::string_view() : input.substr(first + 1);
  const std::size_t second = rest.find('\n');
  const std::string filter(rest.substr(0, second));
  const std::string_view answer = second == std::string_view::npos ? std::string_view() : rest.substr(second + 1);
  const std::string kept = fuzz::keep_inside(remembered);
  const bool in_a_run = size % 5 != 0;
  fuzz::run_in(folder, fixture, answer, [&] {
    fuzz::write_bytes("config/ombra/korvel.ini", kept);
    if (!in_a_run) rt::change_directory("data");
    std::string DIR(size % 3 == 0 ? 16 : 512, ' ');
    std::string NAME(size % 2 == 0 ? 4 : 30, ' ');
    try {
      if (in_a_run)
        choose_file(4, "korvel", "Title", filter, DIR, NAME, folder.string());
      else
        ASKNAMQW(4, "korvel", "Title", filter, DIR, NAME);
    } catch (const rt::Stop&) {  // an answer refused from the input, which is no terminal
    }
  });
  return 0;
}

// The console dialogue on hostile input: the first line of the input is parsed as a file
// specification (the first byte picks the file-system kind), then the whole input answers the
// file-name question and the console questions on standard input, in a folder of the scratch
// folder that holds the data file "run.dat" (the required name's question takes only a file that
// exists), every answer line kept to a name inside it.
#include <filesystem>
#include <set>
#include <string>

#include "askans.hpp"
#include "asknam.hpp"
#include "filespec.hpp"
#include "fuzz_support.hpp"
#include "scratch_runs.hpp"
#include "stop.hpp"

namespace {

constexpr const char* kinds[] = {"FAT32", "FAT", "UNIX", "VMS", "fat16", "NTFS"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const std::filesystem::path folder = [] {
    const std::filesystem::path made = fuzz::scratch_folder("console-dialogue-fuzz");
    fuzz::write_bytes(made / "run.dat", "a data file\n");
    return made;
  }();
  static const std::set<std::string> fixture = fuzz::names_in(folder);
  const char* kind = kinds[data[0] % 6];
  const std::string_view input = fuzz::text(data + 1, size - 1);
  fuzz::run_in(folder, fixture, input, [&] {
    const std::string_view line = input.substr(0, input.find('\n'));
    FileFields fields;
    fields.fill(std::string(24, ' '));
    int ierr = 0, L = 0;
    R02PFS(line, fields, kind, ierr);
    std::string element(16, ' ');
    R02FSE(element, line, "DIRECTORY", kind, L, ierr);
    std::string name(12, ' '), ext(6, ' ');
    R02PFN(line, name, ext, kind, ierr);
    std::string composed(20, ' ');
    R02CFN(composed, name, line.substr(0, 40), kind, ierr);
    try {
      for (int n = 0; n < 4; ++n) {
        std::string fname(n == 0 ? 0 : 10 * n, ' ');
        ASKNAM("File name", n % 2 ? "dat" : "", fname);
        std::string answer(n * 7, ' ');
        ASKANS("Question", "default", answer);
      }
      int i = 5, i1 = 3, i2 = -4;
      double x = 123.456;
      ASKINUM("Number", i);
      ASKINUM2("Pair", i1, i2);
      ASKDNUM("Real", x);
      ask_required_name("Data file", "dat", 12);
      ASKCHOICE("Mode", "User", "User, Expert", [](std::string_view a) { return first_letter_choice(a, "UE"); });
      std::string yes_no(3, ' ');
      ASKYON("Go on?", "", yes_no);
    } catch (const rt::Stop&) {
    }
  });
  return 0;
}

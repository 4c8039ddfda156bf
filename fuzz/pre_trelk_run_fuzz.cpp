// The whole pre_trelk run from hostile files: the input is split at lines "%%" into the sequence
// file and up to three domain files, which the run is asked for in order before the shift question
// and the output file. The run goes on in a folder of the scratch folder (names are short answers),
// on a fixed clock so that an input always gives the same seed; what it wrote there goes after
// each input, and the working directory the fuzzer started in is put back (its corpus paths are
// relative to it).
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "hostinfo.hpp"
#include "scratch_runs.hpp"
#include "starting_model.hpp"
#include "stop.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t max_domain_files = 3;

std::tm fixed_time() {
  std::tm t{};
  t.tm_year = 126;
  t.tm_hour = 10;
  t.tm_min = 20;
  t.tm_sec = 30;
  return t;
}

// The parts of the input between lines "%%".
std::vector<std::string_view> parts_of(std::string_view input) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = input.find("\n%%\n");
    if (at == std::string_view::npos || parts.size() == max_domain_files) break;
    parts.push_back(input.substr(0, at + 1));
    input.remove_prefix(at + 4);
  }
  parts.push_back(input);
  return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path folder = fuzz::scratch_folder("pre-trelk-fuzz");
  const std::vector<std::string_view> parts = parts_of(fuzz::text(data, size));
  std::string answers = "s\n" + std::to_string(parts.size() - 1) + "\n";
  for (std::size_t d = 1; d < parts.size(); ++d) answers += "d" + std::to_string(d) + ".pdb\n";
  // A refused domain file stops the run (the answers come from a stream, not a terminal).
  answers += size % 2 == 0 ? "y\no.pdb\n" : "n\no.pdb\n";
  set_local_clock(fixed_time);
  fuzz::run_in(folder, {}, answers, [&] {
    fuzz::write_bytes("s.seq", parts[0]);
    for (std::size_t d = 1; d < parts.size(); ++d) fuzz::write_bytes("d" + std::to_string(d) + ".pdb", parts[d]);
    try {
      DAMCHA01();
    } catch (const rt::Stop&) {
    }
  });
  set_local_clock(nullptr);
  return 0;
}

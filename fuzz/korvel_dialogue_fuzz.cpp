// korvel6's console dialogue on arbitrary answers: the input is standard input of a run without a
// command file, through the dialogue and the loading to the first evaluation with its questions
// (weights, the contacts conditions chooser, the expected shape, the schedule); the annealing is
// left out. The run works in a scratch folder of this process that holds a small complex of two
// subunits (Alms and PDB files), its data file and a conditions file, with the file chooser's
// memory there too; what a run writes is removed before the next one. Every answer line is kept to
// a name inside the folder (keep_inside after its leading blanks). The working directory the fuzzer
// started in is put back after every run (its corpus paths are relative to it).
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "body_amplitudes.hpp"
#include "evaluation.hpp"
#include "fatal.hpp"
#include "fuzz_support.hpp"
#include "loading.hpp"
#include "logfiles.hpp"
#include "outputs.hpp"
#include "phases.hpp"
#include "result_names.hpp"
#include "run.hpp"
#include "scratch_answers.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int order = 6;

// Two helices side by side: their PDB and Alms files (order 6, 31 s points up to 0.3), the data
// file of both (their Debye sum, 1 % errors) and a conditions file that ties them.
void write_complex(const fs::path& folder) {
  std::vector<double> grid;
  for (int k = 0; k <= 30; ++k) grid.push_back(0.01 * k);
  std::vector<body::Atom> all;
  for (const char* name : {"a", "b"}) {
    std::vector<body::Atom> atoms;
    body::generate("helix", 12, 0.0, atoms);
    for (body::Atom& atom : atoms) atom.x += name[0] == 'a' ? -6.0 : 6.0;
    all.insert(all.end(), atoms.begin(), atoms.end());
    const std::string pdb = std::string(name) + ".pdb";
    body::write_pdb_file((folder / pdb).string(), atoms);
    body::write_alms_file((folder / (std::string(name) + ".alm")).string(), pdb, order, grid,
                          body::amplitudes(atoms, 1.0, order, grid));
  }
  std::vector<double> s;
  for (int k = 1; k <= 25; ++k) s.push_back(0.01 * k);
  const std::vector<double> intensity = body::debye(all, 1.0, s);
  std::string data = "two helices\n";
  for (std::size_t k = 0; k < s.size(); ++k)
    data += std::to_string(s[k]) + " " + std::to_string(intensity[k]) + " " + std::to_string(0.01 * intensity[k]) + "\n";
  fuzz::write_bytes(folder / "complex.dat", data);
  fuzz::write_bytes(folder / "ties.cnd", "DIST 10\n1 1 0 2 1 0\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path root = [] {
    const fs::path folder = fuzz::scratch_folder("korvel-dialogue-fuzz");
    write_complex(folder);
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    return folder;
  }();
  static const std::set<std::string> fixture = fuzz::names_in(root);
  fuzz::run_answering(root, fixture, fuzz::text(data, size), [] {
    korvel::RunState state;
    korvel::start_up(state);
    cmdfile::FatalPath fatal("korvel.err", "KorVel", korvel::log_unit);
    fatal.run([&] {
      korvel::Dialogue dialogue(state, fatal, nullptr);
      korvel::dialogue_and_loading(dialogue, state);
      korvel::first_evaluation(dialogue, state);
    });
    cmdfile::unlock_log(cmdfile::result_path(korvel::output_folder(state), state.log_name));
  });
  return 0;
}

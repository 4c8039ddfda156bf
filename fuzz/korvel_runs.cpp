/*
 * Runs korvel6 on fuzz inputs, from a command file or from console answers, each in a folder of
 * the scratch folder. Each run builds a new RunState, starts it up, and runs its dialogue steps
 * inside a FatalPath's run. Afterwards it closes every unit and releases the run's locks, so the
 * next input finds no open unit or held lock. korvel_dialogue_fixture writes the files a console
 * run may name, and the names it gives are the fixture passed to run_in.
 */
#include "korvel_runs.hpp"

#include <cstdlib>
#include <vector>

#include "body_amplitudes.hpp"
#include "cmdfile.hpp"
#include "dialogue.hpp"
#include "evaluation.hpp"
#include "fatal.hpp"
#include "fuzz_support.hpp"
#include "loading.hpp"
#include "logfiles.hpp"
#include "outputs.hpp"
#include "phases.hpp"
#include "result_names.hpp"
#include "run.hpp"
#include "runfolder.hpp"
#include "scratch_runs.hpp"
#include "units.hpp"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

constexpr int order = 6;

// The locks a run took (its log's, its folders') go, so that the next input starts as a new run.
void release_locks(const korvel::RunState& state) {
  // The log's lock is released only when the run got as far as naming a log; the run folders are
  // released either way.
  if (!state.log_name.empty()) cmdfile::unlock_log(cmdfile::result_path(korvel::output_folder(state), state.log_name));
  cmdfile::release_run_folders();
}

}  // namespace

void korvel_command_file_run(const fs::path& folder, std::string_view input) {
  run_command_file(folder, input, "P1\n", [](const std::string& file) {
    korvel::RunState state;
    korvel::start_up(state);
    cmdfile::FatalPath fatal(korvel::error_file_name, "KorVel");
    cmdfile::CommandFile command(fatal);
    fatal.run([&] {
      command.open(file);
      korvel::Dialogue d(state, fatal, &command);
      d.computation_mode();
      d.log_file();
      d.number_of_subunits();
      d.symmetry();
      d.number_of_curves();
      // The counts come from the state that the earlier questions filled, so the questions for
      // each curve and each subunit follow the numbers answered; both are numbered from 1.
      for (int i = 1; i <= static_cast<int>(state.curves.size()); ++i) {
        d.construct(i);
        d.angular_units(i);
        d.fitting_range(i, 1.0, [](double) { return std::string(); });
      }
      for (int k = 1; k <= static_cast<int>(state.subunits.size()); ++k) {
        d.initial_placement(k);
        d.fixed_and_steps(k);
      }
    });
    rt::close_all_units();
    release_locks(state);
  });
}

std::set<std::string> korvel_dialogue_fixture(const fs::path& folder) {
  // Two helices side by side: their PDB and Alms files (order 6, 31 s points up to 0.3), the data
  // file of both (their Debye sum, 1 % errors) and a conditions file that ties them.
  std::vector<double> grid;
  // k from 0 to 30 gives 31 points, s = 0, 0.01, …, 0.30.
  for (int k = 0; k <= 30; ++k) grid.push_back(0.01 * k);
  std::vector<body::Atom> all;
  for (const char* name : {"a", "b"}) {
    std::vector<body::Atom> atoms;
    body::generate("helix", 12, 0.0, atoms);
    // Both helices are generated alike; shifting a by -6 and b by +6 in x puts them 12 apart, side
    // by side.
    for (body::Atom& atom : atoms) atom.x += name[0] == 'a' ? -6.0 : 6.0;
    all.insert(all.end(), atoms.begin(), atoms.end());
    const std::string pdb = std::string(name) + ".pdb";
    body::write_pdb_file((folder / pdb).string(), atoms);
    // The Alms file names its PDB by the bare file name, not the folder's path.
    body::write_alms_file((folder / (std::string(name) + ".alm")).string(), pdb, order, grid,
                          body::amplitudes(atoms, 1.0, order, grid));
  }
  std::vector<double> s;
  // The data's 25 points, s = 0.01 … 0.25, lie inside the Alms grid's 0 … 0.30.
  for (int k = 1; k <= 25; ++k) s.push_back(0.01 * k);
  const std::vector<double> intensity = body::debye(all, 1.0, s);
  std::string data = "two helices\n";
  for (std::size_t k = 0; k < s.size(); ++k)
    data += std::to_string(s[k]) + " " + std::to_string(intensity[k]) + " " + std::to_string(0.01 * intensity[k]) + "\n";
  write_bytes(folder / "complex.dat", data);
  write_bytes(folder / "ties.cnd", "DIST 10\n1 1 0 2 1 0\n");
  ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  return names_in(folder);
}

void korvel_dialogue_run(const fs::path& folder, const std::set<std::string>& fixture, std::string_view input) {
  run_in(folder, fixture, input, [] {
    korvel::RunState state;
    korvel::start_up(state);
    cmdfile::FatalPath fatal(korvel::error_file_name, "KorVel", korvel::log_unit);
    fatal.run([&] {
      // With a null command file, the dialogue takes its answers from standard input, which is the
      // fuzz input.
      korvel::Dialogue dialogue(state, fatal, nullptr);
      korvel::dialogue_and_loading(dialogue, state);
      korvel::first_evaluation(dialogue, state);
    });
    rt::close_all_units();
    release_locks(state);
  });
}

}  // namespace fuzz

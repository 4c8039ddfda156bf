/*
 * Runs trelk8e's dialogue on one fuzz input in one of two ways. The input is either a command file
 * read together with the dialogue's core questions, or standard input for the full console
 * dialogue up to the schedule. The scratch helpers get each run as a callback, and the run's work
 * happens inside its FatalPath's run, so an unusable answer ends there. After that, units are
 * closed and locks released so the next input starts as a new run. The dialogue fixture is written
 * once into the folder, and its names are what the dialogue run keeps between inputs.
 */
#include "trelk_runs.hpp"

#include "../trelk/tests/protein_fixture.hpp"
#include "cmdfile.hpp"
#include "dialogue.hpp"
#include "directories.hpp"
#include "fatal.hpp"
#include "fuzz_support.hpp"
#include "logfiles.hpp"
#include "run.hpp"
#include "runfolder.hpp"
#include "scratch_runs.hpp"
#include "state.hpp"
#include "units.hpp"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

// The locks a run took (its log's, its folders') go, so that the next input starts as a new run.
void release_locks(const trelk::RunState& state) {
  // The log's lock is released only when a log name was set; the run folders are released in every
  // case.
  if (!state.log_name.empty()) cmdfile::unlock_log(state.log_name);
  cmdfile::release_run_folders();
}

}  // namespace

void trelk_command_file_run(const fs::path& folder, std::string_view input) {
  run_command_file(folder, input, "P1\n", [](const std::string& file) {
    trelk::RunState state;
    // No structure is read on this path, so the model's size is set here: 60 CA atoms and two
    // domains, which the Alms-name loop below runs over.
    state.ca.n = 60;
    state.domains.resize(2);
    cmdfile::FatalPath fatal(trelk::error_file_name, trelk::fatal_word);
    cmdfile::CommandFile command(fatal);
    fatal.run([&] {
      command.open(file);
      trelk::Dialogue d(state, fatal, &command);
      d.computation_mode();
      d.log_file();
      d.number_of_curves();
      // The number of curves comes from the number_of_curves answer, and the loop counts from 1 as
      // the dialogue's methods expect.
      for (int i = 1; i <= static_cast<int>(state.curves.size()); ++i) {
        d.construct(i);
        // The data file is reported loaded without reading it, so the dialogue goes on to the
        // units and range questions whatever name was given.
        d.data_file(i, [](const std::string&) { return trelk::CurveLoad::loaded; });
        d.angular_units(i);
        d.fitting_range(i, 1.0, [](double) { return std::string(); });
      }
      for (int k = 1; k <= static_cast<int>(state.domains.size()); ++k) d.alms_file_name(k);
      d.angular_step();
    });
    // This comes after fatal.run, so units are closed whether or not the fatal path was taken.
    rt::close_all_units();
    release_locks(state);
  });
}

std::set<std::string> trelk_dialogue_fixture(const fs::path& folder) {
  // The two-domain protein of the run tests and a conditions file tying its domains.
  const std::string start = rt::current_directory();
  // The run files are written into the current directory, so the fixture is made from inside
  // folder and the start directory is restored after.
  rt::change_directory(folder.string());
  trelk_testing::write_run_files(trelk_testing::make_protein());
  // The command file is removed so the dialogue run reads its answers from standard input.
  fs::remove("run.cmd");
  write_bytes("ties.cnd", "DIST 10\n1 4 13 1 19 28\n");
  rt::change_directory(start);
  return names_in(folder);
}

void trelk_dialogue_run(const fs::path& folder, const std::set<std::string>& fixture, std::string_view input) {
  run_in(folder, fixture, input, [] {
    trelk::RunState state;
    trelk::start_up(state);
    cmdfile::FatalPath fatal(trelk::error_file_name, trelk::fatal_word, trelk::log_unit);
    fatal.run([&] {
      // With no command file, every answer comes from standard input.
      trelk::Dialogue dialogue(state, fatal, nullptr);
      trelk::build_model(dialogue, state);
      dialogue.angular_step();
      dialogue.schedule();
    });
    rt::close_all_units();
    release_locks(state);
  });
}

}  // namespace fuzz

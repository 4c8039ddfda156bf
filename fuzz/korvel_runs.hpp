// korvel6's runs on fuzz inputs, each in a folder of its own brought back to its fixture before and
// after (scratch_runs.hpp), every name that the input gives kept inside it.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace fuzz {

// korvel6's command file (the input) read through its dialogue: the core answers of the subunits,
// curves, constructs and placements, every unusable answer ending on the fatal path. The folder
// holds nothing before or after.
void korvel_command_file_run(const std::filesystem::path& folder, std::string_view input);

// Makes folder the fixture of korvel6's console dialogue: a small complex of two subunits (Alms and
// PDB files), its data file and a conditions file; the file chooser's memory goes to the folder's
// "config" (XDG_CONFIG_HOME). Gives the names the fixture holds.
std::set<std::string> korvel_dialogue_fixture(const std::filesystem::path& folder);

// korvel6's console dialogue on the input as standard input, through the dialogue and the loading
// to the first evaluation with its questions (weights, the contacts conditions chooser, the
// expected shape, the schedule); the annealing is left out.
void korvel_dialogue_run(const std::filesystem::path& folder, const std::set<std::string>& fixture,
                         std::string_view input);

}  // namespace fuzz

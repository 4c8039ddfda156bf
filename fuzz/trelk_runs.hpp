// trelk8e's runs on fuzz inputs, each in a folder of its own brought back to its fixture before and
// after (scratch_runs.hpp), every name that the input gives kept inside it.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace fuzz {

// trelk8e's command file (the input) read through its dialogue: the core answers of the log,
// curves, constructs, data file names, units, ranges, Alms names and the angular step, for a model
// of two domains, every unusable answer ending on the fatal path. The folder holds nothing before
// or after.
void trelk_command_file_run(const std::filesystem::path& folder, std::string_view input);

// Makes folder the fixture of trelk8e's console dialogue: a small protein of two domains (its
// initial structure, the domains' PDB and Alms files, a data file) and a conditions file. Gives the
// names the fixture holds.
std::set<std::string> trelk_dialogue_fixture(const std::filesystem::path& folder);

// trelk8e's console dialogue on the input as standard input, through the dialogue, the model and
// the initial goal to the angular step and the schedule; the annealing is left out.
void trelk_dialogue_run(const std::filesystem::path& folder, const std::set<std::string>& fixture,
                        std::string_view input);

}  // namespace fuzz

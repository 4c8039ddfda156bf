// What the targets that run a program's dialogue or command file share: a run in a folder of its
// own, brought back to its fixture before and after each input (what the run wrote goes, the error
// file too, and only that: the folder and all it holds are the target's), with every name the input
// gives kept inside the folder.
#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace fuzz {

// The paths of everything in folder, relative to it, in its subfolders too.
std::set<std::string> names_in(const std::filesystem::path& folder);

// Removes from folder everything whose relative path is not in fixture (names_in).
void keep_only(const std::filesystem::path& folder, const std::set<std::string>& fixture);

// Runs run in folder, brought back to its fixture before and after, with the answers as standard
// input, every line kept inside the folder (lines_kept_inside); the working folder is put back
// after.
void run_in(const std::filesystem::path& folder, const std::set<std::string>& fixture, std::string_view answers,
            const std::function<void()>& run);

// The name of the command file that run_command_file writes.
inline constexpr const char* command_file_name = "input.cmd";

// Runs run in folder, which holds nothing before or after, given the name of a command file there:
// the input with every record kept inside the folder (lines_kept_inside: a blank record, which the
// programs skip, changes nothing), and the answers (kept inside too) as standard input.
void run_command_file(const std::filesystem::path& folder, std::string_view input, std::string_view answers,
                      const std::function<void(const std::string& file)>& run);

}  // namespace fuzz

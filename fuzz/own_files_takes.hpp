// The taking of result names on a fuzz input: the file the input makes stands under the names of
// the four programs' results, and each result takes its name as its program makes it take it, so
// that every check of the taking (a file of the program's own, another program's file, a file
// whose lock another run holds, a name that cannot be taken) meets arbitrary contents.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// How the input's file stands under a result name when the result takes it.
enum class Standing {
  there,      // under the name from before (an earlier result, or a user's file)
  held,       // there, its lock held by another open file (as another run holds its log)
  meanwhile,  // put under the name by another program an instant before the result takes it
  folder,     // the name holds a folder (the input a file in it)
  loop,       // the name is a link to itself
};
inline constexpr int standings = 5;

// The standing a fuzz input is taken in: by its size, so that every mutation of a seed that adds or
// drops bytes meets the others.
inline Standing standing_of(std::size_t size) { return static_cast<Standing>(size % standings); }

// In folder, which holds nothing before or after: the bytes stand under each result name as the
// standing says, and each result takes its name: korvel6's and trelk8e's logs (open_new_log),
// veskan's log (locked, with veskan's check), the models, fit files, plots and theoretical curves
// of korvel6 and trelk8e and veskan's results (files written whole, with their programs' checks),
// and pre_trelk's initial structure (opened and written as pre_trelk does). One line per result:
// its name, ": ", then "taken" or what refused it. Held, only the logs take their names (a file
// written whole waits seconds for a held file's lock before it gives up).
std::vector<std::string> take_result_names(const std::filesystem::path& folder, std::string_view bytes,
                                           Standing standing);

}  // namespace fuzz

// One run of korvel6 or trelk8e per folder at a time. Before a run writes anything in the folder
// where its error file goes (the error file, the log, a result), it takes an advisory lock (flock)
// on that folder itself: a second run of either program there meets it and is refused before it
// writes anything, with one line on standard error and status 1. The lock goes with the process,
// so a run that was killed never blocks the next; holding it, a run clears the new files that a
// killed run left beside its error file there.
#pragma once

#include <string>

namespace cmdfile {

// Takes the lock of folder (an absolute path) for the run, then removes the new files that a
// killed run left beside the error file error_file in it. When another run holds the lock, the
// refusal goes to standard error and the run stops with status 1 (FatalStop): nothing is written
// in the folder. A folder whose file system takes no lock lets the run go on.
void take_run_folder(const std::string& folder, const std::string& error_file);
// Gives the lock of folder up (at the end of a run: the process may go on, as a test does).
void release_run_folder(const std::string& folder);

}  // namespace cmdfile

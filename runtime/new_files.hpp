// The new files of whole writes. A file written from its start goes first to a new file beside its
// name, ".NAME." and six letters or digits in the same folder (four drawn at random, then two
// computed from NAME and those four: the mark by which a killed run's new file is known from a
// user's own ".NAME.backup"), which the close renames over
// the name itself (a link under the name is replaced, never followed). While a new file exists,
// the signals that end a run (SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGXCPU, SIGXFSZ, SIGPIPE,
// SIGALRM, SIGUSR1, SIGUSR2, where the program left their default action) remove it before the
// process ends. A run killed outright (SIGKILL) leaves it behind: the next run that writes under
// that name clears it (remove_leftover_new_files).
#pragma once

#include <cstdio>
#include <string>

namespace rt {

// Removes the new files that a killed run left beside the file name path: regular files named
// ".NAME." and six letters or digits that carry the mark of a new file of NAME, NAME being path's
// file name, and none that this process is writing. Nothing else is touched (a user's
// ".NAME.backup" has the length, not the mark). Gives the number removed.
int remove_leftover_new_files(const std::string& path);

// A name for a new file of the file name path, in its folder: ".NAME.", four letters or digits
// drawn at random and the two that mark them as a new file of NAME.
std::string new_file_name(const std::string& path);

// A file-size limit (RLIMIT_FSIZE, a batch system's limit) fails the write that meets it, as a full
// disk does, instead of ending the process with SIGXFSZ. Every program's main calls it first.
void take_file_size_limit_as_write_error();

// For the units of the run-time layer.
namespace new_files {

// Creates the new file of the file name path, for writing, and makes it known to the signal
// handlers (the signals that end a run wait meanwhile); nullptr with errno set when the folder
// takes no new file. created: its path; slot: what forget takes.
std::FILE* create(const std::string& path, std::string& created, int& slot);
// The new file in slot is renamed or removed: the handlers forget it.
void forget(int slot);
// Creates the new file of path and removes it again, with the signals that end a run waiting
// meanwhile, so that nothing stays behind: 0, or the errno of the creation.
int try_create(const std::string& path);

}  // namespace new_files

}  // namespace rt

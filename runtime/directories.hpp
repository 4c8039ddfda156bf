// Directory services: the working directory, folder creation and the regular files of a folder,
// so that the programs change and list directories through the run-time layer like every other
// file operation. No call throws; failures come back as false or an empty result.
#pragma once

#include <string>
#include <vector>

namespace rt {

// The process's working directory as an absolute path ("" when it cannot be taken).
std::string current_directory();
// Makes path the working directory; false when it is not a directory that can be entered.
bool change_directory(const std::string& path);
// True when path names a directory.
bool is_directory(const std::string& path);
// True when path names a regular file (or a link to one): not a folder, device or pipe.
bool is_regular_file(const std::string& path);
// True when path itself is a symbolic link (dangling or not).
bool is_symbolic_link(const std::string& path);
// True when path names a regular file (or a link to one) that holds nothing.
bool is_empty_file(const std::string& path);
// Creates the folder and the folders above it that are missing; true when it exists afterwards.
bool make_directories(const std::string& path);
// The names of the regular files (or links to them) in the folder, sorted by byte value; false
// when the folder cannot be read.
bool list_files(const std::string& folder, std::vector<std::string>& names);
// Unlinks the file (not a folder); true when nothing is left under the name.
bool remove_file(const std::string& path);
// True when both names exist and are one file (the same device and inode: hard links, links and
// other spellings of one path included).
bool same_file(const std::string& a, const std::string& b);

// Advisory locks (flock) that tell two processes writing one file (or working in one folder) apart.
// lock_file takes an exclusive lock on the file or folder now under path and holds it until
// unlock_file or the process ends; called again for the same path after the file was replaced, it
// moves the lock to the new file. A lock goes with the process that holds it.
enum class LockResult { taken, held_elsewhere, failed };
LockResult lock_file(const std::string& path);
void unlock_file(const std::string& path);
// Puts a new empty file under path and holds its lock as lock_file does, in steps that no second
// process can come between: the file under the name (the one a link there points to) is locked
// before the name is unlinked, and the new file is created exclusively and locked while it is the
// one under the name. held_elsewhere when another process holds the lock of the file under the
// name or takes the name meanwhile (the name is then that process's); failed (errno set) when the
// name cannot be unlinked or created. On a file system that takes no flock (some network file
// systems) the new file is put under the name all the same, without a lock.
LockResult create_locked(const std::string& path);
// Waits until this process holds the exclusive lock of the file now under path (an empty file is
// created there when the name is free) and holds it as lock_file does, until unlock_file: a file
// that its writers replace by a rename is locked anew under its name after each. False when no
// file can be opened or created there or the file system takes no lock: the caller goes on without.
bool wait_for_lock(const std::string& path);

}  // namespace rt

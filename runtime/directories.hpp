// Directory services: the working directory, folder creation and the regular files of a folder,
// so that the programs change and list directories through the run-time layer like every other
// file operation. No call throws; failures come back as false or an empty result.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "new_files.hpp"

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
// What stands under a path itself (a link, not the file it points to): its device and inode, so
// that a file is known again by its identity, whatever name it has then. present is false when
// nothing stands there.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool present = false;
  // True when both are present and one file.
  bool same_as(const FileIdentity& other) const {
    return present && other.present && device == other.device && inode == other.inode;
  }
};
FileIdentity file_identity(const std::string& path);

// True when both names exist and are one file (the same device and inode: hard links, links and
// other spellings of one path included).
bool same_file(const std::string& a, const std::string& b);

// Advisory locks (flock) that tell two processes writing one file (or working in one folder) apart.
// lock_file takes an exclusive lock on the file or folder now under path and holds it until
// unlock_file or the process ends; called again for the same path after the file was replaced, it
// moves the lock to the new file. A lock goes with the process that holds it. create_locked gives
// refused when the file under the name is one its check refuses. no_lock: the file system takes no
// lock there (a network mount without a lock service, a mount without flock: errno its reason),
// and nothing keeps two processes apart; lock_failed: the lock failed otherwise (errno, such as
// EIO); failed: nothing can be opened there (errno); unflushed (create_locked only): the new file
// took the name and holds its lock, but its folder could not be flushed to disk after (errno).
enum class LockResult { taken, held_elsewhere, failed, refused, no_lock, lock_failed, unflushed };
LockResult lock_file(const std::string& path);
void unlock_file(const std::string& path);
// Puts a new empty file under path and holds its lock as lock_file does, in steps that no second
// process can come between: the new file is made locked beside the name (a new file of
// new_files.hpp) and takes the name only while the name holds nothing, or the file that was
// checked there (new_files::take_name). Checked there: its lock is taken (held_elsewhere when
// another process holds it), and may_replace (when given) must let it go (else refused; the file
// stays). held_elsewhere too when another process puts its own locked file under the name
// meanwhile; failed (errno set) when the new file cannot be made, or the file under the name not
// opened to be locked; lock_failed when a lock failed (errno). On a file system that takes no
// flock (some network file systems) the new file is put under the name all the same, without a
// lock: no_lock (errno its reason); so too, its lock held, where a lock is not met through the
// names its file takes (new_files::locks_follow_names; errno locks_stay_behind). unflushed when the
// new file has the name and its lock, but the folder's flush to disk after failed (errno).
LockResult create_locked(const std::string& path, const ReplaceCheck& may_replace = {});
// The sentence that says that runs started together in folder are not kept apart, its file system
// taking no lock there (reason: lock_reason's text, "No locks available").
std::string runs_not_kept_apart(const std::string& folder, const std::string& reason);
// The text of the reason error (an errno, or locks_stay_behind) of a lock result.
std::string lock_reason(int error);
// Whether the file system where a result path is written takes locks, found by the moves its whole
// write makes (a new file made beside it, locked, moved as new files take their names and removed
// again; see check_whole_write and new_files::try_locks): taken when it does, no_lock or
// lock_failed (errno) as lock_file gives them, no_lock with errno locks_stay_behind where the lock
// is not met through the names the file takes, failed when no new file can be made there (errno).
LockResult lock_support(const std::string& path);
// A claim on the file or folder at path (a link followed): its exclusive lock, waiting at most
// wait for another process to give it up, or this process's own lock of it (lock_file,
// create_locked), held for the claim's lifetime. Only one process at a time holds the claim on one
// file: the steps of replacing a file under a name that other processes may take at the same
// instant go one after another.
class Claim {
 public:
  Claim(const std::string& path, std::chrono::milliseconds wait);
  ~Claim();
  Claim(const Claim&) = delete;
  Claim& operator=(const Claim&) = delete;
  // taken (also on a file system that takes no lock), held_elsewhere, lock_failed when the lock
  // failed otherwise (reason: its errno, such as EIO), or failed when nothing can be opened there
  // (reason: its errno).
  LockResult result() const { return result_; }
  int reason() const { return reason_; }
  // True when the claim holds the file now at path.
  bool holds(const std::string& path) const;

 private:
  int fd_ = -1;
  LockResult result_ = LockResult::failed;
  int reason_ = 0;
};

// The claims of one taking of a name, held until it ends: a file checked again keeps the claim
// taken on it before (a second lock of this process on it would wait for the first).
class Claims {
 public:
  // Claims the file at path (Claim): its result, and in reason the errno of a failed one.
  LockResult claim(const std::string& path, std::chrono::milliseconds wait, int& reason);

 private:
  std::vector<std::unique_ptr<Claim>> held_;
};

// Waits until this process holds the exclusive lock of the file now under path (an empty file is
// created there when the name is free) and holds it as lock_file does, until unlock_file: a file
// that its writers replace by a rename is locked anew under its name after each. False when no
// file can be opened or created there, the file system takes no lock or the lock failed: the
// caller goes on without.
bool wait_for_lock(const std::string& path);

// For tests: called with the path each time this process has taken a lock by one of the calls
// above (lock_file, create_locked, wait_for_lock), while it holds it, so that a test can hold a run
// there until another process has met the lock. Empty: none.
void set_after_locking(std::function<void(const std::string& path)> hook);

}  // namespace rt

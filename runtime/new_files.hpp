// The new files of whole writes. A file written from its start goes first to a new file beside its
// name, ".NAME." and six letters or digits in the same folder (four drawn at random, then two
// computed from NAME and those four: the mark by which a killed run's new file is known from a
// user's own ".NAME.backup"), which the close renames over
// the name itself (a link under the name is replaced, never followed). A new file is locked
// (flock) from before it has its name until it is renamed or removed, so that the clean-up of
// another run never takes it for a killed run's: it is made without a name and locked, or, where
// the file system makes no file without a name, made under a name of its own form that the
// clean-up leaves while it is new (".NAME," and six letters or digits), locked there and only then
// renamed. Once a new file has a name, it takes each further name by a rename: a rename keeps the
// file, and with it its lock, where a hard link makes another file of it on a FUSE mount (bindfs),
// which the lock does not follow. A folder where a lock is not met through the names its file takes
// all the same counts as one without locks (locks_follow_names). While a new file exists, the
// signals that end a run (SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGXCPU, SIGXFSZ, SIGPIPE,
// SIGALRM, SIGUSR1, SIGUSR2, where the program left their default action) remove it before the
// process ends. A run killed outright (SIGKILL) leaves it behind: the next run that writes under
// that name clears it (remove_leftover_new_files).
//
// Just before a new file takes its name, it is flushed to disk, and the name is checked again as
// the run checked it at its start (take_name): another program may have put a file there
// meanwhile, and only a file that the check lets go is replaced. Once the new file has the name,
// its folder is flushed to disk too: after a failing node the name holds the earlier file or the
// new one, each whole.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace rt {

// Removes the new files that a killed run left beside the file name path: regular files named
// ".NAME." and six letters or digits that carry the mark of a new file of NAME, NAME being path's
// file name, and whose lock no running process holds (this one included; none where locks do not
// follow a file from one name to another: there an unlocked one may be a running process's); and
// the empty files of the form in which a new file is made where the file system makes no file
// without a name (creating_file_name) that were last changed a minute or more ago and whose lock
// no process holds (on a file system that takes no lock, also unlocked: their maker, should it
// still run, finds its file gone after its lock and makes another). Nothing else is touched (a user's ".NAME.backup"
// has the length, not the mark). Gives the number removed.
int remove_leftover_new_files(const std::string& path);

// A name for a new file of the file name path, in its folder: ".NAME.", four letters or digits
// drawn at random and the two that mark them as a new file of NAME.
std::string new_file_name(const std::string& path);
// The name under which a new file of path is made where the file system makes no file without a
// name, for the instant until it holds its lock: ".NAME," and six letters or digits, marked alike
// (the mark computed with the comma), of the new file's length.
std::string creating_file_name(const std::string& path);

// A file-size limit (RLIMIT_FSIZE, a batch system's limit) fails the write that meets it, as a full
// disk does, instead of ending the process with SIGXFSZ. Every program's main calls it first.
void take_file_size_limit_as_write_error();

// What a result may replace when it takes its name: given the path of a file that stands there
// (the name itself, or the new file's name to which the taking moved it), true when the run may
// replace it: the rule its program checked the name by at the run's start.
using ReplaceCheck = std::function<bool(const std::string& path)>;

// The reason given when a result did not take its name because another program put a file there
// during the run.
inline constexpr std::string_view written_meanwhile = "another program wrote it during the run";

// The reason (in place of an errno, beyond every errno's range) given for a folder where a lock
// taken on a file through one name is not met through another name of the file: no lock keeps
// runs apart there, as on a file system that takes none.
inline constexpr int locks_stay_behind = 4096;

// For the units of the run-time layer.
namespace new_files {

// Creates the new file of the file name path, for writing, locked, and makes it known to the
// signal handlers (the signals that end a run wait meanwhile); nullptr with errno set when the
// folder takes no new file or its lock failed (EIO; a file system that takes no lock leaves it
// unlocked). created: its path; slot: what forget takes; lock: a descriptor that holds the lock
// after the stream is closed, until release.
std::FILE* create(const std::string& path, std::string& created, int& slot, int& lock);
// The same without a stream: the descriptor (it holds the lock), -1 with errno set. lock_error: 0
// when the file holds its lock, else the errno of the lock: with a descriptor, the file system
// takes no lock there (the file is unlocked); with -1, the lock failed.
int create_file(const std::string& path, std::string& created, int& slot, int& lock_error);
// The new file in slot is renamed or removed: the handlers forget it.
void forget(int slot);
// Gives up the lock that create kept (-1: none).
void release(int lock);
// Creates the new file of path and removes it again, with the signals that end a run waiting
// meanwhile, so that nothing stays behind: 0, or the errno of the creation (or of its lock);
// lock_error as create_file gives it.
int try_create(const std::string& path, int& lock_error);

// Whether a lock taken on a new file of path is met through the names the file takes in its folder,
// as it is on most file systems: a new file is made and locked as create_file makes it, moved once
// more as a new file takes its name, and at each of its names opened anew and locked without
// waiting (the lock must be refused), then removed, with the signals that end a run waiting
// meanwhile. Found once per folder (by its identity) in a process. 0 where they follow, and where
// nothing could be found (no new file made there, or it could not be opened again);
// locks_stay_behind where they do not; else the errno of a lock that failed on the way: one by
// which the file system takes no lock there (file_locks::takes_none), or a lock's own failure (EIO).
int locks_follow_names(const std::string& path);
// try_create, finding whether locks follow names too (locks_follow_names): lock_error
// locks_stay_behind where the lock of the new file held but is not met through the names the file
// takes; a lock that failed on the way fails the whole (its errno, in lock_error too).
int try_locks(const std::string& path, int& lock_error);

// Flushes the open file fd (at path) to disk: its data and what reading them back needs
// (fdatasync). 0, or the errno of the failure; a file the file system cannot flush (EINVAL) has
// nothing to flush.
int flush_to_disk(int fd, const std::string& path);

// What stands under a name that a new file is about to take.
enum class Found {
  replaceable,  // nothing the run may not replace
  foreign,      // a file the run may not replace
  held,         // a file whose lock another process holds
  unreadable,   // a file that cannot be looked at (errno set)
};
using FoundCheck = std::function<Found(const std::string& path)>;

// How the taking of a name ended: taken; foreign or held (the check's verdict, the name as it
// was); failed (errno set, the name as it was); unflushed: the name leads to the new file, but its
// folder could not be flushed to disk after (errno set), so that a power cut may take the name back
// to what it held before.
enum class Taken { taken, foreign, held, failed, unflushed };

// Gives the name path the new file created (this process's, made by create, open as fd), so that
// no file put under the name by another process is ever replaced unchecked. The new file is first
// flushed to disk (fdatasync). Without a check it is renamed over the name. When the name holds
// nothing, the new file takes it only if it still holds nothing at that instant (renameat2
// RENAME_NOREPLACE); when it holds a file, check decides on it (called with path), the new file
// takes the name only if the file there is still the one checked, and the file the taking moved
// out is checked again (whatever its identity: a writer may have changed it in place); what the
// name held goes. Once the name is taken, its folder is flushed to disk: unflushed when that
// fails. foreign or held (the verdict of check) leave the name as it was; on foreign, held and
// failed the new file is removed. named, when given, is called once the name leads to the new
// file, before the folder's flush: a writer gives up its lock there, so that another run taking the
// name at that instant waits for a rename, never for a flush to disk. The signals that end a run
// wait meanwhile.
Taken take_name(int fd, const std::string& created, const std::string& path, const FoundCheck& check,
                const std::function<void()>& named = {});

// For tests: called with the name just before every move of a new file under it, after the
// checks, so that a test can put another program's file there at that instant. Empty: none.
void set_before_taking_name(std::function<void(const std::string& path)> hook);
// For tests: called with what is about to be flushed to disk (a new file by its path, a folder by
// its path, "." for the working folder); a result other than 0 is the errno with which the flush
// fails. Empty: none.
void set_before_flushing(std::function<int(const std::string& path)> hook);
// For tests: the making of a file without a name fails with error (EOPNOTSUPP, as on FUSE or
// bindfs), so that new files are made under a name (0: made without one again).
void set_unnamed_file_error(int error);
// For tests: called with a new file's first name when it has just been made under a name, before
// its lock, so that a test can run another run's clean-up at that instant. Empty: none.
void set_before_locking(std::function<void(const std::string& path)> hook);
// For tests: when set, the lock of a new file is not met through the names it takes (as on a file
// system whose locks stay with the name they were taken through) as locks_follow_names finds it;
// either way, what the process found of its folders is forgotten.
void set_locks_stay_behind(bool stay);

}  // namespace new_files

}  // namespace rt

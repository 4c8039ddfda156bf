// pre_trelk's one output, the initial structure file: the names it may be written under and its
// writing, whole or not at all.
#pragma once

#include <string>
#include <vector>

// True when the file at path, read on unit, is one that pre_trelk writes: nothing but initial
// structure records as its writer makes them, numbered 1, 2, ... with a residue name of the
// sequence code table and model code 0 or 3 (an empty file too, as a run on an empty sequence
// writes one). A file with any other line (a header, a REMARK, a trelk8e model) is not.
bool written_by_pre_trelk(const std::string& path, int unit);

// Opens unit for writing the initial structure file under name; "" when it is open, else the
// screen line that says why not, ending with "give another name": the name is the same file as one
// of the inputs (by device and inode, so also through another name or a hard link), lies in a
// folder that does not exist, names something other than a regular file, names an existing file
// that pre_trelk did not write (its layout is read on unit), or the file cannot be created. The new
// file that a killed run left beside the name goes before the new one is made. The name is checked
// again by the same rules when the model takes it (another program, or another pre_trelk run, may
// have written a file there meanwhile: a model of pre_trelk's is replaced, any other file stays).
// Where the folder's file system takes no lock, or its locks do not follow a file from one name to
// another (rt::lock_support), runs on one name are not kept apart: said on the screen (" Warning:
// runs started together in FOLDER are not kept apart: REASON"), and the run goes on; a lock that
// fails otherwise stops the run (" Error locking the folder FOLDER: REASON" on standard error).
std::string open_initial_structure(int unit, const std::string& name, const std::vector<std::string>& inputs);

// Writes the records on unit, open for writing under name, and closes it. A failed write or close,
// or a file under the name that may not be replaced (written by another program during the run),
// discards the new file, keeps what the name holds and stops the run (status 1) with a line on
// standard error naming the file and the reason. A model that took its name while its folder could
// not be flushed to disk after stays, and the run stops (status 1) saying so: " NAME is written,
// but its folder could not be flushed to disk: REASON; after a power cut it may hold the earlier
// file".
void write_initial_structure(int unit, const std::string& name, const std::vector<std::string>& records);
